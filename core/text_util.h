// Text helpers shared by every layer: trimming with a named blank set and the
// number forms the program reads. The blank sets differ on purpose (each
// matches what one kind of text treats as a blank), so every caller names the
// set it means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn::text {

// Basic's Trim: spaces only.
inline constexpr std::string_view Spaces = " ";
// Blanks of a listing or sample line: space and tab.
inline constexpr std::string_view BlanksAndTabs = " \t";
// Blanks of typed or pasted text: space, tab, CR and LF.
inline constexpr std::string_view BlanksAndLineEnds = " \t\r\n";
// What the system's profile functions drop around names and values.
inline constexpr std::string_view ProfileBlanks = " \t\r\f\v";
// What C's isspace calls white space (strtol and atoi skip it).
inline constexpr std::string_view CSpace = " \t\n\v\f\r";
// PostScript's white space: it ends a token wherever it stands (NUL too).
inline constexpr std::string_view PsWhiteSpace{"\0\t\n\f\r ", 6};

inline bool IsIn(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a hexadecimal digit (either case); 99 for any other character.
int HexDigitValue(char c);

std::string_view TrimLeft(std::string_view s, std::string_view blanks);
std::string_view TrimRight(std::string_view s, std::string_view blanks);
std::string_view Trim(std::string_view s, std::string_view blanks);

// The lines of a text whose lines end at CR LF, CR or LF; a line end at
// the text's end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Whether a and b are the same text with the letters A-Z matched in either
// case, as the profile functions match section and key names; no other
// character folds, whatever the locale.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Whether text is one or more of the digits 0-9 and nothing else.
bool IsDigits(std::string_view text);

// Strict: the value of a text of 1 to maxDigits digits (no sign, no blank);
// nullopt for anything else. maxDigits is at most 9, so the value fits an int.
std::optional<int> DigitsValue(std::string_view text, std::size_t maxDigits);

// Strict: a whole text of an optional sign and at least one digit, as
// strtoll reads it, clamped to the range of long long; nullopt for anything else.
std::optional<long long> SignedDecimalValue(std::string_view text);

// Prefix: the number a text begins with, as Basic's Val reads an integer:
// the characters of skipped passed over, an optional sign, the digits; 0 when
// there are none. Digits stop counting once the value reaches cap, so absurdly
// long runs stay large instead of overflowing.
std::int64_t LeadingInteger(std::string_view text, std::int64_t cap, std::string_view skipped = {});

// Prefix: the decimal number a text begins with, as strtod reads one in the
// C locale, whatever locale the program runs in (a "." is the decimal point
// everywhere): C white space skipped, an optional sign, digits with a
// fraction, an exponent, or inf and nan; a value beyond a double is infinite,
// one too small for it 0. nullopt when the text begins with no number; used,
// when given, is then 0, else the characters the number took (the white
// space included). No hexadecimal form.
std::optional<double> LeadingDecimal(std::string_view text, std::size_t* used = nullptr);

// Prefix: the leading numeric part of a word as Basic's Val reads it: tabs
// dropped, an optional sign, digits, a decimal fraction and an exponent (E or
// D), or the &H and &O forms, which are 16-bit when they fit and 32-bit
// otherwise (so &HFFFF is -1). Overflow is set when the value is beyond a
// double (or the &H/&O form beyond 32 bits); Value is then 0.
struct ValResult {
  double Value = 0;
  bool Overflow = false;
};
ValResult BasicVal(std::string_view word);

}  // namespace vorn::text
