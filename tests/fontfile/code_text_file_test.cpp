// The code text file: its layout, the export of a font and the reading of
// its records.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/code_text_file.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// Turns command text into a charstring body. The encoder gets a copy of its own to work on, and
// its host takes the place of a user interface.
std::string Encoded(const std::string& text) {
  QuietHost host;
  std::string t = text;
  return EncodeCharString(t, 0, 0, host).Body;
}

// A small font: subroutines and charstrings given as command text ("" is
// an empty subroutine).
FontModel SmallFont(const std::vector<std::string>& subrs, const std::vector<std::pair<std::string, std::string>>& chars) {
  FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: Test 001.000"});
  font.FontNameText = "Test";
  font.FontFolder = "/fonts";
  font.DisplayName = "test.pfb";
  font.SubrsLine = 1;
  font.FontListing.push_back({"/Subrs " + std::to_string(subrs.size()) + " array"});
  font.SubrCount = static_cast<int>(subrs.size());
  // The arrays are sized before the loop, which assigns by index and does not append.
  font.SizeSubrArrays(font.SubrCount);
  for (std::size_t i = 0; i < subrs.size(); ++i) {
    font.FontListing.push_back({std::to_string(i)});
    font.SubrBodies[i] = Encoded(subrs[i]);
  }
  font.LastSubrLine = font.SubrsLine + font.SubrCount;
  font.FontListing.push_back({"ND"});
  // Taken before the line is added, so the current count is the index that the /CharStrings line
  // is about to get.
  font.CharStringsLine = font.LineCount();
  font.FontListing.push_back({"2 index /CharStrings " + std::to_string(chars.size()) + " dict dup begin"});
  font.CharStringCount = static_cast<int>(chars.size());
  font.SizeCharStringArrays(font.CharStringCount);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    font.FontListing.push_back({chars[i].first});
    font.CharStringBodies[i] = Encoded(chars[i].second);
  }
  font.LastCharStringLine = font.CharStringsLine + font.CharStringCount;
  font.FontListing.push_back({"end"});
  return font;
}

// Splits on CR LF and keeps empty lines. A line break at the end of the text adds no further line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // Besides reporting the error, the loop has to stop here: npos + 2 wraps round to 1, and the
    // search would start again from there.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// --- tag lines and layout ---------------------------------------------------------

TEST(CodeTextLayout, TagLines) {
  // Numbers are padded to five digits, and longer ones are written in full, not cut. A charstring
  // tag keeps the slash of its name.
  EXPECT_EQ(SubrTagLine(0), "Subroutine_00000");
  EXPECT_EQ(SubrTagLine(4), "Subroutine_00004");
  EXPECT_EQ(SubrTagLine(12345), "Subroutine_12345");
  EXPECT_EQ(SubrTagLine(123456), "Subroutine_123456");
  EXPECT_EQ(CharStringTagLine("/A"), "CharString_/A");
}

// A line break goes only between a command and a number. In "0 500 hsbw 0 callsubr endchar " the 0
// after hsbw starts a line, while endchar follows another command and stays. A minus sign counts
// as the start of a number. Code lines are indented by two blanks, and the line of one blank
// closes the record.
TEST(CodeTextLayout, NewLineWhereANumberFollowsACommand) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;  // after the tag line
  } cases[] = {
      {"0 500 hsbw 0 callsubr endchar ", {"  0 500 hsbw", "  0 callsubr endchar", " "}},
      {"3 0 callothersubr pop pop setcurrentpoint return ",
       {"  3 0 callothersubr pop pop setcurrentpoint return", " "}},
      {"closepath -20 hmoveto ", {"  closepath", "  -20 hmoveto", " "}},
      // A subroutine of numbers only still ends with the line of one blank.
      {"5 7 ", {"  5 7", " "}},
      // "???" ends in "?", below "@": no command for the rule.
      {"??? 5 rlineto ", {"  ??? 5 rlineto", " "}},
      {"", {" "}},
      // A long run of numbers stays on one line, however long.
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 rrcurveto ",
       {"  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 rrcurveto", " "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"Subroutine_00001"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Lines(LayOutCodeRecord("Subroutine_00001", c.text)), expected) << c.text;
  }
}

// --- the export ----------------------------------------------------------------

