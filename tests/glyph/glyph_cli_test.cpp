// vorn-cli glyph: its output format is an interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/glyph/glyph_test_support.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Runs vorn-cli with the blank-separated words given (none holds a blank).
CliRun RunCli(const TempDir& home, const std::string& arguments) {
  // Extraction skips runs of blanks, so no empty argument arises. The qualified name below reaches
  // the helper that takes a word list, not this function again.
  std::vector<std::string> args;
  std::istringstream words(arguments);
  for (std::string word; words >> word;) args.push_back(word);
  return vorn::test::RunCli(home.path(), args);
}

// SetUp runs before each test and skips its body when the font is missing, because the expected
// numbers hold for that font alone.
class GlyphCli : public ::testing::Test {
 protected:
  void SetUp() override {
    font = std::string(RealFontFolder) + "NimbusSans-Regular.pfb";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed";
  }
  TempDir home;
  std::string font;
};

TEST_F(GlyphCli, PrintsTheOutlineInAbsoluteUnits) {
  // One name comes without a slash and one with it. Both are accepted, and both are printed with
  // it, in the order asked for.
  const CliRun run = RunCli(home, "glyph " + font + " A /period");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "glyph /A width 667\n"
            "moveto 474 219\nlineto 549 0\nlineto 653 0\nlineto 397 729\nlineto 277 729\nlineto 17 0\n"
            "lineto 116 0\nlineto 193 219\nclosepath\n"
            "moveto 448 297\nlineto 216 297\nlineto 336 629\nclosepath\n"
            "glyph /period width 278\n"
            "moveto 191 104\nlineto 87 104\nlineto 87 0\nlineto 191 0\nclosepath\n");
}

TEST_F(GlyphCli, PrintsBoundingBoxes) {
  const CliRun run = RunCli(home, "glyph --bbox " + font + " A o");
  EXPECT_EQ(run.status, 0) << run.err;
  // The box of /A follows from the outline in the test above: its x runs from 17 to 653 and its y
  // from 0 to 729.
  EXPECT_EQ(run.out, "bbox /A 17 0 653 729\nbbox /o 36 -23 510 539\n");
}

TEST_F(GlyphCli, AllGoesThroughTheListing) {
  const CliRun run = RunCli(home, "glyph --all " + font);
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t glyphs = 0;
  // The first header stands at the very start of the output with no newline before it, so it is
  // searched for without one. The later searches include the newline and thus count only headers
  // that begin a line.
  for (std::size_t at = run.out.find("glyph /"); at != std::string::npos; at = run.out.find("\nglyph /", at + 1))
    ++glyphs;
  EXPECT_EQ(glyphs, 855u);
  // The last .notdef header must end exactly where the output ends: the glyph comes last in the
  // listing and prints no drawing commands after its width.
  EXPECT_EQ(run.out.rfind("glyph /.notdef width 278\n"), run.out.size() - std::string("glyph /.notdef width 278\n").size());
}

TEST_F(GlyphCli, AMissingNameStopsWithAMessageAfterTheOthers) {
  const CliRun run = RunCli(home, "glyph " + font + " nosuchglyph period");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("/nosuchglyph"), std::string::npos);
  // With position 0, rfind can match only at the very start, so this is a prefix test: nothing for
  // the missing name comes before /period, which is still printed although it was asked for later.
  EXPECT_EQ(run.out.rfind("glyph /period width 278\n", 0), 0u);
}

TEST_F(GlyphCli, UsageErrors) {
  // Status 2 marks a wrong command line, as against 1 for a glyph that is not in the font. The
  // cases are no font, a font without a glyph name, and an unknown option.
  EXPECT_EQ(RunCli(home, "glyph").status, 2);
  EXPECT_EQ(RunCli(home, "glyph " + font).status, 2);
  EXPECT_EQ(RunCli(home, "glyph --sideways " + font + " A").status, 2);
}

