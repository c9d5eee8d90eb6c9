/*
 * Checks the built-in encoding tables and the functions that read, write, import, export and edit
 * a font's 256-entry encoding vector. The tables are held against Ghostscript resources and an AFM
 * file where these are installed, and against entries listed here. Most other tests start from a
 * fresh FontModel, often with a vector assigned first so that an unwanted change shows, and pass
 * text through a TempDir. They then look at the vector, the counters EncodingChanged and
 * FontChanged, and the messages a ScriptedHost recorded; answers to questions must be queued on
 * that host before the call.
 */
#include "core/encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/core_messages.h"
#include "core/font_model.h"
#include "core/host.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHost;
using test::TempDir;

const std::string kAcuteOpen = "\xB4";

// ---- oracles ----------------------------------------------------------------

std::vector<std::string> Words(const std::string& text) {
  // Splits PostScript text at whitespace, after cutting each line at its first '%'. Lines end at
  // '\n' here, so in a file with bare '\r' ends the first comment would swallow everything after
  // it.
  std::vector<std::string> words;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Without a '%', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('%'));
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
  }
  return words;
}

// Takes the file from the first version folder that has it; the order of the folders is not
// specified. A missing folder or file gives nullopt, which the callers turn into a skipped test.
std::optional<std::string> GhostscriptInitFile(const std::string& name) {
  const fs::path root = "/usr/share/ghostscript";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return std::nullopt;
  for (const auto& version : fs::directory_iterator(root, ec)) {
    const fs::path file = version.path() / "Resource" / "Init" / name;
    if (fs::exists(file, ec)) return test::ReadFileBytes(file.string());
  }
  return std::nullopt;
}

// The names of Ghostscript's StandardEncoding resource: every /name after
// "/StandardEncoding" up to the array size.
std::vector<std::string> GhostscriptStandardEncoding(const std::string& text) {
  // Names before the marker are ignored, and a text without the marker gives an empty list, which
  // the size check in the tests catches. Taking w[0] is fine because stream extraction does not
  // yield empty words.
  std::vector<std::string> names;
  bool inside = false;
  for (const auto& w : Words(text)) {
    if (w == "/StandardEncoding") {
      inside = true;
    } else if (inside && w == "256") {
      break;
    } else if (inside && w[0] == '/') {
      names.push_back(w);
    }
  }
  return names;
}

// Ghostscript builds ISOLatin1Encoding from StandardEncoding slices
// ("StandardEncoding 0 45 getinterval aload pop") and plain names.
std::vector<std::string> GhostscriptIsoLatin1(const std::string& text, const std::vector<std::string>& standard) {
  // Needs the standard names already parsed, because slices are copied from them by position. If
  // that list is short, the copied slices are short too, and the caller's check for 256 names
  // fails.
  std::vector<std::string> names;
  const auto words = Words(text);
  bool inside = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto& w = words[i];
    if (w == "/ISOLatin1Encoding") {
      inside = true;
    } else if (!inside) {
      continue;
    } else if (w == "256") {
      break;
    } else if (w == "StandardEncoding" && i + 5 < words.size() && words[i + 3] == "getinterval") {
      // For "StandardEncoding 0 45 getinterval aload pop", from is 0 and count is 45, so the names
      // of codes 0 to 44 are copied. The guard above has made sure that the words up to i + 5
      // exist.
      const std::size_t from = std::stoul(words[i + 1]);
      const std::size_t count = std::stoul(words[i + 2]);
      for (std::size_t k = from; k < from + count && k < standard.size(); ++k) names.push_back(standard[k]);
      // Moves i onto "pop", the fifth word after "StandardEncoding"; the loop's own ++i then steps
      // past it.
      i += 5;  // getinterval aload pop
    } else if (w[0] == '/') {
      names.push_back(w);
    }
  }
  return names;
}

// Code -> "/name" of an AFM file's "C code ; ... N name ;" lines, codes 0-255.
std::map<int, std::string> AfmEncoding(const std::string& path) {
  // Codes the file does not list stay out of the map, so callers can tell them apart and expect
  // "/.notdef" there.
  std::map<int, std::string> codes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The blank after the C matters: it keeps out other lines that begin with the same letter,
    // such as "CapHeight" or "CC".
    if (line.rfind("C ", 0) != 0) continue;
    std::istringstream fields(line);
    std::string c, name, token;
    int code = -1;
    fields >> c >> code;
    // In "C 65 ; WX 722 ; N A ;" the code has been read as 65, the loop passes over ";", "WX",
    // "722" and ";", and at "N" it takes "A", which is stored as "/A".
    while (fields >> token) {
      if (token == "N") {
        fields >> name;
        break;
      }
    }
    // AFM files give unencoded glyphs the code -1, the same value code starts with, so both those
    // and unreadable codes are dropped here.
    if (code >= 0 && code <= 255 && !name.empty()) codes[code] = "/" + name;
  }
  return codes;
}

// Copies a built-in table into the array type of the model's vector, so the two can be compared as
// a whole with ==.
std::array<std::string, 256> AsVector(const EncodingTable& table) {
  std::array<std::string, 256> v;
  for (std::size_t k = 0; k < 256; ++k) v[k] = table[k];
  return v;
}

// The vector of a fresh FontModel, and also what a reading starts from before the first entry is
// put.
std::array<std::string, 256> AllNotDef() {
  std::array<std::string, 256> v;
  v.fill("/.notdef");
  return v;
}

// ---- the built-in tables ----------------------------------------------------

TEST(EncodingTables, StandardNamesEqualGhostscriptStandardEncoding) {
  const auto text = GhostscriptInitFile("gs_std_e.ps");
  if (!text) GTEST_SKIP() << "no Ghostscript resources";
  const auto names = GhostscriptStandardEncoding(*text);
  // Has to stop the test: the loop below indexes names up to 255.
  ASSERT_EQ(names.size(), 256u);
  for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(StandardNames[k], names[k]) << "code " << k;
}

