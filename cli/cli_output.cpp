/*
 * Thin wrappers over the C streams: results for stdout are returned so that callers can notice
 * lost output, those for stderr are dropped.
 */
#include "cli/cli_output.h"

namespace vorn::cli {

bool Out(std::string_view text) {
  return text.empty() || std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

void Err(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool FlushOut() { return std::fflush(stdout) == 0; }

}  // namespace vorn::cli
