// Font files built from a font program in plain text, for the reader's
// fuzz targets: the eexec and charstring encryption kept here, so that the
// inputs do not depend on the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::fuzz {

// Type 1 encryption (Adobe Type 1 Font Format, chapter 7) of count bytes
// from `from` on, in place.
void Encrypt(std::string& bytes, std::size_t from, std::size_t count, std::uint16_t key);

// A PFB from the plain text of a font program: the clear text through the
// line with "eexec", the private part (its lead-in bytes written out, bodies
// "n RD " or "n -| " in plain) through the line with "closefile", then the
// trailer. blocks: the encrypted part goes into several binary segments.
std::string BuildPfb(std::string_view text, bool blocks);

// The same font as PFA: the encrypted part in hexadecimal, `digits` digits a
// line (lowercase, or uppercase with upper), each line ended by lineEnd.
std::string BuildPfa(std::string_view text, std::size_t digits, bool upper, std::string_view lineEnd);

}  // namespace vorn::fuzz
