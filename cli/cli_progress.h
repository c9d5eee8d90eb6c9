// vorn-cli's progress: one self-overwriting line on stderr while a long
// command runs, when stderr is a terminal and --quiet is not given; nothing
// otherwise. A command makes one and reports as it goes:
//
//   CliProgress progress(context);
//   for (int i = 0; i < n; ++i) progress.Show("Running charstrings", i, n);
//
// The line shows the stage, "done of total" and the time since the
// progress began, at most about ten times a second; it is cleared when the
// progress ends and before anything else is written (cli/cli_output.h), so
// that results and messages never land on it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorn::cli {

struct CliContext;

class CliProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // Shows only when the context's host shows progress (a terminal, no --quiet).
  explicit CliProgress(const CliContext& context);
  // Shows only when enabled; now is the clock (tests pass their own).
  explicit CliProgress(bool enabled, std::function<Clock::time_point()> now = Clock::now);
  ~CliProgress();
  CliProgress(const CliProgress&) = delete;
  CliProgress& operator=(const CliProgress&) = delete;

  // "STAGE DONE of TOTAL (ELAPSED)"; without a total, "STAGE DONE".
  void Show(std::string_view stage, std::size_t done, std::size_t total);
  // "STAGE COUNTER (ELAPSED)", the counter as the engine words it ("12/340").
  void ShowText(std::string_view stage, std::string_view counter = {});
  // Takes the line away; the next Show draws it again.
  void Clear();

  bool Enabled() const { return enabled_; }
  // How many times the line was drawn (throttling leaves most calls out).
  std::size_t Draws() const { return draws_; }

 private:
  void Draw(std::string_view stage, std::string_view counter);

  bool enabled_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point lastDraw_{};
  bool drawn_ = false;
  std::size_t draws_ = 0;
};

// The text of the line, cut to width columns: the stage and counter are
// Latin-1, as the engine's texts are; the result is UTF-8.
std::string ProgressLineText(std::string_view stage, std::string_view counter, std::chrono::milliseconds elapsed,
                             std::size_t width);
// "0.4 s", "12.3 s", "2:05", "1:02:05".
std::string ElapsedText(std::chrono::milliseconds elapsed);

}  // namespace vorn::cli
