/*
 * Checks how clipboard text becomes lines and bodies of a font listing. The text is first split
 * into tagged records, then InsertRecords puts them at a line of the model, provided the kind of
 * record suits that part of the listing. The model keeps line positions, counts and body arrays
 * beside the listing, so an insertion has to update them together; ExpectConsistent compares them
 * afterwards. Refused records must leave the model as it was, with a beep, a message or silence
 * depending on the reason.
 */
#include "app/insert_records.h"

#include <gtest/gtest.h>

#include "app/clip_tags.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// Reads the names from the line after the /CharStrings line up to and including
// LastCharStringLine. The position in the result is also the index into CharStringBodies, which
// the tests use to check that names and bodies stay paired.
std::vector<std::string> CharStringNames(const FontModel& model) {
  std::vector<std::string> names;
  for (int i = model.CharStringsLine + 1; i <= model.LastCharStringLine; ++i) names.push_back(model.LineText(i));
  return names;
}

// The listing's invariants that every insertion must keep.
void ExpectConsistent(const FontModel& model) {
  // Entries follow their count line directly, one line each: with 13 subroutines the last one
  // stands 13 lines below /Subrs.
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + model.SubrCount);
  EXPECT_EQ(model.LastCharStringLine, model.CharStringsLine + model.CharStringCount);
  // The space after the number is part of the search, so a count of 1 isn't satisfied by a line
  // that says 13.
  EXPECT_NE(model.LineText(model.SubrsLine).find("/Subrs " + std::to_string(model.SubrCount) + " "), std::string::npos);
  EXPECT_NE(model.LineText(model.CharStringsLine).find("/CharStrings " + std::to_string(model.CharStringCount) + " "),
            std::string::npos);
  // The body arrays keep at least ten slots beyond the current count, so they have to grow along
  // with the insertions.
  EXPECT_GE(model.CharStringBodies.size(), static_cast<std::size_t>(model.CharStringCount + 10));
  EXPECT_GE(model.SubrBodies.size(), static_cast<std::size_t>(model.SubrCount + 10));
}

// Each test starts from a new font with one subroutine and two charstrings, /period and /.notdef.
// The expected counts and line offsets below build on that.
class InsertRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateNewFont(model, host);
    // Messages from creating the font are dropped, so a test can count those of its own insertion.
    host.messages.clear();
  }
  ScriptedHost host;
  FontModel model;
};

// The tag word and the one space after it are cut off and the rest is kept as Data. An unknown
// word gives tag -1 rather than being dropped, the last record needs no line break, and "Textline
// " is a valid record with empty data. Empty text gives no records.
TEST(SplitRecordsTest, SplitsAtCrLfAndRecognisesTheTags) {
  const auto records = SplitRecords("Subroutine 3 8B0B\r\nCharString /A 8B0E\r\nKernPair A V -80\r\nnonsense\r\nTextline ");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].Tag, 1);
  EXPECT_EQ(records[0].Data, "3 8B0B");
  EXPECT_EQ(records[1].Tag, 2);
  EXPECT_EQ(records[1].Data, "/A 8B0E");
  EXPECT_EQ(records[2].Tag, 3);
  EXPECT_EQ(records[3].Tag, -1);
  EXPECT_EQ(records[4].Tag, 0);
  EXPECT_EQ(records[4].Data, "");
  EXPECT_TRUE(SplitRecords("").empty());
}

// The final line feed closes the fourth record and doesn't start a fifth, empty one.
TEST(SplitRecordsTest, LinesEndedByLfOrCrAloneAreRecordsOfTheirOwn) {
  // As text from other programs comes: no line break stays inside a record.
  const auto records = SplitRecords("Textline % one\nTextline % two\rTextline % three\r\nEncoding /a\n");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].Data, "% one");
  EXPECT_EQ(records[1].Data, "% two");
  EXPECT_EQ(records[2].Data, "% three");
  EXPECT_EQ(records[3].Tag, clip_tag::Encoding);
  EXPECT_EQ(records[3].Data, "/a");
}

