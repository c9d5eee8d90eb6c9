// The PFB reader over a font file made from the input.
//
// Input: a flags byte, a host byte (the answers to questions), then the
// file. flags bits 0-1: Main.FixAnswer (0, 1, 2; 3 reads as 2); bit 2: the
// rest is a font program in plain text (see fuzz/type1_input.h) rather than
// the raw file; bit 3: the encrypted part goes into several binary segments;
// bit 4: Main.hungarumlaut; bits 5-7: the DoEvents call that requests an
// abort (0 never).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/reader_check.h"
#include "fuzz/type1_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t answers = in.Byte();
  const std::string_view rest = in.Rest();
  const std::string file = (flags & 4) ? vorn::fuzz::BuildPfb(rest, flags & 8) : std::string(rest);
  vorn::fuzz::ReadFontAndCheck(file, "font.pfb", flags, answers);
  return 0;
}
