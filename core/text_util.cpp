/*
 * Trims blanks, cuts text into lines and turns digits into numbers, keeping no state between
 * calls. The trimmed texts and lines are views into the caller's buffer, which must outlive them.
 * The strict readers pass the text to IsDigits before they add up a value, while the prefix
 * readers stop at the first character that does not fit. BasicVal sends the & forms to RadixVal.
 * It and LeadingDecimal leave decimal conversion to std::from_chars, whose one out-of-range error
 * covers both too large and too small, so OutOfRangeValue tells the two apart from the text.
 */
#include "core/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vorn::text {

std::string_view TrimLeft(std::string_view s, std::string_view blanks) {
  const auto first = s.find_first_not_of(blanks);
  // An all-blank text must be caught here, because substr(npos) would throw.
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view TrimRight(std::string_view s, std::string_view blanks) {
  const auto last = s.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::string_view Trim(std::string_view s, std::string_view blanks) { return TrimRight(TrimLeft(s, blanks), blanks); }

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF is one line end: "a\r\n\r\nb" gives "a", "" and "b". Without this step each LF would
    // add another empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The form of std::equal with both ends given returns false for unequal lengths instead of
  // reading past the shorter text.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

std::optional<int> DigitsValue(std::string_view text, std::size_t maxDigits) {
  if (text.size() > std::min<std::size_t>(maxDigits, 9) || !IsDigits(text)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

std::optional<long long> SignedDecimalValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (!IsDigits(text.substr(i))) return std::nullopt;
  // Accumulated negatively so that the smallest value fits.
  constexpr long long lowest = std::numeric_limits<long long>::min();
  long long value = 0;
  bool clamped = false;
  for (; i < text.size(); ++i) {
    const int d = text[i] - '0';
    // Tests before the multiplication, which could overflow. The division rounds toward zero, so
    // the bound is exact: with value at -922337203685477580 a next digit 8 still fits and gives
    // lowest, while 9 clamps.
    if (value < (lowest + d) / 10) {
      clamped = true;
      break;
    }
    value = value * 10 - d;
  }
  if (clamped) return negative ? lowest : std::numeric_limits<long long>::max();
  if (negative) return value;
  // 9223372036854775808 without a minus passes the loop unclamped, but its negation does not fit a
  // long long.
  return value == lowest ? std::numeric_limits<long long>::max() : -value;
}

std::int64_t LeadingInteger(std::string_view text, std::int64_t cap, std::string_view skipped) {
  std::size_t i = 0;
  while (i < text.size() && IsIn(text[i], skipped)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // The cap is tested before a digit is added, so the result can pass it: with cap 100, "12345"
  // gives 123. The result stays below ten times cap, and that product must fit 64 bits.
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (value < cap) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // 99 is above both bases RadixVal is called with, so its d >= base test also ends the number at
  // a character that is no digit.
  return 99;
}

namespace {

ValResult RadixVal(std::string_view s, int base) {
  ValResult r;
  uint64_t v = 0;
  for (char c : s) {
    const int d = HexDigitValue(c);
    if (d >= base) break;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Tested after each digit, so v stays far from the 64-bit limit before the next
    // multiplication.
    if (v > 0xFFFFFFFFu) {
      r.Overflow = true;
      return r;
    }
  }
  // The value, not the count of digits, picks the width: &H8000 and &H00008000 both give -32768,
  // &H10000 gives 65536.
  if (v <= 0xFFFFu)
    r.Value = static_cast<int16_t>(static_cast<uint16_t>(v));
  else
    r.Value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return r;
}

// What an out-of-range decimal number stands for: infinity when its first
// significant digit stands left of the decimal point once the exponent is
// applied, else 0.
double OutOfRangeValue(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (const char c : digits)
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }
  // Without a point, find gives npos and the minimum puts the point at the mantissa's end.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0;
  // Digits before the point from the first significant one, or minus the
  // zeros after the point before it.
  const long long scale = first < point ? static_cast<long long>(point - first)
                                        : -static_cast<long long>(first - point - 1);
  // "0.001e400" has scale -2, and -2 + 400 is positive, so infinity; "1e-400" has scale 1, and 1 -
  // 400 gives 0.
  return scale + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

ValResult BasicVal(std::string_view word) {
  std::string s;
  s.reserve(word.size());
  // Tabs go wherever they stand, so "1\t2" reads as 12; a space stays and ends the number.
  for (char c : word)
    if (c != '\t') s += c;

  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return RadixVal(std::string_view(s).substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixVal(std::string_view(s).substr(2), 8);
    return {};
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string intDigits, fracDigits;
  while (i < s.size() && IsDigit(s[i])) intDigits += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) fracDigits += s[i++];
  }
  if (intDigits.empty() && fracDigits.empty()) return {};

  std::string exponent;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string e;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
    const std::size_t digitsFrom = j;
    while (j < s.size() && IsDigit(s[j])) e += s[j++];
    if (j > digitsFrom) exponent = e;  // an exponent needs a digit
  }

  // from_chars, not strtod: the decimal point must not follow the locale.
  std::string number = "0" + intDigits + "." + fracDigits + "0";
  // The letter is written anew as "e" because from_chars knows no D exponent: "1.5D3" becomes
  // "01.50e3", which is 1500.
  if (!exponent.empty()) number += "e" + exponent;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  ValResult r;
  if (ec == std::errc::result_out_of_range) {
    // Overflow when the decimal point stands far to the right, else underflow to 0.
    r.Overflow = std::isinf(OutOfRangeValue(number));
    return r;
  }
  if (ec != std::errc()) return r;
  r.Value = negative ? -value : value;
  return r;
}


std::optional<double> LeadingDecimal(std::string_view text, std::size_t* used) {
  if (used) *used = 0;
  std::size_t i = 0;
  while (i < text.size() && IsIn(text[i], CSpace)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // from_chars reads a minus itself: after a sign it would be a second one.
  if (i == text.size() || text[i] == '-' || text[i] == '+') return std::nullopt;
  const char* begin = text.data() + i;
  double value = 0;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
  if (end == begin) return std::nullopt;
  // from_chars leaves value untouched on this error, so the result has to come from the characters
  // it matched.
  if (ec == std::errc::result_out_of_range) value = OutOfRangeValue(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  // Counted from the start of text, so white space and sign are included: "  -2.5x" uses 6.
  if (used) *used = static_cast<std::size_t>(end - text.data());
  return negative ? -value : value;
}

}  // namespace vorn::text
