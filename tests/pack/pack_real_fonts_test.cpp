// The packer on a few glyphs of real fonts (a URW font; Latin Modern, with
// hint replacement): the packed font, saved, draws every glyph as the
// original does to FreeType, in each SubrStart mode, with kept and expanded
// subroutines and several ShortestMatch values.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/settings.h"
#include "core/font_model.h"
#include "pack/pack_font.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// The font with only these charstrings (and .notdef) left.
bool Subset(FontModel& font, const std::set<std::string>& names) {
  // Goes from the last to the first, because removing a charstring moves the later ones down.
  // Counting upwards would skip the one after each removal.
  for (int k = font.CharStringCount - 1; k >= 0; --k) {
    const std::string text = font.LineText(font.CharStringsLine + 1 + k);
    // Line texts have a leading slash and the wanted names do not, so "/ffi" is looked up as
    // "ffi".
    if (text != "/.notdef" && names.count(text.substr(1)) == 0) font.RemoveCharString(k);
  }
  // At least two charstrings must remain, so a font reduced to .notdef counts as a failure.
  return font.CharStringCount > 1;
}

struct RealCase {
  std::string File;  // in the fetched folder, else the system's
  std::set<std::string> Names;
};

// The parameters are, in order, SubrStart, ShortestMatch, whether subroutines are kept, and the
// index into RealCases().
class PackRealFontSubset : public ::testing::TestWithParam<std::tuple<int, int, bool, int>> {};

const std::vector<RealCase>& RealCases() {
  // The order matters, as the last test parameter picks a font by position: 0 is the URW font, 1
  // Latin Modern.
  static const std::vector<RealCase> cases = {
      {"NimbusSans-Regular.pfb", {"a", "b", "d", "o", "p", "q", "n", "h"}},
      {"lmr10.pfb", {"a", "b", "d", "o", "p", "q", "B", "R", "ffi"}},
  };
  return cases;
}

TEST_P(PackRealFontSubset, DrawsEveryGlyphAsTheOriginalToFreeType) {
  const auto [subrStart, shortest, keep, which] = GetParam();
  const RealCase& c = RealCases()[static_cast<std::size_t>(which)];
  const std::string path = test::FetchedOrSystemFont(c.File);
  if (path.empty()) GTEST_SKIP() << c.File << " not installed";
  FontModel font;
  ScriptedHost readHost;
  ASSERT_TRUE(test::ReadRealFont(path, font, readHost)) << path << (readHost.messages.empty() ? "" : " " + readHost.MessageTexts()[0]);
  ASSERT_TRUE(Subset(font, c.Names));
  test::TempDir dir;
  const std::string original = test::SaveFontCopy(font, dir, "original.pfb");
  ASSERT_FALSE(original.empty());

  ScriptedHost host;
  host.answers.assign(4, answer::Ok);
  const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{shortest, subrStart, keep}, dir.path(), "VORNTM1.TXT");
  ASSERT_TRUE(outcome.Imported) << (host.messages.empty() ? "" : host.MessageTexts()[0]);
  const std::string packed = test::SaveFontCopy(font, dir, "packed.pfb");
  ASSERT_FALSE(packed.empty());

  EXPECT_EQ(test::CompareGlyphsWithFreeType(font, original, packed), font.CharStringCount);
  std::printf("%s SubrStart %d ShortestMatch %d keep %d: %d subroutines, %d rounds\n", c.File.c_str(), subrStart,
              shortest, keep ? 1 : 0, font.SubrCount, outcome.Core.Rounds);
}

// Four SubrStart modes, three ShortestMatch values, both keep settings and two fonts give 4 * 3 *
// 2 * 2 = 48 runs. A font added to RealCases() is tested only once its index is listed here.
INSTANTIATE_TEST_SUITE_P(Modes, PackRealFontSubset,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(4, 8, 32),
                                            ::testing::Bool(), ::testing::Values(0, 1)));

}  // namespace
}  // namespace vorn
