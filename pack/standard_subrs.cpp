/*
 * Encodes the five standard texts once, on first use, and serves all later lookups and comparisons
 * from that one table.
 */
#include "pack/standard_subrs.h"

#include "core/charstring_codec.h"

namespace vorn {

namespace {

// The texts hold only numbers and command names, so they encode without a
// host to complain to.
std::string Encode(std::string_view text) {
  std::string body;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(' ', at);
    const std::string_view word = text.substr(at, end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    // Two blanks in a row, or one at the start, give an empty word, which is skipped.
    if (word.empty()) continue;
    int32_t value = 0;
    if (ParseNumberWord(word, value) == NumberWord::Number)
      body += EncodeNumber(value);
    else if (const auto command = FindCommand(word))
      body += CommandBytes(*command);
  }
  return body;
}

// A function-local static is built on the first call, so code that runs during static
// initialization can use it too.
const std::array<std::string, StandardSubrCount>& Bodies() {
  static const std::array<std::string, StandardSubrCount> bodies = [] {
    std::array<std::string, StandardSubrCount> b;
    for (int i = 0; i < StandardSubrCount; ++i) b[static_cast<std::size_t>(i)] = Encode(StandardSubrTexts[static_cast<std::size_t>(i)]);
    return b;
  }();
  return bodies;
}

}  // namespace

// The reference stays valid for the rest of the program, also the one to the empty string.
const std::string& StandardSubrBody(int number) {
  static const std::string none;
  if (number < 0 || number >= StandardSubrCount) return none;
  return Bodies()[static_cast<std::size_t>(number)];
}

// The range test is needed: an empty body would otherwise equal the empty string returned for a
// number outside the table.
bool IsStandardSubr(int number, std::string_view body) {
  return number >= 0 && number < StandardSubrCount && body == StandardSubrBody(number);
}

}  // namespace vorn
