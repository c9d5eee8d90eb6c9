#include "dotmatrix/dmf_number.h"

#include <charconv>
#include <cmath>

#include "dotmatrix/dmf_limits.h"

namespace vorn {

double ParseNumber(std::string_view text, int decimals) {
  std::string kept;
  bool point = false;
  for (const char c : text) {
    if (kept.size() >= DmfNumberLength) break;
    if (c == ' ') continue;
    if (c == '.') {
      if (point) break;
      point = true;
    } else if (!(c >= '0' && c <= '9') && c != '-') {
      break;
    }
    kept.push_back(c);
  }
  // The kept text is read as a number reads from its start: one sign, the
  // digits, the point and the digits after it; a minus sign further on ends it.
  std::size_t i = 0;
  std::string number;
  if (i < kept.size() && kept[i] == '-') number.push_back(kept[i++]);
  while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') number.push_back(kept[i++]);
  if (i < kept.size() && kept[i] == '.') {
    ++i;
    std::string fraction;
    while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') fraction.push_back(kept[i++]);
    // Cutting on the digits is exact where a multiplication is not.
    if (decimals < 0) decimals = 0;
    if (fraction.size() > static_cast<std::size_t>(decimals)) fraction.resize(static_cast<std::size_t>(decimals));
    if (!fraction.empty()) number += "." + fraction;
  }
  if (number.empty() || number == "-") return 0;
  // from_chars, not strtod: the window runs under the user's locale, whose
  // decimal point may be a comma.
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value == 0 ? 0 : value;  // no negative zero
}

std::string DmfNumberText(double value) {
  // to_chars, not printf: the point must not follow the user's locale.
  char buffer[400];
  const std::to_chars_result done = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, done.ec == std::errc() ? done.ptr : buffer);
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace vorn
