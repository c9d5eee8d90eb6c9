// Every glyph of real fonts against FreeType: the same contours, points
// (curves with their control points) and advance width. How FreeType's
// whole units are compared with the interpreter's reals is Rounding's
// comment (freetype_outline.h): exactly where a glyph computes nothing with
// fractions, as FreeType rounds where it uses div.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/charstring_codec.h"
#include "glyph/charstring_display.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

struct Mismatch {
  int compared = 0;
  int withFractions = 0;
  std::vector<std::string> faults;
};

// Runs every charstring of the font at path and compares it with FreeType.
Mismatch CompareFont(const std::string& path) {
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
  const bool fontDivides = FontDivides(font);
  DisplayOptions options;
  // The command text then holds the subroutines' code too, div among it.
  options.Subroutines = false;
  CharStringDisplay interpreter(font, host, options);
  // A name defined twice (old URW fonts define /Utilde twice): each
  // definition against FreeType's glyph of the same definition.
  std::map<std::string, int> occurrences;
  for (int i = 0; i < font.CharStringCount; ++i) {
    const std::string& name = font.LineText(font.CharStringsLine + 1 + i);
    const auto theirs = ft.Load(name.substr(1), occurrences[name]++);
    if (!theirs) {
      result.faults.push_back(name + ": FreeType has no such glyph");
      continue;
    }
    SummarySink sink;
    sink.summary.Width = interpreter.ShowCharstring(i, true, sink).AdvanceWidth;
    // A composite's parts run without text: it may divide where its code does not.
    Rounding rounding;
    rounding.Fractions = HasWord(sink.code, "div") || (fontDivides && HasWord(sink.code, "seac"));
    if (rounding.Fractions) ++result.withFractions;
    const std::string why = CompareOutlines(sink.summary, *theirs, rounding);
    if (!why.empty()) result.faults.push_back(name + ": " + why);
    // The analysis run's box is the whole-unit box of the on-curve points
    // just compared.
    const GlyphBox box = interpreter.CharBoundingBox(i);
    const GlyphBox want = sink.onCurve.Result();
    if (!(box == want))
      result.faults.push_back(name + ": bounding box " + std::to_string(box.XMin) + " " + std::to_string(box.YMin) +
                              " " + std::to_string(box.XMax) + " " + std::to_string(box.YMax) + " vs " +
                              std::to_string(want.XMin) + " " + std::to_string(want.YMin) + " " +
                              std::to_string(want.XMax) + " " + std::to_string(want.YMax));
    ++result.compared;
  }
  return result;
}

struct RealFont {
  std::string path;  // empty: not installed here
  std::string caseName;
};
void PrintTo(const RealFont& font, std::ostream* out) { *out << font.path; }

std::string CaseName(const std::string& file) {
  std::string name = std::filesystem::path(file).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The 35 URW fonts by name, every Latin Modern font fetched into the build
// tree (flex, hint replacement and div), and TeX's Computer Modern where
// it is installed.
std::vector<RealFont> ComparedFonts() {
  std::vector<RealFont> fonts;
  for (const std::string& name : UrwFontNames()) fonts.push_back({SystemType1Font(name), CaseName(name)});
  std::vector<std::string> latinModern;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FetchedFontFolder(), ec)) {
    const std::string file = entry.path().filename().string();
    if (entry.is_regular_file(ec) && file.rfind("lm", 0) == 0 && entry.path().extension() == ".pfb")
      latinModern.push_back(entry.path().string());
  }
  std::sort(latinModern.begin(), latinModern.end());
  if (latinModern.empty()) fonts.push_back({"", "LatinModernNotFetched"});
  for (const std::string& path : latinModern) fonts.push_back({path, CaseName(path)});
  for (const char* tex : {"amsfonts/cm/cmr10.pfb", "amsfonts/cm/cmmi10.pfb", "amsfonts/cm/cmsy10.pfb",
                          "amsfonts/symbols/msam10.pfb"}) {
    const std::string path = std::string("/usr/share/texlive/texmf-dist/fonts/type1/public/") + tex;
    fonts.push_back({std::filesystem::is_regular_file(path, ec) ? path : "", "tex_" + CaseName(path)});
  }
  return fonts;
}

class RealFontOutlines : public ::testing::TestWithParam<RealFont> {};

TEST_P(RealFontOutlines, EveryGlyphAndWidthAsFreeTypeHasThem) {
  const std::string& path = GetParam().path;
  if (path.empty()) GTEST_SKIP() << GetParam().caseName << " is not installed";
  const Mismatch m = CompareFont(path);
  EXPECT_GT(m.compared, 100);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Real, RealFontOutlines, ::testing::ValuesIn(ComparedFonts()),
                         [](const ::testing::TestParamInfo<RealFont>& info) { return info.param.caseName; });