// Eleven insertions raise the count from 1 to 12. The next record's own number, 3, and the chosen
// line are both ignored: the entry goes to the end and is named 12, as numbering starts at 0. Its
// bytes 8C and 8D stand for 1 and 2 (value minus 139), and 0B is return.
TEST_F(InsertRecordsTest, ASubroutineRecordBecomesTheNewLastSubroutine) {
  for (int i = 1; i < 12; ++i) InsertRecords(model, host, model.SubrsLine + 1, "Subroutine 0 8B0B\r\n");
  ASSERT_EQ(model.SubrCount, 12);
  const int charStringsLine = model.CharStringsLine;
  const int changed = model.FontChanged;
  const InsertResult result = InsertRecords(model, host, model.SubrsLine + 3, "Subroutine 3 8C8D0B\r\n");
  EXPECT_EQ(result.Inserted, 1);
  EXPECT_EQ(model.SubrCount, 13);
  EXPECT_EQ(result.LastInsertedLine, model.LastSubrLine);
  EXPECT_EQ(model.LineText(model.LastSubrLine), "12");
  EXPECT_EQ(DecodeCharString(model.SubrBodies[12]), "1 2 return ");
  EXPECT_EQ(model.LineText(model.SubrsLine), "/Subrs 13 array");
  // One line went in above the charstrings, so their count line moves down by one while its own
  // count stays 2.
  EXPECT_EQ(model.CharStringsLine, charStringsLine + 1);
  EXPECT_EQ(model.LineText(model.CharStringsLine), "2 index /CharStrings 2 dict dup begin");
  EXPECT_EQ(model.FontChanged, changed + 1);
  ExpectConsistent(model);
}

// The given line doesn't decide the place when the name is already present. The copy of /A follows
// the first one at index 3, which is line CharStringsLine + 4. The bodies tell the copies apart:
// F8 88 decodes to (248 - 247) * 256 + 136 + 108 = 500, and F8 89 to 501.
TEST_F(InsertRecordsTest, ACharStringOfAnExistingNameGoesRightAfterIt) {
  InsertRecords(model, host, model.LastCharStringLine + 1, "CharString /A 8BF8880D0E\r\n");
  InsertRecords(model, host, model.LastCharStringLine + 1, "CharString /B 8BF7000D0E\r\n");
  ASSERT_EQ(CharStringNames(model), (std::vector<std::string>{"/period", "/.notdef", "/A", "/B"}));
  const InsertResult result = InsertRecords(model, host, model.CharStringsLine + 1, "CharString /A 8BF8890D0E\r\n");
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/period", "/.notdef", "/A", "/A", "/B"}));
  EXPECT_EQ(result.LastInsertedLine, model.CharStringsLine + 4);
  // The bodies moved with their lines.
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[2]), "0 500 hsbw endchar ");
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[3]), "0 501 hsbw endchar ");
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[4]), "0 108 hsbw endchar ");
  EXPECT_EQ(model.LineText(model.CharStringsLine), "2 index /CharStrings 5 dict dup begin");
  ExpectConsistent(model);
}

// The line given is that of /.notdef, so /X lands before it and /Y goes after /X instead of
// pushing it down. The body of /.notdef moves from index 1 to 3, and each record adds one to
// FontChanged.
TEST_F(InsertRecordsTest, ANewCharStringGoesAtTheLineAndSeveralKeepTheirOrder) {
  const InsertResult result =
      InsertRecords(model, host, model.CharStringsLine + 2, "CharString /X 8B0E\r\nCharString /Y 8C0E\r\n");
  EXPECT_EQ(result.Inserted, 2);
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/period", "/X", "/Y", "/.notdef"}));
  EXPECT_EQ(DecodeCharString(model.CharStringBodies[3]), "0 500 hsbw endchar ");
  EXPECT_EQ(model.FontChanged, 2);
  ExpectConsistent(model);
}

