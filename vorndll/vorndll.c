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

/* A caller's image of the file behind one handle (see ATTACHBUF). */
typedef struct {
  int16_t handle;
  const unsigned char *bytes;
  int64_t size;
  int64_t *position;
} SharedView;

enum { MaxSharedViews = VORNDLL_MAX_ATTACHED };

/* Everything the routines carry between calls, one copy per thread: the
 * eexec state (0 when a thread first calls, then only what SETRDND and the
 * reading routines make of it) and the attached views. A reading on another
 * thread never sees it; two readings on one thread stay apart as long as
 * each hands its own state in and out around every call. */
typedef struct {
  uint16_t eexecState;
  int views;
  SharedView view[MaxSharedViews];
} ThreadState;

static _Thread_local ThreadState perThread;

static SharedView *FindView(ThreadState *t, int16_t handle) {
  if (t->views == 0) return NULL;
  for (int i = 0; i < MaxSharedViews; ++i)
    if (t->view[i].bytes && t->view[i].handle == handle) return &t->view[i];
  return NULL;
}

/* The view's position, kept inside the image. */
static int64_t ViewAt(const SharedView *v) {
  const int64_t at = *v->position;
  return at < 0 ? 0 : (at > v->size ? v->size : at);
}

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

static void StartLine(LineSink *sink, unsigned char *buffer, int decrypt, uint16_t state) {
  sink->buffer = buffer;
  sink->end = 1 + strlen((const char *)buffer + 1);
  sink->room = sink->end >= 2 ? sink->end - 2 : 0;
  if (sink->room > MaxLineBytes) sink->room = MaxLineBytes;
  sink->kept = 0;
  sink->state = state;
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
  if (sink->decrypt) perThread.eexecState = sink->state;
  return ended ? (int16_t)sink->kept : (int16_t)VORNDLL_AT_EOF_RESULT((int)sink->kept);
}

/* One line from an attached image: no system call at all. */
static int16_t ReadLineFromView(SharedView *v, unsigned char *buffer, int decrypt) {
  LineSink sink;
  StartLine(&sink, buffer, decrypt, perThread.eexecState);
  const int64_t start = ViewAt(v);
  const unsigned char *p = v->bytes + start;
  const unsigned char *const end = v->bytes + v->size;
  unsigned char lastRaw = 0;
  while (p < end) {
    lastRaw = *p++;
    if (TakeByte(&sink, lastRaw)) {
      *v->position = p - v->bytes;
      return FinishLine(&sink, lastRaw, 1, 1);
    }
  }
  *v->position = v->size;
  return FinishLine(&sink, lastRaw, p > v->bytes + start, 0);
}

static int16_t ReadLine(int fd, unsigned char *buffer, int decrypt) {
  SharedView *view = FindView(&perThread, (int16_t)fd);
  if (view) return ReadLineFromView(view, buffer, decrypt);
  LineSink sink;
  StartLine(&sink, buffer, decrypt, perThread.eexecState);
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

VORNDLL_API void SETRDND(int16_t state) { perThread.eexecState = (uint16_t)state; }

VORNDLL_API int32_t GETRDND(void) { return (int32_t)perThread.eexecState; }

VORNDLL_API int32_t REALSEEK(int16_t handle) {
  const SharedView *view = FindView(&perThread, handle);
  if (view) {
    const int64_t at = ViewAt(view);
    return at > (int64_t)INT32_MAX ? -1 : (int32_t)at;
  }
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
  const unsigned char *cipher = buffer + 1;
  SharedView *view = FindView(&perThread, handle);
  if (view) {
    /* Straight from the caller's image. */
    const int64_t at = ViewAt(view);
    const int64_t left = view->size - at;
    got = (int64_t)want < left ? want : (size_t)left;
    cipher = view->bytes + at;
    *view->position = at + (int64_t)got;
  } else {
    /* The body's length is known, so read() it whole: the offset ends
     * exactly behind its last byte without a seek. */
    while (got < want) {
      const size_t part = ReadSome(handle, buffer + 1 + got, want - got);
      if (part == 0) break;
      got += part;
    }
  }
  uint16_t eexec = perThread.eexecState;
  uint16_t charString = CharStringKey;
  unsigned char lastRaw = 0;
  for (size_t i = 0; i < got; ++i) {
    lastRaw = cipher[i];
    buffer[i + 1] = Decrypt(Decrypt(lastRaw, &eexec), &charString);
  }
  if (got > 0) buffer[0] = lastRaw;
  perThread.eexecState = eexec;
  if (got < want) return VORNDLL_AT_EOF_RESULT((int32_t)got);
  return (int32_t)eexec;
}

VORNDLL_API int16_t ATTACHBUF(int16_t handle, const unsigned char *bytes, int32_t size, int64_t *position) {
  if (handle < 0 || !bytes || size < 0 || !position) return 0;
  ThreadState *t = &perThread;
  SharedView *slot = FindView(t, handle);
  for (int i = 0; !slot && i < MaxSharedViews; ++i)
    if (!t->view[i].bytes) slot = &t->view[i];
  if (!slot) return 0;
  if (!slot->bytes) ++t->views;
  slot->handle = handle;
  slot->bytes = bytes;
  slot->size = size;
  slot->position = position;
  return 1;
}

VORNDLL_API void DETACHBUF(int16_t handle) {
  ThreadState *t = &perThread;
  SharedView *view = FindView(t, handle);
  if (!view) return;
  memset(view, 0, sizeof *view);
  --t->views;
}

VORNDLL_API int16_t WEP(int16_t reserved) {
  (void)reserved;
  return 1;
}
