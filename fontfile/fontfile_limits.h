// The font-file subsystem's limits, in one place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn::fontfile_limits {

// ---- Reading a PFB ---------------------------------------------------------
// Blanks of the line buffer of clear-text and private-dictionary lines (a NUL
// follows). A longer line is read again into a buffer of its own size, so no
// line is ever cut.
inline constexpr std::size_t TextLineBlanks = 1536;
// The longest line the library's line routines deliver in one call (their
// result is 16 bits); a longer one the reader reads itself.
inline constexpr std::size_t LibraryLineMax = 32766;
// Bytes READCHLINE may deliver into the subroutine and the charstring buffer.
inline constexpr std::size_t SubrBuffer = 6000;
inline constexpr std::size_t CharStringBuffer = 16000;
// A charstring of this length or more is cut to TruncatedLength bytes, the
// last TruncatedEndchars of them endchar.
inline constexpr std::size_t TruncateFrom = 6000;
inline constexpr std::size_t TruncatedLength = 5980;
inline constexpr std::size_t TruncatedEndchars = 5;
// The longest body READCHLINE can read in one call (its count is 16 bits).
inline constexpr std::size_t MaxEncryptedBody = 65535;
// Characters kept of a word of the CharStrings dictionary (a name or a number).
inline constexpr std::size_t TokenChars = 1536;
// Largest font file read; anything bigger is no Type 1 font program.
inline constexpr std::int64_t MaxFontFileBytes = 64ll * 1024 * 1024;
// Largest count a /Subrs or /CharStrings entry may declare (the counts are 16-bit).
inline constexpr int MaxDeclaredCount = 32767;

// Progress steps: lines of the clear text and the encrypted part, lines of
// the Subrs array, charstrings.
inline constexpr int ProgressLines = 10;
inline constexpr int ProgressSubrLines = 50;
inline constexpr int ProgressCharStrings = 20;
// The pause after the long-charstring diagnostic.
inline constexpr int TruncationWaitMs = 2000;

}  // namespace vorn::fontfile_limits

namespace vorn::fontfile_limits {

// ---- Writing a PFB and the PostScript sample -------------------------------
// Entries between two progress steps (subroutines, charstrings).
inline constexpr int ProgressEntries = 10;
// Lines after the /Encoding line within which a replaced definition must close.
inline constexpr int EncodingDefinitionLines = 260;

}  // namespace vorn::fontfile_limits

namespace vorn::fontfile_limits {

// ---- The code text file ----------------------------------------------------
// Subroutine numbers between two progress steps of the export and import.
inline constexpr int CodeTextProgressSubrs = 10;
// Largest code text file read; far beyond any font's code.
inline constexpr std::int64_t MaxCodeTextBytes = 256ll * 1024 * 1024;

}  // namespace vorn::fontfile_limits