TEST(EncodingTables, StandardNamesEqualAStandardEncodedFontsAfm) {
  const std::string afm = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm";
  if (!fs::exists(afm)) GTEST_SKIP() << "no AFM file";
  const auto codes = AfmEncoding(afm);
  // StandardEncoding assigns 149 codes. Checking the count first tells a badly read AFM file from
  // a wrong table.
  ASSERT_EQ(codes.size(), 149u);
  for (int k = 0; k < 256; ++k) {
    // A code missing from the AFM file has to be "/.notdef" in the table, so surplus entries are
    // found as well as wrong ones.
    const auto it = codes.find(k);
    EXPECT_EQ(StandardNames[static_cast<std::size_t>(k)], it == codes.end() ? "/.notdef" : it->second)
        << "code " << k;
  }
}

TEST(EncodingTables, IsoLatin1NamesEqualGhostscriptIsoLatin1Encoding) {
  const auto standardText = GhostscriptInitFile("gs_std_e.ps");
  const auto isoText = GhostscriptInitFile("gs_il1_e.ps");
  if (!standardText || !isoText) GTEST_SKIP() << "no Ghostscript resources";
  // The ISO Latin-1 resource refers to slices of the standard one, which is why both files have to
  // be present.
  const auto names = GhostscriptIsoLatin1(*isoText, GhostscriptStandardEncoding(*standardText));
  ASSERT_EQ(names.size(), 256u);
  for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(ISOLatin1Names[k], names[k]) << "code " << k;
}

TEST(EncodingTables, IsoLatin1UnassignedCodes) {
  for (int k = 0; k < 256; ++k) {
    // Comparing the two truth values checks both directions: these 51 codes are "/.notdef" and the
    // other 205 are not.
    const bool unassigned = k <= 31 || (k >= 127 && k <= 143) || k == 153 || k == 156;
    EXPECT_EQ(ISOLatin1Names[static_cast<std::size_t>(k)] == "/.notdef", unassigned) << "code " << k;
  }
}

TEST(EncodingTables, CentralEuropeanFollowsStandardBelow127) {
  for (std::size_t k = 0; k < 127; ++k) {
    // StandardEncoding has the curly quotes quoteright and quoteleft at 39 and 96, while this
    // table has the straight quote and the grave accent there, as checked after the loop.
    if (k == 39 || k == 96) continue;
    EXPECT_EQ(CentralEuropeanNames[k], StandardNames[k]) << "code " << k;
  }
  EXPECT_EQ(CentralEuropeanNames[39], "/quotesingle");
  EXPECT_EQ(CentralEuropeanNames[96], "/grave");
  EXPECT_EQ(CentralEuropeanNames[127], "/.notdef");
}

// One expected table entry; shared by the two parameterised suites below, where each entry runs as
// a test of its own.
struct CodeName {
  int code;
  const char* name;
};

class CentralEuropeanEntries : public testing::TestWithParam<CodeName> {};
TEST_P(CentralEuropeanEntries, Entry) {
  EXPECT_EQ(CentralEuropeanNames[static_cast<std::size_t>(GetParam().code)], GetParam().name);
}
// The corners and a few letters of each row of the upper half.
INSTANTIATE_TEST_SUITE_P(UpperHalf, CentralEuropeanEntries,
                         testing::Values(CodeName{128, "/.notdef"}, CodeName{130, "/quotesinglbase"},
                                         CodeName{138, "/Scaron"}, CodeName{143, "/Zacute"},
                                         CodeName{153, "/trademark"}, CodeName{159, "/zacute"},
                                         CodeName{160, "/space"}, CodeName{165, "/Aogonek"},
                                         CodeName{170, "/Scommaaccent"}, CodeName{175, "/Zdotaccent"},
                                         CodeName{179, "/lslash"}, CodeName{188, "/Lcaron"},
                                         CodeName{192, "/Racute"}, CodeName{208, "/Dcroat"},
                                         CodeName{213, "/Ohungarumlaut"}, CodeName{222, "/Tcommaaccent"},
                                         CodeName{223, "/germandbls"}, CodeName{240, "/dcroat"},
                                         CodeName{249, "/uring"}, CodeName{255, "/dotaccent"}));

class WinAnsiEntries : public testing::TestWithParam<CodeName> {};
TEST_P(WinAnsiEntries, Entry) {
  EXPECT_EQ(WinAnsiNames[static_cast<std::size_t>(GetParam().code)], GetParam().name);
}
// Codes 0 to 13 hold accents and dotlessi, some of which come again higher up: /grave is at 0 and
// 96, /tilde at 3 and 152, /acute at 1 and 180. A search by name that takes the first match
// therefore lands on the low code.
INSTANTIATE_TEST_SUITE_P(
    Particulars, WinAnsiEntries,
    testing::Values(CodeName{0, "/grave"}, CodeName{1, "/acute"}, CodeName{2, "/circumflex"},
                    CodeName{3, "/tilde"}, CodeName{4, "/macron"}, CodeName{5, "/breve"},
                    CodeName{6, "/dotaccent"}, CodeName{7, "/dieresis"}, CodeName{8, "/ring"},
                    CodeName{9, "/cedilla"}, CodeName{10, "/hungarumlaut"}, CodeName{11, "/ogonek"},
                    CodeName{12, "/caron"}, CodeName{13, "/dotlessi"}, CodeName{14, "/.notdef"},
                    CodeName{31, "/.notdef"}, CodeName{32, "/space"}, CodeName{39, "/quotesingle"},
                    CodeName{45, "/hyphen"}, CodeName{96, "/grave"}, CodeName{126, "/asciitilde"},
                    CodeName{127, "/.notdef"}, CodeName{128, "/Euro"}, CodeName{129, "/.notdef"},
                    CodeName{130, "/quotesinglbase"}, CodeName{138, "/Scaron"}, CodeName{140, "/OE"},
                    CodeName{141, "/.notdef"}, CodeName{142, "/.notdef"}, CodeName{143, "/.notdef"},
                    CodeName{144, "/.notdef"}, CodeName{145, "/quoteleft"}, CodeName{152, "/tilde"},
                    CodeName{153, "/trademark"}, CodeName{156, "/oe"}, CodeName{157, "/.notdef"},
                    CodeName{158, "/.notdef"}, CodeName{159, "/Ydieresis"}, CodeName{160, "/space"},
                    CodeName{164, "/currency"}, CodeName{166, "/brokenbar"}, CodeName{168, "/dieresis"},
                    CodeName{173, "/hyphen"}, CodeName{175, "/macron"}, CodeName{180, "/acute"},
                    CodeName{184, "/cedilla"}, CodeName{208, "/Eth"}, CodeName{222, "/Thorn"},
                    CodeName{240, "/eth"}, CodeName{254, "/thorn"}, CodeName{255, "/ydieresis"}));

