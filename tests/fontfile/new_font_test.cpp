/*
 * Checks the font that CreateNewFont builds from its template, first as a model in memory and then
 * as a file on disk. The fixture builds the font anew for each of its tests. The in-memory tests
 * pin line positions, tokens, state and decoded charstrings, while the later ones send the model
 * through WriteFont into a temporary folder and give the result to the reader, FreeType, t1lint or
 * Ghostscript. Tests that need FreeType or an outside program skip themselves when it is missing.
 * The date test stands apart from the fixture and runs under a fixed time zone.
 */
#include "fontfile/new_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "fontfile/pfb_writer.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// The host keeps the caption and messages that CreateNewFont gave it, so a test can check them
// after SetUp.
class NewFontTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateNewFont(model, host); }
  ScriptedHost host;
  FontModel model;
  TempDir dir;
};

TEST_F(NewFontTest, HoldsTheTemplateAndItsThreeEntries) {
  EXPECT_EQ(model.LineCount(), 50 + 3);
  EXPECT_EQ(model.LineText(0), "%!FontType1-1.0: NoName 001.000");
  EXPECT_EQ(model.LineText(model.SubrsLine), "/Subrs 1 array");
  EXPECT_EQ(model.LineText(model.CharStringsLine), "2 index /CharStrings 2 dict dup begin");
  EXPECT_EQ(model.LineText(model.SubrsLine + 1), "0");
  EXPECT_EQ(model.LineText(model.CharStringsLine + 1), "/period");
  EXPECT_EQ(model.LineText(model.CharStringsLine + 2), "/.notdef");
  EXPECT_EQ(model.LineText(model.LastCharStringLine + 1), "end");
  EXPECT_EQ(model.LineText(model.LineCount() - 1), "cleartomark");
  EXPECT_EQ(model.LineText(model.LineCount() - 2), std::string(64, '0'));
  EXPECT_EQ(model.LineText(30), "/password 5839 def");
  EXPECT_EQ(model.LineText(27), "/BlueValues [] def");
}

TEST_F(NewFontTest, SetsLandmarksTokensAndState) {
  EXPECT_EQ(model.VersionLine, 6);
  EXPECT_EQ(model.FullNameLine, 7);
  EXPECT_EQ(model.FontNameLine, 15);
  EXPECT_EQ(model.EncodingLine, 16);
  EXPECT_EQ(model.FontBBoxLine, 20);
  EXPECT_EQ(model.SubrsLine, 32);
  EXPECT_EQ(model.LastSubrLine, 33);
  EXPECT_EQ(model.CharStringsLine, 35);
  EXPECT_EQ(model.LastCharStringLine, 37);
  EXPECT_EQ(model.SubrCount, 1);
  EXPECT_EQ(model.CharStringCount, 2);
  EXPECT_EQ(model.RdToken, "-|");
  EXPECT_EQ(model.NdToken, "|-");
  EXPECT_EQ(model.NpToken, "|");
  EXPECT_EQ(model.VersionText, "001.000");
  EXPECT_EQ(model.FontNameText, "NoName");
  // The lower-left values are above the upper-right ones, so this box encloses nothing.
  EXPECT_EQ(model.FontBBox, (std::array<int16_t, 4>{15000, 15000, -15000, -15000}));
  EXPECT_TRUE(EncodingEquals(model, StandardNames));
  EXPECT_EQ(model.DisplayName, "NONAME.PFB");
  EXPECT_TRUE(model.FontFileName.empty());
  EXPECT_EQ(model.FontChanged, 0);
  EXPECT_EQ(model.EncodingChanged, 0);
  EXPECT_EQ(model.CharStringOrder, 0);
  // The body vectors have more slots than the font has entries, so the number of entries comes
  // from SubrCount and CharStringCount, not from size().
  EXPECT_GE(model.SubrBodies.size(), 11u);
  EXPECT_GE(model.CharStringBodies.size(), 12u);
  EXPECT_TRUE(host.messages.empty());
}

// The new font has no file yet: the caption names no folder for it.
TEST_F(NewFontTest, CaptionNamesTheFileWithoutAFolder) {
  EXPECT_EQ(host.caption, "Vorn(TM) - No Name  (NONAME.PFB)");
  EXPECT_EQ(FontCaption(model), host.caption);
}

// Subroutine 0 draws a square with sides of 100, and /period only sets the width 500 and calls it.
// Bodies 0 and 1 follow the order of the lines after /CharStrings: /period, then /.notdef.
TEST_F(NewFontTest, BodiesAreTheTemplatesCharstrings) {
  EXPECT_EQ(DecodeCharString(model.SubrBodies[0]), "0 0 rmoveto 100 hlineto 100 vlineto -100 hlineto closepath return ");
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[0]), "0 500 hsbw 0 callsubr endchar ");
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[1]), "0 500 hsbw endchar ");
}