TEST_F(InsertRecordsTest, TextLinesGoInTheHeaderAndMoveTheLandmarks) {
  const int subrsLine = model.SubrsLine;
  const int fontNameLine = model.FontNameLine;
  const InsertResult result = InsertRecords(model, host, 10, "Textline /Notice (Test) readonly def\r\nTextline \r\n");
  EXPECT_EQ(result.Inserted, 2);
  EXPECT_EQ(model.LineText(10), "/Notice (Test) readonly def");
  EXPECT_EQ(model.LineText(11), "");
  EXPECT_EQ(model.FontNameLine, fontNameLine + 2);
  EXPECT_EQ(model.SubrsLine, subrsLine + 2);
  EXPECT_EQ(model.LineText(model.FontNameLine), "/FontName /NoName def");
  EXPECT_EQ(model.VersionLine, 6);
  ExpectConsistent(model);
}

// ReturnLine has to keep pointing at the same text. An insertion at that very line pushes it down
// by one, as with 12 becoming 13, and an insertion further down leaves it at 5.
TEST_F(InsertRecordsTest, ThePreviouslySelectedLineMovesWithTheLines) {
  model.ReturnLine = model.CharStringsLine + 1;
  InsertRecords(model, host, model.CharStringsLine + 1, "CharString /A 8B0E\r\n");
  EXPECT_EQ(model.LineText(model.ReturnLine), "/period");
  model.ReturnLine = 12;
  InsertRecords(model, host, 12, "Textline % note\r\n");
  EXPECT_EQ(model.ReturnLine, 13);
  model.ReturnLine = 5;
  InsertRecords(model, host, model.SubrsLine + 1, "Subroutine 0 0B\r\n");
  EXPECT_EQ(model.ReturnLine, 5);
}

TEST_F(InsertRecordsTest, RecordsThatDoNotFitTheirPlaceAddNothing) {
  struct Case {
    const char* what;
    int line;  // relative to nothing: computed below
    std::string text;
    int beeps;
  };
  // The lines are taken from the fixture's model but used on a fresh one in each round. That works
  // because CreateNewFont lays out both the same way.
  const int header = 10, subrs = model.SubrsLine + 1, chars = model.CharStringsLine + 1;
  // Records of a kind that doesn't belong at the line are passed over in silence. A beep comes
  // when the kind fits but the content is malformed, or when the line is outside the listing. The
  // last row has 12002 hexadecimal digits, which make 6001 bytes.
  const Case cases[] = {
      {"charstring in the header", header, "CharString /A 8B0E\r\n", 0},
      {"subroutine among charstrings", chars, "Subroutine 0 0B\r\n", 0},
      {"text line among subroutines", subrs, "Textline x\r\n", 0},
      {"text line among charstrings", chars, "Textline x\r\n", 0},
      {"kern pair anywhere", header, "KernPair A V -50\r\n", 0},
      {"an unbound charstring among subroutines", subrs, "UnboundChr /A 0 500 hsbw endchar\r\n", 0},
      {"an unbound subroutine in the header", header, "UnboundSub 3 1 2 return\r\n", 0},
      {"no hexadecimal body", chars, "CharString /A 8BZZ\r\n", 1},
      {"odd digits", subrs, "Subroutine 0 8B0\r\n", 1},
      {"a name without slash", chars, "CharString A 8B0E\r\n", 1},
      {"before the header comment", 0, "Textline x\r\n", 1},
      {"past the listing", 1000, "Textline x\r\n", 1},
      {"a body too long for its slot", chars, "CharString /A " + std::string(2 * 6001, 'B') + "\r\n", 1},
  };
  // A fresh model and host for each case keep a wrong insertion or a beep from spilling into the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontModel m;
    ScriptedHost h;
    CreateNewFont(m, h);
    const auto before = m.FontListing.size();
    const InsertResult result = InsertRecords(m, h, c.line, c.text);
    EXPECT_EQ(result.Inserted, 0);
    EXPECT_EQ(result.LastInsertedLine, -1);
    EXPECT_EQ(m.FontListing.size(), before);
    EXPECT_EQ(m.FontChanged, 0);
    EXPECT_EQ(h.beeps, c.beeps);
  }
}

