// The PFB reader on Subrs and CharStrings entries written in the other ways
// real fonts and their interpreters allow (any white space, two entries on a
// line, a number defined twice, text inside the array), on entries with one
// damaged byte, on an /Encoding array literal, and on files cut or declaring
// more than the counts hold. Each is read, saved and read again.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/encoding.h"
#include "fontfile/fontfile_messages.h"
#include "fontfile/pfb_writer.h"
#include "tests/fontfile/reader_test_support.h"
#include "tests/fontfile/writer_test_support.h"

namespace vorn::test {
namespace {

using pfbfix::BuildPfb;
using pfbfix::BuildPfbFromText;
using pfbfix::CharStringNames;
using pfbfix::FontSpec;
using pfbfix::ListingTexts;
using pfbfix::SmallFont;
using pfbfix::SubrLines;

namespace msg = fontfile_msg;

// text with every occurrence of from replaced by to.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// text with the first occurrence of from after the first after replaced by to.
std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to, std::string_view after = {}) {
  const std::size_t start = after.empty() ? 0 : text.find(after);
  const std::size_t at = text.find(from, start == std::string::npos ? 0 : start);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The decrypted lines of a PFB's encrypted part.
std::vector<std::string> EncryptedLines(const std::string& pfb) {
  std::vector<std::string> lines;
  const auto segments = SplitPfb(pfb);
  if (!segments) return lines;
  std::string binary;
  for (const Segment& s : *segments)
    if (s.Type == 2) binary += s.Data;
  const std::string plain = pfbfix::Decrypt(binary, pfbfix::EexecKey);
  std::string line;
  for (const char c : plain) {
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

ReaderSettings FixAnswer(int answer) {
  ReaderSettings settings = TestSettings();
  settings.FixAnswer = answer;
  return settings;
}

class EntriesTest : public ::testing::Test {
 protected:
  ReadOutcome ReadText(const FontSpec& fontSpec, const std::string& text, const ReaderSettings& settings = TestSettings()) {
    return pfbfix::ReadBytes(dir, "test.pfb", BuildPfbFromText(fontSpec, text), model, host, settings);
  }
  ReadOutcome Read(const FontSpec& fontSpec, const ReaderSettings& settings = TestSettings()) {
    return ReadText(fontSpec, pfbfix::EncryptedPartText(fontSpec), settings);
  }
  // Saves the model, reads the saved file and expects the same font; the
  // saved file's bytes.
  std::string SaveAndReadAgain() {
    const std::string path = dir.File("saved.pfb");
    ScriptedHost saveHost;
    EXPECT_TRUE(WriteFont(model, TestSettings(), saveHost, path));
    FontModel again;
    ScriptedHost againHost;
    EXPECT_EQ(pfbfix::ReadPath(path, again, againHost, TestSettings()).kind, ReadOutcome::Done)
        << testing::PrintToString(againHost.MessageTexts());
    EXPECT_EQ(ListingTexts(again), ListingTexts(model));
    EXPECT_EQ(again.SubrBodies, model.SubrBodies);
    EXPECT_EQ(again.CharStringBodies, model.CharStringBodies);
    EXPECT_EQ(again.EncodingVector, model.EncodingVector);
    return ReadFileBytes(path);
  }
  TempDir dir;
  FontModel model;
  ScriptedHost host;
};

// ---- Subrs --------------------------------------------------------------

TEST_F(EntriesTest, SubroutineDefinedTwiceHasOneLineAndItsLastBody) {
  FontSpec fontSpec = SmallFont();
  fontSpec.Subrs.push_back({1, "\x8E\x0B"});
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(SubrLines(model), (std::vector<std::string>{"0", "1", "2", "ND"}));
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 3);
  EXPECT_EQ(model.SubrBodies.at(1), "\x8E\x0B");
  // No stray "1" among the saved program's lines.
  const std::vector<std::string> saved = EncryptedLines(SaveAndReadAgain());
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "1"), 0);
}

TEST_F(EntriesTest, MissingSubroutineStandsBeforeTheLinesThatCloseTheArray) {
  FontSpec fontSpec = SmallFont();
  fontSpec.PrivateLines.back() = "/Subrs 5 array";
  fontSpec.Subrs = {{0, "\x0B"}, {1, "\x8B\x0B"}, {4, "\x8D\x0B"}};
  fontSpec.SubrsClose = {"ND", "% the CharStrings follow"};
  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done);
  EXPECT_EQ(SubrLines(model), (std::vector<std::string>{"0", "1", "4", "2", "3", "ND", "% the CharStrings follow"}));
  EXPECT_EQ(model.LastSubrLine, model.SubrsLine + 5);
  for (int line = model.SubrsLine + 1; line <= model.LastSubrLine; ++line) EXPECT_GE(model.SubrNumberOfLine(line), 0);
  const std::vector<std::string> saved = EncryptedLines(SaveAndReadAgain());
  for (const char* stray : {"2", "3"}) EXPECT_EQ(std::count(saved.begin(), saved.end(), stray), 0) << stray;
}

