// The PFB reader on lines as real fonts write them beyond the common form:
// lines far longer than the line buffer (a 256-entry /Encoding array on one
// line), entries on the /Subrs or /CharStrings line itself, text after the
// last body of a line, subroutine entries with a damaged RD token, and
// "currentfile eexec" on the line of "currentdict end" or without a line end.
// No byte of a line is lost, through the library's shared image and through
// the descriptor alike, and read, save and read again gives the same font.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/encoding.h"
#include "core/paths.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/vorndll_binding.h"
#include "tests/fontfile/reader_test_support.h"
#include "tests/fontfile/writer_test_support.h"

namespace vorn::test {
namespace {

using pfbfix::BuildPfbFromText;
using pfbfix::CharStringNames;
using pfbfix::FontSpec;
using pfbfix::ListingTexts;
using pfbfix::SmallFont;
using pfbfix::SubrLines;

std::string ReplacedOnce(std::string text, std::string_view from, std::string_view to, std::string_view after = {}) {
  const std::size_t start = after.empty() ? 0 : text.find(after);
  const std::size_t at = text.find(from, start == std::string::npos ? 0 : start);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A comment line of n characters that ends in a recognisable word.
std::string LongComment(std::size_t n) {
  std::string line = "%";
  while (line.size() + 4 < n) line += " abc";
  line.resize(n - 4);
  return line + " end";
}

// How the library reads: through the shared image, or from the descriptor.
enum class Path { Shared, Descriptor };

class LinesTest : public ::testing::TestWithParam<Path> {
 protected:
  ReadOutcome ReadFile(const std::string& path, FontModel& into, ScriptedHost& with) {
    SplitPath(path, into.FontFolder, into.FontFileName);
    VornDll library;
    if (!library.Load(with)) return {};
    if (GetParam() == Path::Descriptor) {
      library.ATTACHBUF = nullptr;
      library.DETACHBUF = nullptr;
    }
    return ReadFont(into, TestSettings(), with, library);
  }
  ReadOutcome ReadText(const FontSpec& fontSpec, const std::string& text) {
    dir.Write("test.pfb", BuildPfbFromText(fontSpec, text));
    return ReadFile(dir.File("test.pfb"), model, host);
  }
  ReadOutcome Read(const FontSpec& fontSpec) { return ReadText(fontSpec, pfbfix::EncryptedPartText(fontSpec)); }
  // The plain font, read the ordinary way, for comparing bodies.
  FontModel Plain(const FontSpec& fontSpec) {
    FontModel plain;
    ScriptedHost plainHost;
    EXPECT_EQ(pfbfix::ReadBytes(dir, "plain.pfb", pfbfix::BuildPfb(fontSpec), plain, plainHost).kind,
              ReadOutcome::Done);
    return plain;
  }
  // Saves the model, reads the saved file and expects the same font; the
  // saved file's bytes.
  std::string SaveAndReadAgain() {
    const std::string path = dir.File("saved.pfb");
    ScriptedHost saveHost;
    EXPECT_TRUE(WriteFont(model, TestSettings(), saveHost, path));
    FontModel again;
    ScriptedHost againHost;
    EXPECT_EQ(ReadFile(path, again, againHost).kind, ReadOutcome::Done) << testing::PrintToString(againHost.MessageTexts());
    EXPECT_EQ(ListingTexts(again), ListingTexts(model));
    EXPECT_EQ(again.SubrBodies, model.SubrBodies);
    EXPECT_EQ(again.CharStringBodies, model.CharStringBodies);
    EXPECT_EQ(again.EncodingVector, model.EncodingVector);
    if (HaveFreeType()) {
      std::string error;
      EXPECT_TRUE(LoadWithFreeType(path, &error)) << error;
    }
    return ReadFileBytes(path);
  }
  // Ghostscript draws every glyph of the saved font.
  void DrawsInGhostscript(const std::string& pfbBytes) {
    if (!HaveProgram("gs")) return;
    const auto pfa = PfaOf(pfbBytes);
    ASSERT_TRUE(pfa);
    dir.Write("saved.pfa", *pfa);
    dir.Write("show.ps", ShowEveryGlyphProgram(dir.File("saved.pfa"), model.FontNameText));
    std::string output;
    EXPECT_EQ(RunGhostscript(dir.File("show.ps"), dir.path(), &output), 0);
    EXPECT_EQ(output.substr(0, 400), "done\n");
  }
  TempDir dir;
  FontModel model;
  ScriptedHost host;
};

// ---- long lines ------------------------------------------------------------

TEST_P(LinesTest, EncodingArrayOnOneLineIsReadAndKeptWhole) {
  FontSpec fontSpec = SmallFont();
  std::vector<std::string> names(256, "/.notdef");
  for (std::size_t k = 32; k < 256; ++k) names[k] = "/glyph_of_code_" + std::to_string(k);
  names[65] = "/A";
  names[66] = "/B";
  std::string line = "/Encoding [";
  for (const std::string& n : names) line += " " + n;
  line += " ] readonly def";
  ASSERT_GT(line.size(), 2 * fontfile_limits::TextLineBlanks);
  auto& clear = fontSpec.ClearText;
  const auto first = std::find(clear.begin(), clear.end(), "/Encoding 256 array") - clear.begin();
  clear.erase(clear.begin() + first, clear.begin() + first + 5);
  clear.insert(clear.begin() + first, line);

  ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(model.LineText(model.EncodingLine), line);
  for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(model.EncodingVector[k], names[k]) << k;
  const std::string saved = SaveAndReadAgain();
  const auto segments = SplitPfb(saved);
  ASSERT_TRUE(segments);
  EXPECT_NE(segments->at(0).Data.find(line + "\r"), std::string::npos);
  DrawsInGhostscript(saved);
}

// Lines longer than the line buffer, and longer than anything the library
// can report in one call, in every part of the program.
TEST_P(LinesTest, NoLineIsCut) {
  for (const std::size_t n : {fontfile_limits::TextLineBlanks - 2, fontfile_limits::TextLineBlanks - 1,
                              fontfile_limits::TextLineBlanks, std::size_t{5000}, std::size_t{40000}}) {
    SCOPED_TRACE(n);
    const std::string comment = LongComment(n);
    FontSpec fontSpec = SmallFont();
    // After the /Encoding definition, which must lie in the first 32000 bytes.
    fontSpec.ClearText.insert(fontSpec.ClearText.end() - 2, comment);
    fontSpec.PrivateLines.insert(fontSpec.PrivateLines.begin() + 1, comment);
    fontSpec.SubrsClose = {comment, "ND"};
    fontSpec.Closing.insert(fontSpec.Closing.begin() + 1, comment);
    fontSpec.Trailer.insert(fontSpec.Trailer.begin(), comment);
    model = FontModel();
    host = ScriptedHost();
    ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
    const std::vector<std::string> listing = ListingTexts(model);
    EXPECT_EQ(std::count(listing.begin(), listing.end(), comment), 5);
    EXPECT_EQ(model.SubrCount, 3);
    EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/A", "/B"}));
    EXPECT_EQ(model.CharStringBodies, Plain(fontSpec).CharStringBodies);
    DrawsInGhostscript(SaveAndReadAgain());
  }
}

// ---- entries on the /Subrs and /CharStrings lines, text after a body -----------

// Edits of the small font's encrypted text; every one leaves a font whose
// entries FreeType reads: the reader reads every body under its own name and
// keeps every word of text.
struct Layout {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Edits;  // each once, in order
  std::vector<std::string> Subrs;           // the lines after the /Subrs line
  std::string CharStringsLine;              // its listing text
  std::vector<std::string> AfterCharStrings;  // the first listing lines after the last charstring
  bool Prints = true;  // Ghostscript draws it (a damaged line end stays damaged)
};

class EntryLayout : public LinesTest {};

TEST_P(EntryLayout, ReadsEveryEntryAndKeepsEveryWord) {
  for (const Layout& layout : std::initializer_list<Layout>{
           {"SubroutinesOnTheSubrsLine",
            {{"/Subrs 3 array\ndup 0 ", "/Subrs 3 array dup 0 "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"AllSubroutinesOnTheSubrsLine",
            {{"/Subrs 3 array\ndup 0 ", "/Subrs 3 array dup 0 "}, {"NP\ndup 1 ", "NP dup 1 "},
             {"NP\ndup 2 ", "NP dup 2 "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"CharStringOnTheCharStringsLine",
            {{"begin\n/.notdef ", "begin /.notdef "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"AllCharStringsOnTheCharStringsLine",
            {{"begin\n/.notdef ", "begin /.notdef "}, {"ND\n/A ", "ND /A "}, {"ND\n/B ", "ND /B "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"DamagedLineEndBeforeTheFirstCharString",
            {{"begin\n/.notdef ", "begin\x0B/.notdef "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin\x0B", {"end", "end"}, false},
           {"LetterForTheLineEndBeforeTheFirstCharString",
            {{"begin\n/.notdef ", "beginx/.notdef "}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup beginx", {"end", "end"}, false},
           {"TextAfterTheLastSubroutine",
            {{"NP\nND\n", "NP ND\n"}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"CharStringsLineAfterTheLastSubroutine",
            {{"NP\nND\n2 index", "NP ND 2 index"}},
            {"0", "1", "2"}, "ND 2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"SeveralWordsAfterTheLastSubroutine",
            {{"NP\nND\n", "NP readonly ND\n"}},
            {"0", "1", "2", "readonly ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"EndAfterTheLastCharString",
            {{"ND\nend\nend\n", "ND end\nend\n"}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end"}},
           {"EveryClosingWordAfterTheLastCharString",
            {{"ND\nend\nend\nreadonly put\n", "ND end end readonly put\n"}},
            {"0", "1", "2", "ND"}, "2 index /CharStrings 3 dict dup begin", {"end", "end readonly put", "noaccess put"}},
       }) {
    SCOPED_TRACE(layout.Name);
    const FontSpec fontSpec = SmallFont();
    std::string text = pfbfix::EncryptedPartText(fontSpec);
    for (const auto& [from, to] : layout.Edits) {
      ASSERT_NE(text.find(from), std::string::npos) << from;
      text = ReplacedOnce(text, from, to);
    }
    model = FontModel();
    host = ScriptedHost();
    ASSERT_EQ(ReadText(fontSpec, text).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
    EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());
    const FontModel plain = Plain(fontSpec);
    EXPECT_EQ(model.LineText(model.SubrsLine), "/Subrs 3 array");
    EXPECT_EQ(SubrLines(model), layout.Subrs);
    EXPECT_EQ(model.SubrBodies, plain.SubrBodies);
    EXPECT_EQ(model.LineText(model.CharStringsLine), layout.CharStringsLine);
    EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/A", "/B"}));
    EXPECT_EQ(model.CharStringBodies, plain.CharStringBodies);
    const std::vector<std::string> listing = ListingTexts(model);
    EXPECT_EQ(std::vector<std::string>(listing.begin() + model.LastCharStringLine + 1,
                                       listing.begin() + model.LastCharStringLine + 1 +
                                           static_cast<long>(layout.AfterCharStrings.size())),
              layout.AfterCharStrings);
    const std::string saved = SaveAndReadAgain();
    if (layout.Prints) DrawsInGhostscript(saved);
  }
}

// The first entry on the /CharStrings line has lost its name: it is passed
// over with a diagnostic, and the entries after it are read.
TEST_P(EntryLayout, NamelessEntryOnTheCharStringsLine) {
  const FontSpec fontSpec = SmallFont();
  const std::string text = ReplacedOnce(pfbfix::EncryptedPartText(fontSpec), "begin\n/.notdef ", "begin x.notdef ");
  ASSERT_EQ(ReadText(fontSpec, text).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(model.LineText(model.CharStringsLine), "2 index /CharStrings 3 dict dup begin");
  EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/A", "/B"}));
  EXPECT_EQ(model.CharStringBodies.at(0), fontSpec.Glyphs[1].Body);
  EXPECT_EQ(model.SubrBodies, Plain(fontSpec).SubrBodies);
  EXPECT_NE(host.status.find("is damaged, not read"), std::string::npos) << host.status;
}

// A subroutine entry whose RD token, or the separator before it, is damaged
// the way FreeType still reads: the body is read under its number, said in
// the status line, and no byte of it becomes a text line.
TEST_P(EntryLayout, DamagedSubroutineEntryIsReadUnderItsNumber) {
  for (const auto& [from, to] : std::initializer_list<std::pair<std::string, std::string>>{
           {"dup 1 9 RD ", "dup 1 9 xD "}, {"dup 1 9 RD ", "dup 1 9\xA0RD "}, {"dup 1 9 RD ", "dup 1 9 -| "}}) {
    SCOPED_TRACE(testing::PrintToString(to));
    const FontSpec fontSpec = SmallFont();
    const std::string text = pfbfix::EncryptedPartText(fontSpec);
    ASSERT_NE(text.find(from), std::string::npos);
    model = FontModel();
    host = ScriptedHost();
    ASSERT_EQ(ReadText(fontSpec, ReplacedOnce(text, from, to)).kind, ReadOutcome::Done)
        << testing::PrintToString(host.MessageTexts());
    EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(SubrLines(model), (std::vector<std::string>{"0", "1", "2", "ND"}));
    EXPECT_EQ(model.SubrBodies, Plain(fontSpec).SubrBodies);
    EXPECT_EQ(CharStringNames(model), (std::vector<std::string>{"/.notdef", "/A", "/B"}));
    EXPECT_EQ(host.status, " Subroutine 1 is damaged, read anyway");
    DrawsInGhostscript(SaveAndReadAgain());
  }
}

INSTANTIATE_TEST_SUITE_P(Library, EntryLayout, ::testing::Values(Path::Shared, Path::Descriptor),
                         [](const auto& info) { return info.param == Path::Shared ? "SharedImage" : "Descriptor"; });

// ---- the eexec line -----------------------------------------------------------

TEST_P(LinesTest, CurrentfileEexecOnTheLineOfCurrentdictEnd) {
  for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
    for (const char* line : {"currentdict end currentfile eexec", "currentdict end currentfile eexec ",
                             "currentdict end\tcurrentfile eexec"}) {
      SCOPED_TRACE(testing::PrintToString(std::string(line) + lineEnd));
      FontSpec fontSpec = SmallFont();
      fontSpec.ClearLineEnd = lineEnd;
      fontSpec.ClearText.pop_back();
      fontSpec.ClearText.back() = line;
      model = FontModel();
      host = ScriptedHost();
      ASSERT_EQ(Read(fontSpec).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
      EXPECT_EQ(model.LineText(model.SubrsLine - static_cast<int>(fontSpec.PrivateLines.size())), line);
      EXPECT_EQ(model.CharStringBodies, Plain(fontSpec).CharStringBodies);
      SaveAndReadAgain();
    }
  }
}

// The clear-text segment may end right after "eexec", without a line end
// (FreeType reads such a file): the line ends with the segment.
TEST_P(LinesTest, EexecLineWithoutALineEnd) {
  for (const bool oneLine : {false, true}) {
    SCOPED_TRACE(oneLine);
    FontSpec fontSpec = SmallFont();
    if (oneLine) {
      fontSpec.ClearText.pop_back();
      fontSpec.ClearText.back() = "currentdict end currentfile eexec";
    }
    std::string bytes = pfbfix::BuildPfb(fontSpec);
    // Drop the segment's last byte, its final line end, and say so in its length.
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2 + i])) << (8 * i);
    ASSERT_EQ(bytes[6 + length - 1], '\n');
    bytes.erase(6 + length - 1, 1);
    --length;
    for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    dir.Write("test.pfb", bytes);
    model = FontModel();
    host = ScriptedHost();
    ASSERT_EQ(ReadFile(dir.File("test.pfb"), model, host).kind, ReadOutcome::Done)
        << testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(model.LineText(model.SubrsLine - static_cast<int>(fontSpec.PrivateLines.size())),
              fontSpec.ClearText.back());
    EXPECT_EQ(model.CharStringBodies, Plain(fontSpec).CharStringBodies);
    DrawsInGhostscript(SaveAndReadAgain());
  }
}

INSTANTIATE_TEST_SUITE_P(Library, LinesTest, ::testing::Values(Path::Shared, Path::Descriptor),
                         [](const auto& info) { return info.param == Path::Shared ? "SharedImage" : "Descriptor"; });

}  // namespace
}  // namespace vorn::test
