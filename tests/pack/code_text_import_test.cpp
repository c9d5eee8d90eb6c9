// The import of a code text file: every subroutine and charstring replaced,
// the messages on damaged files, and small fonts that come back whole from
// an export and an import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/code_text_file.h"
#include "pack/code_text_import.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/scripted_host.h"

namespace vorn {
namespace {

using test::Body;
using test::BuildFont;
using test::ScriptedHost;

// Subroutines 0 to 4. The last one performs hint replacement, which is why converted hint blocks
// call 4, and a font built from this list has 5 as its next free number.
const std::vector<std::string> kStandard = {"3 0 callothersubr pop pop setcurrentpoint return",
                                            "0 1 callothersubr return", "0 2 callothersubr return", "return",
                                            "1 3 callothersubr pop callsubr return"};

// Builds a fresh font at each call, so a test can compare an imported font with an untouched one.
// It has five subroutines and two charstrings.
FontModel Sample() { return BuildFont(kStandard, {{"/A", "0 500 hsbw endchar"}, {"/B", "0 600 hsbw endchar"}}); }

// The lines outside the two arrays, which an import keeps (the two lines
// that declare the counts with the counts written as they are).
std::vector<std::string> OutsideLines(const FontModel& f) {
  // Two fonts that differ only in the contents of their arrays give equal lists, so a comparison
  // shows whether an import disturbed any other line.
  std::vector<std::string> lines;
  for (int i = 0; i < f.LineCount(); ++i) {
    if (f.IsSubrLine(i) || f.IsCharStringLine(i)) continue;
    // The count is masked only if it agrees with SubrCount. A line that still said 5 after an
    // import down to one subroutine would be kept as it is and make the comparison fail.
    if (i == f.SubrsLine && f.LineText(i) == "/Subrs " + std::to_string(f.SubrCount) + " array")
      lines.push_back("/Subrs COUNT array");
    else if (i == f.CharStringsLine &&
             f.LineText(i) == "2 index /CharStrings " + std::to_string(f.CharStringCount) + " dict dup begin")
      lines.push_back("2 index /CharStrings COUNT dict dup begin");
    else
      lines.push_back(f.LineText(i));
  }
  return lines;
}

// The arrays lie between their landmarks, each subroutine line holds its
// own number, the body arrays hold the counts.
::testing::AssertionResult ArraysWhole(const FontModel& f) {
  // The header line is followed by one line per entry: with SubrsLine at 20 and five subroutines,
  // LastSubrLine must be 25. The subroutine array must also end before the charstrings begin.
  if (f.LastSubrLine - f.SubrsLine != f.SubrCount || f.LastCharStringLine - f.CharStringsLine != f.CharStringCount ||
      f.LastSubrLine >= f.CharStringsLine || f.LastCharStringLine >= f.LineCount())
    return ::testing::AssertionFailure() << "landmarks";
  // Both body arrays are expected to be ten entries longer than their counts, so resizing one to
  // the bare count fails here.
  if (f.SubrBodies.size() != static_cast<std::size_t>(f.SubrCount + 10) ||
      f.CharStringBodies.size() != static_cast<std::size_t>(f.CharStringCount + 10))
    return ::testing::AssertionFailure() << "body arrays";
  // There are as many lines as numbers. Rejecting repeats and numbers out of range therefore
  // proves that each number occurs once, in whatever order the lines stand.
  std::vector<char> seen(static_cast<std::size_t>(f.SubrCount), 0);
  for (int line = f.SubrsLine + 1; line <= f.LastSubrLine; ++line) {
    const int n = f.SubrNumberOfLine(line);
    if (n < 0 || n >= f.SubrCount || seen[static_cast<std::size_t>(n)])
      return ::testing::AssertionFailure() << "subroutine line " << line;
    seen[static_cast<std::size_t>(n)] = 1;
  }
  return ::testing::AssertionSuccess();
}

// Uses a host of its own, so the messages and status texts of an export do not mix with those of
// the import under test.
std::string Export(const FontModel& font) {
  ScriptedHost host;
  return ExportCodeText(font, "/tmp/VORNTM1.TXT", host);
}

// Every defined subroutine with its number, every charstring in order.
void ExpectSameCode(const FontModel& a, const FontModel& b) {
  // Runs to the larger count and treats a number beyond one font's end as an empty body. Fonts
  // that differ only in empty subroutines at the end thus count as equal. Hex text makes a
  // mismatch readable.
  for (int n = 0; n < std::max(a.SubrCount, b.SubrCount); ++n) {
    const std::string none;
    const std::string& x = n < a.SubrCount ? a.SubrBodies[n] : none;
    const std::string& y = n < b.SubrCount ? b.SubrBodies[n] : none;
    EXPECT_EQ(ToHex(x), ToHex(y)) << "subroutine " << n;
  }
  // A fatal check, because the loop below indexes both fonts with the count of the first.
  ASSERT_EQ(a.CharStringCount, b.CharStringCount);
  for (int k = 0; k < a.CharStringCount; ++k) {
    EXPECT_EQ(a.LineText(a.CharStringsLine + 1 + k), b.LineText(b.CharStringsLine + 1 + k));
    EXPECT_EQ(ToHex(a.CharStringBodies[k]), ToHex(b.CharStringBodies[k])) << a.LineText(a.CharStringsLine + 1 + k);
  }
}

// --- what the import does ------------------------------------------------------------

TEST(CodeTextImport, RecordOfTwoCodeLinesEncodesToItsBody) {
  FontModel font = Sample();
  ScriptedHost host;
  const CodeTextImport result = ImportCodeText(font,
                                               "Subroutine_00000\r\n  return\r\n \r\n"
                                               "CharString_A\r\n  0 500 hsbw\r\n  0 callsubr endchar\r\n \r\n",
                                               host);
  ASSERT_TRUE(result.Done);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(font.CharStringCount, 1);
  EXPECT_EQ(font.LineText(font.CharStringsLine + 1), "/A");  // CharString_A names /A
  // 0 encodes as 139 (8B). 500 lies in the two-byte range: 500 - 108 = 392 = 1 * 256 + 136, giving
  // F8 88. Then come hsbw (0D), 0 again, callsubr (0A) and endchar (0E). The two code lines join
  // without a trace.
  EXPECT_EQ(font.CharStringBodies[0], std::string("\x8B\xF8\x88\x0D\x8B\x0A\x0E"));
  // The five old subroutines are gone, not merged with the new one.
  EXPECT_EQ(font.SubrCount, 1);
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_TRUE(ArraysWhole(font));
  EXPECT_EQ(OutsideLines(font), OutsideLines(Sample()));
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 1 array");
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings 1 dict dup begin");
}

TEST(CodeTextImport, SubroutineLinesInFileOrderThenTheNumbersLeft) {
  FontModel font = Sample();
  ScriptedHost host;
  const CodeTextImport result = ImportCodeText(font,
                                               "Subroutine_00002\r\n  return\r\n \r\n"
                                               "Subroutine_00000\r\n  0 1 callothersubr return\r\n \r\n"
                                               "Subroutine_00001\r\n  bogus\r\n \r\n"
                                               "CharString_/A\r\n  0 500 hsbw endchar\r\n \r\n",
                                               host);
  ASSERT_TRUE(result.Done);
  // Three records were read, but the one with the bogus command defines nothing. Its number still
  // gets a line, placed after those that were defined.
  EXPECT_EQ(result.SubrsDefined, 2);
  ASSERT_EQ(font.SubrCount, 3);
  EXPECT_EQ(font.LineText(font.SubrsLine + 1), "2");
  EXPECT_EQ(font.LineText(font.SubrsLine + 2), "0");
  EXPECT_EQ(font.LineText(font.SubrsLine + 3), "1");
  EXPECT_TRUE(font.SubrBodies[1].empty());  // its code did not encode
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Unknown charstring command: 'bogus'"});
}

TEST(CodeTextImport, StatusLineTexts) {
  FontModel font = Sample();
  ScriptedHost host;
  // The export is an argument and reports to another host, so the history holds only the texts of
  // the import.
  ASSERT_TRUE(ImportCodeText(font, Export(font), host).Done);
  const std::vector<std::string> expected = {"Importing 5 subrs", "Importing subrs...   5/5", "Importing 2 chars",
                                             "Importing chars...   1/2   /A", "Importing chars...   2/2   /B"};
  EXPECT_EQ(host.statusHistory, expected);
}

TEST(CodeTextImport, ImportFileReportsAMissingFileAndChangesNothing) {
  FontModel font = Sample();
  ScriptedHost host;
  EXPECT_FALSE(ImportCodeTextFile(font, "/nonexistent/VORNTM1.TXT", host).Done);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"File '/nonexistent/VORNTM1.TXT' not found"});
  // A failed import must leave both the change flag and the length of the listing as they were.
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(font.FontListing.size(), Sample().FontListing.size());
}

