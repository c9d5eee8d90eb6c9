// Kerning imported from the AFM files of real fonts against FreeType reading
// the same AFM attached to the font: every pair of glyphs that have Windows
// codes must have FreeType's amount (0: no pair).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "metrics/kern_import.h"
#include "metrics/kern_lists.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

class AfmKerning : public ::testing::TestWithParam<std::string> {};

TEST_P(AfmKerning, ImportedPairsAreFreeTypesPairs) {
  const std::string path = SystemType1Font(GetParam());
  const std::string afm = UrwAfmFile(GetParam());
  if (path.empty() || afm.empty()) GTEST_SKIP() << GetParam() << " or its AFM is not installed";

  FontModel font;
  font.FontFolder = path.substr(0, path.rfind('/'));
  font.FontFileName = font.DisplayName = path.substr(path.rfind('/') + 1);
  ScriptedHost host;
  VornDll library;
  ASSERT_EQ(ReadFont(font, ReaderSettings{}, host, library).kind, ReadOutcome::Done) << ::testing::PrintToString(host.MessageTexts());
  MetricData data;
  data.UpdateWinCharsetVector(font);
  const KernAddResult result = AddKernPairs(data, host, {afm, "font.afm", true}, "");
  // Fonts without kerning (the monospaced ones) have no pair section.
  if (!result.SectionFound) EXPECT_TRUE(data.KernPairList.empty());

  std::map<int, int> ours;
  for (const KernPairItem& item : data.KernPairList) {
    EXPECT_TRUE(ours.emplace(item.Packed & 65535, KernAmount(item.Packed)).second) << item.Text << " twice";
  }

  FT_Library ft = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(ft, path.c_str(), 0, &face), 0);
  ASSERT_EQ(FT_Attach_File(face, afm.c_str()), 0);
  // The glyph of each code whose name is at no lower code.
  std::map<int, FT_UInt> glyphs;
  for (int code = 0; code < 256; ++code) {
    const std::string& name = data.WinCharsetVector[static_cast<std::size_t>(code)];
    if (name == "/.notdef" || GlyphCode(data, name) != code) continue;
    std::string bare = name.substr(1);
    if (const FT_UInt index = FT_Get_Name_Index(face, bare.data()); index != 0) glyphs.emplace(code, index);
  }
  int compared = 0;
  for (const auto& [first, left] : glyphs) {
    for (const auto& [second, right] : glyphs) {
      FT_Vector kern{};
      ASSERT_EQ(FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &kern), 0);
      const auto found = ours.find(first * 256 + second);
      const int amount = found == ours.end() ? 0 : found->second;
      EXPECT_EQ(amount, kern.x) << data.WinCharsetVector[first] << " " << data.WinCharsetVector[second];
      if (kern.x != 0) ++compared;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  if (result.PairsAdded > 0) EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Urw, AfmKerning, ::testing::ValuesIn(UrwFontNames()), [](const auto& info) {
  std::string name = info.param.substr(0, info.param.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace vorn::test
