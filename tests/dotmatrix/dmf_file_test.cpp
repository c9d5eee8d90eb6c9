// The dot matrix file: numbers, the block operations, every rule of the
// reader, the saved layout and its round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_number.h"
#include "tests/support/comma_locale.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

struct NumberCase {
  const char* text;
  // The most decimals the parser may keep; further digits are cut, not rounded, so "1.9999" gives
  // 1.999 with 3 and 1 with 0.
  int decimals;
  double value;
};

// Blanks between digits are skipped (" 1 2 " is 12), while a comma, a letter, a second point or a
// late minus adds nothing after the number read so far. Cutting goes toward zero: "-2.75" with one
// decimal is -2.7. The limit of nine characters counts the point, so "1234567.891" loses its last
// two digits even though three decimals are allowed.
TEST(DmfNumber, ParseNumberKeepsDigitsSignsAndOnePointAndCuts) {
  const NumberCase cases[] = {
      {"", 3, 0},          {"abc", 3, 0},         {"12", 0, 12},        {" 1 2 ", 0, 12},
      {"1.5", 3, 1.5},     {"1.9999", 3, 1.999},  {"1.9999", 0, 1},     {"-2.75", 1, -2.7},
      {"3.5.7", 3, 3.5},   {"7,5", 3, 7},         {"123456789012", 0, 123456789},
      {"1234567.891", 3, 1234567.8},  // nine characters kept
      {"-", 3, 0},         {"1-2", 3, 1},         {".25", 3, 0.25},     {"-.5", 3, -0.5},
      {"5x", 3, 5},        {"  -0", 3, 0},        {"88 vlineto", 0, 88},
  };
  for (const NumberCase& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text, c.decimals), c.value) << c.text;
}

// The window runs under the user's locale: a German one must neither read
// "1.5" as 1 nor write "1,5" into the file.
TEST(DmfNumber, NumbersReadAndWriteWithAPointInACommaLocale) {
  test::CommaDecimalLocale comma;
  // The check needs a comma locale on the machine; without one the test is skipped, not failed.
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale here";
  EXPECT_DOUBLE_EQ(ParseNumber("1.5", 3), 1.5);
  EXPECT_DOUBLE_EQ(ParseNumber("-2.25", 2), -2.25);
  EXPECT_EQ(DmfNumberText(1.5), "1.5");
  EXPECT_EQ(DmfNumberText(-0.125), "-0.125");
}

TEST(DmfNumber, NumbersAreWrittenWithoutLeadingBlanksOrTrailingZeros) {
  EXPECT_EQ(DmfNumberText(1.5), "1.5");
  EXPECT_EQ(DmfNumberText(12), "12");
  EXPECT_EQ(DmfNumberText(0.125), "0.125");
  EXPECT_EQ(DmfNumberText(-3), "-3");
  EXPECT_EQ(DmfNumberText(200), "200");
}

// Trailing blanks and line ends go at the end of the text, but the blanks that open a row stay,
// because they are its empty columns.
TEST(DmfBlock, StripQuotesRemovesEveryQuoteAndTrailingBlanksAndLineEnds) {
  EXPECT_EQ(StripQuotes("\"/A\"\r\n\"  @@\"  \r\n\r\n"), "/A\r\n  @@");
  EXPECT_EQ(StripQuotes("a\"b\"c"), "abc");
  EXPECT_EQ(StripQuotes("   \r\n"), "");
}

TEST(DmfBlock, SplitRowsPadsCutsAndMeasures) {
  DmfRows rows;
  std::string longRow(70, '@');
  // Four rows follow the name line: one with blanks around its dots, an empty one, a single dot
  // and one of 70 cells. The empty row counts toward RowCount, and the long one measures 64
  // because it is cut to the matrix width.
  const DmfRowMeasure m = SplitRows("/A,1,5\r\n  @@  \r\n\r\n@\r\n" + longRow, rows);
  EXPECT_EQ(m.RowCount, 4);
  EXPECT_EQ(m.WidestRow, 64);
  EXPECT_EQ(rows[0], "/A");
  // The rest of the name line is kept apart from the name: 4 characters and 59 blanks make 63,
  // which with the two of "/A" come to the padded length of 65.
  EXPECT_EQ(rows[DmfMetricsRow], ",1,5" + std::string(59, ' '));
  EXPECT_EQ(rows[1], "  @@" + std::string(61, ' '));
  EXPECT_EQ(rows[2], std::string(65, ' '));
  EXPECT_EQ(rows[4], std::string(64, '@') + " ");
  EXPECT_EQ(rows[5], std::string(65, ' '));
  EXPECT_EQ(rows[64], std::string(65, ' '));

  // A name line alone has no rows to measure. The same array is used again, so this also shows
  // that the metrics left by the first call are replaced.
  const DmfRowMeasure none = SplitRows("/space", rows);
  EXPECT_EQ(none.RowCount, 0);
  EXPECT_EQ(none.WidestRow, 0);
  EXPECT_EQ(rows[DmfMetricsRow], "");
}