TEST_F(EntriesTest, TextInsideTheArrayFollowsTheSubroutineLines) {
  FontSpec fontSpec = SmallFont();
  const std::string text = ReplacedOnce(pfbfix::EncryptedPartText(fontSpec), "\ndup 1 ", "\n% one\ndup 1 ");
  ASSERT_EQ(ReadText(fontSpec, text).kind, ReadOutcome::Done);
  EXPECT_EQ(SubrLines(model), (std::vector<std::string>{"0", "1", "2", "% one", "ND"}));
  SaveAndReadAgain();
}

// The same three subroutines and three charstrings however the entries are
// spaced: the reader takes any white space between words.
struct Spacing {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Edits;  // applied to the whole encrypted text
};

class EntrySpacing : public EntriesTest, public ::testing::WithParamInterface<Spacing> {};

TEST_P(EntrySpacing, ReadsEveryEntry) {
  FontSpec fontSpec = SmallFont();
  std::string text = pfbfix::EncryptedPartText(fontSpec);
  for (const auto& [from, to] : GetParam().Edits) text = Replaced(text, from, to);
  ASSERT_EQ(ReadText(fontSpec, text, FixAnswer(1)).kind, ReadOutcome::Done)
      << testing::PrintToString(host.MessageTexts());
  FontModel plain;
  ScriptedHost plainHost;
  ASSERT_EQ(pfbfix::ReadBytes(dir, "plain.pfb", BuildPfb(fontSpec), plain, plainHost).kind, ReadOutcome::Done);
  EXPECT_EQ(model.SubrCount, 3);
  EXPECT_EQ(model.SubrBodies, plain.SubrBodies);
  EXPECT_EQ(CharStringNames(model), CharStringNames(plain));
  EXPECT_EQ(model.CharStringBodies, plain.CharStringBodies);
  EXPECT_EQ(model.CharStringCount, 3);
  // FixAnswer 1 has nothing to fix.
  EXPECT_NE(model.LineText(model.CharStringsLine).find("/CharStrings 3 dict"), std::string::npos);
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());
  SaveAndReadAgain();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, EntrySpacing,
    ::testing::Values(Spacing{"TabIndentedSubrs", {{"\ndup ", "\n\tdup "}}},
                      Spacing{"TabsBetweenSubrWords", {{"\ndup 0 ", "\ndup\t0\t"}, {"\ndup 1 ", "\ndup\t1\t"}}},
                      Spacing{"TabBeforeTheRdToken", {{" RD ", "\tRD "}}},
                      Spacing{"TwoSubroutinesOnALine", {{"NP\ndup 1 ", "NP dup 1 "}}},
                      Spacing{"ThreeSubroutinesOnALine", {{"NP\ndup ", "NP dup "}}},
                      Spacing{"TabSeparatedCharStrings", {{"\n/A ", "\n/A\t"}, {"\n/B ", "\n/B\t"}, {" RD ", "\tRD\t"}}},
                      Spacing{"FormFeedsAndCrLf", {{" RD ", "\fRD "}, {" ND\n", " ND\r\n"}}},
                      Spacing{"NameRightAfterTheNdToken", {{" ND\n/", " ND/"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- damaged charstring entries -------------------------------------------

struct Damage {
  const char* Name;
  std::string From, To;  // the first occurrence after After
  std::string After;
  bool Noted;  // whether a diagnostic says the entry is damaged
};

class DamagedEntry : public EntriesTest, public ::testing::WithParamInterface<Damage> {};

// One byte of /A's entry is damaged the way FreeType still reads: the entry
// is read, under its own name, and the diagnostic says so.
TEST_P(DamagedEntry, IsReadUnderItsOwnName) {
  FontSpec fontSpec = SmallFont();
  const std::string text =
      ReplacedOnce(pfbfix::EncryptedPartText(fontSpec), GetParam().From, GetParam().To, GetParam().After);
  ASSERT_EQ(ReadText(fontSpec, text, FixAnswer(1)).kind, ReadOutcome::Done);
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/A", "/B"}));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(model.CharStringBodies.at(k), fontSpec.Glyphs[k].Body) << k;
  if (GetParam().Noted) {
    EXPECT_EQ(host.status, std::string(msg::TruncatedCharString) + "/A" + std::string(msg::DamagedReadAnyway));
    EXPECT_GE(host.beeps, 1);
  }
  SaveAndReadAgain();
}

INSTANTIATE_TEST_SUITE_P(Fonts, DamagedEntry,
                         ::testing::Values(Damage{"NbspBeforeTheToken", " RD ", "\xA0RD ", "\n/A ", true},
                                           Damage{"OtherRdToken", " RD ", " xD ", "\n/A ", true},
                                           Damage{"LineEndBeforeTheName", "ND\n/A", "ND\x0B/A", "/CharStrings", false},
                                           Damage{"LetterForTheLineEnd", "ND\n/A", "NDx/A", "/CharStrings", false},
                                           Damage{"TabForTheBlankAfterTheName", "/A ", "/A\t", "/CharStrings", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// An entry that has lost what its body needs is passed over with a
// diagnostic: no body goes under another glyph's name, and FixAnswer 1 does
// not lower the declared count on its own.
TEST_F(EntriesTest, EntryWithoutItsNameIsNotStoredUnderTheNameBefore) {
  FontSpec fontSpec = SmallFont();
  const std::string text = ReplacedOnce(pfbfix::EncryptedPartText(fontSpec), "\n/A ", "\nxA ", "/CharStrings");
  ASSERT_EQ(ReadText(fontSpec, text, FixAnswer(1)).kind, ReadOutcome::Done);
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/B"}));
  EXPECT_EQ(model.CharStringBodies.at(0), fontSpec.Glyphs[0].Body);
  EXPECT_EQ(model.CharStringBodies.at(1), fontSpec.Glyphs[2].Body);
  EXPECT_EQ(host.status,
            std::string(msg::DamagedEntryAfter) + "/.notdef" + std::string(msg::DamagedNotRead));
  EXPECT_EQ(model.CharStringCount, 2);
  EXPECT_NE(model.LineText(model.CharStringsLine).find("/CharStrings 3 dict"), std::string::npos);
}

TEST_F(EntriesTest, EntryWithoutItsLengthIsSaid) {
  FontSpec fontSpec = SmallFont();
  const std::string text = ReplacedOnce(pfbfix::EncryptedPartText(fontSpec), "/B ", "/B\xA0", "/CharStrings");
  // What follows the lost length is no entry; whatever the reading makes of
  // it, the entries before stand and the damage is said.
  const ReadOutcome outcome = ReadText(fontSpec, text, FixAnswer(1));
  EXPECT_NE(outcome.kind, ReadOutcome::Aborted);
  EXPECT_EQ(host.status.rfind(std::string(msg::TruncatedCharString) + "/B\xA0", 0), 0u) << host.status;
  EXPECT_EQ(model.LineText(model.CharStringsLine + 1), "/.notdef");
  EXPECT_EQ(model.LineText(model.CharStringsLine + 2), "/A");
}

TEST_F(EntriesTest, SeveralDamagedEntriesAreCounted) {
  FontSpec fontSpec = SmallFont();
  std::string text = pfbfix::EncryptedPartText(fontSpec);
  for (const std::size_t k : {1u, 2u}) {
    const std::string entry = fontSpec.Glyphs[k].Name + " " + std::to_string(fontSpec.Glyphs[k].Body.size() + 4);
    text = ReplacedOnce(text, entry + " RD ", entry + " xD ", "/CharStrings");
  }
  ASSERT_EQ(ReadText(fontSpec, text).kind, ReadOutcome::Done);
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/A", "/B"}));
  EXPECT_EQ(model.CharStringBodies.at(2), fontSpec.Glyphs[2].Body);
  EXPECT_EQ(host.status, std::string(msg::TruncatedCharString) + "/A" + std::string(msg::DamagedReadAnyway) +
                             std::string(msg::DamagedMore) + "1");
}

// ---- the encoding as an array literal ---------------------------------------

TEST_F(EntriesTest, EncodingArrayLiteralGivesItsNames) {
  for (const char* form : {"one line", "lines", "no blanks"}) {
    SCOPED_TRACE(form);
    FontSpec fontSpec = SmallFont();
    const std::string f = form;
    // The one-line forms are longer than the line buffer: the line is read whole.
    const std::size_t count = 256;
    std::vector<std::string> names(count, "/.notdef");
    names[32] = "/space";
    names[65] = "/A";
    names[66] = "/B";
    names[count - 1] = "/ydieresis";
    std::vector<std::string> lines;
    if (f == "one line") {
      std::string line = "/Encoding [";
      for (const std::string& n : names) line += " " + n;
      lines.push_back(line + " ] readonly def");
    } else if (f == "lines") {
      lines.push_back("/Encoding [");
      for (std::size_t k = 0; k < count; k += 8) {
        std::string line;
        for (std::size_t i = k; i < k + 8; ++i) line += names[i] + " ";
        lines.push_back(line);
      }
      lines.push_back("] def");
    } else {
      std::string line = "/Encoding[";
      for (const std::string& n : names) line += n;
      lines.push_back(line + "]def");
    }
    auto& clear = fontSpec.ClearText;
    const auto first = std::find(clear.begin(), clear.end(), "/Encoding 256 array") - clear.begin();
    clear.erase(clear.begin() + first, clear.begin() + first + 5);
    clear.insert(clear.begin() + first, lines.begin(), lines.end());
    ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
    for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(model.EncodingVector[k], k < count ? names[k] : "/.notdef") << k;
    SaveAndReadAgain();

    // A changed vector replaces the whole literal.
    SetEncodingEntry(model, "/B", 67);
    const std::string path = dir.File("changed.pfb");
    ASSERT_TRUE(WriteFont(model, TestSettings(), host, path));
    FontModel again;
    ScriptedHost againHost;
    ASSERT_EQ(pfbfix::ReadPath(path, again, againHost, TestSettings()).kind, ReadOutcome::Done);
    EXPECT_EQ(again.EncodingVector[67], "/B");
    EXPECT_EQ(again.EncodingVector[65], "/A");
    EXPECT_EQ(again.EncodingVector[count - 1], "/ydieresis");
  }
}

// ---- files the reader refuses -------------------------------------------------

TEST_F(EntriesTest, FileCutAtALineEndInsideTheSubrsIsNotAValidPfb) {
  FontSpec fontSpec = SmallFont();
  const std::string text = pfbfix::EncryptedPartText(fontSpec);
  const std::string bytes = BuildPfb(fontSpec);
  const auto segments = SplitPfb(bytes);
  ASSERT_TRUE(segments);
  const std::size_t binaryStart = 6 + segments->at(0).Data.size() + 6;
  // Cut after the line end of every subroutine entry and of the /Subrs line.
  for (std::size_t at = text.find("/Subrs"); at < text.find("/CharStrings"); at = text.find('\n', at + 1)) {
    const std::size_t lineEnd = text.find('\n', at);
    SCOPED_TRACE(lineEnd);
    if (text.compare(lineEnd + 1, 2, "ND") == 0) break;
    FontModel cut;
    ScriptedHost cutHost;
    const ReadOutcome outcome =
        pfbfix::ReadBytes(dir, "cut.pfb", bytes.substr(0, binaryStart + lineEnd + 1), cut, cutHost);
    EXPECT_EQ(outcome.kind, ReadOutcome::Stopped);
    EXPECT_EQ(cutHost.MessageTexts(), std::vector<std::string>{"cut.pfb" + std::string(msg::NotValidPfb)});
  }
}

TEST_F(EntriesTest, CountsBeyondTheLimitSayWhichLimit) {
  FontSpec fontSpec = SmallFont();
  fontSpec.CharStringsLine = "2 index /CharStrings 40000 dict dup begin";
  EXPECT_EQ(Read(fontSpec).kind, ReadOutcome::Stopped);
  EXPECT_EQ(host.MessageTexts(),
            std::vector<std::string>{"test.pfb" + std::string(msg::NotValidPfb) + "\n\nMore than 32767 charstrings in " +
                                     "\xB4/CharStrings\xB4 (40000)"});
  fontSpec = SmallFont();
  fontSpec.PrivateLines.back() = "/Subrs 32768 array";
  host.messages.clear();
  EXPECT_EQ(Read(fontSpec).kind, ReadOutcome::Stopped);
  EXPECT_EQ(host.MessageTexts(),
            std::vector<std::string>{"test.pfb" + std::string(msg::NotValidPfb) +
                                     "\n\nMore than 32767 subroutines in \xB4/Subrs\xB4 (32768)"});
  // The limit itself is read.
  fontSpec.PrivateLines.back() = "/Subrs 3 array";
  fontSpec.CharStringsLine = "2 index /CharStrings 32767 dict dup begin";
  host.messages.clear();
  EXPECT_EQ(Read(fontSpec, FixAnswer(0)).kind, ReadOutcome::Done);
}

}  // namespace
}  // namespace vorn::test
