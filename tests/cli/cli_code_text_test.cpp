// vorn-cli export and import from outside: the code text file as Manual edit
// writes and reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Runs vorn-cli on an installed Type 1 font and checks its exit status, standard output and
// stderr. Exported text goes to code.txt in a temporary home, is edited or replaced by a test, and
// is imported into out.pfb beside it. The result is then judged through dump --records, which
// compares the decoded entries and not the bytes of the font files. Wrong command lines end with
// status 2, a failed import with 1, and an import that only loses or skips entries with 0.
const std::string Font = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// GoogleTest builds a new fixture for each test, so the temporary home and the files in it are not
// shared between tests.
class CliCodeText : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so without the font even the command line
  // tests are skipped.
  void SetUp() override {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << Font << " is not installed";
  }
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  // The --set pair stands before the command name. The output goes to its own path, so the
  // installed font is only the source.
  CliRun Import(const std::string& codeFile, const std::string& out) {
    return Run({"--set", "Settings.CreateBackup=0", "import", Font, codeFile, "-o", out});
  }
  TempDir home;
};

// The text after the comment lines, which name the file.
std::string Records(const std::string& text) {
  // The first empty line ends the header. The result still begins with that line's "\r\n\r\n", and
  // is empty if there is none.
  const std::size_t at = text.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : text.substr(at);
}

TEST_F(CliCodeText, ExportToStandardOutputOrAFile) {
  const CliRun out = Run({"export", Font});
  ASSERT_EQ(out.status, 0) << out.err;
  // rfind with position 0 can match only at the start, so a result of 0 means that the output
  // begins with this header.
  EXPECT_EQ(out.out.rfind("% NimbusSans-Regular (" + Font + ")\r\n"
                          "% Subrs and CharStrings exported for manual editing\r\n"
                          "% by Vorn(TM) - PostScript Type 1 font editor\r\n"
                          "% as /dev/stdout\r\n\r\nSubroutine_00000\r\n",
                          0),
            0u)
      << out.out.substr(0, 300);
  EXPECT_NE(out.out.find("\r\nCharString_/A\r\n  17 667 hsbw\r\n"), std::string::npos);
  const std::string file = home.File("code.txt");
  const CliRun written = Run({"export", Font, "-o", file});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(written.out.empty());
  const std::string text = home.Read("code.txt");
  // The header names the output file, so the two exports differ there and only their records can
  // be compared.
  EXPECT_NE(text.find("\r\n% as " + file + "\r\n"), std::string::npos);
  // Comparing inside EXPECT_TRUE keeps two whole font listings out of a failure message.
  EXPECT_TRUE(Records(text) == Records(out.out));
}

TEST_F(CliCodeText, ExportThenImportGivesBackTheSameBodies) {
  ASSERT_EQ(Run({"export", Font, "-o", home.File("code.txt")}).status, 0);
  const CliRun import = Import(home.File("code.txt"), home.File("out.pfb"));
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_TRUE(import.err.empty()) << import.err;
  const CliRun original = Run({"dump", "--records", Font}), again = Run({"dump", "--records", home.File("out.pfb")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(original.out == again.out);
}

TEST_F(CliCodeText, AnEditedRecordIsImported) {
  std::string text = Run({"export", Font}).out;
  const std::string tag = "\r\nCharString_/A\r\n";
  const std::size_t start = text.find(tag);
  ASSERT_NE(start, std::string::npos);
  // A line holding a single blank ends a record. Searching from the tag finds the end of /A, and
  // the replaced span leaves both the tag and this end line in place.
  const std::size_t end = text.find("\r\n \r\n", start);
  text.replace(start + tag.size(), end - start - tag.size(), "  0 500 hsbw endchar");
  home.Write("code.txt", text);
  const CliRun import = Import(home.File("code.txt"), home.File("out.pfb"));
  ASSERT_EQ(import.status, 0) << import.err;
  // The bytes follow from the Type 1 number encoding: 0 is 139 (8B), 500 is (248 - 247) * 256 +
  // 136 + 108 (F8 88), hsbw is 0D and endchar is 0E.
  EXPECT_NE(Run({"dump", "--records", home.File("out.pfb")}).out.find("\nCharString /A 8BF8880D0E\n"),
            std::string::npos);
}

TEST_F(CliCodeText, DamagedFiles) {
  const std::string good = "Subroutine_00000\r\n  return\r\n \r\n";
  home.Write("norecords.txt", "% nothing\r\n");
  // The capital E makes Endchar an unknown command, which costs the entry /A. The subroutine and
  // /B remain, so the import still succeeds.
  home.Write("lost.txt", good + "CharString_/A\r\n  0 500 hsbw Endchar\r\n \r\nCharString_/B\r\n  0 1 hsbw endchar\r\n \r\n");
  home.Write("range.txt", good + "Subroutine_00007x\r\n  return\r\n \r\nSubroutine_00000\r\n  return\r\n \r\n"
                                 "CharString_/A\r\n  0 1 hsbw endchar\r\n \r\n");
  // Each err entry is a piece to be found somewhere in stderr. Messages together with status 0 are
  // warnings.
  const struct {
    std::string file;
    int status;
    std::vector<std::string> err;
  } cases[] = {
      {"missing.txt", 1, {"File '" + home.File("missing.txt") + "' not found"}},
      {"norecords.txt", 1, {"0 subrs and 0 chars found, there must be at least 1 entry in both arrays"}},
      {"lost.txt", 0, {"Unknown charstring command: 'Endchar'", "1 char(s) lost during import"}},
      {"range.txt", 0, {"Line 7: Subr 0 already defined"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The cases share out.pfb. Removing it first makes the check below speak of this run alone;
    // removing an absent file is no error.
    std::filesystem::remove(home.File("out.pfb"));
    const CliRun run = Import(home.File(c.file), home.File("out.pfb"));
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& piece : c.err) EXPECT_NE(run.err.find(piece), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(home.File("out.pfb")), c.status == 0);
  }
}

TEST_F(CliCodeText, CommandLineErrors) {
  // Operands are filled from the left: import A B has both and lacks only -o, while import A -o X
  // has the font but no code file.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"export"}, "export needs a font file (vorn-cli export --help)"},
      {{"export", "A", "B"}, "export: unexpected argument B"},
      {{"import", "A", "B"}, "import needs -o OUT (vorn-cli import --help)"},
      {{"import", "A", "-o", "X"}, "import needs a code text file (vorn-cli import --help)"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    // The whole of stderr is compared, so nothing else may be printed there.
    EXPECT_EQ(run.err, "vorn-cli: " + c.err + "\n");
  }
}

}  // namespace
}  // namespace vorn::test
