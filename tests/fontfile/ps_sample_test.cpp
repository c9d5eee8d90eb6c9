/*
 * Checks the plain PostScript sample that WriteSample makes from a font model, and the
 * CreatePSFile step that writes it and starts an outside program on it. The fixture tests start
 * from CreateNewFont, write into a temporary directory, and then look at the bytes on disk and at
 * what the scripted host recorded: status, messages and progress steps. Where Ghostscript is
 * installed, some tests also run the sample and accept it only if the output is exactly "done". A
 * parameterized suite does the same with fonts read from disk.
 */
#include "fontfile/ps_sample.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/encoding.h"
#include "core/paths.h"
#include "fontfile/new_font.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// A CRLF at the very end closes the last line and adds no empty one, while an empty line in the
// middle is kept: "a\r\n\r\nb\r\n" gives "a", "" and "b". A line feed without its carriage return
// stays inside its line.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Whether line is head, then digits upper-case hexadecimal digits that begin
// with the sample's pattern, then tail.
bool IsHexEntry(const std::string& line, const std::string& head, std::size_t digits, const std::string& tail) {
  // The total length is checked first, so head, digits and tail cannot overlap and the substr
  // below stays in range. For "dup 0 15 -| " with 30 digits and " |" it is 12 + 30 + 2 = 44
  // characters.
  if (line.size() != head.size() + digits + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) return false;
  const std::string hex = line.substr(head.size(), digits);
  return hex.starts_with("566F726E") && hex.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SampleTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedHost host;
  FontModel model;
};

TEST_F(SampleTest, TheNewFontsSampleHasTheDocumentedForm) {
  CreateNewFont(model, host);
  const std::string path = dir.File("sample.ps");
  ASSERT_TRUE(WriteSample(model, host, path));
  const std::string text = ReadFileBytes(path);
  ASSERT_TRUE(text.ends_with("\r\n"));
  // The first line feed in the text must be the one of the first CRLF pair, so a bare line feed
  // ahead of it fails.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  const std::vector<std::string> lines = CrLfLines(text);

  EXPECT_EQ(lines[0], "%!FontType1-1.0: NoName 001.000");
  EXPECT_EQ(lines[15], "/FontName /VornTM-TestFont def");
  EXPECT_EQ(lines[21], "currentdict end");
  // eexec puts systemdict on the dictionary stack by itself. The sample has no eexec, so this line
  // does it, and the "end" at index 43 takes it off again.
  EXPECT_EQ(lines[22], "systemdict begin");
  // Bodies stand in the sample as hexadecimal text, so the procedure reads them with
  // readhexstring; its pop drops the boolean that operator leaves.
  EXPECT_EQ(lines[24], "/-|{string currentfile exch readhexstring pop}executeonly def");
  EXPECT_EQ(lines[32], "/Subrs 1 array");
  // dup, number, length + 4, RD, eight hexadecimal digits per four bytes.
  EXPECT_TRUE(IsHexEntry(lines[33], "dup 0 15 -| ", 30, " |")) << lines[33];
  EXPECT_EQ(lines[34], "|-");
  EXPECT_EQ(lines[35], "2 index /CharStrings 2 dict dup begin");
  // Two digits per byte: 11 bytes make 22 digits here, and 9 bytes make 18 on the next line.
  EXPECT_TRUE(IsHexEntry(lines[36], "/period 11 -| ", 22, " |-")) << lines[36];
  EXPECT_TRUE(IsHexEntry(lines[37], "/.notdef 9 -| ", 18, " |-")) << lines[37];
  EXPECT_EQ(lines[38], "end");
  EXPECT_EQ(lines[42], "dup /FontName get exch definefont pop");
  EXPECT_EQ(lines[43], "end");
  EXPECT_EQ(lines[44], "");
  EXPECT_FALSE(Contains(lines, "currentfile eexec"));
  EXPECT_FALSE(Contains(lines, "mark currentfile closefile"));
  EXPECT_FALSE(Contains(lines, "cleartomark"));

  // The sample page follows unchanged.
  const std::string page = ReadFileBytes(FindDataFile(SamplePageFileName));
  ASSERT_FALSE(page.empty());
  std::string expected;
  // Joins the sample's own lines from index 45, just after the empty line, with bare line feeds,
  // because the data file ends its lines that way.
  for (std::size_t i = 45; i < lines.size(); ++i) expected += lines[i] + "\n";
  EXPECT_EQ(expected, page);
}

