// The reader over a PFA font file made from the input, and the PFA
// conversions: a PFA's PFB image turned back into PFA reads as the same image.
//
// Input: as the PFB target's (fuzz_pfb_reader.cpp): a flags byte, a host
// byte, then the file, raw or (flags bit 2) a font program in plain text that
// the target writes as PFA; with bit 3 its hexadecimal is uppercase, 32
// digits a line, ended by CR LF (else lowercase, 64 digits, LF).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fontfile/pfa_format.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reader_check.h"
#include "fuzz/type1_input.h"

namespace {

// Whether the image's last binary segment ends with a zero byte.
bool EndsInZeros(const std::string& image) {
  bool zero = false;
  std::size_t at = 0;
  while (at + 6 <= image.size() && static_cast<unsigned char>(image[at]) == 128 && image[at + 1] != 3) {
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::size_t>(static_cast<unsigned char>(image[at + 2 + i])) << (8 * i);
    if (image[at + 1] == 2 && n > 0 && at + 6 + n <= image.size()) zero = image[at + 5 + n] == '\0';
    at += 6 + n;
  }
  return zero;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t answers = in.Byte();
  const std::string_view rest = in.Rest();
  const bool upper = (flags & 8) != 0;
  const std::string file =
      (flags & 4) ? vorn::fuzz::BuildPfa(rest, upper ? 32 : 64, upper, upper ? "\r\n" : "\n") : std::string(rest);

  if (const std::optional<std::string> image = vorn::PfaToPfb(file)) {
    if (!vorn::LooksLikePfa(file)) Violation("a file that is no PFA converted");
    const std::optional<std::string> pfa = vorn::PfbToPfa(*image);
    if (!pfa) Violation("the PFB image of a PFA does not convert back");
    // Encrypted bytes that end in zeros can end in a line of zeros, which
    // no reader tells from the trailer's: such an image may come back shorter.
    const std::optional<std::string> again = vorn::PfaToPfb(*pfa);
    if (!again || (*again != *image && !EndsInZeros(*image)))
      Violation("a PFA written from a PFA's image reads as another image");
  }
  vorn::fuzz::ReadFontAndCheck(file, (flags & 1) ? "font.t1" : "font.pfa", flags, answers);
  return 0;
}