// Unbound records carry the charstring as readable text, which is compiled on insertion. A call
// such as "0 callsubr" stays a call and isn't replaced by the subroutine's contents. The number 7
// is ignored, and the new subroutine becomes 1. The hourglass must be off again at the end.
TEST_F(InsertRecordsTest, UnboundRecordsAreCompiledAsTheyStand) {
  InsertResult result =
      InsertRecords(model, host, model.LastCharStringLine + 1, "UnboundChr /A 0 500 hsbw 0 callsubr endchar\r\n");
  ASSERT_EQ(result.Inserted, 1);
  EXPECT_EQ(model.LineText(result.LastInsertedLine), "/A");
  EXPECT_EQ(DecodeCharString(*model.BodyOfLine(result.LastInsertedLine)), "0 500 hsbw 0 callsubr endchar ");
  result = InsertRecords(model, host, model.SubrsLine + 1, "UnboundSub 7 1 2 return\r\n");
  ASSERT_EQ(result.Inserted, 1);
  EXPECT_EQ(model.LineText(result.LastInsertedLine), "1");
  EXPECT_EQ(DecodeCharString(model.SubrBodies[1]), "1 2 return ");
  EXPECT_FALSE(host.hourglass);
  ExpectConsistent(model);
}

// Two ways to fail, each with one message and no change to the listing: an unknown command, named
// in the message, and a text that is too long. The loop adds two characters at a time to the 14 of
// the start and stops at exactly 20100.
TEST_F(InsertRecordsTest, UnboundRecordsThatDoNotCompileAddNothing) {
  const auto before = model.FontListing.size();
  InsertResult result = InsertRecords(model, host, model.CharStringsLine + 1, "UnboundChr /A 0 500 hsbw bogus\r\n");
  EXPECT_EQ(result.Inserted, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unknown charstring command: 'bogus'");
  host.messages.clear();
  std::string longText = "UnboundChr /A ";
  while (longText.size() < 20100) longText += "0 ";
  result = InsertRecords(model, host, model.CharStringsLine + 1, longText + "\r\n");
  EXPECT_EQ(result.Inserted, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unbound charstring too long to paste");
  EXPECT_EQ(host.messages[0].style, mb::IconExclamation);
  EXPECT_EQ(host.messages[0].title, "Vorn(TM)");
  EXPECT_EQ(model.FontListing.size(), before);
  EXPECT_EQ(model.FontChanged, 0);
}

// No digits at all count as a valid, empty body, unlike an odd number of digits, which is refused.
TEST_F(InsertRecordsTest, AnEmptyBodyMakesAnEmptySubroutine) {
  InsertRecords(model, host, model.SubrsLine + 1, "Subroutine 7 \r\n");
  EXPECT_EQ(model.SubrCount, 2);
  EXPECT_TRUE(model.SubrBodies[1].empty());
  ExpectConsistent(model);
}

// The old count, 2, is looked for in the count line so that it can be replaced. Without it the
// line can't be updated, but the charstring is already in and stays, so the count is 3 and the
// message is the sign of the mismatch.
TEST_F(InsertRecordsTest, ACountLineWithoutItsNumberIsReportedButTheEntryStays) {
  model.FontListing[static_cast<std::size_t>(model.CharStringsLine)].Text = "2 index /CharStrings dict dup begin";
  InsertRecords(model, host, model.CharStringsLine + 1, "CharString /A 8B0E\r\n");
  EXPECT_EQ(model.CharStringCount, 3);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Update failed\n\n2 not found in 2 index /CharStrings dict dup begin");
}

}  // namespace
}  // namespace vorn::test
