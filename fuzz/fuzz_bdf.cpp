// The BDF reader over arbitrary text, and the conversion of what it reads:
// a converted font must save as a dot matrix file that reads and saves to
// the same bytes, with one character per glyph kept (and /.notdef).
//
// Input: the BDF file's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dotmatrix/bdf_file.h"
#include "dotmatrix/bdf_to_dmf.h"
#include "dotmatrix/dmf_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vorn::fuzz::FuzzHost host;
  const std::optional<vorn::BdfFont> font = vorn::ReadBdfText(text, host);
  if (!font) return 0;
  for (const vorn::BdfGlyph& g : font->Glyphs)
    if (g.Bits.size() != static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Height))
      Violation("a glyph's bitmap does not match its BBX");
  const std::optional<vorn::DmfDocument> document = vorn::BdfToDmf(*font, host);
  if (!document) return 0;
  if (document->Chars.size() > font->Glyphs.size() + 1) Violation("more characters than glyphs");
  const std::string saved = vorn::DmfFileText(*document);
  const vorn::DmfDocument again = vorn::ReadDmfText(saved);
  if (again.Chars.size() != document->Chars.size()) Violation("a converted file reads with another number of characters");
  if (vorn::DmfFileText(again) != saved) Violation("a converted file does not save to the same bytes");
  return 0;
}
