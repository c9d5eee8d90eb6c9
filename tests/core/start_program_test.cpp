/*
 * Checks how a command line becomes words, how a program name becomes a path, and whether a failed
 * start is reported to the caller.
 */
#include "core/start_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

TEST(CommandLineSplitTest, SplitsAtBlanksAndGroupsQuotes) {
  // No shell is involved: $HOME; and > stay ordinary words. Quotes may open in the middle of a
  // word, so c"d e"f gives "cd ef", and an empty pair still makes a word.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"gs -dBATCH file.ps", {"gs", "-dBATCH", "file.ps"}},
      {"  gs\t-q  ", {"gs", "-q"}},
      {"\"/opt/my rip/rip\" 'a b' c\"d e\"f", {"/opt/my rip/rip", "a b", "cd ef"}},
      {"rip \"\"", {"rip", ""}},
      {"echo $HOME; rm -rf x > y", {"echo", "$HOME;", "rm", "-rf", "x", ">", "y"}},
      {"", {}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(FindProgramTest, TakesPathsAsTheyStandAndSearchesPathOtherwise) {
  EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_FALSE(FindProgram("sh").empty());
  EXPECT_TRUE(FindProgram("no-such-program-here").empty());
  EXPECT_TRUE(FindProgram("/no/such/program").empty());
  EXPECT_TRUE(FindProgram("/etc/passwd").empty());  // not executable
  EXPECT_TRUE(FindProgram("").empty());
}

TEST(StartDetachedTest, ReportsAProgramThatCannotRun) {
  TempDir dir;
  dir.Write("not-a-program", "plain text");
  // With the execute bit set, the start fails on the file's content and not on its permissions.
  chmod(dir.File("not-a-program").c_str(), 0755);
  EXPECT_FALSE(StartDetached(dir.File("not-a-program"), {"not-a-program"}));
  EXPECT_TRUE(StartDetached("/bin/true", {"true"}));
}

}  // namespace
}  // namespace vorn::test
