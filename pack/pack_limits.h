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

namespace vorn::pack_limits {

// The packer.
// The conversion buffer a charstring's tokens may fill: 8000 - 17 bytes of
// it, the rest being the record's own bytes; a longer one is cut to 7982
// bytes ending with endchar.
inline constexpr int CharTokenBytes = 8000 - 17 - 1;
// The first length the search rounds look for, in bytes.
inline constexpr int InitialShortestLength = 8192;
// Subroutines a packed font may hold.
inline constexpr int MaxSubrs = 1900;
// Once the match table holds more than this, shorter matches are refused.
inline constexpr int MatchTableSoftLimit = 24999;
// The longest candidates of a round handled first.
inline constexpr int RankingListSize = 1000;
// A cross search lets the window process its events at every item whose
// number is one less than a multiple of this.
inline constexpr int CrossSearchPollInterval = 64;
// Bytes read for one record of the record file.
inline constexpr int RecordChunk = 16000;
// A record's name field.
inline constexpr int RecordNameBytes = 16;
inline constexpr unsigned char RecordFillerByte = 250;
// Subroutine calls a charstring may nest (Type 1's limit); the packed font
// keeps to it.
inline constexpr int MaxSubrNesting = 10;
// A charstring whose calls are followed deeper than this is left as it is
// (a loop of calls).
inline constexpr int NestingTraceGuard = 64;

}  // namespace vorn::pack_limits
