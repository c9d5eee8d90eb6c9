// Font units as whole numbers. The interpreter keeps real values (div yields
// fractions, and the current point is real); a value becomes whole only
// where a whole number is shown or stored: labels, widths printed or
// written, subroutine numbers and character codes taken from the stack.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

// The nearest whole number, an exact half upwards (as PostScript's round);
// clamped to 32 bits, and 0 for a value that is not a number.
inline int32_t WholeUnits(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::floor(v + 0.5);
  return static_cast<int32_t>(std::clamp<double>(r, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace vorn