// Any other folder of Type 1 fonts, when VORN_TEST_OUTLINE_FOLDER names one
// (off by default: which fonts a machine holds is no test's business); the
// same comparison over each of them, with the counts in the test's output.
TEST(FolderOutlines, EveryGlyphAndWidthOfTheNamedFolderAsFreeTypeHasThem) {
  const char* folder = std::getenv("VORN_TEST_OUTLINE_FOLDER");
  if (!folder || !*folder) GTEST_SKIP() << "VORN_TEST_OUTLINE_FOLDER is not set";
  const std::vector<InstalledFont> fonts = ListType1Fonts({{folder, "folder"}});
  ASSERT_FALSE(fonts.empty()) << "no PFB file in " << folder;
  int compared = 0, withFractions = 0, differing = 0, fontsDiffering = 0;
  for (const InstalledFont& font : fonts) {
    const Mismatch m = CompareFont(font.Path);
    compared += m.compared;
    withFractions += m.withFractions;
    differing += static_cast<int>(m.faults.size());
    if (m.faults.empty()) continue;
    ++fontsDiffering;
    for (std::size_t i = 0; i < m.faults.size() && i < 5; ++i)
      ADD_FAILURE() << font.Path << ": " << m.faults[i] << (i == 4 ? " (and more)" : "");
  }
  std::printf("%zu fonts, %d glyphs compared (%d with fractions), %d differ in %d fonts\n", fonts.size(), compared,
              withFractions, differing, fontsDiffering);
}

// Assembles a font of tests/glyph/data; skips when t1asm is missing.
#define ASSEMBLE_OR_SKIP(text, pfb)                                                    \
  if (!AssembleFont(std::string(VORN_GLYPH_TEST_DATA) + "/" + (text), (pfb))) \
  GTEST_SKIP() << "t1asm is not available"

// The real fonts use no seac or sbw; this font uses seac, flex, hint
// replacement and div.
TEST(SyntheticFontOutlines, SeacFlexHintReplacementDivAgreeWithFreeType) {
  TempDir dir;
  const std::string pfb = dir.File("OutlineCases.pfb");
  ASSEMBLE_OR_SKIP("outline_cases.t1.txt", pfb);
  const Mismatch m = CompareFont(pfb);
  EXPECT_EQ(m.compared, 13);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();
}

// A name defined twice: each definition draws as FreeType's glyph of the
// same definition (FreeType keeps both, and by name finds the first), and
// contours closed by a line back onto the start agree with FreeType's.
TEST(SyntheticFontOutlines, EachDefinitionOfANameDefinedTwiceAgreesWithFreeType) {
  TempDir dir;
  const std::string pfb = dir.File("TwiceDefined.pfb");
  ASSEMBLE_OR_SKIP("twice_defined.t1.txt", pfb);
  const Mismatch m = CompareFont(pfb);
  EXPECT_EQ(m.compared, 5);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();

  FreeTypeFont ft;
  ASSERT_TRUE(ft.Open(pfb));
  const auto first = ft.Load("A"), alsoFirst = ft.Load("A", 0), second = ft.Load("A", 1);
  ASSERT_TRUE(first && alsoFirst && second);
  EXPECT_EQ(first->Width, 600);
  EXPECT_EQ(alsoFirst->Width, 600);
  EXPECT_EQ(second->Width, 650);
  EXPECT_FALSE(ft.Load("A", 2));
}

// div in hsbw, in sbw and in coordinates (halves, thirds, negative halves,
// 58110 1024 div), sbw off the baseline (also in a composite), and seac
// composites whose own width differs from their base character's.
TEST(SyntheticFontOutlines, FractionsSbwAndCompositeWidthsAgreeWithFreeType) {
  TempDir dir;
  const std::string pfb = dir.File("FractionCases.pfb");
  ASSEMBLE_OR_SKIP("fraction_cases.t1.txt", pfb);
  const Mismatch m = CompareFont(pfb);
  EXPECT_EQ(m.compared, 11);
  EXPECT_EQ(m.withFractions, 7);
  EXPECT_TRUE(m.faults.empty()) << m.faults.size() << " glyphs differ, first: " << m.faults.front();

  // The widths are those PostScript gives: 1249 2 div is 624.5, not 624; a
  // composite advances by its own width.
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(pfb, font, host));
  CharStringDisplay interpreter(font, host);
  struct Width {
    const char* name;
    double width;
  };
  for (const Width w : {Width{"/H", 624.5}, Width{"/N", 1001.0 / 3}, Width{"/C", 640}, Width{"/Aacute", 700},
                        Width{"/Adiv", 650.5}}) {
    SummarySink sink;
    const RunResult shown =
        interpreter.ShowCharstring(font.FindCharStringLine(w.name) - font.CharStringsLine - 1, true, sink);
    EXPECT_EQ(shown.AdvanceWidth, w.width) << w.name;
  }
}

}  // namespace
}  // namespace vorn::test