TEST(DmfBlock, RebuildBlockWritesTheMetricsSuffixAndCutsEmptyRows) {
  DmfRows rows;
  SplitRows("/A\r\n  @@\r\n\r\n@  \r\n\r\n", rows);
  struct Case {
    double sb, width;
    const char* first;
  };
  // A zero metric is left out, but a width after a zero sidebearing keeps its empty field, as in
  // "/A,,5"; without the second comma the 5 would read back as the sidebearing.
  const Case cases[] = {{0, 0, "/A"}, {1, 5, "/A,1,5"}, {1.5, 0, "/A,1.5"}, {0, 5, "/A,,5"}, {0.25, 12.125, "/A,0.25,12.125"}};
  for (const Case& c : cases)
    EXPECT_EQ(RebuildBlock(rows, c.sb, c.width), std::string(c.first) + "\r\n  @@\r\n\r\n@") << c.first;
}

TEST(DmfBlock, QuoteLinesEnclosesEveryLine) {
  EXPECT_EQ(QuoteLines("/A,1,5\r\n  @@"), "\"/A,1,5\"\r\n\"  @@\"\r\n");
  EXPECT_EQ(QuoteLines(""), "\"\"\r\n");
  // A last line with its line end is not followed by an empty one.
  EXPECT_EQ(QuoteLines("/A\r\n@\r\n"), "\"/A\"\r\n\"@\"\r\n");
  // An empty row in the middle becomes a pair of quotes, so the rows below it keep their height in
  // the matrix.
  EXPECT_EQ(QuoteLines("/A\r\n\r\n@"), "\"/A\"\r\n\"\"\r\n\"@\"\r\n");
}

TEST(DmfBlock, ALongNameLineIsNotCutAndSurvivesASave) {
  // The name is 71 characters, longer than the 65 of a padded row.
  const std::string name = "/" + std::string(70, 'n');
  DmfRows rows;
  SplitRows(name + ",1,5\r\n@", rows);
  EXPECT_EQ(rows[0], name);
  EXPECT_EQ(RebuildBlock(rows, 1, 5), name + ",1,5\r\n@");
  const DmfDocument doc = ReadDmfText("\"" + name + ",,3\"\r\n\"@\"\r\n");
  EXPECT_EQ(DmfFileText(doc), "\r\n\r\n\"" + name + ",,3\"\r\n\"@\"\r\n\r\n");
}

TEST(DmfReader, PastedTextStartsBlocksOnlyAtNameLines) {
  // Unlike in a file, a line starting with '[' inside a pasted block stays a row, even
  // "[Settings]"; the text before the first name line is dropped.
  const std::vector<std::string> blocks =
      ReadPastedDmfBlocks("before\r\n/A,1\r\n[row\r\n\"/B\"\r\n\"@ @\"\r\n[Settings]\r\nx");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0], "/A,1\r\n[row");
  EXPECT_EQ(blocks[1], "/B\r\n@ @\r\n[Settings]\r\nx");

  // The name line's 6 characters and 277 rows of 22 make 6100, past the block limit, so /C alone
  // is left.
  std::string big = "/Big\r\n";
  while (big.size() < 6100) big += "@@@@@@@@@@@@@@@@@@@@\r\n";
  const std::vector<std::string> limited = ReadPastedDmfBlocks(big + "/C\r\n@");
  ASSERT_EQ(limited.size(), 1u);
  EXPECT_EQ(limited[0], "/C\r\n@");
}