// --- damaged files: each message of the import -----------------------------------------

TEST(CodeTextImport, DamagedFiles) {
  const std::string subr = "Subroutine_00000\r\n  return\r\n \r\n";
  const std::string charA = "CharString_/A\r\n  0 500 hsbw endchar\r\n \r\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
    std::string status;  // the last status text; "" for any
    bool changes;        // whether the font changes at all
    // Refused records can still take a slot: two records for number 0 give a count of 2 with only
    // one body defined. When nothing changes, the counts are those of the sample, 5 and 2.
    int subrs;           // the counts after the import
    int chars;
  } cases[] = {
      {"no records", "% nothing\r\n", {}, "0 subrs and 0 chars found, there must be at least 1 entry in both arrays",
       false, 5, 2},
      {"no charstring record", subr, {}, "1 subrs and 0 chars found, there must be at least 1 entry in both arrays",
       false, 5, 2},
      {"no subroutine record", charA, {}, "0 subrs and 1 chars found, there must be at least 1 entry in both arrays",
       false, 5, 2},
      {"negative number", "Subroutine_-0001\r\n  return\r\n \r\n" + charA,
       {"Line 1: rangecheck: Subr index -1 out of bounds\nDefinition ignored"}, "", true, 1, 1},
      {"number beyond any font", "Subroutine_40000\r\n  return\r\n \r\n" + charA,
       {"Line 1: rangecheck: Subr index 40000 out of bounds\nDefinition ignored"}, "", true, 1, 1},
      {"defined twice", subr + "Subroutine_00000\r\n  0 1 callothersubr return\r\n \r\n" + charA,
       {"Line 4: Subr 0 already defined\nRedefinition attempt ignored"}, "", true, 2, 1},
      {"subroutine that does not encode", "Subroutine_00000\r\n  RETURN\r\n \r\n" + charA,
       {"Unknown charstring command: 'RETURN'"}, "", true, 1, 1},
      {"charstring that does not encode", subr + "CharString_/A\r\n  0 500 hsbw Endchar\r\n \r\n" + "CharString_/B\r\n  0 1 hsbw endchar\r\n \r\n",
       {"Unknown charstring command: 'Endchar'"}, "1 char(s) lost during import", true, 1, 1},
      {"record run into the next tag line",
       subr + "CharString_/A\r\n  0 500 hsbw endchar\r\nCharString_/B\r\n  0 600 hsbw endchar\r\n \r\n",
       {"Unknown charstring command: 'CharString_/B'"}, "2 char(s) lost during import", true, 1, 0},
      {"name a font cannot hold", subr + "CharString_/A B\r\n  0 500 hsbw endchar\r\n \r\n" + charA,
       {"Line 4: invalid charstring name '/A B'\nDefinition ignored"}, "1 char(s) lost during import", true, 1, 1},
      {"newhints without endhints", subr + "CharString_/A\r\n  0 500 hsbw newhints 0 5 hstem endchar\r\n \r\n",
       {"Error: newhints without endhints", "Unknown charstring command: 'newhints'"},
       "1 char(s) lost during import", true, 1, 0},
      {"code beyond a body", subr + "CharString_/A\r\n  " + [] {
         // Each 1000 encodes to two bytes, so 3100 of them make 6200 bytes. The command names are
         // all valid, which leaves the length as the reason for the loss.
         std::string s;
         for (int i = 0; i < 3100; ++i) s += "1000 ";
         return s;
       }() + "\r\n \r\n" + charA,
       {}, "1 char(s) lost during import", true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new sample, so an import that changed the font cannot affect the
    // next one.
    FontModel font = Sample();
    ScriptedHost host;
    const CodeTextImport result = ImportCodeText(font, c.text, host);
    // The oversized charstring is checked only for drawing exactly one message; the others must
    // match word for word and in order.
    if (c.name != std::string("code beyond a body")) EXPECT_EQ(host.MessageTexts(), c.messages);
    else EXPECT_EQ(host.MessageTexts().size(), 1u);
    if (!c.status.empty()) EXPECT_EQ(host.status, c.status);
    EXPECT_EQ(result.Done, c.changes);
    EXPECT_EQ(font.FontChanged, c.changes ? 1 : 0);
    EXPECT_EQ(font.SubrCount, c.subrs);
    EXPECT_EQ(font.CharStringCount, c.chars);
    // Counts the charstring tag lines against what arrived in the font. With a record run into the
    // next tag line, two tags and no charstring give 2. A refused import reports 0.
    EXPECT_EQ(result.CharsLost, c.changes ? static_cast<int>(ReadCodeTextRecords(c.text).CharStringTagLines) - c.chars : 0);
    // These two checks also run for refused imports, where the arrays and the other lines must be
    // intact as well.
    EXPECT_TRUE(ArraysWhole(font));
    EXPECT_EQ(OutsideLines(font), OutsideLines(Sample()));
  }
}

