/*
 * libvorndll: the byte loops of reading a PFB font program.
 *
 * Six routines (and WEP) that read plain text lines, eexec-encrypted lines
 * and doubly encrypted charstring bodies straight from a POSIX file
 * descriptor that the caller opened, plus the eexec state the caller hands
 * back and forth. The library owns no file and no buffer; its only state is
 * the eexec key (0 when loaded, never reset on its own). One reading at a
 * time: the state is global.
 *
 * Decryption (Adobe Type 1 Font Format, chapter 7): plain = c ^ (S >> 8),
 * then S = (c + S) * 52845 + 22719 (mod 65536); the cipher byte feeds S.
 *
 * Position contract. After every call the descriptor's file offset stands
 * directly behind the last byte the call consumed (a line's terminator, a
 * body's last byte), so the caller can go on with its own reads or seeks on
 * the same descriptor. The routines do not read byte by byte: a line routine
 * takes the current offset (lseek), reads a block with pread() from there,
 * scans it and seeks to just behind the terminator; READCHLINE read()s
 * exactly the bytes it consumes. On a descriptor that cannot seek (a pipe),
 * the line routines fall back to one read() per byte so that nothing beyond
 * the line is taken from the pipe.
 *
 * Buffer layout (the caller's memory). Byte 0 is a scratch cell: after a
 * call it holds the last raw byte read from the file. The delivered bytes
 * start at byte 1; a line of n bytes occupies bytes 1..n and its terminator
 * (CR or LF, as read) byte n + 1.
 *
 * Buffer capacity of the line routines. The caller fills the buffer with
 * blanks and ends it with a NUL (the reader passes 1536 blanks and a NUL);
 * the first NUL at or after byte 1, found when the call starts, is the
 * buffer's end, and the routines never write it or anything behind it.
 * With the NUL at byte N, a line keeps at most N - 2 bytes (bytes 1..N-2)
 * and its terminator. A longer line is cut: the rest of it is still read
 * (and, for READEELINE, decrypted, so the state stays in step with the
 * file) up to and including its terminator, but not stored, and the result
 * is the number of bytes kept. Refill the buffer before every call.
 *
 * READCHLINE has no such end: the caller guarantees count + 1 bytes.
 *
 * End of file. A routine that meets the end of the file (or a read error)
 * before it has consumed what it was asked for stops there, keeps the bytes
 * read so far and returns VORNDLL_AT_EOF_RESULT(n), that is -2 - n, where n
 * is the number of bytes it delivered from byte 1 on (0 or more). Every
 * result below -1 therefore means "the file ended early"; the delivered
 * count is VORNDLL_DELIVERED_AT_EOF(result). A line cut by the end of the
 * file has no terminator. GETRDND still returns the state after the last
 * byte consumed.
 */
#ifndef VORNDLL_VORNDLL_H
#define VORNDLL_VORNDLL_H

#include <stdint.h>

#if defined(VORNDLL_BUILDING)
#define VORNDLL_API __attribute__((visibility("default")))
#else
#define VORNDLL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The result of a routine that met the end of the file after delivering n bytes. */
#define VORNDLL_AT_EOF_RESULT(n) (-2 - (n))
/* Whether a result of READTEXTLINE, READEELINE or READCHLINE says the file ended early. */
#define VORNDLL_AT_EOF(result) ((result) < -1)
/* The bytes delivered before the end of the file, for such a result. */
#define VORNDLL_DELIVERED_AT_EOF(result) (-2 - (result))

/* Sets the eexec state to the 16-bit pattern of state (pass states above
 * 32767 as the corresponding negative numbers). */
VORNDLL_API void SETRDND(int16_t state);

/* The eexec state, zero-extended (0..65535). */
VORNDLL_API int32_t GETRDND(void);

/* The descriptor's current offset (a move of 0 bytes from the current
 * position); the position is not changed. -1 when the descriptor cannot
 * seek or the offset does not fit 31 bits. */
VORNDLL_API int32_t REALSEEK(int16_t handle);

/* One plain line, ended by the first CR or LF, which is consumed and stored
 * behind the line. Returns the line's length, terminator excluded. When the
 * caller's byte 0 already holds CR or LF, nothing is read and the result is
 * -1. At end of file: VORNDLL_AT_EOF_RESULT(bytes kept). */
VORNDLL_API int16_t READTEXTLINE(int16_t handle, unsigned char *buffer);

/* One eexec-encrypted line: every byte is decrypted with the eexec state and
 * the line ends at the first decrypted CR or LF, which is consumed, stored
 * and counted in the state like any other byte. Returns the number of
 * decrypted bytes, terminator excluded; at end of file
 * VORNDLL_AT_EOF_RESULT(bytes kept). */
VORNDLL_API int16_t READEELINE(int16_t handle, unsigned char *buffer);

/* Exactly count bytes (count taken as unsigned, 0 reads nothing), each
 * decrypted with the eexec state and then with a charstring state started at
 * 4330, stored at bytes 1..count: the plain charstring with its lead-in
 * bytes. Returns the eexec state after the last byte, zero-extended; at end
 * of file VORNDLL_AT_EOF_RESULT(bytes delivered). */
VORNDLL_API int32_t READCHLINE(int16_t handle, int16_t count, unsigned char *buffer);

/* The exit routine; does nothing and returns 1. */
VORNDLL_API int16_t WEP(int16_t reserved);

#ifdef __cplusplus
}
#endif

#endif /* VORNDLL_VORNDLL_H */