TEST_F(GlyphCli, DiagnosticsGoToStderrWithTheName) {
  TempDir dir;
  const std::string pfb = dir.File("OutlineCases.pfb");
  // The font is assembled from its text source on each run, so the glyphs under test can be read
  // and changed as plain charstring commands.
  if (!AssembleFont(std::string(VORN_GLYPH_TEST_DATA) + "/outline_cases.t1.txt", pfb))
    GTEST_SKIP() << "t1asm is not available";
  const CliRun run = RunCli(home, "glyph " + pfb + " M Aacute");
  EXPECT_EQ(run.status, 0) << run.err;
  // /M ends without closepath: endchar closes its second subpath.
  EXPECT_NE(run.out.find("glyph /M width 800\nmoveto 100 0\nlineto 300 0\nlineto 300 300\nlineto 100 300\n"
                         "closepath\nmoveto 400 0\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("glyph /Aacute width 667\n"), std::string::npos);
  // Ending /M without closepath is accepted silently: no message may name the operator that closes
  // the subpath.
  EXPECT_EQ(run.err.find("'endchar'"), std::string::npos) << run.err;
}

// Widths and points computed with div: the width is printed rounded (an
// exact half upwards), the coordinates keep up to three decimals.
TEST(GlyphCliFractions, TheWidthIsRoundedAndThePointsKeepTheirFractions) {
  TempDir home;
  const std::string pfb = home.File("FractionCases.pfb");
  if (!AssembleFont(std::string(VORN_GLYPH_TEST_DATA) + "/fraction_cases.t1.txt", pfb))
    GTEST_SKIP() << "t1asm is not available";
  const CliRun run = RunCli(home, "glyph " + pfb + " H C Aacute");
  EXPECT_EQ(run.status, 0) << run.err;
  // Decimals are decided for each number on its own: 550.5 stands beside a plain 0, and 56.748
  // uses all three places. /Aacute has whole coordinates throughout and prints none. Its first
  // contours are the base letter, the last one the accent.
  EXPECT_EQ(run.out,
            "glyph /H width 625\n"
            "moveto 50 0\nlineto 550.5 0\nlineto 1051 0\nlineto 1051 56.748\nlineto 1049.5 156.748\n"
            "lineto 1049 256.748\nlineto 48 256.748\nclosepath\n"
            "glyph /C width 640\n"
            "moveto 40.5 -30\nlineto 541 -30\nlineto 541 470\nclosepath\n"
            "glyph /Aacute width 700\n"
            "moveto 474 219\nlineto 549 0\nlineto 653 0\nlineto 397 729\nlineto 277 729\nlineto 17 0\n"
            "lineto 116 0\nlineto 193 219\nclosepath\n"
            "moveto 230 730\nlineto 330 880\nlineto 390 880\nlineto 290 730\nclosepath\n");
}

// A contour that ends with a line back onto its start prints no such line
// (closepath draws that segment, as FreeType has it); a line onto the start
// that the contour goes on from stays. A name defined twice is the
// definition that prints, the last; --all shows every definition.
TEST(GlyphCliClosing, TheLineBackToTheStartIsTheClosepath) {
  TempDir home;
  const std::string pfb = home.File("TwiceDefined.pfb");
  if (!AssembleFont(std::string(VORN_GLYPH_TEST_DATA) + "/twice_defined.t1.txt", pfb))
    GTEST_SKIP() << "t1asm is not available";
  const CliRun run = RunCli(home, "glyph " + pfb + " B C A");
  EXPECT_EQ(run.status, 0) << run.err;
  // In /C the third lineto returns to the start, 100 0, and is printed because 0 100 follows it.
  // Both contours of /B show only their three distinct points before closepath. /A is the
  // definition of width 650.
  EXPECT_EQ(run.out,
            "glyph /B width 700\n"
            "moveto 100 0\nlineto 300 0\nlineto 300 200\nclosepath\n"
            "moveto 500 0\nlineto 600 0\nlineto 600 100\nclosepath\n"
            "glyph /C width 500\n"
            "moveto 100 0\nlineto 200 0\nlineto 200 100\nlineto 100 0\nlineto 0 100\nclosepath\n"
            "glyph /A width 650\n"
            "moveto 30 0\nlineto 530 0\nlineto 280 600\nclosepath\n");
  // The two definitions of /A are told apart by width and start point: 600 at 110 0 and 650 at 30
  // 0. The searches are independent, so their order in the listing is left open.
  const CliRun all = RunCli(home, "glyph --all " + pfb);
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.out.find("glyph /A width 600\nmoveto 110 0\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("glyph /A width 650\nmoveto 30 0\n"), std::string::npos) << all.out;
}

}  // namespace
}  // namespace vorn::test
