// The FreeType judgement the pack tests rely on must fail on a font that
// draws differently, or every "draws as before" test would pass on anything.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "core/font_model.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// The failures a call reports, caught instead of failing this test.
template <typename Call>
std::string FailuresOf(Call call) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    call();
  }
  std::string text = "\n";  // every message after a line end
  for (int i = 0; i < results.size(); ++i) text += std::string(results.GetTestPartResult(i).message()) + "\n";
  return text;
}

TEST(PackTestFonts, FreeTypeJudgementPassesOnACopyAndFailsOnAnotherFont) {
  const std::string regular = test::FetchedOrSystemFont("NimbusSans-Regular.pfb");
  const std::string bold = test::FetchedOrSystemFont("NimbusSans-Bold.pfb");
  if (regular.empty() || bold.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  FontModel font;
  test::ScriptedHost host;
  ASSERT_TRUE(test::ReadRealFont(regular, font, host));
  test::TempDir dir;
  const std::string copy = test::SaveFontCopy(font, dir, "copy.pfb");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(test::CompareGlyphsWithFreeType(font, regular, copy), font.CharStringCount);
  const std::string boldFailures = FailuresOf([&] { test::CompareGlyphsWithFreeType(font, regular, bold); });
  EXPECT_NE(boldFailures.find("glyphs that FreeType draws differently"), std::string::npos) << boldFailures;
  EXPECT_NE(boldFailures.find("\nA: "), std::string::npos) << boldFailures;
  int result = 0;
  const std::string absentFailures =
      FailuresOf([&] { result = test::CompareGlyphsWithFreeType(font, regular, dir.File("absent.pfb")); });
  EXPECT_NE(absentFailures.find("FreeType does not open"), std::string::npos) << absentFailures;
  EXPECT_EQ(result, -1);
}

}  // namespace
}  // namespace vorn
