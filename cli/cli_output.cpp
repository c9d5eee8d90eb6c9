#include "cli/cli_output.h"

#include <unistd.h>

namespace vorn::cli {

namespace {

// Whether the progress line is on the terminal now. It stands for the state
// of the terminal itself, which is the process's, like stderr.
bool& LineShown() {
  static bool shown = false;
  return shown;
}

bool StdoutIsTerminal() {
  static const bool terminal = isatty(STDOUT_FILENO) != 0;
  return terminal;
}

void WriteErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

bool Out(std::string_view text) {
  if (text.empty()) return true;
  if (LineShown() && StdoutIsTerminal()) ClearProgressLine();
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

void Err(std::initializer_list<std::string_view> pieces) {
  ClearProgressLine();
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  WriteErr(line);
}

bool FlushOut() { return std::fflush(stdout) == 0; }

void DrawProgressLine(std::string_view text) {
  // Results still in stdout's buffer go out first, so that none lands on the
  // line later.
  if (StdoutIsTerminal()) std::fflush(stdout);
  std::string line = "\r";
  line += text;
  line += "\x1b[K";
  WriteErr(line);
  std::fflush(stderr);
  LineShown() = true;
}

void ClearProgressLine() {
  if (!LineShown()) return;
  if (StdoutIsTerminal()) std::fflush(stdout);
  WriteErr("\r\x1b[K");
  std::fflush(stderr);
  LineShown() = false;
}

}  // namespace vorn::cli