// --- export and import give back the same font -------------------------------------

TEST(CodeTextRoundTrip, EmptySubroutinesBetweenDefinedOnesKeepEveryNumber) {
  // Numbers 2, 5, 6 and 9 are empty: the file has six subroutine records,
  // and the highest numbers lie beyond six.
  std::vector<std::string> subrs = kStandard;
  // Gaps stand in the middle and near the end, so closing them up would give later subroutines new
  // numbers.
  subrs[2] = "";
  subrs.push_back("");
  subrs.push_back("");
  subrs.push_back("10 20 rlineto return");
  subrs.push_back("7 hlineto return");
  subrs.push_back("");
  subrs.push_back("30 vlineto return");
  // The charstring calls 7, 8 and 10, which lie behind the gaps. If the numbers moved, these calls
  // would run other code.
  FontModel font = BuildFont(subrs, {{"/A", "0 500 hsbw 0 0 rmoveto 7 callsubr 8 callsubr 10 callsubr closepath endchar"}});
  const std::string text = Export(font);
  // Four of the eleven numbers are empty and have no record, which leaves seven.
  EXPECT_EQ(ReadCodeTextRecords(text).SubrTagLines, 7);
  FontModel imported = font;
  ScriptedHost host;
  ASSERT_TRUE(ImportCodeText(imported, text, host).Done);
  // The text after the check is evaluated only when it fails, so indexing the first message needs
  // at least one to be there.
  EXPECT_TRUE(host.messages.empty()) << host.MessageTexts()[0];
  // The highest number in the file, 10, sets the count here, not the number of records.
  EXPECT_EQ(imported.SubrCount, 11);
  ExpectSameCode(font, imported);
  EXPECT_TRUE(ArraysWhole(imported));
}

