// The packing subsystem's limits, in one place.
#pragma once

#include <cstddef>

namespace vorn::pack_limits {

// The conversion buffer: 32000 bytes, two per token.
inline constexpr std::size_t ConversionBytes = 32000;
inline constexpr std::size_t ConversionTokens = ConversionBytes / 2;
// Subroutine calls expanded inside one another; a subroutine that reaches
// itself would otherwise expand without end.
inline constexpr int MaxExpansionDepth = 64;
// Calls expanded for one top-level body: the depth limit alone still lets a
// subroutine that calls itself twice expand for millions of calls.
inline constexpr int MaxExpansionCalls = 20000;

// Passes of Bind: each pass that changes the text binds one subroutine;
// subroutines that forward to each other in a ring would bind for ever.
inline constexpr int MaxBindPasses = 1000;

}  // namespace vorn::pack_limits