TEST(DmfReader, SettingsValuesAreReadAsTheProfileFunctionsDo) {
  // Covers a commented-out key, a key in other case with blanks around it, and a duplicate: the
  // first real entry wins, so the result is 2.5 and neither 9 nor 7.
  const std::string section = "[Settings]\r\n; DMFBaseline = 9\r\n dmfbaseline =  2.5 \r\nDMFBaseline = 7\r\nDMFDot=1";
  EXPECT_EQ(DmfSettingsValue(section, "DMFBaseline"), "2.5");
  EXPECT_EQ(DmfSettingsValue(section, "DMFDot"), "1");
  EXPECT_EQ(DmfSettingsValue(section, "DMFDotType"), std::nullopt);
  EXPECT_EQ(DmfSettingsValue("", "DMFBaseline"), std::nullopt);
  EXPECT_EQ(DmfSettingsValue("DMFBaseline = 1", "DMFBaseline"), std::nullopt);  // the header line is no key
  // A value of 300 characters is cut to 255.
  EXPECT_EQ(DmfSettingsValue("[Settings]\r\nDMFBaseline = " + std::string(300, '1'), "DMFBaseline")->size(), 255u);
}

TEST(DmfBlock, InsertBlockTakesNameAndMetricsFromTheFirstLine) {
  DmfDocument doc;
  InsertBlock(doc, "/B,,5\r\n@", 0);
  // Inserting at 0 moves /B to index 1, so /C at 2 goes to the end.
  InsertBlock(doc, "/A,1.2345", 0);
  InsertBlock(doc, "/C,x,7,9", 2);
  // A settings block goes to SettingsText whatever index is given, so the number of characters
  // stays 3.
  InsertBlock(doc, "[Settings]\r\nDMFBaseline = 2", 1);
  ASSERT_EQ(doc.Chars.size(), 3u);
  EXPECT_EQ(doc.SettingsText, "[Settings]\r\nDMFBaseline = 2");
  EXPECT_EQ(doc.Chars[0].Name, "/A");
  // Cut to three decimals; rounding would give 1.235.
  EXPECT_DOUBLE_EQ(doc.Chars[0].Sidebearing, 1.234);
  EXPECT_DOUBLE_EQ(doc.Chars[0].Width, 0);
  EXPECT_EQ(doc.Chars[1].Name, "/B");
  EXPECT_DOUBLE_EQ(doc.Chars[1].Sidebearing, 0);
  EXPECT_DOUBLE_EQ(doc.Chars[1].Width, 5);
  EXPECT_EQ(doc.Chars[2].Name, "/C");
  // The field "x" holds no number and reads as 0, yet keeps its place, so 7 is still the width;
  // the fourth field, 9, is not used.
  EXPECT_DOUBLE_EQ(doc.Chars[2].Sidebearing, 0);
  EXPECT_DOUBLE_EQ(doc.Chars[2].Width, 7);
}

TEST(DmfReader, LinesAreSortedIntoBlocksByTheirFirstCharacter) {
  const std::string text =
      "junk before any block\r\n"
      "[Settings]\r\n"
      "DMFBaseline = 2\r\n"
      "[Other]\r\n"
      "DMFDotType = 1\r\n"
      "\r\n"
      "\"/A,1,5\"\r\n"
      "\"  @@\"\r\n"
      "\"[dropped row\"\r\n"
      "\"@ \"\r\n"
      "\r\n"
      "\r\n"
      "/B\n"
      "#x\r"
      "\"/C\"";
  const DmfDocument doc = ReadDmfText(text);
  // The "[Other]" header is dropped, but the line under it joins the settings already being
  // collected.
  EXPECT_EQ(doc.SettingsText, "[Settings]\r\nDMFBaseline = 2\r\nDMFDotType = 1");
  ASSERT_EQ(doc.Chars.size(), 3u);
  // The row starting with '[' is dropped although a quote stands before the bracket, and the blank
  // after the last dot is trimmed.
  EXPECT_EQ(doc.Chars[0].Block, "/A,1,5\r\n  @@\r\n@");
  // A lone LF or CR ends a line too; the block is joined again with CRLF.
  EXPECT_EQ(doc.Chars[1].Block, "/B\r\n#x");
  EXPECT_EQ(doc.Chars[2].Block, "/C");
}

