/* libvorndll: see vorndll.h for the contract every routine keeps. */
#define _POSIX_C_SOURCE 200809L

#include "vorndll.h"

#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum {
  CryptMultiplier = 52845,
  CryptIncrement = 22719,
  CharStringKey = 4330,
  /* The longest line a result can report, so that VORNDLL_AT_EOF_RESULT(n)
   * still fits an int16_t. */
  MaxLineBytes = 32766,
  /* The first pread() of a line routine. */
  FirstBlockBytes = 256
};

/* The eexec state: 0 when the library is loaded, then only what SETRDND and
 * the reading routines make of it. */
static uint16_t eexecState;

static inline unsigned char Decrypt(unsigned char cipher, uint16_t *state) {
  const unsigned char plain = (unsigned char)(cipher ^ (*state >> 8));
  /* 32-bit arithmetic: the product overflows a 16-bit int. */
  *state = (uint16_t)(((uint32_t)cipher + *state) * CryptMultiplier + CryptIncrement);
  return plain;
}

/* One read() of up to size bytes, retried when a signal interrupts it.
 * Returns 0 at the end of the file and on errors. */
static size_t ReadSome(int fd, unsigned char *into, size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0) return (size_t)got;
    if (errno != EINTR) return 0;
  }
}

static size_t PreadSome(int fd, unsigned char *into, size_t size, off_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, into, size, offset);
    if (got >= 0) return (size_t)got;
    if (errno != EINTR) return 0;
  }
}

/* Where one line's bytes go: the caller's buffer up to the NUL that ends it. */
typedef struct {
  unsigned char *buffer;
  size_t end;  /* index of the NUL; nothing at or behind it is written */
  size_t room; /* line bytes that are kept */
  size_t kept;
  uint16_t state;
  int decrypt;
} LineSink;

static void StartLine(LineSink *sink, unsigned char *buffer, int decrypt) {
  sink->buffer = buffer;
  sink->end = 1 + strlen((const char *)buffer + 1);
  sink->room = sink->end >= 2 ? sink->end - 2 : 0;
  if (sink->room > MaxLineBytes) sink->room = MaxLineBytes;
  sink->kept = 0;
  sink->state = eexecState;
  sink->decrypt = decrypt;
}

/* Takes one raw byte; returns 1 when it ended the line. */
static inline int TakeByte(LineSink *sink, unsigned char raw) {
  const unsigned char c = sink->decrypt ? Decrypt(raw, &sink->state) : raw;
  if (c == '\r' || c == '\n') {
    if (sink->kept + 1 < sink->end) sink->buffer[sink->kept + 1] = c;
    return 1;
  }
  if (sink->kept < sink->room) sink->buffer[1 + sink->kept++] = c;
  return 0;
}

static int16_t FinishLine(LineSink *sink, unsigned char lastRaw, int sawAny, int ended) {
  if (sawAny) sink->buffer[0] = lastRaw;
  if (sink->decrypt) eexecState = sink->state;
  return ended ? (int16_t)sink->kept : (int16_t)VORNDLL_AT_EOF_RESULT((int)sink->kept);
}

static int16_t ReadLine(int fd, unsigned char *buffer, int decrypt) {
  LineSink sink;
  StartLine(&sink, buffer, decrypt);
  unsigned char lastRaw = 0;
  int sawAny = 0;

  off_t offset = lseek(fd, 0, SEEK_CUR);
  if (offset < 0) {
    /* Cannot seek back over a read-ahead: take the line byte by byte. */
    for (;;) {
      unsigned char raw;
      if (ReadSome(fd, &raw, 1) != 1) return FinishLine(&sink, lastRaw, sawAny, 0);
      lastRaw = raw;
      sawAny = 1;
      if (TakeByte(&sink, raw)) return FinishLine(&sink, lastRaw, sawAny, 1);
    }
  }

  /* Most lines of a font program are short: a small first block keeps the
   * copy out of the page cache small; a long line gets full blocks. */
  unsigned char block[4096];
  size_t want = FirstBlockBytes;
  for (;;) {
    const size_t got = PreadSome(fd, block, want, offset);
    want = sizeof block;
    if (got == 0) {
      lseek(fd, offset, SEEK_SET);
      return FinishLine(&sink, lastRaw, sawAny, 0);
    }
    for (size_t i = 0; i < got; ++i) {
      lastRaw = block[i];
      sawAny = 1;
      if (TakeByte(&sink, block[i])) {
        lseek(fd, offset + (off_t)(i + 1), SEEK_SET);
        return FinishLine(&sink, lastRaw, sawAny, 1);
      }
    }
    offset += (off_t)got;
  }
}

VORNDLL_API void SETRDND(int16_t state) { eexecState = (uint16_t)state; }

VORNDLL_API int32_t GETRDND(void) { return (int32_t)eexecState; }

VORNDLL_API int32_t REALSEEK(int16_t handle) {
  const off_t offset = lseek(handle, 0, SEEK_CUR);
  if (offset < 0 || offset > (off_t)INT32_MAX) return -1;
  return (int32_t)offset;
}

VORNDLL_API int16_t READTEXTLINE(int16_t handle, unsigned char *buffer) {
  /* The loop's first test sees what the caller left in the scratch cell. */
  if (buffer[0] == '\r' || buffer[0] == '\n') return -1;
  return ReadLine(handle, buffer, 0);
}

VORNDLL_API int16_t READEELINE(int16_t handle, unsigned char *buffer) { return ReadLine(handle, buffer, 1); }

VORNDLL_API int32_t READCHLINE(int16_t handle, int16_t count, unsigned char *buffer) {
  const size_t want = (uint16_t)count;
  size_t got = 0;
  /* The body's length is known, so read() it whole: the offset ends exactly
   * behind its last byte without a seek. */
  while (got < want) {
    const size_t part = ReadSome(handle, buffer + 1 + got, want - got);
    if (part == 0) break;
    got += part;
  }
  uint16_t eexec = eexecState;
  uint16_t charString = CharStringKey;
  unsigned char lastRaw = 0;
  for (size_t i = 1; i <= got; ++i) {
    lastRaw = buffer[i];
    buffer[i] = Decrypt(Decrypt(lastRaw, &eexec), &charString);
  }
  if (got > 0) buffer[0] = lastRaw;
  eexecState = eexec;
  if (got < want) return VORNDLL_AT_EOF_RESULT((int32_t)got);
  return (int32_t)eexec;
}

VORNDLL_API int16_t WEP(int16_t reserved) {
  (void)reserved;
  return 1;
}