TEST(CodeTextRoundTrip, ThirdOfFiveEmpty) {
  std::vector<std::string> subrs = kStandard;
  // With number 3 missing from the file, 4 must keep its place, because code that calls subroutine
  // 4 finds it by number.
  subrs[3] = "";
  FontModel font = BuildFont(subrs, {{"/A", "0 500 hsbw endchar"}});
  FontModel imported = font;
  ScriptedHost host;
  ASSERT_TRUE(ImportCodeText(imported, Export(font), host).Done);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(imported.SubrCount, 5);
  EXPECT_EQ(imported.SubrBodies[4], font.SubrBodies[4]);
  EXPECT_TRUE(imported.SubrBodies[3].empty());
}

TEST(CodeTextRoundTrip, LongCodeOddNamesAndAnEmptyCharString) {
  std::string lng = "0 500 hsbw 10 10 rmoveto";
  // The first operand cycles from -25 to 24 and the second climbs to 399, so the code mixes
  // one-byte numbers with two-byte ones, which start at 108.
  for (int i = 0; i < 400; ++i) lng += " " + std::to_string(i % 50 - 25) + " " + std::to_string(i) + " rlineto";
  lng += " closepath endchar";
  // Besides the long code, the list holds bytes above 127, names that look like record tags, an
  // empty charstring and /A twice. The second /A must remain an entry of its own.
  FontModel font = BuildFont(kStandard, {{"/A", lng},
                                         {"/a.sc_1-x", "0 1 hsbw endchar"},
                                         {"/\xC4\xE9", "0 2 hsbw endchar"},
                                         {"/CharString_x", "0 3 hsbw endchar"},
                                         {"/Subroutine_00001", "0 4 hsbw endchar"},
                                         {"/.notdef", "0 5 hsbw endchar"},
                                         {"/empty", ""},
                                         {"/A", "0 6 hsbw endchar"}});
  const std::string text = Export(font);
  // The long charstring wraps after every command that a number follows.
  EXPECT_NE(text.find("\r\n  -25 0 rlineto\r\n  -24 1 rlineto\r\n"), std::string::npos);
  FontModel imported = font;
  ScriptedHost host;
  const CodeTextImport result = ImportCodeText(imported, text, host);
  ASSERT_TRUE(result.Done);
  EXPECT_TRUE(host.messages.empty());
  // Neither the empty charstring nor the repeated name may count as lost.
  EXPECT_EQ(result.CharsLost, 0);
  ExpectSameCode(font, imported);
}

