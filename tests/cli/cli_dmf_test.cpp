// vorn-cli dmf, dmf-generate and dmf-from-bdf from outside: the sample dot
// matrix file saved unchanged and generated into a font, a BDF font
// converted and generated, and the messages of bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Joined by the compiler, so VORN_SOURCE_DATA_DIR must be a string literal.
const std::string Sample = VORN_SOURCE_DATA_DIR "/SAMPLE.DMF";

// Two small glyphs: A stands on the baseline, while the comma's box starts one row below it, which
// tests the vertical placement.
const char* const Bdf =
    "STARTFONT 2.1\nFONT -test\nSIZE 8 75 75\nFONTBOUNDINGBOX 4 6 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 5\n"
    "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR A\nENCODING 65\nDWIDTH 5 0\nBBX 4 5 0 0\nBITMAP\n60\n90\nF0\n90\n90\nENDCHAR\n"
    "STARTCHAR comma\nENCODING 44\nDWIDTH 3 0\nBBX 2 2 0 -1\nBITMAP\n40\n80\nENDCHAR\nENDFONT\n";

// Each test gets two fresh folders: one is handed to RunCli, the other takes the input and output
// files.
class CliDmf : public ::testing::Test {
 protected:
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  TempDir home, dir;
};

TEST_F(CliDmf, TheSampleSavesByteIdentical) {
  const std::string sample = ReadFileBytes(Sample);
  ASSERT_FALSE(sample.empty());
  // Without -o the file goes to standard output; both ways must give the same bytes.
  const CliRun out = Run({"dmf", Sample});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, sample);
  const CliRun file = Run({"dmf", Sample, "-o", dir.File("COPY.DMF")});
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(dir.Read("COPY.DMF"), sample);
}

TEST_F(CliDmf, TheSampleGeneratesAFontThatPassesT1lint) {
  const CliRun r = Run({"dmf-generate", Sample, "-o", dir.File("SAMPLE.PFB")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Skipping comes only after the checks on the program's own result, so these still count where
  // t1lint is not installed.
  if (!test::HaveProgram("t1lint")) GTEST_SKIP() << "t1lint not installed";
  std::string said;
  EXPECT_EQ(test::RunProgram({"t1lint", dir.File("SAMPLE.PFB")}, &said), 0) << said;
}

TEST_F(CliDmf, GenerationReplacesTheCodeOfAGivenFontAndKeepsTheRest) {
  const std::string font = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
  // A file that cannot be read comes back empty, which serves as the test for a missing font.
  if (ReadFileBytes(font).empty()) GTEST_SKIP() << font << " is not installed";
  if (!test::HaveProgram("t1disasm")) GTEST_SKIP() << "t1disasm not installed";
  const CliRun r = Run({"dmf-generate", Sample, "--font", font, "-o", dir.File("NS.PFB")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(test::RunProgram({"t1disasm", dir.File("NS.PFB"), dir.File("NS.txt")}), 0);
  const std::string text = dir.Read("NS.txt");
  // The font name comes from the given font, while the charstrings and the single subroutine come
  // from the dot matrix.
  EXPECT_NE(text.find("/FontName /NimbusSans-Regular def"), std::string::npos);
  EXPECT_NE(text.find("/CharStrings 98 dict dup begin"), std::string::npos);
  EXPECT_NE(text.find("/Subrs 1 array"), std::string::npos);
  EXPECT_EQ(text.find("/Aring {"), std::string::npos);  // the font's own charstrings are gone
  EXPECT_NE(text.find("/asciitilde {"), std::string::npos);
}

TEST_F(CliDmf, ABdfFontConvertsAndGenerates) {
  dir.Write("T.bdf", Bdf);
  const CliRun c = Run({"dmf-from-bdf", dir.File("T.bdf"), "-o", dir.File("T.DMF")});
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.err, "");
  const std::string dmf = dir.Read("T.DMF");
  EXPECT_NE(dmf.find("DMFTrackKernInPixels = 0\r\nDMFBaseline = 1\r\n"), std::string::npos) << dmf;
  // Each set bit is a dot, high bit first, and blanks at the end of a row are dropped: 60 is 0110
  // and gives " @@", 90 is 1001 and gives "@  @". The 5 in the header is the DWIDTH.
  EXPECT_NE(dmf.find("\"/A,,5\"\r\n\" @@\"\r\n\"@  @\"\r\n\"@@@@\"\r\n\"@  @\"\r\n\"@  @\"\r\n\r\n"), std::string::npos)
      << dmf;
  // The ascent of 5 puts five rows above the baseline and the descent one below. The comma fills
  // only the lowest two of these six, so four empty rows come first; A needs no row below the
  // baseline and ends after five.
  EXPECT_NE(dmf.find("\"/comma,,3\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\" @\"\r\n\"@\"\r\n\r\n"), std::string::npos) << dmf;
  const CliRun again = Run({"dmf", dir.File("T.DMF")});
  EXPECT_EQ(again.out, dmf);  // written by the program: saved byte-identical
  const CliRun g = Run({"dmf-generate", dir.File("T.DMF"), "-o", dir.File("T.PFB")});
  ASSERT_EQ(g.status, 0) << g.err;
  if (!test::HaveProgram("t1disasm")) GTEST_SKIP() << "t1disasm not installed";
  ASSERT_EQ(test::RunProgram({"t1disasm", dir.File("T.PFB"), dir.File("T.txt")}), 0);
  const std::string text = dir.Read("T.txt");
  // The comma's dots, columns bottom up: (0, -1) and (1, 0); the advance the BDF's.
  EXPECT_NE(text.find("/comma {\n\t0 300 hsbw\n\t88 -100 rmoveto\n\t0 callsubr\n\t188 100 rmoveto\n\t0 callsubr\n"),
            std::string::npos)
      << text;
}

TEST_F(CliDmf, BadInputIsSaidAndStops) {
  // ZZ stands on the sixth line, the number the message has to name.
  dir.Write("BAD.bdf", "STARTFONT 2.1\nSTARTCHAR A\nDWIDTH 4 0\nBBX 4 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Status 1 is for input that fails, 2 for a wrong command line. The third case names the bad
  // file too, yet the missing -o decides the status.
  const Case cases[] = {
      {{"dmf-from-bdf", dir.File("BAD.bdf"), "-o", dir.File("X.DMF")}, 1,
       "BDF line 6: a bitmap row that is not hexadecimal or too short"},
      {{"dmf-from-bdf", dir.File("NONE.bdf"), "-o", dir.File("X.DMF")}, 1, "File '" + dir.File("NONE.bdf") + "' not found"},
      {{"dmf-from-bdf", dir.File("BAD.bdf")}, 2, "-o OUT.dmf"},
      {{"dmf-generate", dir.File("NONE.DMF"), "-o", dir.File("X.PFB")}, 1, "File '" + dir.File("NONE.DMF") + "' not found"},
      {{"dmf", dir.File("NONE.DMF")}, 1, "File '" + dir.File("NONE.DMF") + "' not found"},
  };
  for (const Case& c : cases) {
    const CliRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    // Only a part of the message is compared, so the text around it may change.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args[0] << " " << r.err;
  }
  // None of the failed conversions may leave an output file with content behind.
  EXPECT_TRUE(ReadFileBytes(dir.File("X.DMF")).empty());
}

}  // namespace
}  // namespace vorn::test
