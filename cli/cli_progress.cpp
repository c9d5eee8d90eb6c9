/*
 * Builds the progress line and limits how often it is drawn. Show and ShowText both end in Draw,
 * which checks the interval, has ProgressLineText fit the text to the terminal and passes it to
 * DrawProgressLine. Times are measured from construction, and destruction clears the line.
 */
#include "cli/cli_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "cli/cli_command.h"
#include "cli/cli_output.h"

namespace vorn::cli {

namespace {

// About ten lines a second: enough to see it move, little enough that a
// slow terminal never holds the command up.
constexpr std::chrono::milliseconds DrawInterval{100};
constexpr std::size_t DefaultWidth = 80;

std::size_t TerminalWidth() {
  winsize size{};
  // Asked anew at each draw, so a resized terminal counts from the next one.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DefaultWidth;
}

void AppendLatin1(std::string& out, std::string_view text, std::size_t& columns, std::size_t width) {
  for (const char c : text) {
    // columns counts characters, not bytes, so the cut never splits a two-byte sequence.
    if (columns >= width) return;
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;  // a line end or escape would break the line
    if (u >= 0x80) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += c;
    }
    ++columns;
  }
}

}  // namespace

std::string ElapsedText(std::chrono::milliseconds elapsed) {
  // Tenths are cut, not rounded: 59,999 ms gives "59.9 s" and 60,000 ms "1:00". A negative time
  // counts as zero.
  const long long ms = elapsed.count() < 0 ? 0 : elapsed.count();
  char text[32];
  if (ms < 60'000) {
    std::snprintf(text, sizeof text, "%lld.%lld s", ms / 1000, ms / 100 % 10);
  } else {
    const long long s = ms / 1000;
    if (s < 3600)
      std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    else
      std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  }
  return text;
}

std::string ProgressLineText(std::string_view stage, std::string_view counter, std::chrono::milliseconds elapsed,
                             std::size_t width) {
  // The last column stays free: a line that fills the terminal wraps on
  // some terminals, and the next "\r" would then overwrite only its end.
  const std::size_t usable = width > 1 ? width - 1 : 0;
  std::string line;
  std::size_t columns = 0;
  AppendLatin1(line, stage, columns, usable);
  if (!counter.empty()) {
    AppendLatin1(line, " ", columns, usable);
    AppendLatin1(line, counter, columns, usable);
  }
  // Added last, so a narrow terminal loses the time before the stage or counter.
  AppendLatin1(line, " (" + ElapsedText(elapsed) + ")", columns, usable);
  return line;
}

CliProgress::CliProgress(const CliContext& context) : CliProgress(context.host.ShowsProgress()) {}

// start_ is read through now_, so now_ must stay declared before it.
CliProgress::CliProgress(bool enabled, std::function<Clock::time_point()> now)
    : enabled_(enabled), now_(std::move(now)), start_(now_()) {}

CliProgress::~CliProgress() { Clear(); }

void CliProgress::Show(std::string_view stage, std::size_t done, std::size_t total) {
  if (!enabled_) return;
  std::string counter = std::to_string(done);
  if (total > 0) counter += " of " + std::to_string(total);
  Draw(stage, counter);
}

void CliProgress::ShowText(std::string_view stage, std::string_view counter) {
  if (enabled_) Draw(stage, counter);
}

void CliProgress::Draw(std::string_view stage, std::string_view counter) {
  const Clock::time_point now = now_();
  // Calls inside the interval are dropped, not queued: after a draw at 0 ms, one at 99 ms is lost
  // and one at 100 ms draws. lastDraw_ moves only on a real draw, so rapid calls cannot hold the
  // line back for ever.
  if (drawn_ && now - lastDraw_ < DrawInterval) return;
  lastDraw_ = now;
  drawn_ = true;
  ++draws_;
  DrawProgressLine(ProgressLineText(stage, counter,
                                    std::chrono::duration_cast<std::chrono::milliseconds>(now - start_),
                                    TerminalWidth()));
}

void CliProgress::Clear() {
  if (!drawn_) return;
  // Lets the next call draw at once, whatever the interval. Err clears the line without touching
  // drawn_, so after a message the interval still applies.
  drawn_ = false;
  ClearProgressLine();
}

}  // namespace vorn::cli
