// The font core's limits, in one place.
#pragma once

#include <cstddef>

namespace vorn::limits {

inline constexpr std::size_t BodySlot = 6000;         // bytes of one subroutine or charstring body
inline constexpr std::size_t DecodeText = 32000;      // characters of a decoded charstring text
inline constexpr int LenIV = 4;                       // lead-in bytes of every encrypted body
inline constexpr int ArraySpare = 10;                 // body arrays are sized to count + 10
inline constexpr std::size_t StringSetting = 255;     // characters of a string setting that are used

}  // namespace vorn::limits
