// vorn-cli pack as a user runs it: the summary line, the settings on the
// command line, the question answered by --yes or cancelled without it, the
// progress line on a terminal only (and not with --quiet).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/cli_terminal_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Each field starts at -1, a value the digits-only groups in Parse cannot produce, so output that
// did not match fails checks such as Subrs > 5 instead of passing for a real count of zero.
struct Summary {
  int Subrs = -1;
  int Chars = -1;
  long Before = -1;
  long After = -1;
};

// Uses regex_match, so the whole of stdout has to be this one line with its newline; an extra line
// before or after it gives the default Summary. The elapsed time must have two decimals but is not
// captured, since it differs from run to run.
Summary Parse(const std::string& out) {
  static const std::regex line(
      R"(^(\d+) subroutines, (\d+) charstrings, bodies (\d+) bytes before, (\d+) after, \d+\.\d\d s\n$)");
  std::smatch m;
  if (!std::regex_match(out, m, line)) return {};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3]), std::stol(m[4])};
}

// Counts the subroutines a second way, by running info on the saved file, so the number pack
// prints can be held against what it wrote. Output without the size line gives -1.
int SubrsOf(const std::string& home, const std::string& font) {
  const CliRun info = RunCli(home, {"info", font});
  static const std::regex size(R"(^Subrs array size: (\d+) entries)");
  std::smatch m;
  return std::regex_search(info.out, m, size) ? std::stoi(m[1]) : -1;
}

TEST(CliPack, PacksSavesAndSaysHowMuch) {
  const std::string font = SystemType1Font("StandardSymbolsPS.pfb");
  if (font.empty()) GTEST_SKIP() << "StandardSymbolsPS.pfb not installed";
  TempDir home;
  const std::string out = home.File("packed.pfb");
  const CliRun run = RunCli(home.path(), {"--set", "Settings.CreateBackup=0", "pack", font, "-o", out});
  ASSERT_EQ(run.status, 0) << run.err;
  // Not a terminal: no progress line, and nothing else to say.
  EXPECT_EQ(run.err, "");
  const Summary s = Parse(run.out);
  // Packing a new font leaves 5 subroutines (see the next test), so a count above 5 means packing
  // added some of its own.
  ASSERT_GT(s.Subrs, 5) << run.out;
  EXPECT_EQ(s.Chars, 191);
  EXPECT_LT(s.After, s.Before);
  EXPECT_EQ(SubrsOf(home.path(), out), s.Subrs);

  // Shorter matches, operand starts: more subroutines.
  const std::string more = home.File("more.pfb");
  const CliRun shorter = RunCli(home.path(), {"--set", "Settings.CreateBackup=0", "--set", "PackFont.ShortestMatch=8",
                                              "--set", "PackFont.SubrStart=1", "pack", font, "-o", more});
  ASSERT_EQ(shorter.status, 0) << shorter.err;
  const Summary t = Parse(shorter.out);
  EXPECT_GT(t.Subrs, s.Subrs) << shorter.out;
  // The size before packing belongs to the input font, so the changed settings must not move it.
  EXPECT_EQ(t.Before, s.Before);
  // The URW fonts' subroutine 4 is not the standard one: keeping asks, and
  // --yes packs with every call expanded.
  const CliRun keep = RunCli(home.path(), {"--yes", "--set", "Settings.CreateBackup=0", "--set",
                                           "PackFont.KeepExistingSubrs=1", "pack", font, "-o", more});
  EXPECT_EQ(keep.status, 0) << keep.err;
  // Compared whole: with --yes the question is still printed, but without the "answered Cancel"
  // line that follows it in an unanswered run.
  EXPECT_EQ(keep.err, "Subroutines 0 to 4 are non-standard, all subroutines will be expounded first. "
                      "Pack font anyway?\n");
  // Expanding every call first leaves nothing kept, so the count is that of the first run, which
  // did not ask to keep subroutines.
  EXPECT_EQ(Parse(keep.out).Subrs, s.Subrs) << keep.out;
}

TEST(CliPack, TheQuestionIsCancelledUnlessAnswered) {
  TempDir home;
  const std::string font = home.File("new.pfb");
  ASSERT_EQ(RunCli(home.path(), {"new", "-o", font}).status, 0);
  const std::string out = home.File("out.pfb");
  const std::vector<std::string> keep = {"--set", "PackFont.KeepExistingSubrs=1"};
  std::vector<std::string> args = keep;
  args.insert(args.end(), {"pack", font, "-o", out});
  const CliRun cancelled = RunCli(home.path(), args);
  // A cancelled question ends with 1, not with the 2 of a wrong command line.
  EXPECT_EQ(cancelled.status, 1);
  EXPECT_NE(cancelled.err.find("Subroutines 0 to 4 are non-standard, all subroutines will be expounded first. "
                               "Pack font anyway?\n  (answered Cancel; use --yes or --no)\n"),
            std::string::npos)
      << cancelled.err;
  EXPECT_EQ(cancelled.out, "");
  EXPECT_FALSE(std::filesystem::exists(out));

  // The answer is the one difference from the cancelled run, so the file written now is due to
  // --yes alone.
  args.insert(args.begin(), "--yes");
  const CliRun yes = RunCli(home.path(), args);
  ASSERT_EQ(yes.status, 0) << yes.err;
  EXPECT_EQ(Parse(yes.out).Subrs, 5) << yes.out;
  EXPECT_EQ(SubrsOf(home.path(), out), 5);
}

TEST(CliPack, OneProgressLineOnATerminalNoneWithQuiet) {
  const std::string font = SystemType1Font("StandardSymbolsPS.pfb");
  if (font.empty()) GTEST_SKIP() << "StandardSymbolsPS.pfb not installed";
  TempDir home;
  const std::string out = home.File("packed.pfb");
  const CliRun shown = RunCliOnTerminal(home.path(), {"--set", "Settings.CreateBackup=0", "--set",
                                                      "PackFont.ShortestMatch=4", "pack", font, "-o", out});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.err.find("\rconverting "), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("subrs "), std::string::npos);
  // The line is taken away at the end; the summary goes to stdout.
  EXPECT_GT(Parse(shown.out).Subrs, 5) << shown.out;
  // The progress line is redrawn in place with "\r", so a newline on stderr would mean a line was
  // left behind.
  EXPECT_EQ(shown.err.find('\n'), std::string::npos) << shown.err;

  const CliRun quiet = RunCliOnTerminal(home.path(), {"--quiet", "--set", "Settings.CreateBackup=0", "pack", font,
                                                      "-o", out});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
}

TEST(CliPack, WrongCommandLines) {
  TempDir home;
  // Status 2 is for a command line that cannot be run, here one without -o and one without a font;
  // a well-formed command whose font does not exist gives 1.
  EXPECT_EQ(RunCli(home.path(), {"pack", "a.pfb"}).status, 2);
  EXPECT_EQ(RunCli(home.path(), {"pack", "-o", home.File("x.pfb")}).status, 2);
  EXPECT_EQ(RunCli(home.path(), {"pack", home.File("missing.pfb"), "-o", home.File("x.pfb")}).status, 1);
}

}  // namespace
}  // namespace vorn::test
