// vorn-cli info, check and remove-junk on a real font, as a user runs them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// The three commands run in one temporary home folder, and the file that remove-junk writes is
// read back by a second info run.
TEST(CliFontCheck, InfoCheckAndRemoveJunkPrintTheirTexts) {
  const std::string font = SystemType1Font("NimbusRoman-Regular.pfb");
  if (font.empty()) GTEST_SKIP() << "NimbusRoman-Regular.pfb not installed";
  TempDir home;
  const CliRun info = RunCli(home.path(), {"info", font});
  ASSERT_EQ(info.status, 0) << info.err;
  // Searching backwards from position 0 can match only at the start, so this pins how the output
  // begins.
  EXPECT_EQ(info.out.rfind("Subrs array size: 5 entries, ", 0), 0u) << info.out;
  EXPECT_NE(info.out.find("\nCharStrings dict size: 855 entries, "), std::string::npos);
  EXPECT_NE(info.out.find("\n\nOutline font file: " + font + "\nFont metric file: \n"), std::string::npos);

  const CliRun check = RunCli(home.path(), {"check", font});
  ASSERT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "/FontBBox{-168 -281 1000 1053}readonly def\n");

  const std::string out = home.File("junk.pfb");
  const CliRun junk = RunCli(home.path(), {"--set", "Settings.CreateBackup=0", "remove-junk", font, "-o", out});
  ASSERT_EQ(junk.status, 0) << junk.err;
  EXPECT_EQ(junk.out, "0 subroutines removed\n");
  const CliRun again = RunCli(home.path(), {"info", out});
  // No subroutine was removed, so the written font must report the same 5 entries as its source.
  EXPECT_EQ(again.out.rfind("Subrs array size: 5 entries, ", 0), 0u);

  // Without -o the command line itself is refused: status 2, where a command that starts and then
  // fails gives 1.
  EXPECT_EQ(RunCli(home.path(), {"remove-junk", font}).status, 2);
}

}  // namespace
}  // namespace vorn::test
