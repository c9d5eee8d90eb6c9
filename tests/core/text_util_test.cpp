/*
 * Checks the text helpers: trimming, comparing without case, reading numbers and splitting into
 * lines. Most tests run a table and name the current row in a trace, so a failure shows its input.
 * The number readers differ in strictness: some take the whole text or nothing, others read a
 * prefix and ignore the rest. The decimal reader is held against strtod in the C locale, then run
 * again under a decimal comma to show that its results don't change.
 */
#include "core/text_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/comma_locale.h"

namespace vorn {
namespace {

using namespace std::string_view_literals;

// One text trimmed with every blank set: each set keeps exactly the
// characters the others drop, which the callers rely on.
struct TrimCase {
  std::string_view text;
  // The expected results, one for each blank set, in the order in which the loop below checks
  // them.
  std::string_view spaces, blanksAndTabs, blanksAndLineEnds, profileBlanks, cSpace, psWhiteSpace;
};

TEST(TextUtil, TrimDropsOnlyTheBlanksOfItsSet) {
  // Trimming stops at the first character outside the set. ProfileBlanks has the carriage return
  // but not the line feed, so "\r\na\r\n" loses just its first character. Texts with a NUL need
  // the sv suffix, as a plain literal would end at the NUL.
  const TrimCase cases[] = {
      {"", "", "", "", "", "", ""},
      {"   ", "", "", "", "", "", ""},
      {"  a b  ", "a b", "a b", "a b", "a b", "a b", "a b"},
      {"\t a \t", "\t a \t", "a", "a", "a", "a", "a"},
      {"\r\na\r\n", "\r\na\r\n", "\r\na\r\n", "a", "\na\r\n", "a", "a"},
      {" \r a \r ", "\r a \r", "\r a \r", "a", "a", "a", "a"},
      {"\f\va\v\f", "\f\va\v\f", "\f\va\v\f", "\f\va\v\f", "a", "a", "\va\v"},
      {"\0 a \0"sv, "\0 a \0"sv, "\0 a \0"sv, "\0 a \0"sv, "\0 a \0"sv, "\0 a \0"sv, "a"},
      {" \t\r\n", "\t\r\n", "\r\n", "", "\n", "", ""},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(text::Trim(c.text, text::Spaces), c.spaces);
    EXPECT_EQ(text::Trim(c.text, text::BlanksAndTabs), c.blanksAndTabs);
    EXPECT_EQ(text::Trim(c.text, text::BlanksAndLineEnds), c.blanksAndLineEnds);
    EXPECT_EQ(text::Trim(c.text, text::ProfileBlanks), c.profileBlanks);
    EXPECT_EQ(text::Trim(c.text, text::CSpace), c.cSpace);
    EXPECT_EQ(text::Trim(c.text, text::PsWhiteSpace), c.psWhiteSpace);
  }
}

TEST(TextUtil, TrimLeftAndRightTakeOneSideEach) {
  const struct {
    std::string_view text, left, right;
  } cases[] = {
      {"", "", ""},
      {" \t ", "", ""},
      {" \ta b\t ", "a b\t ", " \ta b"},
      {"a", "a", "a"},
      {"\ra\r", "\ra\r", "\ra\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(text::TrimLeft(c.text, text::BlanksAndTabs), c.left);
    EXPECT_EQ(text::TrimRight(c.text, text::BlanksAndTabs), c.right);
  }
  // The result is a view into the text, not a copy.
  const std::string_view s = "  x  ";
  EXPECT_EQ(text::Trim(s, text::Spaces).data(), s.data() + 2);
}

TEST(TextUtil, PostScriptWhiteSpaceHoldsNulButNotVerticalTab) {
  for (const char c : {' ', '\t', '\n', '\r', '\f', '\0'}) EXPECT_TRUE(text::IsIn(c, text::PsWhiteSpace)) << int(c);
  for (const char c : {'\v', 'a', '%', '/'}) EXPECT_FALSE(text::IsIn(c, text::PsWhiteSpace)) << int(c);
}

// Section and key names: only A-Z fold; a Latin-1 letter (here the bytes of
// E and e acute) and the characters around Z and z stay themselves.
TEST(TextUtil, EqualsNoCaseFoldsOnlyTheAsciiLetters) {
  // "@[" and "`{" differ by 0x20, just as capital and small letters do, and so do the two Latin-1
  // bytes. Folding by that bit alone would wrongly make them equal. A NUL is compared like any
  // other character and doesn't end the text.
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"", "", true},           {"Settings", "SETTINGS", true}, {"GenDMF", "gendmf", true},
      {"Key", "Keys", false},   {"Keys", "Key", false},         {"a", "", false},
      {"\xc9", "\xe9", false}, {"@[", "`{", false},             {"Z_1", "z_1", true},
      {"A\0B"sv, "a\0b"sv, true}, {"A\0B"sv, "a"sv, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(text::EqualsNoCase(c.a, c.b), c.equal);
    // The comparison must not depend on the order of its arguments, which matters most when one
    // text is the start of the other.
    EXPECT_EQ(text::EqualsNoCase(c.b, c.a), c.equal);
  }
}

TEST(TextUtil, DigitsValueIsStrictAndBoundedInLength) {
  const struct {
    std::string_view text;
    std::size_t maxDigits;
    std::optional<int> value;
  } cases[] = {
      {"0", 6, 0},          {"42", 6, 42},          {"000007", 6, 7},        {"999999", 6, 999999},
      {"1000000", 6, {}},   {"12345", 5, 12345},    {"123456", 5, {}},       {"", 6, {}},
      {"-1", 6, {}},        {"+1", 6, {}},          {" 1", 6, {}},           {"1 ", 6, {}},
      {"1a", 6, {}},        {"\xb2", 6, {}},        {"999999999", 9, 999999999},
      {"1234567890", 9, {}}, {"1234567890", 12, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.maxDigits));
    EXPECT_EQ(text::DigitsValue(c.text, c.maxDigits), c.value);
    // IsDigits has no limit on the length, so it accepts texts that are too long for DigitsValue.
    EXPECT_EQ(text::IsDigits(c.text), !c.text.empty() && c.text.find_first_not_of("0123456789") == std::string_view::npos);
  }
}

TEST(TextUtil, SignedDecimalValueReadsAWholeWordAsStrtollDoes) {
  const struct {
    std::string_view text;
    std::optional<long long> value;
  } cases[] = {
      {"0", 0},
      {"-12", -12},
      {"+12", 12},
      {"007", 7},
      {"9223372036854775807", LLONG_MAX},
      {"9223372036854775808", LLONG_MAX},
      {"99999999999999999999999", LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN},
      {"-9223372036854775809", LLONG_MIN},
      {"-99999999999999999999999", LLONG_MIN},
      {"", {}},
      {"-", {}},
      {"+", {}},
      {"--1", {}},
      {"1.5", {}},
      {"12 ", {}},
      {" 12", {}},
      {"0x10", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(text::SignedDecimalValue(c.text), c.value);
  }
}

TEST(TextUtil, LeadingIntegerReadsThePrefixAndSaturatesAtItsCap) {
  const struct {
    std::string_view text;
    std::int64_t cap;
    std::string_view skipped;
    std::int64_t value;
  } cases[] = {
      {"", 1000000, "", 0},
      {"abc", 1000000, "", 0},
      {"12abc", 1000000, "", 12},
      {"-12", 1000000, "", -12},
      {"+12", 1000000, "", 12},
      {"-", 1000000, "", 0},
      {" 12", 1000000, "", 0},  // nothing skipped: the blank stops it
      {" \t\r\n12 3", 1000000, " \t\r\n", 12},
      {"\f12", 1000000, " \t\r\n", 0},
      {"12.9", 1000000, "", 12},
      {"999999", 1000000, "", 999999},
      {"1000000", 1000000, "", 1000000},
      {"12345678", 1000000, "", 1234567},  // digits after the cap is reached are dropped
      {"99999999999999999999", 1'000'000'000'000, "", 9'999'999'999'999},
      {"-99999999999999999999", 1'000'000'000'000, "", -9'999'999'999'999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(text::LeadingInteger(c.text, c.cap, c.skipped), c.value);
  }
}

TEST(TextUtil, BasicValReadsDecimalAndRadixForms) {
  const struct {
    std::string_view text;
    double value;
    bool overflow;
  } cases[] = {
      {"", 0, false},
      {"x", 0, false},
      {"12", 12, false},
      {"-12", -12, false},
      {"+12", 12, false},
      {"12abc", 12, false},
      {"1.5", 1.5, false},
      {".5", 0.5, false},
      {"-3.25x", -3.25, false},
      {"1.5E2", 150, false},
      {"1e-2", 0.01, false},
      {"1D2", 100, false},
      {"1E", 1, false},  // an exponent needs a digit
      {"1E+", 1, false},
      {"\t1\t2", 12, false},  // tabs are dropped
      {" 12", 0, false},      // a space is not
      {"1E999", 0, true},
      {"1E-999", 0, false},
      {"0.0000001E-400", 0, false},
      {"&H10", 16, false},
      {"&hff", 255, false},
      {"&HFFFF", -1, false},
      {"&H8000", -32768, false},
      {"&H10000", 65536, false},
      {"&HFFFFFFFF", -1, false},
      {"&H1FFFFFFFF", 0, true},
      {"&O17", 15, false},
      {"&o177777", -1, false},
      {"&O8", 0, false},
      {"&H", 0, false},
      {"&X1", 0, false},
      {"&", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const text::ValResult r = text::BasicVal(c.text);
    // Allows for a tiny rounding difference, since a value like 0.01 has no exact double.
    EXPECT_DOUBLE_EQ(r.Value, c.value);
    EXPECT_EQ(r.Overflow, c.overflow);
  }
}

// Decimal prefixes as strtod reads them in the C locale (hexadecimal forms
// aside): the value and the characters taken.
constexpr std::string_view DecimalTexts[] = {
    "0", "12", "-80", "+7", "12.6", "-0.5", ".5", "5.", "  \t\n\v\f\r3.25 rest", "1e3", "1.5E-2", "2e", "2e+",
    "7 2", "12,5", "-.75x", "1e400", "-1e400", "1e-400", "0.0000e999", "12345678901234567890123", "inf",
    "-Infinity", "nan", "",  "abc", "-", "+", "+-5", "-+5", "--5", ".", "-.", "e5", " ", ",5",
};

void ExpectAsStrtod(std::string_view text) {
  SCOPED_TRACE(std::string(text));
  // strtod needs a terminated string, which a view doesn't promise.
  const std::string copy(text);
  char* stop = nullptr;
  const double expected = std::strtod(copy.c_str(), &stop);
  const auto taken = static_cast<std::size_t>(stop - copy.c_str());
  // A start value that none of the texts can produce shows that the count is written even when
  // nothing was read and it has to be 0.
  std::size_t used = 99;
  const std::optional<double> value = text::LeadingDecimal(text, &used);
  EXPECT_EQ(used, taken);
  // Having a value and having taken characters must agree. That is how a text reading as 0 differs
  // from one that holds no number.
  ASSERT_EQ(value.has_value(), taken > 0);
  if (!value) return;
  // A NaN is unequal even to itself, so it needs its own check. The sign is compared separately
  // below because 0 and -0 are equal.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(*value));
  } else {
    EXPECT_EQ(*value, expected);
    EXPECT_EQ(std::signbit(*value), std::signbit(expected));
  }
}

TEST(TextUtil, LeadingDecimalReadsAsStrtodInTheCLocale) {
  // strtod is the yardstick here and depends on the locale, so the test is void unless the decimal
  // point is in force.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ".");
  for (const std::string_view text : DecimalTexts) ExpectAsStrtod(text);
  // No hexadecimal form: the 0 before the x.
  std::size_t used = 0;
  // strtod would read all of "0x10" as 16, so this text can't be in the shared table and is
  // checked by hand.
  EXPECT_EQ(text::LeadingDecimal("0x10", &used), 0.0);
  EXPECT_EQ(used, 1u);
  EXPECT_FALSE(text::LeadingDecimal("x", &used));
  EXPECT_EQ(used, 0u);
}

TEST(TextUtil, LeadingDecimalIsTheSameInALocaleWithADecimalComma) {
  std::vector<std::optional<double>> inC;
  // The results have to be collected before the locale object below exists, as they are what the
  // second run is compared with.
  for (const std::string_view text : DecimalTexts) inC.push_back(text::LeadingDecimal(text));
  test::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << test::CommaDecimalLocale::Name << " is not available";
  // The C library now reads "1.5" as 1: the locale is in force.
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
  EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
  for (std::size_t i = 0; i < std::size(DecimalTexts); ++i) {
    SCOPED_TRACE(std::string(DecimalTexts[i]));
    const std::optional<double> now = text::LeadingDecimal(DecimalTexts[i]);
    ASSERT_EQ(now.has_value(), inC[i].has_value());
    // NaN results are left out, since they would fail an equality check even when both runs agree.
    if (now && !std::isnan(*now)) {
      EXPECT_EQ(*now, *inC[i]);
    }
  }
  EXPECT_EQ(text::LeadingDecimal("12.6"), 12.6);
}


TEST(TextUtil, SplitLinesTakesEachLineEndAndNoLineAfterTheLast) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> lines;
  };
  // A CR LF pair is one line end, while either character alone is one too. In "a\n\r\nb\r\r" the
  // LF ends "a", the pair ends an empty line, the first CR ends "b" and the second ends another
  // empty line. Nothing follows the last line end, so no further line is added.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\r\nb\r\r", {"a", "", "b", ""}},
      {"\n\n", {"", ""}},
  };
  // PrintToString shows line ends as escapes, so a failing row stays readable.
  for (const Case& c : cases) EXPECT_EQ(text::SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace vorn
