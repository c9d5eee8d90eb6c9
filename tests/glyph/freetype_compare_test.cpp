// Every glyph of real fonts against FreeType: the same contours, on-curve
// points and advance width.
#include <gtest/gtest.h>

#include <cctype>

#include <cmath>
#include <filesystem>

#include "app/settings.h"
#include "glyph/interpreter.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

struct Mismatch {
  int compared = 0;
  std::vector<std::string> faults;
};

// Runs every charstring of the font at path and compares it with FreeType.
Mismatch CompareFont(const std::string& path, double tolerance) {
  Mismatch result;
  FontModel font;
  ScriptedHost host;
  if (!ReadRealFont(path, font, host)) {
    result.faults.push_back("not read: " + path);
    return result;
  }
  FreeTypeFont ft;
  if (!ft.Open(path)) {
    result.faults.push_back("FreeType cannot open " + path);
    return result;
  }
  Settings settings;
  Interpreter interpreter(font, settings, host);
  for (int i = 0; i < font.CharStringCount; ++i) {
    const std::string& name = font.LineText(font.CharStringsLine + 1 + i);
    const auto theirs = ft.Load(name.substr(1));
    if (!theirs) {
      result.faults.push_back(name + ": FreeType has no such glyph");
      continue;
    }
    SummarySink sink;
    interpreter.ShowCharstring(i, true, sink);
    sink.summary.Width = interpreter.AdvanceWidth;
    NormalizeContours(sink.summary.Contours);
    const std::string why = CompareOutlines(sink.summary, *theirs, tolerance);
    if (!why.empty()) result.faults.push_back(name + ": " + why);
    // The analysis run's box is the box of the on-curve points.
    BoundingBoxSink expected;
    expected.Reset();
    for (const Contour& c : theirs->Contours)
      for (const GlyphPoint& p : c) expected.Include(p);
    const GlyphBox box = interpreter.CharBoundingBox(i);
    const GlyphBox want = expected.Result();
    if (std::abs(box.XMin - want.XMin) > tolerance || std::abs(box.YMin - want.YMin) > tolerance ||
        std::abs(box.XMax - want.XMax) > tolerance || std::abs(box.YMax - want.YMax) > tolerance)
      result.faults.push_back(name + ": bounding box " + std::to_string(box.XMin) + " " + std::to_string(box.YMin) +
                              " " + std::to_string(box.XMax) + " " + std::to_string(box.YMax) + " vs " +
                              std::to_string(want.XMin) + " " + std::to_string(want.YMin) + " " +
                              std::to_string(want.XMax) + " " + std::to_string(want.YMax));
    ++result.compared;
  }
  return result;
}

struct RealFont {
  const char* path;
  double tolerance;  // 1 where the font uses div, which rounds here and keeps the fraction in FreeType
};

class RealFontOutlines : public ::testing::TestWithParam<RealFont> {};

// The font's file name without folder and extension, as a test name.
std::string FontTestName(const ::testing::TestParamInfo<RealFont>& info) {
  std::string name = info.param.path;
  name = name.substr(name.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

TEST_P(RealFontOutlines, EveryGlyphAsFreeTypeHasIt) {
  const std::string name = GetParam().path;
  std::string path = name[0] == '/' ? name : std::string(RealFontFolder) + name;
  if (!std::filesystem::exists(path) && name[0] != '/') path = std::string(VORN_TEST_FONTS) + "/" + name;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  const Mismatch m = CompareFont(path, GetParam().tolerance);
  EXPECT_GT(m.compared, 100);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();
}

// These fonts use no div: the outlines must agree exactly.
INSTANTIATE_TEST_SUITE_P(Urw, RealFontOutlines,
                         ::testing::Values(RealFont{"NimbusSans-Regular.pfb", 0}, RealFont{"NimbusRoman-Italic.pfb", 0},
                                           RealFont{"C059-Bold.pfb", 0}, RealFont{"URWBookman-DemiItalic.pfb", 0},
                                           RealFont{"Z003-MediumItalic.pfb", 0}, RealFont{"StandardSymbolsPS.pfb", 0},
                                           RealFont{"D050000L.pfb", 0}, RealFont{"NimbusMonoPS-BoldItalic.pfb", 0}),
                         FontTestName);

// Fonts made with flex, hint replacement and div, where they are installed.
INSTANTIATE_TEST_SUITE_P(
    TeX, RealFontOutlines,
    ::testing::Values(RealFont{"/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/cm/cmr10.pfb", 1},
                      RealFont{"/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/cm/cmmi10.pfb", 1},
                      RealFont{"/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/cm/cmsy10.pfb", 1},
                      RealFont{"/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/symbols/msam10.pfb", 1},
                      RealFont{"lmr10.pfb", 1}, RealFont{"lmri10.pfb", 1}, RealFont{"lmtt10.pfb", 1},
                      RealFont{"lmb10.pfb", 1}, RealFont{"lmss10.pfb", 1}, RealFont{"lmmi10.pfb", 1},
                      RealFont{"lmsy10.pfb", 1}, RealFont{"lmex10.pfb", 1}),
    FontTestName);

// The installed fonts use no seac, flex, hint replacement or div; this font
// uses all of them. div rounds here, FreeType keeps the fraction: one unit.
TEST(SyntheticFontOutlines, SeacFlexHintReplacementDivAgreeWithFreeType) {
  TempDir dir;
  const std::string pfb = dir.File("OutlineCases.pfb");
  if (!AssembleFont(std::string(VORN_GLYPH_TEST_DATA) + "/outline_cases.t1.txt", pfb))
    GTEST_SKIP() << "t1asm is not available";
  const Mismatch m = CompareFont(pfb, 1);
  EXPECT_EQ(m.compared, 13);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();
}

}  // namespace
}  // namespace vorn::test