TEST_F(SampleTest, ProgressTextsAreTheWritersOnes) {
  CreateNewFont(model, host);
  const std::string path = dir.File("s.ps");
  ASSERT_TRUE(WriteSample(model, host, path));
  const auto& steps = host.progressSteps;
  EXPECT_EQ(steps.front(), "Writing " + path);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Writing first ASCII tag|"), steps.end());
  // The counts in the texts are those of the new font: one subroutine and two charstrings.
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Writing 1 subroutines|"), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Writing 2 charstrings|"), steps.end());
  EXPECT_FALSE(host.progressVisible);
}

TEST_F(SampleTest, AChangedEncodingIsWrittenOrReportedKeepingTheFlag) {
  CreateNewFont(model, host);
  ApplyEncodingChange(model, 3);
  ASSERT_TRUE(WriteSample(model, host, dir.File("latin.ps")));
  EXPECT_TRUE(Contains(CrLfLines(dir.Read("latin.ps")), "/Encoding ISOLatin1Encoding def"));

  // The encoding change cannot be applied to a line with this text. The write must still succeed,
  // report that in the status and pass the line through as it stands.
  model.FontListing[static_cast<std::size_t>(model.EncodingLine)].Text = "% /Encoding moved";
  ASSERT_TRUE(WriteSample(model, host, dir.File("kept.ps")));
  EXPECT_EQ(host.status, " Encoding not changed");
  // Both writes have run by now and neither may clear the flag: the pending change stays with the
  // font.
  EXPECT_EQ(model.EncodingChanged, 1);
  EXPECT_TRUE(Contains(CrLfLines(dir.Read("kept.ps")), "% /Encoding moved"));
}

TEST_F(SampleTest, EscWritesNothing) {
  CreateNewFont(model, host);
  dir.Write("old.ps", "old");
  // The abort comes in during the write. The file from before must keep its bytes, and the request
  // must be used up, so the last check finds none left on the host.
  host.abortOnEventsCall = 2;
  EXPECT_FALSE(WriteSample(model, host, dir.File("old.ps")));
  EXPECT_EQ(dir.Read("old.ps"), "old");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(host.AbortRequested());
}

// Joins line i and the next into one listing line, as fonts that put more
// code on their "eexec" or "closefile" line have it.
void JoinWithNextLine(FontModel& model, int i) {
  // Copy the next line's text before it is erased. Landmarks are line indexes, so those behind the
  // join have to move up by one, or the writer would look for its sections in the wrong lines.
  model.FontListing[static_cast<std::size_t>(i)].Text += " " + model.LineText(i + 1);
  ASSERT_NE(model.ShiftLandmarks(i + 1, -1), 0);
  model.FontListing.erase(model.FontListing.begin() + i + 1);
}

// Compares whole lines and takes the first match; -1 means there is none, so check the result
// before using it as an index.
int LineIndex(const FontModel& model, const std::string& text) {
  for (int i = 0; i < model.LineCount(); ++i)
    if (model.LineText(i) == text) return i;
  return -1;
}

