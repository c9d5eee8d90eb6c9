// Export and import give back the same font, for every installed Type 1
// font: every subroutine at its number, every charstring with its name, the
// lines outside the arrays, and every glyph as FreeType draws it from the
// saved font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/code_text_file.h"
#include "pack/code_text_import.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::InstalledFont;
using test::ScriptedHost;

// A body as the code text holds it: its text encoded again (numbers in
// their shortest form).
std::string TextForm(const std::string& body) {
  QuietHost host;
  std::string text = DecodeCharString(body);
  return EncodeCharString(text, 0, 0, host).Body;
}

class CodeTextOfRealFont : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(CodeTextOfRealFont, ExportThenImportGivesBackTheSameFont) {
  const std::string path = GetParam().Path;
  FontModel font;
  ScriptedHost readHost;
  if (!test::ReadRealFont(path, font, readHost)) GTEST_SKIP() << "not readable: " << path;

  ScriptedHost host;
  const std::string text = ExportCodeText(font, "/tmp/VORNTM1.TXT", host);
  FontModel imported = font;
  const CodeTextImport result = ImportCodeText(imported, text, host);
  ASSERT_TRUE(result.Done);
  EXPECT_TRUE(host.messages.empty()) << host.MessageTexts()[0];
  EXPECT_EQ(result.CharsLost, 0);
  EXPECT_TRUE(result.AddedSubrs.empty());

  // Every defined subroutine at its number; empty ones stay empty (a count
  // shrinks only by the empty subroutines at the end).
  int lastDefined = -1;
  for (int n = 0; n < font.SubrCount; ++n)
    if (!font.SubrBodies[n].empty()) lastDefined = n;
  EXPECT_EQ(imported.SubrCount, lastDefined + 1);
  int reencoded = 0;
  for (int n = 0; n < font.SubrCount; ++n) {
    const std::string& was = font.SubrBodies[n];
    const std::string now = n < imported.SubrCount ? imported.SubrBodies[n] : std::string();
    if (was != now) ++reencoded;
    EXPECT_EQ(ToHex(TextForm(was)), ToHex(now)) << "subroutine " << n;
  }
  ASSERT_EQ(imported.CharStringCount, font.CharStringCount);
  for (int k = 0; k < font.CharStringCount; ++k) {
    EXPECT_EQ(imported.LineText(imported.CharStringsLine + 1 + k), font.LineText(font.CharStringsLine + 1 + k));
    const std::string& was = font.CharStringBodies[k];
    if (was != imported.CharStringBodies[k]) ++reencoded;
    EXPECT_EQ(ToHex(TextForm(was)), ToHex(imported.CharStringBodies[k])) << font.LineText(font.CharStringsLine + 1 + k);
  }
  // Only numbers written longer than they need may come back shorter.
  if (reencoded > 0) std::printf("%s: %d bodies with numbers in a longer form\n", path.c_str(), reencoded);
  for (int i = 0; i <= font.SubrsLine; ++i) EXPECT_EQ(imported.LineText(i), font.LineText(i));
  for (int i = font.LastSubrLine + 1; i <= font.CharStringsLine; ++i)
    EXPECT_EQ(imported.LineText(i - font.SubrCount + imported.SubrCount), font.LineText(i));
  ASSERT_EQ(imported.LineCount() - imported.LastCharStringLine, font.LineCount() - font.LastCharStringLine);
  for (int i = font.LastCharStringLine + 1; i < font.LineCount(); ++i)
    EXPECT_EQ(imported.LineText(i - font.LastCharStringLine + imported.LastCharStringLine), font.LineText(i));

  // FreeType draws every glyph of the saved font as of the original.
  test::TempDir dir;
  const std::string saved = test::SaveFontCopy(imported, dir, "imported.pfb");
  ASSERT_FALSE(saved.empty());
  EXPECT_GT(test::CompareGlyphsWithFreeType(imported, path, saved), 0);
}

INSTANTIATE_TEST_SUITE_P(Installed, CodeTextOfRealFont, ::testing::ValuesIn(test::InstalledType1Fonts()),
                         test::CaseNameOf<::testing::TestParamInfo<InstalledFont>>);

}  // namespace
}  // namespace vorn