TEST(CodeTextExport, CommentLinesThenSubroutinesThatAreNotEmptyThenCharStrings) {
  // Subroutine 3 of 5 is empty: four records, for 0, 1, 2 and 4.
  FontModel font = SmallFont({"return", "0 1 callothersubr return", "0 2 callothersubr return", "",
                              "1 3 callothersubr pop callsubr return"},
                             {{"/B", "0 600 hsbw endchar"}, {"/A", "0 500 hsbw 0 callsubr endchar"}});
  // The empty subroutine is skipped without renumbering: the one after it keeps the tag 00004, so
  // callsubr numbers in the exported code still fit.
  ScriptedHost host;
  const std::vector<std::string> lines = Lines(ExportCodeText(font, "/run/vorn/VORNTM1.TXT", host));
  const std::vector<std::string> expected = {
      "% Test (/fonts/test.pfb)",
      "% Subrs and CharStrings exported for manual editing",
      "% by Vorn(TM) - PostScript Type 1 font editor",
      "% as /run/vorn/VORNTM1.TXT",
      "",
      "Subroutine_00000", "  return", " ",
      "Subroutine_00001", "  0 1 callothersubr return", " ",
      "Subroutine_00002", "  0 2 callothersubr return", " ",
      "Subroutine_00004", "  1 3 callothersubr pop callsubr return", " ",
      "CharString_/B", "  0 600 hsbw endchar", " ",
      "CharString_/A", "  0 500 hsbw", "  0 callsubr endchar", " ",
  };
  EXPECT_EQ(lines, expected);
  // The progress counts all five subroutines, including the empty one that gets no record.
  EXPECT_EQ(host.statusHistory.front(), "Exporting subrs...  0/5");
  EXPECT_EQ(host.statusHistory.back(), "Exporting chars...  2/2");
}

TEST(CodeTextExport, AnOrderOtherThanAsHeldExportsAlphabetically) {
  FontModel font = SmallFont({"return"}, {{"/b", "0 1 hsbw endchar"}, {"/C", "0 2 hsbw endchar"}, {"/a", "0 3 hsbw endchar"}});
  ScriptedHost host;
  // Exports again at each call and keeps only the charstring tags. It refers to font and does not
  // copy it, so a changed CharStringOrder takes effect on the next call.
  const auto tags = [&] {
    std::vector<std::string> found;
    for (const std::string& line : Lines(ExportCodeText(font, "x", host)))
      if (line.starts_with("CharString_")) found.push_back(line);
    return found;
  };
  EXPECT_EQ(tags(), (std::vector<std::string>{"CharString_/b", "CharString_/C", "CharString_/a"}));
  // Sorted without regard to case the names are a, b, C. Moving the first one to the end gives b,
  // C, a, which is also the order in which this font holds them.
  for (const int order : {1, 2}) {
    font.CharStringOrder = order;
    // The writer's alphabetical order: without regard to case, the first name last.
    EXPECT_EQ(tags(), (std::vector<std::string>{"CharString_/b", "CharString_/C", "CharString_/a"})) << order;
  }
}

// --- reading records -------------------------------------------------------------

TEST(CodeTextRecordsRead, RecordsCountsAndLineNumbers) {
  const std::string text =
      "% comment\r\n"
      "\r\n"
      "Subroutine_00000\r\n"
      "  0 500 hsbw\r\n"
      "\t0 callsubr endchar\r\n"
      " \r\n"
      "stray line\n"
      "subroutine_00009\n"  // the tags are case-sensitive
      "CharString_/A\n"
      "  0 500 hsbw endchar\n"
      "CharString_/B\r"  // no ending line: the tag line is joined into the code
      "  1 2 rlineto\r"
      "\r"
      "CharString_C\r\n"
      "  endchar";  // the file ends inside the record
  const CodeTextRecords file = ReadCodeTextRecords(text);
  EXPECT_EQ(file.SubrTagLines, 1);
  // Tag lines are counted even where they start no record. /A, /B and C make three, but /B was
  // taken into the code of /A, so only two charstring records result. The difference between the
  // two figures reveals a missing blank line.
  EXPECT_EQ(file.CharStringTagLines, 3);
  ASSERT_EQ(file.Records.size(), 3u);
  EXPECT_EQ(file.Records[0].Kind, CodeRecordKind::Subroutine);
  EXPECT_EQ(file.Records[0].Line, 3);
  EXPECT_EQ(file.Records[0].Key, "00000");
  EXPECT_EQ(file.Records[0].Code, "0 500 hsbw 0 callsubr endchar");
  EXPECT_EQ(file.Records[1].Kind, CodeRecordKind::CharString);
  EXPECT_EQ(file.Records[1].Line, 9);
  EXPECT_EQ(file.Records[1].Key, "/A");
  EXPECT_EQ(file.Records[1].Code, "0 500 hsbw endchar CharString_/B 1 2 rlineto");
  EXPECT_EQ(file.Records[2].Line, 14);
  EXPECT_EQ(file.Records[2].Key, "C");
  EXPECT_EQ(file.Records[2].Code, "endchar");
}

TEST(CodeTextRecordsRead, EmptyAndRecordlessTexts) {
  // Without the underscore neither word is a tag.
  for (const char* text : {"", "\r\n", "% only a comment\r\n", "Subroutine", "CharString /A"}) {
    const CodeTextRecords file = ReadCodeTextRecords(text);
    EXPECT_EQ(file.SubrTagLines + file.CharStringTagLines, 0) << text;
    EXPECT_TRUE(file.Records.empty()) << text;
  }
}