TEST_F(SampleTest, CodeOnTheEexecAndClosefileLinesIsKept) {
  struct Case {
    const char* first;  // the line joined with the next
    std::vector<std::string> expected;  // lines the sample holds
    std::vector<std::string> absent;
  };
  // The first case makes the line "currentdict end currentfile eexec". The sample must keep the
  // front part, drop the eexec code and go on with "systemdict begin". The second does the same
  // with "mark currentfile closefile", which gives way to "end".
  const Case cases[] = {
      {"currentdict end", {"currentdict end", "systemdict begin"}, {"currentdict end currentfile eexec"}},
      {"dup /FontName get exch definefont pop",
       {"dup /FontName get exch definefont pop", "end"},
       {"dup /FontName get exch definefont pop mark currentfile closefile", "mark"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // Each case needs its own font, since the join changes the listing for good.
    ScriptedHost h;
    FontModel font;
    CreateNewFont(font, h);
    const int line = LineIndex(font, c.first);
    ASSERT_GE(line, 0);
    JoinWithNextLine(font, line);
    const std::string path = dir.File("joined.ps");
    ASSERT_TRUE(WriteSample(font, h, path));
    const std::vector<std::string> lines = CrLfLines(ReadFileBytes(path));
    // search finds the expected lines only if they stand next to each other in this order, which
    // Contains would not show.
    const auto at = std::search(lines.begin(), lines.end(), c.expected.begin(), c.expected.end());
    EXPECT_NE(at, lines.end()) << "in order: " << c.expected.front();
    for (const std::string& gone : c.absent) EXPECT_FALSE(Contains(lines, gone)) << gone;

    // The text checks above have already run, so a machine without Ghostscript loses only the run
    // below.
    if (!HaveProgram("gs")) continue;
    // The sample has no cleartomark, so a mark that slipped through would stay on the operand
    // stack and make count nonzero.
    dir.Write("check.ps", "(" + path + ") run\n"
              "/VornTM-TestFont findfont /FontType get 1 ne { (not a Type 1 font) = } if\n"
              "count 0 ne { (stack left) = } if (done) =\n");
    std::string output;
    EXPECT_EQ(RunGhostscript(dir.File("check.ps"), dir.path(), &output), 0) << output;
    EXPECT_EQ(output, "done\n");
  }
}

TEST_F(SampleTest, AnEmptyCharStringIsWrittenAsOneThatCanBeShown) {
  CreateNewFont(model, host);
  model.CharStringBodies[0].clear();  // /period
  const std::string path = dir.File("empty.ps");
  ASSERT_TRUE(WriteSample(model, host, path));
  EXPECT_EQ(host.status, " 1 empty charstring(s) written as '0 0 hsbw endchar'");
  EXPECT_TRUE(model.CharStringBodies[0].empty());  // a sample changes nothing in the font
  if (!HaveProgram("gs")) return;
  // Showing a glyph of width 0 must not move the current point. currentpoint leaves x and y, pop
  // drops y, and x must still be 0.
  dir.Write("show.ps", "(" + path + ") run\n"
            "/VornTM-TestFont findfont 10 scalefont setfont 0 0 moveto (.) show\n"
            "currentpoint pop 0 ne { (wrong advance) = } if (done) =\n");
  std::string output;
  EXPECT_EQ(RunGhostscript(dir.File("show.ps"), dir.path(), &output), 0) << output;
  EXPECT_EQ(output, "done\n");
}

// The parameter is the path of a font file, or the word "new" for the font CreateNewFont makes.
class SampleInGhostscript : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleInGhostscript, RunsWithoutErrorInTheTestFont) {
  if (!HaveProgram("gs")) GTEST_SKIP() << "gs missing";
  TempDir dir;
  ScriptedHost host;
  FontModel model;
  if (GetParam() == "new")
    CreateNewFont(model, host);
  else
    ASSERT_TRUE(ReadFontFile(GetParam(), model, host));
  const std::string path = dir.File("sample.ps");
  ASSERT_TRUE(WriteSample(model, host, path));
  // A check after the page: the font is defined under the test name with
  // the font's own outlines (not a substitute).
  dir.Write("check.ps", "(" + path + ") run\n"
            "/VornTM-TestFont findfont /FontType get 1 ne { (not a Type 1 font) = } if\n"
            "/VornTM-TestFont findfont /CharStrings get length " +
                std::to_string(model.CharStringCount) + " ne { (glyphs missing) = } if\n(done) =\n");
  std::string output;
  EXPECT_EQ(RunGhostscript(dir.File("check.ps"), dir.path(), &output), 0) << output;
  EXPECT_EQ(output, "done\n");
}

std::vector<std::string> SampleFonts() {
  // "new" is always in the list, so the suite is never empty. A font file this machine lacks is
  // left out and gives no test, not a failing one.
  std::vector<std::string> fonts = {"new"};
  for (const char* name : {"NimbusSans-Regular.pfb", "C059-BdIta.pfb", "D050000L.pfb", "StandardSymbolsPS.pfb"})
    if (std::string path = SystemFont(name); !path.empty()) fonts.push_back(path);
  const std::string bundled = std::string(VORN_SOURCE_DATA_DIR) + "/sample/VornTM-TestFont.pfb";
  if (std::filesystem::exists(bundled)) fonts.push_back(bundled);
  return fonts;
}

INSTANTIATE_TEST_SUITE_P(Fonts, SampleInGhostscript, ::testing::ValuesIn(SampleFonts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, and the names must differ from each other.
                           // "NimbusSans-Regular.pfb" becomes "NimbusSans_Regular".
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// ---- Create PS file and ExecuteRIP --------------------------------------------

TEST_F(SampleTest, AnEmptyCreatePSFileNamesTheSettingsFile) {
  CreateNewFont(model, host);
  SampleSettings settings;
  settings.CreatePSFile.clear();
  EXPECT_FALSE(CreatePSFile(model, settings, host, "/home/x/.config/vorn/VORN(TM).INI"));
  EXPECT_EQ(host.MessageTexts(),
            std::vector<std::string>{"'CreatePSFile=' must be set to a filespec in /home/x/.config/vorn/VORN(TM).INI"});
  EXPECT_EQ(host.messages[0].style, mb::IconExclamation);
}

TEST_F(SampleTest, AMissingRipProgramCannotStart) {
  CreateNewFont(model, host);
  SampleSettings settings;
  settings.CreatePSFile = dir.File("s.ps");
  settings.ExecuteRIP = dir.File("no-such-rip") + " -q " + dir.File("s.ps");
  EXPECT_FALSE(CreatePSFile(model, settings, host, "ini"));
  // The sample is written before the program starts, so it stays on disk when the start fails. The
  // message names just the first word of the command, not its arguments.
  EXPECT_TRUE(std::filesystem::exists(dir.File("s.ps")));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Cannot start " + dir.File("no-such-rip")});
}

TEST_F(SampleTest, TheRipStartsWithTheWordsOfItsCommandLine) {
  CreateNewFont(model, host);
  SampleSettings settings;
  settings.CreatePSFile = dir.File("s.ps");
  // cp, found on PATH, copies the sample: the interpreter got its arguments.
  settings.ExecuteRIP = "cp '" + dir.File("s.ps") + "' \"" + dir.File("copy of s.ps") + "\"";
  // The command uses both kinds of quotes, and the second path contains spaces. Splitting at every
  // space would hand cp more than two arguments, and no copy would appear under this name.
  ASSERT_TRUE(CreatePSFile(model, settings, host, "ini"));
  EXPECT_TRUE(host.messages.empty());
  // The editor does not wait for the program; this test waits for its result.
  for (int i = 0; i < 500 && ReadFileBytes(dir.File("copy of s.ps")) != ReadFileBytes(dir.File("s.ps")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The loop ends on a match or after 500 waits of 20 ms, about 10 seconds, so this comparison
  // decides. It takes whole contents, so a half-written copy does not pass.
  EXPECT_EQ(ReadFileBytes(dir.File("copy of s.ps")), ReadFileBytes(dir.File("s.ps")));
}

}  // namespace
}  // namespace vorn::test
