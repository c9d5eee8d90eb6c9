// The font check on real fonts, with FreeType as the judge: the box Check
// font bounding box computes is the union of the glyphs' on-curve extremes
// as FreeType loads them, inside their exact extent; Remove junk
// subroutines leaves every glyph drawing as before.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/font_model.h"
#include "core/quiet_host.h"
#include "glyph/interpreter.h"
#include "pack/bbox_check.h"
#include "pack/junk_subroutines.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// Holds two tests that set this program's results beside what FreeType makes of the same font
// files. For the bounding box, FontBoxesByFreeType loads the glyphs into a FreeTypeBoxes, whose
// four on-curve values must match the scan's and whose exact extent must enclose the rounded box.
// For junk removal, the font is changed in memory, saved to a temporary folder and compared with
// the original file glyph by glyph. Both tests skip when they find no fonts.
struct FreeTypeBoxes {
  // Stays false until a glyph with points has been loaded; until then the ranges below keep their
  // inverted start values, which the first min and max replace.
  bool Any = false;
  // On-curve points only, and the exact extent (curve extrema included).
  double OnLlx = 1e9, OnLly = 1e9, OnUrx = -1e9, OnUry = -1e9;
  double ExLlx = 1e9, ExLly = 1e9, ExUrx = -1e9, ExUry = -1e9;
};

// Returns false only when FreeType cannot start or open the font. A glyph that fails to load is
// passed over, so the caller must also check Any.
bool FontBoxesByFreeType(const std::string& path, FreeTypeBoxes& boxes) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0;
  for (FT_Long g = 0; ok && g < face->num_glyphs; ++g) {
    // FT_LOAD_NO_SCALE leaves the coordinates in font units, the units the scan's box is compared
    // in.
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_Outline& outline = face->glyph->outline;
    // An empty outline, such as a space, would yield a box of zeros and pull the extent to the
    // origin.
    if (outline.n_points == 0) continue;
    boxes.Any = true;
    for (int p = 0; p < outline.n_points; ++p) {
      // Control points can lie outside the curve they shape, so they must not widen the on-curve
      // box.
      if (FT_CURVE_TAG(outline.tags[p]) != FT_CURVE_TAG_ON) continue;
      const double x = static_cast<double>(outline.points[p].x), y = static_cast<double>(outline.points[p].y);
      boxes.OnLlx = std::min(boxes.OnLlx, x);
      boxes.OnUrx = std::max(boxes.OnUrx, x);
      boxes.OnLly = std::min(boxes.OnLly, y);
      boxes.OnUry = std::max(boxes.OnUry, y);
    }
    FT_BBox exact;
    FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), &exact);
    boxes.ExLlx = std::min(boxes.ExLlx, static_cast<double>(exact.xMin));
    boxes.ExLly = std::min(boxes.ExLly, static_cast<double>(exact.yMin));
    boxes.ExUrx = std::max(boxes.ExUrx, static_cast<double>(exact.xMax));
    boxes.ExUry = std::max(boxes.ExUry, static_cast<double>(exact.yMax));
  }
  // The face stays null when opening failed; otherwise it has to go before the library that owns
  // it.
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ok;
}

TEST(FontBoundingBoxOfRealFonts, IsTheUnionOfTheGlyphsOnCurveExtremesAsFreeTypeLoadsThem) {
  const std::vector<std::string> fonts = test::InstalledUrwFonts();
  if (fonts.empty()) GTEST_SKIP() << "no URW fonts installed";
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    FontModel font;
    ScriptedHost readHost;
    ASSERT_TRUE(test::ReadRealFont(path, font, readHost));
    QuietHost host;
    Interpreter machine(font);
    const FontBoxScan scan = ScanFontBoundingBox(font, machine, host);
    const std::array<int, 4> box = scan.Box();
    FreeTypeBoxes ft;
    ASSERT_TRUE(FontBoxesByFreeType(path, ft));
    ASSERT_TRUE(ft.Any && scan.AnyPoint);
    // FreeType floors each unscaled coordinate; we round the real extreme
    // (an exact half upwards). On whole coordinates both are the same.
    const double on[4] = {ft.OnLlx, ft.OnLly, ft.OnUrx, ft.OnUry};
    const double real[4] = {scan.Llx, scan.Lly, scan.Urx, scan.Ury};
    for (int i = 0; i < 4; ++i) {
      // The 1/1024 lifts a value just under a whole number: 699.9995 floors to 700, not 699. The
      // tolerance of 0.0 demands equality.
      EXPECT_NEAR(std::floor(real[i] + 1.0 / 1024), on[i], 0.0) << "value " << i;
      // 10.5 gives 11 here, where FreeType's floor gives 10.
      EXPECT_EQ(box[static_cast<std::size_t>(i)], static_cast<int>(std::floor(real[i] + 0.5))) << "value " << i;
    }
    // The on-curve box lies within the glyphs' exact extent.
    EXPECT_GE(box[0], ft.ExLlx);
    EXPECT_GE(box[1], ft.ExLly);
    // The upper edges get one unit of slack: 700.6 rounds to 701 while FreeType reports 700.
    // Rounding never falls below the floor, so the lower edges need none.
    EXPECT_LE(box[2], ft.ExUrx + 1);
    EXPECT_LE(box[3], ft.ExUry + 1);
    EXPECT_TRUE(scan.TooDeep.empty());
  }
}

std::vector<std::string> JunkCheckFonts() {
  std::vector<std::string> fonts;
  for (const char* name : {"NimbusRoman-Regular.pfb", "NimbusSans-Bold.pfb", "C059-Italic.pfb"}) {
    const std::string path = test::SystemType1Font(name);
    if (!path.empty()) fonts.push_back(path);
  }
  // Latin Modern: hundreds of subroutines, some of them duplicates.
  for (const char* name : {"lmr10.pfb", "lmbx12.pfb", "lmri10.pfb", "lmtt10.pfb", "lmss10.pfb"}) {
    const std::string path = test::FetchedFontFolder() + "/" + name;
    // Opening the file only tests that it is there; absent fonts are left out of the list.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      fonts.push_back(path);
    }
  }
  return fonts;
}

TEST(RemoveJunkOfRealFonts, EveryGlyphDrawsAsBefore) {
  const std::vector<std::string> fonts = JunkCheckFonts();
  if (fonts.empty()) GTEST_SKIP() << "no real fonts";
  int removedInAll = 0;
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    FontModel font;
    ScriptedHost host;
    ASSERT_TRUE(test::ReadRealFont(path, font, host));
    // Taken first because the removal shrinks SubrCount in the same font object.
    const int before = font.SubrCount;
    const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
    EXPECT_EQ(result.Removed, before - font.SubrCount);
    EXPECT_EQ(host.status, std::to_string(result.Removed) + " subroutines removed");
    EXPECT_FALSE(host.Busy());
    removedInAll += result.Removed;
    test::TempDir dir;
    const std::string saved = test::SaveFontCopy(font, dir, "junk.pfb");
    ASSERT_FALSE(saved.empty());
    EXPECT_GT(test::CompareGlyphsWithFreeType(font, path, saved), 0);
  }
  // At most three fonts come from the first list, so a fourth proves that a Latin Modern font was
  // among them.
  if (fonts.size() > 3) EXPECT_GT(removedInAll, 0) << "the Latin Modern fonts hold duplicates";
}

}  // namespace
}  // namespace vorn
