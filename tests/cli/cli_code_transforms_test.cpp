// vorn-cli expand, decompose and bind: one line per name in the exact
// formats, the same text the window's commands put into the code box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/code_transforms.h"
#include "app/engine_settings.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/pfb_writer.h"
#include "glyph/interpreter.h"
#include "tests/support/cli_run.h"
#include "tests/support/font_round_trip.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Runs expand, bind and decompose as commands and checks the printed text. For expand and
// decompose the expected text is mostly computed in the test itself, by calling ExpandCalls and
// DecomposeCharString on the same font read into a FontModel. Bind is checked against fixed text.
// The fixture reads the installed font anew for each test, and the composite test adds a glyph to
// that model and writes it to a temporary PFB for the command to read.
const std::string Folder = "/usr/share/fonts/X11/Type1";
const std::string FontFile = "NimbusSans-Regular.pfb";
const std::string RealFont = Folder + "/" + FontFile;

class CliCodeTransforms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_regular_file(RealFont)) GTEST_SKIP() << RealFont << " is not installed";
    // A font that is present but cannot be read is a failure, not a skip; the fatal assertion
    // keeps the test body from running.
    ASSERT_TRUE(ReadInto(Folder, FontFile, font, host));
  }
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  // A leading slash selects a charstring, anything else is read as a subroutine number by stoi. A
  // glyph name must therefore have its slash here, though the command also accepts A. The name
  // must not be empty.
  std::string Expanded(const std::string& name, ExpandMode mode) {
    // Expanding a copy keeps the fixture's font as it was read, whatever the call does to its
    // model.
    FontModel copy = font;
    const int line = name.front() == '/' ? copy.FindCharStringLine(name) : copy.FindSubrLine(std::stoi(name));
    const auto result = ExpandCalls(copy, host, line, mode);
    // The marker makes a failed expansion show up as a mismatch in the comparison.
    return result ? result->Text : "<failed>";
  }

  TempDir home;
  FontModel font;
  ScriptedHost host;
};

TEST_F(CliCodeTransforms, ExpandPrintsOneLinePerNameInEachMode) {
  CliRun run = Run({"expand", RealFont, "A", "/B", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each line starts with the name as it was typed: A without a slash, /B with one.
  EXPECT_EQ(run.out, "A " + Expanded("/A", ExpandMode::Expound) + "\n/B " + Expanded("/B", ExpandMode::Expound) +
                         "\n4 " + Expanded("4", ExpandMode::Expound) + "\n");
  EXPECT_EQ(Expanded("1", ExpandMode::Expound), "0 1 callothersubr return");

  run = Run({"expand", "--mode", "1", RealFont, "A"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string record = Expanded("/A", ExpandMode::CopyUnbound);
  ASSERT_TRUE(record.ends_with("\r\n"));
  // In this mode the text is a whole record that names the glyph itself, so no "A " comes before
  // it. Its "\r\n" is cut because the command ends the line with "\n" alone.
  record.resize(record.size() - 2);
  EXPECT_EQ(run.out, record + "\n");
  EXPECT_EQ(run.out.rfind("UnboundChr /A ", 0), 0u);

  run = Run({"expand", "--mode", "2", RealFont, "A"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "A " + Expanded("/A", ExpandMode::Rebind) + "\n");
  // The Binding progress is no diagnostic.
  EXPECT_EQ(run.err, "");
}

TEST_F(CliCodeTransforms, ExpandOfAMissingNameSaysSoAndGoesOn) {
  // The missing names stand on both sides of A, so its line shows that the command went on after
  // the first one. Status 1 reports names not found, while a bad mode or no names at all gives 2.
  const CliRun run = Run({"expand", RealFont, "nosuchglyph", "A", "99999"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nosuchglyph"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("99999"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "A " + Expanded("/A", ExpandMode::Expound) + "\n");
  EXPECT_EQ(Run({"expand", "--mode", "3", RealFont, "A"}).status, 2);
  EXPECT_EQ(Run({"expand", RealFont}).status, 2);
}

TEST_F(CliCodeTransforms, BindPrintsTheBoundText) {
  // The sequence from 3 0 callothersubr to setcurrentpoint is what subroutine 0 holds, so it
  // shrinks to 0 callsubr and the rest stays. The bound text ends in a blank.
  CliRun run = Run({"bind", RealFont, "0 0 rmoveto -5 5 rlineto 3 0 callothersubr pop pop setcurrentpoint endchar"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0 0 rmoveto -5 5 rlineto 0 callsubr endchar \n");
  // Code given as separate words is bound like one quoted text.
  run = Run({"bind", RealFont, "0", "0", "rmoveto", "endchar"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0 0 rmoveto endchar \n");
  EXPECT_EQ(Run({"bind", RealFont}).status, 2);
}

TEST_F(CliCodeTransforms, DecomposePrintsTheCodeBoxText) {
  // A composite of the font's own A and acute.
  Interpreter machine(font);
  // seac takes the accent's side bearing as its first operand, so it is measured from the font's
  // own acute.
  const double accentSbx =
      machine.RunAnalysis(*font.BodyOfLine(font.FindCharStringLine("/acute")), analysis_mode::WidthOnly).SideBearing;
  const RunResult base = machine.RunAnalysis(*font.BodyOfLine(font.FindCharStringLine("/A")), analysis_mode::WidthOnly);
  // Rounding gives integer operands, where to_string of a double would add decimals. After the
  // accent's side bearing, 170 200 is its offset, and 65 and 194 are the StandardEncoding codes of
  // A and acute.
  std::string text = std::to_string(std::lround(base.SideBearing)) + " " + std::to_string(std::lround(base.AdvanceWidth)) +
                     " hsbw " + std::to_string(std::lround(accentSbx)) + " 170 200 65 194 seac";
  const CharStringEncoding encoded = EncodeCharString(text, 0, 0, host);
  // Inserting at the current count appends the glyph after the last one.
  ASSERT_TRUE(font.InsertCharString(font.CharStringCount, "/Acomposite", encoded.Body));
  TempDir dir;
  Settings settings;
  settings.Main.CreateBackup = 0;
  ASSERT_TRUE(WriteFont(font, WriterSettingsFrom(settings), host, dir.File("COMPOSITE.PFB")));

  FontModel copy = font;
  // The function takes an index, not a line: the line directly after CharStringsLine has index 0,
  // hence the - 1.
  const auto expected = DecomposeCharString(copy, host, copy.FindCharStringLine("/Acomposite") - copy.CharStringsLine - 1);
  ASSERT_TRUE(expected);
  CliRun run = Run({"decompose", dir.File("COMPOSITE.PFB"), "Acomposite"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Acomposite " + expected->Text + "\n");
  // Without this check, an expected text that still held the composite would match a command that
  // did nothing.
  EXPECT_EQ(expected->Text.find("seac"), std::string::npos);

  // A plain glyph is reported and gives status 1, but the composite after it is still printed.
  run = Run({"decompose", dir.File("COMPOSITE.PFB"), "A", "Acomposite"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("A is no seac composite"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "Acomposite " + expected->Text + "\n");
}

}  // namespace
}  // namespace vorn::test