// The number is read from the start of the key: leading blanks and a sign are accepted, text after
// the digits is ignored, and a key without digits gives 0. Nothing is limited to the range of a
// font, so -1 and 40000 come through. Shown is the form for messages, without leading zeros or
// trailing text.
TEST(CodeTextRecordsRead, SubroutineNumbers) {
  struct Case {
    const char* key;
    int64_t value;
    const char* shown;
  } cases[] = {
      {"00004", 4, "4"}, {"00000", 0, "0"},   {"", 0, "0"},        {"x", 0, "0"},
      {"-0001", -1, "-1"}, {" 12 junk", 12, "12"}, {"+7", 7, "7"}, {"40000", 40000, "40000"},
  };
  for (const Case& c : cases) {
    const CodeTextSubrNumber n = ReadSubrNumber(c.key);
    EXPECT_EQ(n.Value, c.value) << c.key;
    EXPECT_EQ(n.Shown, c.shown) << c.key;
  }
  // The value only has to stay large and must not wrap to a small or negative number that could
  // pass for a real subroutine. Shown keeps all the digits.
  const CodeTextSubrNumber huge = ReadSubrNumber("123456789012345678901234567890");
  EXPECT_GT(huge.Value, 1'000'000'000);
  EXPECT_EQ(huge.Shown, "123456789012345678901234567890");
}

// A missing slash is added and trailing blanks are removed. What remains must be one PostScript
// name, so an empty name, an inner blank, a delimiter such as ( / % or {, and a control character
// are refused. Bytes above 127 are kept.
TEST(CodeTextRecordsRead, CharStringNames) {
  struct Case {
    const char* key;
    const char* name;  // nullptr: no name a font can hold
  } cases[] = {
      {"A", "/A"},         {"/A", "/A"},     {"/A  \t", "/A"},       {"a.sc_1-x", "/a.sc_1-x"},
      {"\xC4", "/\xC4"},   {"/.notdef", "/.notdef"}, {"", nullptr},   {"/", nullptr},
      {"  ", nullptr},     {"/A B", nullptr}, {"/a(b", nullptr},    {"/a/b", nullptr},
      {"/a%", nullptr},    {"/a\x01", nullptr}, {"/a{", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> name = CharStringRecordName(c.key);
    if (c.name == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.key;
    } else {
      // The substitute text makes a missing name show up as an ordinary mismatch, where reading an
      // empty optional directly would be undefined.
      EXPECT_EQ(name.value_or("(none)"), c.name) << c.key;
    }
  }
}

// --- the file ----------------------------------------------------------------------

TEST(CodeTextFileIo, MissingEmptyAndRefusedFiles) {
  test::TempDir dir;
  const std::string missing = dir.path() + "/VORNTM1.TXT";
  const std::string empty = dir.path() + "/empty.txt";
  // Opening the stream is enough to create the file, and the temporary closes it at the end of the
  // statement.
  std::ofstream(empty).flush();
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {missing, "File '" + missing + "' not found"},
      {empty, "File '" + empty + "' not found"},
      {dir.path(), "Cannot read " + dir.path()},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    EXPECT_FALSE(ReadCodeTextFile(c.path, host).has_value()) << c.path;
    // Must stop the test when it fails, because the next line reads the first message.
    ASSERT_EQ(host.MessageTexts().size(), 1u) << c.path;
    EXPECT_EQ(host.MessageTexts()[0], c.message);
  }
}

TEST(CodeTextFileIo, WriteThenReadAndNeverThroughALink) {
  test::TempDir dir;
  FontModel font = SmallFont({"return"}, {{"/A", "0 500 hsbw endchar"}});
  const std::string path = dir.path() + "/VORNTM1.TXT";
  ScriptedHost host;
  ASSERT_TRUE(WriteCodeTextFile(font, path, host));
  EXPECT_EQ(host.status, "Temp file: " + path);
  // Reads back through the reader that goes with the writer. The path also stands in the header
  // lines, so the content depends on where the file was written.
  const std::optional<std::string> content = ReadCodeTextFile(path, host);
  ASSERT_TRUE(content.has_value());
  EXPECT_NE(content->find("% as " + path + "\r\n"), std::string::npos);
  EXPECT_NE(content->find("CharString_/A\r\n  0 500 hsbw endchar\r\n \r\n"), std::string::npos);

  // A link in the file's place is neither followed nor replaced.
  const std::string target = dir.path() + "/target";
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // link is made.
  std::ofstream(target) << "keep";
  const std::string link = dir.path() + "/VORNTM2.TXT";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // A fresh host, so that its list holds the message of the refusal and nothing from the
  // successful write.
  ScriptedHost refused;
  EXPECT_FALSE(WriteCodeTextFile(font, link, refused));
  EXPECT_EQ(refused.MessageTexts(), std::vector<std::string>{"Error opening file '" + link + "' for writing"});
  std::ifstream in(target);
  std::stringstream kept;
  kept << in.rdbuf();
  // An unchanged target shows that the link was not opened for writing, which would have emptied
  // the file even if nothing had been written.
  EXPECT_EQ(kept.str(), "keep");
  // Reading refuses the link too, although its target is an ordinary file with content.
  EXPECT_FALSE(ReadCodeTextFile(link, refused).has_value());
}

}  // namespace
}  // namespace vorn
