// What the dot matrix tests judge generated fonts with: FreeType's
// monochrome rendering of one glyph, and a font generated from a dot matrix
// file into the new font and written as a PFB.
#pragma once

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>
#include <vector>

#include "app/dmf_generation.h"
#include "app/engine_settings.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "fontfile/pfb_writer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {

struct Rendered {
  int advance = 0;  // font units
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<bool> pixels;
  // x from the origin, y up from the baseline, in pixels.
  bool At(int x, int y) const {
    const int col = x - left, row = top - 1 - y;
    if (col < 0 || row < 0 || col >= width || row >= rows) return false;
    return pixels[static_cast<std::size_t>(row * width + col)];
  }
  // The set pixels as (x, y) of their lower left corners.
  std::vector<std::pair<int, int>> SetPixels() const {
    std::vector<std::pair<int, int>> set;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < width; ++col)
        if (pixels[static_cast<std::size_t>(row * width + col)]) set.emplace_back(left + col, top - 1 - row);
    return set;
  }
};

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path) {
    if (FT_Init_FreeType(&library_) == 0) FT_New_Face(library_, path.c_str(), 0, &face_);
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  bool Ok() const { return face_ != nullptr; }
  // The glyph of that name at ppem pixels per em, unhinted, monochrome.
  std::optional<Rendered> Render(const std::string& name, int ppem) {
    const FT_UInt index = FT_Get_Name_Index(face_, const_cast<char*>(name.c_str()));
    if (index == 0 && name != ".notdef") return std::nullopt;
    Rendered out;
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) return std::nullopt;
    out.advance = static_cast<int>(face_->glyph->metrics.horiAdvance);
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem));
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO) != 0) return std::nullopt;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    for (int r = 0; r < out.rows; ++r)
      for (int c = 0; c < out.width; ++c) out.pixels.push_back((bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1);
    return out;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The font generated from the dot matrix file dmfName in dir into the new
// font, written as OUT.PFB in dir; its path.
inline std::string GenerateFont(const TempDir& dir, const std::string& dmfName, ScriptedHost& host) {
  FontModel font;
  CreateNewFont(font, host);
  const CodeTextImport r = GenerateAndImportDmf(font, dir.File(dmfName), dir.File("CODE.TXT"), host);
  EXPECT_TRUE(r.Done) << ::testing::PrintToString(host.MessageTexts());
  const std::string out = dir.File("OUT.PFB");
  EXPECT_TRUE(WriteFont(font, WriterSettings{}, host, out));
  return out;
}

}  // namespace vorn::test