TEST(CodeTextRoundTrip, ReturnLineInTheCharStringsStaysInPlace) {
  FontModel font = Sample();
  // Points at the line of the second charstring, inside the array that the import replaces. It has
  // to be set again relative to the new array.
  font.ReturnLine = font.CharStringsLine + 2;
  FontModel imported = font;
  ScriptedHost host;
  ASSERT_TRUE(ImportCodeText(imported, Export(font), host).Done);
  EXPECT_EQ(imported.ReturnLine, imported.CharStringsLine + 2);
}

TEST(CodeTextRoundTrip, LineChangesCarryPerLineData) {
  FontModel font = Sample();
  FontModel imported = font;
  ScriptedHost host;
  // Shrinks the arrays from five and two entries to one each, so the listing loses five lines.
  const CodeTextImport result = ImportCodeText(
      imported, "Subroutine_00000\r\n  return\r\n \r\nCharString_/A\r\n  0 500 hsbw endchar\r\n \r\n", host);
  ASSERT_TRUE(result.Done);
  std::vector<int> perLine(static_cast<std::size_t>(font.LineCount()), 1);
  // The marker sits behind both arrays. It stays on the last line only if the reported changes
  // remove the right number of entries before it.
  perLine.back() = 7;  // "end", after the arrays
  FollowListingChanges(perLine, result.LineChanges);
  ASSERT_EQ(perLine.size(), static_cast<std::size_t>(imported.LineCount()));
  EXPECT_EQ(perLine.back(), 7);
}

// --- hint blocks ---------------------------------------------------------------------

TEST(CodeTextImport, HintBlocksBecomeCallsOfHintReplacementSubroutines) {
  FontModel font = Sample();
  ScriptedHost host;
  std::string text = Export(font);
  // Adds a third charstring to the exported two. Its first hint block has content and its second
  // is empty.
  text += "CharString_/H\r\n  0 500 hsbw newhints 0 50 hstem endhints 0 0 rmoveto newhints endhints endchar\r\n \r\n";
  const CodeTextImport result = ImportCodeText(font, text, host);
  ASSERT_TRUE(result.Done);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(result.AddedSubrs, std::vector<int>{5});
  EXPECT_EQ(host.status, " 1 subroutine(s) added (5)");
  ASSERT_EQ(font.SubrCount, 6);
  // The hints between newhints and endhints become a subroutine of their own, closed with a
  // return. It takes the first free number, 5.
  EXPECT_EQ(font.SubrBodies[5], Body("0 50 hstem return"));
  ASSERT_EQ(font.CharStringCount, 3);
  // The filled block turns into 5 4 callsubr, which hands number 5 to the hint replacement
  // subroutine. The empty block leaves neither a call nor a subroutine.
  EXPECT_EQ(font.CharStringBodies[2], Body("0 500 hsbw 5 4 callsubr 0 0 rmoveto endchar"));
  EXPECT_TRUE(ArraysWhole(font));
}

}  // namespace
}  // namespace vorn