TEST(EncodingTables, WinAnsiUpperHalfIsIsoLatin1AndHasNoZcaron) {
  for (std::size_t k = 160; k < 256; ++k) EXPECT_EQ(WinAnsiNames[k], ISOLatin1Names[k]) << "code " << k;
  // Goes over the whole table, not just 142 and 158, which are listed as "/.notdef" above, so the
  // two names cannot turn up at some other code either.
  for (std::size_t k = 0; k < 256; ++k) {
    EXPECT_NE(WinAnsiNames[k], "/Zcaron");
    EXPECT_NE(WinAnsiNames[k], "/zcaron");
  }
}

TEST(EncodingTables, EveryNameHasItsSlash) {
  for (const EncodingTable* table : {&StandardNames, &ISOLatin1Names, &CentralEuropeanNames, &WinAnsiNames}) {
    for (const auto name : *table) {
      // Stops the test before name[0] is read from an empty name, and rejects a lone slash.
      ASSERT_GE(name.size(), 2u);
      EXPECT_EQ(name[0], '/');
      // Names are written as words in "dup 65 /A put". A blank or a second slash would end the
      // word there, and the name would not read back as it was.
      EXPECT_EQ(name.find_first_of(" /", 1), std::string_view::npos) << name;
    }
  }
}

// ---- ReadEncoding -------------------------------------------------------------

struct ReadCase {
  // Also becomes the name of the test case, so it has to be unique and made of letters, digits or
  // underscores.
  const char* label;
  std::string fileText;
  std::map<int, std::string> expected;  // every other code "/.notdef"
};

// Puts a NUL byte between the two parts. A single literal passed as a const char* would be cut off
// at that byte.
std::string Nul(const char* a, const char* b) { return std::string(a) + '\0' + b; }

class ReadEncodingWords : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadEncodingWords, SetsExactlyTheseEntries) {
  TempDir dir;
  dir.Write("f.vre", GetParam().fileText);
  FontModel model;
  // Not in any expected map, so it shows that the reading clears the old vector first and does not
  // merge into it.
  model.EncodingVector[200] = "/stale";
  ScriptedHost host;
  EXPECT_TRUE(ReadEncoding(model, dir.File("f.vre"), false, host));
  EXPECT_TRUE(host.messages.empty());
  // Builds the full vector from the few listed codes, so an entry put at an unlisted code fails
  // the comparison too.
  auto expected = AllNotDef();
  for (const auto& [code, name] : GetParam().expected) expected[static_cast<std::size_t>(code)] = name;
  EXPECT_EQ(model.EncodingVector, expected);
}

