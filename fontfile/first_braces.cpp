/*
 * Trims blanks inside one brace pair in place, finishing all checks before erasing.
 */
#include "fontfile/first_braces.h"

namespace vorn {

void TidyFirstBraces(std::string& text) {
  const std::size_t open = text.find('{');
  if (open == std::string::npos || open + 1 >= text.size() || text[open + 1] != ' ') return;
  const std::size_t close = text.find('}', open);
  if (close == std::string::npos || text[close - 1] != ' ') return;
  std::size_t inner = open + 1;
  while (inner < close && text[inner] == ' ') ++inner;
  // With "{  }" inner already equals close, so the result is "{}".
  std::size_t innerEnd = close;
  while (innerEnd > inner && text[innerEnd - 1] == ' ') --innerEnd;
  // The back goes first, because erasing the front would shift innerEnd and close.
  text.erase(innerEnd, close - innerEnd);
  text.erase(open + 1, inner - open - 1);
}

}  // namespace vorn
