// The numbers of dot matrix files: how they are read from text and written.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The number formed by the digits, minus signs and the first decimal point
// of text, blanks skipped; reading stops at any other character, at a
// second decimal point, or when nine characters have been kept. The result
// is cut (not rounded) to decimals places. Empty or non-numeric text gives 0.
double ParseNumber(std::string_view text, int decimals);

// A number as the files hold it: no leading blank, at most three decimals,
// no trailing zeros ("1.5", "12", "-0.25").
std::string DmfNumberText(double value);

}  // namespace vorn