TEST(CreationDateTest, FormatsAsTheHeaderComment) {
  const char* oldTz = std::getenv("TZ");
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // 1797850321 is 20808 days and 39121 seconds, and those seconds are 10:52:01. As the next case
  // shows, neither the day nor the hour is padded.
  EXPECT_EQ(CreationDateText(1797850321), "Mon Dec 21 10:52:01 2026");
  EXPECT_EQ(CreationDateText(0), "Thu Jan 1 0:00:00 1970");
  EXPECT_EQ(NewFontTemplate(0)[2], "%%CreationDate: Thu Jan 1 0:00:00 1970");
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(NewFontTest, SavedAndReadBackKeepsEverything) {
  const std::string path = dir.File("NONAME.PFB");
  ASSERT_TRUE(WriteFont(model, TestSettings(), host, path));
  FontModel back;
  ScriptedHost h;
  ASSERT_TRUE(ReadFontFile(path, back, h));
  EXPECT_EQ(back.RdToken, "-|");
  EXPECT_EQ(back.NdToken, "|-");
  EXPECT_EQ(back.NpToken, "|");
  // Fatal on a mismatch, since the loop below uses one model's count to index both.
  ASSERT_EQ(back.LineCount(), model.LineCount());
  for (int i = 0; i < model.LineCount(); ++i) EXPECT_EQ(back.LineText(i), model.LineText(i)) << i;
  EXPECT_EQ(back.SubrBodies[0], model.SubrBodies[0]);
  EXPECT_EQ(back.CharStringBodies[0], model.CharStringBodies[0]);
  EXPECT_EQ(back.CharStringBodies[1], model.CharStringBodies[1]);
}

TEST_F(NewFontTest, FreeTypeDrawsThePeriodAsASquare) {
  if (!HaveFreeType()) GTEST_SKIP() << "built without FreeType";
  const std::string path = dir.File("noname.pfb");
  ASSERT_TRUE(WriteFont(model, TestSettings(), host, path));
  std::string error;
  const auto face = LoadWithFreeType(path, &error);
  ASSERT_TRUE(face) << error;
  EXPECT_EQ(face->PostScriptName, "NoName");
  ASSERT_EQ(face->GlyphCount, 2);
  const GlyphShape* period = nullptr;
  for (const GlyphShape& g : face->Glyphs)
    if (g.Name == "period") period = &g;
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->Advance, 500);
  // A contour's end is the index of its last point, so four corners, 0 to 3, give 3.
  EXPECT_EQ(period->ContourEnds, std::vector<short>{3});
  EXPECT_EQ(period->X, (std::vector<long>{0, 100, 100, 0}));
  EXPECT_EQ(period->Y, (std::vector<long>{0, 0, 100, 100}));
}

TEST_F(NewFontTest, AStrictCheckerFindsNothingToReport) {
  if (!HaveProgram("t1lint")) GTEST_SKIP() << "t1lint (lcdf-typetools) missing";
  const std::string path = dir.File("noname.pfb");
  ASSERT_TRUE(WriteFont(model, TestSettings(), host, path));
  std::string output;
  EXPECT_EQ(RunProgram({"t1lint", path}, &output), 0) << output;
  EXPECT_EQ(output, "");
}

TEST_F(NewFontTest, GhostscriptLoadsAndShowsIt) {
  if (!HaveProgram("gs") || !HaveProgram("t1ascii")) GTEST_SKIP() << "gs or t1ascii missing";
  const std::string path = dir.File("noname.pfb");
  ASSERT_TRUE(WriteFont(model, TestSettings(), host, path));
  // Ghostscript runs a font program in its ASCII form.
  ASSERT_EQ(RunProgram({"t1ascii", path, dir.File("noname.pfa")}), 0);
  // Three periods, each 500/1000 of size 100, advance 150, so the pen moves from 72 to 222. Any
  // other advance quits before "done" is printed.
  dir.Write("show.ps",
            "(" + dir.File("noname.pfa") + ") run\n"
            "/NoName findfont 100 scalefont setfont 72 72 moveto (...) show\n"
            "currentpoint pop 222 sub abs 0.01 gt { (wrong advance) = quit } if\n"
            "showpage (done) =\n");
  std::string output;
  EXPECT_EQ(RunGhostscript(dir.File("show.ps"), dir.path(), &output), 0) << output;
  EXPECT_EQ(output, "done\n");
}

}  // namespace
}  // namespace vorn::test