TEST(DmfReader, ABlockOfSixThousandCharactersIsDroppedWithItsLines) {
  std::string big = "/Big\r\n";
  while (big.size() < 6100) big += "@@@@@@@@@@@@@@@@@@@@\r\n";
  // One more row after the limit is passed: it must not turn up in the block of /C that follows.
  big += "@\r\n";
  const DmfDocument doc = ReadDmfText("/A\r\n@\r\n" + big + "/C\r\n@@\r\n");
  ASSERT_EQ(doc.Chars.size(), 2u);
  EXPECT_EQ(doc.Chars[0].Name, "/A");
  EXPECT_EQ(doc.Chars[1].Name, "/C");
  EXPECT_EQ(doc.Chars[1].Block, "/C\r\n@@");

  // Just below the limit it stays.
  std::string small = "/Small\r\n";
  while (small.size() + 22 < 5990) small += "@@@@@@@@@@@@@@@@@@@@\r\n";
  // 8 characters of name line and 271 rows of 22 make 5970.
  EXPECT_EQ(ReadDmfText(small).Chars.size(), 1u);
}

TEST(DmfSave, TheLayoutOfASavedFile) {
  // The empty row between dots is saved as a pair of quotes, while the empty lines after "*" are
  // cut; one empty line then closes each character.
  DmfDocument doc = ReadDmfText("[Settings]\r\nDMFBaseline = 2\r\n\r\n/A,,5\r\n  @@ \r\n\r\n*\r\n\r\n\r\n/space,,3\r\n");
  EXPECT_EQ(DmfFileText(doc),
            "[Settings]\r\nDMFBaseline = 2\r\n\r\n"
            "\"/A,,5\"\r\n\"  @@\"\r\n\"\"\r\n\"*\"\r\n\r\n"
            "\"/space,,3\"\r\n\r\n");
  // Settings and no characters: the section, then an empty line.
  EXPECT_EQ(DmfFileText(ReadDmfText("[Settings]\r\nDMFDotType = 1\r\n")), "[Settings]\r\nDMFDotType = 1\r\n\r\n");
}

TEST(DmfSave, AFileTheProgramWroteReadsAndSavesByteIdentical) {
  const char* inputs[] = {
      "/A\r\n@",
      "[Settings]\r\nDMFPixelGridWidth = 99\r\n/A,1.5,6.25\r\n @ @\r\n\r\n@@@@\r\n/B,2\r\n   x\r\n/C,,4",
      "\"/A\"\r\n\"   \"\r\n\"@\"\r\n",
  };
  for (const char* input : inputs) {
    // The first save may change the input's layout, for instance by adding quotes, so the second
    // save is compared with the first and not with the input.
    const std::string once = DmfFileText(ReadDmfText(input));
    EXPECT_EQ(DmfFileText(ReadDmfText(once)), once) << input;
  }
  // The shipped sample is written in the same layout.
  test::ScriptedHost host;
  const std::optional<std::string> sample = ReadDmfFileBytes(VORN_SOURCE_DATA_DIR "/SAMPLE.DMF", host);
  ASSERT_TRUE(sample);
  // No first pass here: the sample's own bytes must come back.
  EXPECT_EQ(DmfFileText(ReadDmfText(*sample)), *sample);
}

TEST(DmfSave, MissingAndUnwritableFilesAreReported) {
  test::TempDir dir;
  test::ScriptedHost host;
  // A missing file yields an empty document and a status text, whereas a failed save returns false
  // and shows a message.
  const DmfDocument missing = ReadDmfFile(dir.File("NONE.DMF"), host);
  EXPECT_TRUE(missing.Chars.empty());
  EXPECT_EQ(host.status, "File '" + dir.File("NONE.DMF") + "' not found");

  EXPECT_FALSE(SaveDmfFile(missing, dir.File("no/such/folder.DMF"), host));
  // The host is shared with the read above, so a count of one also proves that the missing file
  // raised no message.
  ASSERT_EQ(host.MessageTexts().size(), 1u);
  EXPECT_EQ(host.MessageTexts()[0], "Error saving file " + dir.File("no/such/folder.DMF"));

  const DmfDocument doc = ReadDmfText("/A,1,5\r\n  @@");
  ASSERT_TRUE(SaveDmfFile(doc, dir.File("A.DMF"), host));
  // With no settings the file still opens with two line ends, where the section and its empty line
  // would stand.
  EXPECT_EQ(dir.Read("A.DMF"), "\r\n\r\n\"/A,1,5\"\r\n\"  @@\"\r\n\r\n");
  EXPECT_EQ(ReadDmfFile(dir.File("A.DMF"), host).Chars.at(0).Block, "/A,1,5\r\n  @@");
}

}  // namespace
}  // namespace vorn