// Index and name are picked up as words go by, and "put" stores them. In "dup 66 /B/C put" the
// slash starts a new word, so the name is /B, then /C, and 66 gets /C. Without an index, "/A put"
// goes to code 0. "70abc" counts as 70 and "+71" as 71, while 256, -1 and 99999999999 store
// nothing and leave the entries after them unharmed. Reading ends at the first "def" or at the end
// of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEncodingWords,
    testing::Values(
        ReadCase{"UsualForm",
                 "%!\r/Encoding 256 array\r0 1 255 {1 index exch /.notdef put} for\r"
                 "dup 65 /A put\rdup 97 /a put\rreadonly def\r",
                 {{65, "/A"}, {97, "/a"}}},
        ReadCase{"EveryDelimiter", Nul("/Encoding\tdup\f66\n/B\r\nput dup 67", "/C put def"),
                 {{66, "/B"}, {67, "/C"}}},
        ReadCase{"SlashEndsAWord", "/Encoding dup 65/A put dup 66/B/C put def", {{65, "/A"}, {66, "/C"}}},
        ReadCase{"PutWithoutIndexUsesZero", "/Encoding /A put def", {{0, "/A"}}},
        ReadCase{"IndexOutOfRangeIsNotTaken",
                 "/Encoding dup 256 /A put dup -1 /B put dup 99999999999 /C put dup 255 /D put def",
                 {{255, "/D"}}},
        ReadCase{"IndexReadLikeVal", "/Encoding dup 70abc /F put dup +71 /G put def", {{70, "/F"}, {71, "/G"}}},
        ReadCase{"DefEndsTheReading", "/Encoding dup 65 /A put def dup 66 /B put def", {{65, "/A"}}},
        ReadCase{"EndOfFileEndsTheReading", "/Encoding dup 65 /A put dup 66 /B put", {{65, "/A"}, {66, "/B"}}},
        ReadCase{"FirstEncodingCounts",
                 "/Encoding dup 65 /A put readonly def\r/Encoding dup 66 /B put readonly def\r", {{65, "/A"}}},
        ReadCase{"UnknownReferenceTakesNothing", "/Encoding MyEncoding def", {}},
        ReadCase{"LaterEntryOverwrites", "/Encoding dup 65 /A put dup 65 /Aacute put def", {{65, "/Aacute"}}},
        // Nothing named yet: an empty entry would be written back as a broken line.
        ReadCase{"PutBeforeAnyNameIsNotTaken", "/Encoding dup 5 put dup 6 /F put def", {{6, "/F"}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// A word that may stand after /Encoding in place of an array, the table it means, and the question
// an import asks before taking it.
struct ReferenceCase {
  const char* word;
  const EncodingTable* table;
  std::string question;
};

class ReadEncodingReferences : public testing::TestWithParam<ReferenceCase> {
 protected:
  // Writes the start of a font whose encoding is just the reference. The folder belongs to the
  // calling test, so the file lasts as long as that test needs it.
  std::string File(TempDir& dir) const {
    dir.Write("ref.pfb", std::string("%!PS-AdobeFont-1.0: X 001\r/Encoding ") + GetParam().word + " def\rcurrentfile eexec\r");
    return dir.File("ref.pfb");
  }
};

TEST_P(ReadEncodingReferences, FontReadTakesTheTableWithoutAQuestion) {
  TempDir dir;
  FontModel model;
  ScriptedHost host;
  // The third argument decides about asking: false is the way a font is read, true the way an
  // import goes. Only the reference words lead to a question; arrays are taken without one.
  EXPECT_TRUE(ReadEncoding(model, File(dir), false, host));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(model.EncodingVector, AsVector(*GetParam().table));
}

TEST_P(ReadEncodingReferences, ImportAsksAndYesTakesTheTable) {
  TempDir dir;
  FontModel model;
  ScriptedHost host;
  // Has to be queued before the call, since the question is put and answered inside ReadEncoding.
  host.answers.push_back(answer::Yes);
  EXPECT_TRUE(ReadEncoding(model, File(dir), true, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, GetParam().question);
  EXPECT_EQ(host.messages[0].style, mb::YesNo | mb::IconQuestion);
  EXPECT_EQ(model.EncodingVector, AsVector(*GetParam().table));
}

TEST_P(ReadEncodingReferences, ImportAnsweredNoKeepsThePreviousVector) {
  TempDir dir;
  FontModel model;
  // WinAnsi is none of the three tables a reference can name, so a table taken in spite of the
  // answer would be noticed.
  AssignEncoding(model, WinAnsiNames);
  const auto before = model.EncodingVector;
  ScriptedHost host;
  host.answers.push_back(answer::No);
  // Unlike ReadEncoding, which may leave a cleared vector behind, ImportEncoding has to put the
  // previous one back when the reading is refused, and must count no change.
  EXPECT_FALSE(ImportEncoding(model, File(dir), host, true));
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(model.EncodingVector, before);
  EXPECT_EQ(model.EncodingChanged, 0);
  EXPECT_EQ(model.FontChanged, 0);
  // The wait cursor has to be taken back on the refused path as well, not just after a successful
  // import.
  EXPECT_FALSE(host.hourglass);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReadEncodingReferences,
    testing::Values(ReferenceCase{"StandardEncoding", &StandardNames,
                                  "File refers to \xB4StandardEncoding\xB4. Import anyway?"},
                    ReferenceCase{"ISOLatin1Encoding", &ISOLatin1Names,
                                  "File refers to \xB4ISOLatin1Encoding\xB4. Import anyway?"},
                    ReferenceCase{"CE", &CentralEuropeanNames,
                                  "File refers to \xB4" "CE\xB4 (Central European) encoding vector. Import anyway?"}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.word); });

TEST(ReadEncoding, NoEncodingShowsTheMessageAndLeavesNotDef) {
  TempDir dir;
  dir.Write("none.vre", "%!PS nothing here\r/FontName /X def\r");
  FontModel model;
  // Filled beforehand so that the all-.notdef result shows the clearing; a fresh model would look
  // the same even if nothing had been touched.
  AssignEncoding(model, StandardNames);
  ScriptedHost host;
  EXPECT_FALSE(ReadEncoding(model, dir.File("none.vre"), false, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "\xB4/Encoding\xB4 not found");
  // Masked, so the check is on the icon alone and leaves the button bits open.
  EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  EXPECT_EQ(model.EncodingVector, AllNotDef());
}

TEST(ReadEncoding, OnlyTheFirst32000BytesAreSearched) {
  TempDir dir;
  const std::string definition = "/Encoding dup 65 /A put def";
  // "/Encoding" ending exactly at byte 32000 is found; one byte later it is not.
  dir.Write("edge.vre", std::string(32000 - 9, ' ') + definition);
  // "/Encoding" is 9 characters long: behind 31991 blanks it ends at byte 32000, behind the 31992
  // used here at byte 32001, so its last letter falls outside the searched part.
  dir.Write("late.vre", std::string(32000 - 8, ' ') + definition);
  FontModel model;
  ScriptedHost host;
  EXPECT_TRUE(ReadEncoding(model, dir.File("edge.vre"), false, host));
  EXPECT_EQ(model.EncodingVector[65], "/A");
  // Uses the model of the successful reading again, so entry 65 also shows that a failed search
  // leaves nothing of the earlier vector. The host is shared too: its single message must come
  // from this call.
  EXPECT_FALSE(ReadEncoding(model, dir.File("late.vre"), false, host));
  EXPECT_EQ(model.EncodingVector[65], "/.notdef");
  EXPECT_THAT(host.MessageTexts(), testing::ElementsAre("\xB4/Encoding\xB4 not found"));
}

TEST(ReadEncoding, DefinitionRunningPastTheSearchedBytesIsReadToItsEnd) {
  TempDir dir;
  // The limit applies to finding "/Encoding", not to the definition after it. The word ends at
  // byte 31009, and the 224 entries take 8824 bytes, 68 of 38 and 156 of 40, so the whole text is
  // 39857 bytes long and most of it lies past byte 32000.
  std::string text = std::string(31000, ' ') + "/Encoding 256 array\r";
  for (int k = 32; k < 256; ++k) text += "dup " + std::to_string(k) + " /glyph-with-a-long-name-" + std::to_string(k) + " put\r";
  text += "readonly def\r";
  // Guards the test itself: with shorter names the definition could end too near byte 32000 to
  // prove anything.
  ASSERT_GT(text.size(), 32000u + 4096u);
  dir.Write("long.vre", text);
  FontModel model;
  ScriptedHost host;
  ASSERT_TRUE(ReadEncoding(model, dir.File("long.vre"), false, host));
  EXPECT_EQ(model.EncodingVector[32], "/glyph-with-a-long-name-32");
  EXPECT_EQ(model.EncodingVector[255], "/glyph-with-a-long-name-255");
}

TEST(ReadEncoding, UnreadableFileIsAMessageNotACrash) {
  FontModel model;
  ScriptedHost host;
  // Asking is switched on, yet the one message is the read error: no question is put for a file
  // that gave no text.
  EXPECT_FALSE(ReadEncoding(model, "/nonexistent/folder/x.vre", true, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Cannot read /nonexistent/folder/x.vre");
}

// The URW fonts' AFM files list exactly the codes of their encodings (the
// AFM files of other fonts may leave codes out, or be for another encoding).
// The reader hands over the font's image instead of a path: every image
// must read exactly as the same bytes read from a file, at the edges of the
// searched bytes and of the file's chunks too.
TEST(ReadEncodingFromImage, ReadsAsTheSameBytesFromAFile) {
  std::string longDefinition = std::string(31000, ' ') + "/Encoding 256 array\r";
  for (int k = 32; k < 256; ++k)
    longDefinition += "dup " + std::to_string(k) + " /glyph-with-a-long-name-" + std::to_string(k) + " put\r";
  const std::string definition = "/Encoding dup 65 /A put def";
  // Each pair is an image and whether to ask. In the last one the name /A ends at byte 31999 and
  // 8189 blanks follow. Counted from byte 32000, "put" then takes bytes 8188 to 8190 and "def"
  // starts at 8192, which is exactly 2 * 4096, so the two words lie on different sides of a
  // 4096-byte step.
  const std::vector<std::pair<std::string, bool>> images = {
      {"%!\r/Encoding 256 array\rdup 65 /A put\rdup 97 /a put\rreadonly def\r", false},
      {Nul("/Encoding\tdup\f66\n/B\r\nput dup 67", "/C put def"), false},
      {"/Encoding dup 65 /A put dup 66 /B put", false},
      {"/Encoding StandardEncoding def", false},
      {"/Encoding CE def", true},
      {"/Encoding ISOLatin1Encoding def", true},
      {"%!PS nothing here\r", false},
      {"", false},
      {std::string(32000 - 9, ' ') + definition, false},
      {std::string(32000 - 8, ' ') + definition, false},
      {longDefinition, false},
      {longDefinition + "readonly def\r", false},
      {std::string(32000 - 20, ' ') + "/Encoding dup 65 /A" + std::string(4096 * 2 - 3, ' ') + "put def", false},
  };
  TempDir dir;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& [image, ask] = images[i];
    SCOPED_TRACE(i);
    const std::string name = "image" + std::to_string(i);
    dir.Write(name, image);
    FontModel fromFile, fromImage;
    ScriptedHost fileHost, imageHost;
    // Both hosts get the same answer even where nothing is asked, so a difference in the results
    // can only come from the reading.
    fileHost.answers.push_back(answer::Yes);
    imageHost.answers.push_back(answer::Yes);
    const bool fileTaken = ReadEncoding(fromFile, dir.File(name), ask, fileHost);
    const bool imageTaken = ReadEncodingFromImage(fromImage, image, ask, imageHost);
    // Failed readings are compared as well: the images without a findable "/Encoding" must give
    // the same result, vector and message both ways.
    EXPECT_EQ(imageTaken, fileTaken);
    EXPECT_EQ(fromImage.EncodingVector, fromFile.EncodingVector);
    EXPECT_EQ(imageHost.MessageTexts(), fileHost.MessageTexts());
  }
}

TEST(ReadEncoding, EveryUrwFontGivesItsAfmEncoding) {
  // Fonts without a file or an AFM partner are passed over one by one; the test counts as skipped
  // only if no pair was left, so it cannot pass without having compared anything.
  int compared = 0;
  for (const std::string& name : test::UrwFontNames()) {
    const std::string font = test::SystemType1Font(name);
    const std::string afm = test::UrwAfmFile(name);
    if (font.empty() || afm.empty()) continue;
    FontModel model;
    ScriptedHost host;
    ASSERT_TRUE(ReadEncoding(model, font, false, host)) << font;
    EXPECT_TRUE(host.messages.empty()) << font;
    const auto codes = AfmEncoding(afm);
    for (int k = 0; k < 256; ++k) {
      const auto it = codes.find(k);
      // Works in both directions: a listed code needs its AFM name, and an unlisted one must have
      // stayed "/.notdef".
      EXPECT_EQ(model.EncodingVector[static_cast<std::size_t>(k)], it == codes.end() ? "/.notdef" : it->second)
          << font << " code " << k;
    }
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "fonts-urw-base35 is not installed";
}

// Whatever fonts are installed: each encoding reads without a word, and
// every code holds a name (.notdef where the font sets none).
TEST(ReadEncoding, EveryInstalledFontReadsItsEncoding) {
  const auto fonts = test::InstalledType1FontPaths();
  if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed";
  for (const std::string& font : fonts) {
    FontModel model;
    ScriptedHost host;
    EXPECT_TRUE(ReadEncoding(model, font, false, host)) << font;
    EXPECT_TRUE(host.messages.empty()) << font << ": " << testing::PrintToString(host.MessageTexts());
    // An empty entry fails here too, since it has no slash to start with.
    for (const std::string& name : model.EncodingVector) EXPECT_TRUE(name.starts_with("/")) << font << ": " << name;
  }
}

// ---- WriteEncoding ------------------------------------------------------------

TEST(WriteEncoding, KindsAndTexts) {
  struct Case {
    const char* label;
    std::function<void(FontModel&)> setUp;
    // True gives the form for an exported file, with a leading comment line and "\r\n" ends; false
    // gives the form inside a font, without the comment and with "\r" alone.
    bool crlf;
    // 1 means written as a reference to StandardEncoding, 2 as a reference to ISOLatin1Encoding,
    // and 0 written out as an array.
    int kind;
    // Left empty where just the kind matters; the text is then not compared.
    std::string text;
  };
  const std::vector<Case> cases = {
      {"StandardExport", [](FontModel& m) { AssignEncoding(m, StandardNames); }, true, 1,
       "%Custom encoding table for importing into Vorn(TM)\r\n/Encoding StandardEncoding def\r\n"},
      {"StandardInFont", [](FontModel& m) { AssignEncoding(m, StandardNames); }, false, 1,
       "/Encoding StandardEncoding def\r"},
      {"IsoLatin1InFont", [](FontModel& m) { AssignEncoding(m, ISOLatin1Names); }, false, 2,
       "/Encoding ISOLatin1Encoding def\r"},
      {"OnlyCode65Export", [](FontModel& m) { m.EncodingVector[65] = "/A"; }, true, 0,
       "%Custom encoding table for importing into Vorn(TM)\r\n/Encoding 256 array\r\n"
       "0 1 255 {1 index exch /.notdef put} for\r\ndup 65 /A put\r\nreadonly def\r\n"},
      {"CustomInFontAscending",
       [](FontModel& m) {
         m.EncodingVector[200] = "/z";
         m.EncodingVector[0] = "/a";
       },
       false, 0,
       "/Encoding 256 array\r0 1 255 {1 index exch /.notdef put} for\rdup 0 /a put\rdup 200 /z put\rreadonly def\r"},
      {"StandardWithOneChangeIsCustom",
       [](FontModel& m) {
         AssignEncoding(m, StandardNames);
         // Code 251 is /germandbls in the standard table. A single differing entry is enough to
         // rule out the short reference, which would bring the lost name back on reading.
         m.EncodingVector[251] = "/.notdef";
       },
       false, 0, ""},
      {"CentralEuropeanIsCustom", [](FontModel& m) { AssignEncoding(m, CentralEuropeanNames); }, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FontModel model;
    c.setUp(model);
    const auto before = model.EncodingVector;
    // Asks for the kind alone; no string is needed when the last argument is false.
    EXPECT_EQ(WriteEncoding(model, nullptr, false, false), c.kind);
    std::string out = "kept";
    EXPECT_EQ(WriteEncoding(model, &out, c.crlf, false), c.kind);
    // With the last argument false, a string that is passed must stay as it was.
    EXPECT_EQ(out, "kept");
    // Emptied so that the comparison sees nothing but the text of the next call.
    out.clear();
    EXPECT_EQ(WriteEncoding(model, &out, c.crlf, true), c.kind);
    if (!c.text.empty()) {
      EXPECT_EQ(out, c.text);
    }
    // Writing takes the model as it is; none of the three calls may alter its vector.
    EXPECT_EQ(model.EncodingVector, before);
  }
}

TEST(WriteEncoding, CustomTextHasOneLinePerAssignedCode) {
  FontModel model;
  AssignEncoding(model, CentralEuropeanNames);
  std::string out;
  WriteEncoding(model, &out, false, true);
  int assigned = 0;
  for (const auto name : CentralEuropeanNames) assigned += name != "/.notdef";
  // The three extra lines are the array line, the "for" line that fills in /.notdef, and "readonly
  // def". Codes holding "/.notdef" get no line, because the "for" line already covers them.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), assigned + 3);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  // Code 255 is assigned in this table, so its line has to come directly before the closing one.
  EXPECT_NE(out.find("\rdup 255 /dotaccent put\rreadonly def\r"), std::string::npos);
}

// ---- export and import ----------------------------------------------------------

class EncodingFiles : public testing::Test {
 protected:
  TempDir dir;
  ScriptedHost host;
};

TEST_F(EncodingFiles, CentralEuropeanRoundTrip) {
  FontModel source;
  AssignEncoding(source, CentralEuropeanNames);
  ASSERT_TRUE(ExportEncoding(source, dir.File("ce.vre"), host));
  const std::string text = dir.Read("ce.vre");
  EXPECT_EQ(text.rfind("%Custom encoding table for importing into Vorn(TM)\r\n/Encoding 256 array\r\n", 0), 0u);

  FontModel target;
  // Gives the target a different vector first, so that the match below can only come from the
  // import.
  AssignEncoding(target, StandardNames);
  ASSERT_TRUE(ImportEncoding(target, dir.File("ce.vre"), host, true));
  EXPECT_TRUE(host.messages.empty());  // written as an array, so no question
  EXPECT_EQ(target.EncodingVector, AsVector(CentralEuropeanNames));
  EXPECT_EQ(target.EncodingChanged, 1);
  EXPECT_EQ(target.FontChanged, 1);
  // A custom vector without metric data maps Windows codes through itself.
  EXPECT_EQ(WinCharsetVectorFor(target, std::nullopt), target.EncodingVector);
  EXPECT_FALSE(host.hourglass);
}

TEST_F(EncodingFiles, RoundTripOfEveryBuiltInVector) {
  // Standard and ISO Latin-1 go out as a reference word, the other two as arrays, so both written
  // forms are read back. Every pass writes over the same t.vre, and the shared host must still be
  // without messages at the end.
  for (const EncodingTable* table : {&StandardNames, &ISOLatin1Names, &CentralEuropeanNames, &WinAnsiNames}) {
    FontModel source;
    AssignEncoding(source, *table);
    ASSERT_TRUE(ExportEncoding(source, dir.File("t.vre"), host));
    FontModel target;
    ASSERT_TRUE(ReadEncoding(target, dir.File("t.vre"), false, host));
    EXPECT_EQ(target.EncodingVector, source.EncodingVector);
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(EncodingFiles, ImportWhileTheListingIsHiddenDoesNotCountAnEdit) {
  FontModel source;
  source.EncodingVector[65] = "/A";
  ASSERT_TRUE(ExportEncoding(source, dir.File("a.vre"), host));
  FontModel target;
  // The last argument says whether the listing is shown. With false the vector is replaced and
  // EncodingChanged is counted, but FontChanged stays at 0.
  ASSERT_TRUE(ImportEncoding(target, dir.File("a.vre"), host, false));
  EXPECT_EQ(target.EncodingVector[65], "/A");
  EXPECT_EQ(target.EncodingChanged, 1);
  EXPECT_EQ(target.FontChanged, 0);
  // The vector is a custom one, but character set 0 in the metric data decides for WinAnsi all the
  // same.
  EXPECT_EQ(WinCharsetVectorFor(target, uint8_t{0}), AsVector(WinAnsiNames));  // ANSI metric data
}

TEST_F(EncodingFiles, ImportOfAFileWithoutEncodingKeepsTheVector) {
  dir.Write("x.txt", "hello\r\n");
  FontModel model;
  AssignEncoding(model, ISOLatin1Names);
  EXPECT_FALSE(ImportEncoding(model, dir.File("x.txt"), host, true));
  // ReadEncoding alone would leave "/.notdef" everywhere after this failure; the import has to
  // restore what was there.
  EXPECT_EQ(model.EncodingVector, AsVector(ISOLatin1Names));
  EXPECT_EQ(model.EncodingChanged, 0);
  EXPECT_THAT(host.MessageTexts(), testing::ElementsAre("\xB4/Encoding\xB4 not found"));
}

TEST_F(EncodingFiles, ExportReplacesAnExistingFileAndLeavesNoTemporary) {
  dir.Write("old.vre", "old contents that are longer than the new ones would be, surely, yes");
  ::chmod(dir.File("old.vre").c_str(), 0640);
  FontModel model;
  AssignEncoding(model, StandardNames);
  ASSERT_TRUE(ExportEncoding(model, dir.File("old.vre"), host));
  EXPECT_EQ(dir.Read("old.vre"),
            "%Custom encoding table for importing into Vorn(TM)\r\n/Encoding StandardEncoding def\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("old.vre").c_str(), &st), 0);
  // The permission bits of the replaced file have to carry over to the new one, whatever the
  // process's umask would give.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  // The exported file must be the folder's one entry, so a temporary file left behind raises the
  // count.
  EXPECT_EQ(files, 1);
}

TEST_F(EncodingFiles, ExportToAMissingFolderIsAMessage) {
  FontModel model;
  const std::string path = dir.File("missing/e.vre");
  EXPECT_FALSE(ExportEncoding(model, path, host));
  EXPECT_THAT(host.MessageTexts(), testing::ElementsAre("Cannot write " + path));
  // The same host is used again, so the count of 2 means that each of the two exports reported its
  // own failure.
  EXPECT_FALSE(ExportCharStringsList(model, path, host));
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(EncodingFiles, ExportOverAFifoOrAFolderIsRefused) {
  ASSERT_EQ(::mkfifo(dir.File("fifo.vre").c_str(), 0644), 0);
  fs::create_directory(dir.File("folder.vre"));
  FontModel model;
  AssignEncoding(model, StandardNames);
  for (const char* name : {"fifo.vre", "folder.vre"}) {
    // A new host for each target, so exactly two messages are expected: one from each export
    // function.
    ScriptedHost h;
    EXPECT_FALSE(ExportEncoding(model, dir.File(name), h)) << name;
    // Opening a FIFO for writing normally waits for a reader, so the target's kind has to be found
    // out before it is opened, or the test would hang here.
    EXPECT_FALSE(ExportCharStringsList(model, dir.File(name), h)) << name;
    EXPECT_THAT(h.MessageTexts(), testing::ElementsAre("Cannot write " + dir.File(name), "Cannot write " + dir.File(name)));
  }
  EXPECT_TRUE(fs::is_fifo(dir.File("fifo.vre")));
  EXPECT_TRUE(fs::is_directory(dir.File("folder.vre")));
  // Both targets are still of their old kind, and no third entry shows that no temporary file
  // stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

// ---- single entries -------------------------------------------------------------

TEST(SetEncodingEntry, StoresWithSlashAndReportsTheOldName) {
  struct Case {
    const char* name;
    int code;
    // The old name doubles as the sign of a change, so callers can tell an edit from a no-op
    // without comparing vectors.
    std::string returned;  // empty: nothing changed
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"A", 66, "/B", "/A"},        // the Edit encoding box's answer
      {"/A", 66, "/B", "/A"},       // already with its slash
      {"B", 66, "", "/B"},          // the current name
      {"/B", 66, "", "/B"},
      {".notdef", 65, "/A", "/.notdef"},  // cutting an entry
      {"", 66, "", "/B"},           // an empty answer changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.code));
    FontModel model;
    AssignEncoding(model, StandardNames);
    const std::string old = SetEncodingEntry(model, c.name, c.code);
    EXPECT_EQ(old, c.returned);
    EXPECT_EQ(model.EncodingVector[static_cast<std::size_t>(c.code)], c.stored);
    // Setting the name that is already there, with or without its slash, must not count as an
    // edit, or the font would be marked changed for nothing.
    const int edits = c.returned.empty() ? 0 : 1;
    EXPECT_EQ(model.FontChanged, edits);
    EXPECT_EQ(model.EncodingChanged, edits);
  }
}

TEST(SetEncodingEntry, CodesOutsideTheVectorChangeNothing) {
  FontModel model;
  // 256 is the first code past the end, -1 the last before the start; both have to be caught
  // before the vector is indexed.
  for (int code : {-1, 256, 100000}) EXPECT_EQ(SetEncodingEntry(model, "A", code), "");
  EXPECT_EQ(model.FontChanged, 0);
  EXPECT_EQ(model.EncodingVector, AllNotDef());
}

TEST(FindEncodingCode, FirstCodeOrMinusOne) {
  FontModel model;
  AssignEncoding(model, ISOLatin1Names);
  EXPECT_EQ(FindEncodingCode(model, "/A"), 65);
  EXPECT_EQ(FindEncodingCode(model, "/space"), 32);  // also at 160
  // Code 0 is unassigned in ISO Latin-1, so the search for "/.notdef" ends at once; it is treated
  // like any other name.
  EXPECT_EQ(FindEncodingCode(model, "/.notdef"), 0);
  EXPECT_EQ(FindEncodingCode(model, "/Euro"), -1);
  EXPECT_EQ(FindEncodingCode(model, "A"), -1);  // names carry their slash
}

TEST(EncodingListEntry, CodeBlankName) {
  FontModel model;
  AssignEncoding(model, StandardNames);
  EXPECT_EQ(EncodingListEntry(model, 65), "65 /A");
  // Unassigned codes get an entry as well, so the list has a line for every code.
  EXPECT_EQ(EncodingListEntry(model, 0), "0 /.notdef");
  EXPECT_EQ(EncodingListEntry(model, 251), "251 /germandbls");
}

// ---- whole-vector changes -----------------------------------------------------------

TEST(ApplyEncodingChange, Requests) {
  // Request 0 does nothing at all. Request 1 leaves the vector but still counts a change, and 2 to
  // 4 put in a built-in table.
  struct Case {
    int request;
    const EncodingTable* result;  // null: the vector stays
    int changes;
  };
  for (const Case& c : {Case{0, nullptr, 0}, Case{1, nullptr, 1}, Case{2, &StandardNames, 1},
                        Case{3, &ISOLatin1Names, 1}, Case{4, &CentralEuropeanNames, 1}}) {
    SCOPED_TRACE(c.request);
    FontModel model;
    AssignEncoding(model, WinAnsiNames);
    // Starts at 3 so that the check tells adding one to the counter from setting it to 1.
    model.FontChanged = 3;
    ApplyEncodingChange(model, c.request);
    EXPECT_EQ(model.EncodingVector, AsVector(c.result ? *c.result : WinAnsiNames));
    EXPECT_EQ(model.EncodingChanged, c.changes);
    EXPECT_EQ(model.FontChanged, 3 + c.changes);
  }
}

TEST(WinCharsetVectorFor, ChoosesTheFontsVectorOrWinAnsi) {
  struct Case {
    const char* label;
    const EncodingTable* encoding;
    std::optional<uint8_t> charSet;
    bool usesEncoding;
  };
  // Without metric data a Standard or ISO Latin-1 font gets WinAnsi and a custom one its own
  // vector. With metric data the character set decides instead: 0 gives WinAnsi even for a custom
  // vector, while 2 and 238 give the font's vector even if it is Standard.
  const std::vector<Case> cases = {
      {"CustomWithoutMetrics", &CentralEuropeanNames, std::nullopt, true},
      {"StandardWithoutMetrics", &StandardNames, std::nullopt, false},
      {"IsoLatin1WithoutMetrics", &ISOLatin1Names, std::nullopt, false},
      {"CustomWithAnsiMetrics", &CentralEuropeanNames, uint8_t{0}, false},
      {"StandardWithSymbolMetrics", &StandardNames, uint8_t{2}, true},
      {"StandardWithEastEuropeMetrics", &StandardNames, uint8_t{238}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FontModel model;
    AssignEncoding(model, *c.encoding);
    EXPECT_EQ(WinCharsetVectorFor(model, c.charSet), c.usesEncoding ? model.EncodingVector : AsVector(WinAnsiNames));
  }
}

// ---- charstring names lists -----------------------------------------------------------

FontModel FontWithCharStrings(const std::vector<std::string>& names) {
  // Builds a listing with four fixed lines at indexes 0 to 3, then one line for each name, then
  // "end". The 3 in the dict line is fixed text and does not follow the number of names.
  FontModel model;
  for (const char* line : {"%!PS-AdobeFont-1.0: X 001", "/Subrs 0 array", "ND", "2 index /CharStrings 3 dict dup begin"})
    model.FontListing.push_back({line});
  // The first and the last subroutine line are the same, which stands for an empty Subrs array.
  model.SubrsLine = 1;
  model.LastSubrLine = 1;
  model.CharStringsLine = 3;
  for (const auto& n : names) model.FontListing.push_back({n});
  // With four names they lie at indexes 4 to 7, and 3 + 4 = 7 is the last of them. With no names
  // it equals CharStringsLine.
  model.LastCharStringLine = model.CharStringsLine + static_cast<int>(names.size());
  model.FontListing.push_back({"end"});
  // Comes last because it works from the landmarks, which must be set and fit the finished listing
  // by then.
  model.RecountFromLandmarks();
  return model;
}

TEST_F(EncodingFiles, CharStringsListExportAndReadBack) {
  const FontModel model = FontWithCharStrings({"/.notdef", "/A", "/Aacute", "/space"});
  // The last name gets its "\r\n" too, so the text has as many line ends as names.
  EXPECT_EQ(CharStringsListText(model), "/.notdef\r\n/A\r\n/Aacute\r\n/space\r\n");
  ASSERT_TRUE(ExportCharStringsList(model, dir.File("names.csl"), host));
  EXPECT_EQ(dir.Read("names.csl"), "/.notdef\r\n/A\r\n/Aacute\r\n/space\r\n");
  const auto names = ReadCharStringsList(dir.File("names.csl"));
  ASSERT_TRUE(names);
  EXPECT_THAT(*names, testing::ElementsAre("/.notdef", "/A", "/Aacute", "/space"));
}

TEST(CharStringsListText, FontWithoutCharStringsGivesNothing) {
  EXPECT_EQ(CharStringsListText(FontModel{}), "");
  FontModel broken = FontWithCharStrings({"/A"});
  broken.LastCharStringLine = 40;  // landmarks beyond the listing are not followed
  // "/A" is at index 4 and "end" at 5, the last line there is. With the landmark at 40 the walk
  // stops at the end of the listing, so "end" is taken as if it were a name, but nothing past it
  // is read.
  EXPECT_EQ(CharStringsListText(broken), "/A\r\nend\r\n");
}

TEST_F(EncodingFiles, ReadCharStringsListAcceptsEveryLineEndAndSkipsComments) {
  // Mixes "\r\n", "\n" and "\r" ends. The two lines starting with ';' and the blank ones fall
  // away, blanks and the tab around names are trimmed, and /F counts although no line end follows
  // it. The order of the file is kept.
  dir.Write("sort.csl", "; my order\r\n/B\r\n\r\n  /A  \n\t/C\r/D\r\n;/E\r\n   \r\n/F");
  const auto names = ReadCharStringsList(dir.File("sort.csl"));
  ASSERT_TRUE(names);
  EXPECT_THAT(*names, testing::ElementsAre("/B", "/A", "/C", "/D", "/F"));
  // A missing file gives no list at all, which callers can tell from a list without names.
  EXPECT_FALSE(ReadCharStringsList(dir.File("absent.csl")));
  // Only a plain file is a list: a FIFO is refused without waiting for a
  // writer, a folder is no empty list.
  ASSERT_EQ(::mkfifo(dir.File("fifo.csl").c_str(), 0644), 0);
  EXPECT_FALSE(ReadCharStringsList(dir.File("fifo.csl")));
  ASSERT_EQ(::mkdir(dir.File("folder.csl").c_str(), 0755), 0);
  EXPECT_FALSE(ReadCharStringsList(dir.File("folder.csl")));
}

}  // namespace
}  // namespace vorn
