// vorn-cli's progress line: on a terminal only, throttled, cleared before
// results and messages, silenced by --quiet.
#include "cli/cli_progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/cli_terminal_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

using cli::CliProgress;
using namespace std::chrono_literals;

TEST(CliProgressText, ElapsedTime) {
  const std::pair<std::chrono::milliseconds, std::string> cases[] = {
      {0ms, "0.0 s"},          {420ms, "0.4 s"},          {12'345ms, "12.3 s"}, {59'999ms, "59.9 s"},
      {60'000ms, "1:00"},      {125'000ms, "2:05"},       {3'725'000ms, "1:02:05"},
      {-5ms, "0.0 s"},
  };
  for (const auto& [elapsed, text] : cases) EXPECT_EQ(cli::ElapsedText(elapsed), text) << elapsed.count();
}

TEST(CliProgressText, LineIsStageCounterAndTime) {
  EXPECT_EQ(cli::ProgressLineText("Running", "3 of 10", 1500ms, 80), "Running 3 of 10 (1.5 s)");
  EXPECT_EQ(cli::ProgressLineText("Parsing a.pfb", {}, 0ms, 80), "Parsing a.pfb (0.0 s)");
}

TEST(CliProgressText, LineStaysWithinTheTerminalAndOnOneLine) {
  // One column is kept free; Latin-1 becomes UTF-8; line ends and escapes go.
  EXPECT_EQ(cli::ProgressLineText("abcdefghij", "1 of 2", 0ms, 8), "abcdefg");
  EXPECT_EQ(cli::ProgressLineText("\xB4" "A\xB4", {}, 0ms, 80), "\xC2\xB4" "A\xC2\xB4 (0.0 s)");
  EXPECT_EQ(cli::ProgressLineText("a\r\nb\x1b[2J", {}, 0ms, 80), "ab[2J (0.0 s)");
  EXPECT_EQ(cli::ProgressLineText("x", {}, 0ms, 0), "");
}

// The lines an in-process progress draws go nowhere while a test runs.
class StderrAway {
 public:
  StderrAway() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~StderrAway() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

TEST(CliProgressThrottle, AtMostTenLinesASecond) {
  const StderrAway away;
  auto now = CliProgress::Clock::time_point{};
  CliProgress progress(true, [&] { return now; });
  for (int i = 0; i < 1000; ++i) {
    progress.Show("Step", static_cast<std::size_t>(i), 1000);
    now += 1ms;  // one second in all
  }
  EXPECT_GE(progress.Draws(), 9u);
  EXPECT_LE(progress.Draws(), 11u);
  progress.Clear();
  progress.Show("Step", 1, 2);  // the first line after a clear is drawn at once
  EXPECT_LE(progress.Draws(), 12u);
}

TEST(CliProgressThrottle, DisabledDrawsNothing) {
  CliProgress progress(false);
  for (int i = 0; i < 10; ++i) progress.Show("Step", static_cast<std::size_t>(i), 10);
  EXPECT_EQ(progress.Draws(), 0u);
}

// A font big enough that reading it takes a while: the largest URW font.
std::string BigFont() {
  std::string best;
  std::uintmax_t bestSize = 0;
  for (const std::string& path : InstalledUrwFonts()) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > bestSize) {
      best = path;
      bestSize = size;
    }
  }
  return best;
}

class CliProgressRun : public ::testing::Test {
 protected:
  void SetUp() override {
    font = BigFont();
    if (font.empty()) GTEST_SKIP() << "no URW font installed";
  }
  TempDir home;
  std::string font;
};

// The whole run's stderr, as a terminal would show it at the end: every
// "\r" returns to the line's start and "\x1b[K" erases to its end.
std::string Screen(const std::string& bytes) {
  std::string screen, line;
  std::size_t column = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      screen += line + '\n';
      line.clear();
      column = 0;
    } else if (c == '\x1b' && bytes.compare(i, 3, "\x1b[K") == 0) {
      line.resize(column);
      i += 2;
    } else {
      if (column < line.size())
        line[column] = c;
      else
        line += c;
      ++column;
    }
  }
  return screen + line;
}

TEST_F(CliProgressRun, TerminalGetsALineThatIsGoneAtTheEnd) {
  const CliRun run = RunCliOnTerminal(home.path(), {"glyph", "--all", "--bbox", font});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find('\r'), std::string::npos) << "no progress line";
  EXPECT_NE(run.err.find(" s)"), std::string::npos) << run.err;
  EXPECT_EQ(Screen(run.err), "") << "the line is left on the terminal";
  // The results are exactly those of a run in a pipe.
  const CliRun piped = RunCli(home.path(), {"glyph", "--all", "--bbox", font});
  EXPECT_EQ(run.out, piped.out);
  EXPECT_EQ(piped.err, "");
}

TEST_F(CliProgressRun, QuietAndPipesGetNothing) {
  const CliRun quiet = RunCliOnTerminal(home.path(), {"--quiet", "glyph", "--all", "--bbox", font});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const CliRun after = RunCliOnTerminal(home.path(), {"dump", font, "--quiet"});
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.err, "");
}

TEST_F(CliProgressRun, ResultsOnTheSameTerminalNeverLandOnTheLine) {
  const CliRun piped = RunCli(home.path(), {"glyph", "--all", "--bbox", font});
  const CliRun run = RunCliOnTerminal(home.path(), {"glyph", "--all", "--bbox", font}, CliStdout::Terminal);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(Screen(run.err), piped.out);
}

TEST_F(CliProgressRun, MessagesStandOnTheirOwnLines) {
  const CliRun piped = RunCli(home.path(), {"glyph", "--bbox", font, "/no-such-glyph", "/A"});
  const CliRun run = RunCliOnTerminal(home.path(), {"glyph", "--bbox", font, "/no-such-glyph", "/A"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Screen(run.err), piped.err);
  EXPECT_EQ(run.out, piped.out);
}

}  // namespace
}  // namespace vorn::test
