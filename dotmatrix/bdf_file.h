// BDF bitmap fonts (the X11 bitmap font source format): the properties the
// conversion to a dot matrix file needs and every glyph's name, metrics and
// bitmap. Everything else in the file (SWIDTH, the other properties,
// comments) is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Host;

struct BdfGlyph {
  std::string Name;   // STARTCHAR's text
  int Encoding = -1;  // ENCODING, -1 when absent or unencoded
  int Advance = 0;    // DWIDTH's x, in pixels
  // BBX: the bitmap's size and its lower left corner relative to the origin.
  int Width = 0, Height = 0, OffsetX = 0, OffsetY = 0;
  // Width x Height dots, top row first, 1 for a set dot.
  std::vector<std::uint8_t> Bits;

  bool Dot(int column, int row) const {
    return Bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(column)] != 0;
  }
};

struct BdfFont {
  std::optional<int> Ascent;   // FONT_ASCENT
  std::optional<int> Descent;  // FONT_DESCENT
  std::vector<BdfGlyph> Glyphs;
};

// The font of a BDF file's text; nullopt, with "BDF line " + number + ": "
// + what is wrong shown, when the text is not a whole BDF font. Lines end
// with LF or CR LF.
std::optional<BdfFont> ReadBdfText(std::string_view content, Host& host);

// The same for the file at path; "File '" + path + "' not found" when it
// cannot be read.
std::optional<BdfFont> ReadBdfFile(const std::string& path, Host& host);

}  // namespace vorn
