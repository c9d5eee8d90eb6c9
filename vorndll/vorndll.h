/*
 * libvorndll: the byte loops of reading a PFB font program.
 *
 * Six routines (and WEP) that read plain text lines, eexec-encrypted lines
 * and doubly encrypted charstring bodies straight from a POSIX file
 * descriptor that the caller opened, plus the eexec state the caller hands
 * back and forth, and two routines through which a caller that holds the
 * file's bytes shares them with the library. The library owns no file and no
 * buffer; its only state is the eexec key (0 when a thread first calls,
 * never reset on its own).
 *
 * State and concurrency. The eexec state, and the attached images below,
 * are kept per thread: readings on different threads never meet. Readings
 * that take turns on one thread (a font read while another one's reading
 * waits for the window) share that thread's state, so a caller hands its own
 * state in with SETRDND before every READEELINE or READCHLINE and takes it
 * back with GETRDND (or READCHLINE's result) right after it, calling nothing
 * else of the library on that thread in between. The reader does so.
 *
 * Decryption (Adobe Type 1 Font Format, chapter 7): plain = c ^ (S >> 8),
 * then S = (c + S) * 52845 + 22719 (mod 65536); the cipher byte feeds S.
 *
 * Position contract. After every call on a descriptor (a handle without an
 * attached image, see below) the descriptor's file offset stands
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
 * Shared image (ATTACHBUF, DETACHBUF). A caller that already holds the
 * whole file it opened as bytes can attach that image and its own position
 * variable to the handle. From then on, on the attaching thread, the routines
 * given that handle read "the file" from the image at *position, advance
 * *position exactly as they would move the descriptor's offset, and REALSEEK
 * reports *position; they make no system call and leave the descriptor
 * alone. The caller's own reads go through the same image and position, so
 * the two never disagree about where the reading stands. The image and the
 * position stay the caller's (nothing is copied, allocated or freed) and
 * must outlive the attachment: detach before freeing them or closing the
 * descriptor. A handle that is not attached is read from the descriptor as
 * described above.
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

/* Handles with an attached image at a time, per thread. */
#define VORNDLL_MAX_ATTACHED 8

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

/* Attaches the caller's image of the file behind handle: size bytes at
 * bytes, read from *position on (see "Shared image" above). Attaching an
 * attached handle again replaces its image. Returns 1; 0 when an argument is
 * unusable or VORNDLL_MAX_ATTACHED handles are attached on this thread
 * already, and then the handle is still read from its descriptor. */
VORNDLL_API int16_t ATTACHBUF(int16_t handle, const unsigned char *bytes, int32_t size, int64_t *position);

/* Ends the attachment of handle on this thread; nothing when it has none. */
VORNDLL_API void DETACHBUF(int16_t handle);

/* The exit routine; does nothing and returns 1. */
VORNDLL_API int16_t WEP(int16_t reserved);

#ifdef __cplusplus
}
#endif

#endif /* VORNDLL_VORNDLL_H */
