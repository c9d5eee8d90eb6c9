// The kern lists of the metrics editor: filling them from the PFM image,
// the names and codes of their items, sorting, deleting junk or all pairs,
// and nudging the selected pair's amount. The functions edit the lists;
// the caller brings the image up to date (StoreKernTables) when they
// report a change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "metrics/kern_pair.h"
#include "metrics/metric_data.h"

namespace vorn {

class FontModel;
class Host;

// The parts of a packed pair.
inline int KernAmount(int32_t packed) { return static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16); }
inline int KernFirst(int32_t packed) { return (packed & 65280) / 256; }
inline int KernSecond(int32_t packed) { return packed & 255; }

// The code whose WinCharsetVector name is that name (with its slash): the
// lowest such code, as a search of the code lookup finds it.
std::optional<int> GlyphCode(const MetricData& data, std::string_view name);

// An item for the pair of those codes: "/A /V -80" with the names of
// WinCharsetVector.
KernPairItem MakeKernPairItem(const MetricData& data, int firstCode, int secondCode, int amount);

// A track kerning entry: degree, minimum size, minimum amount, maximum
// size, maximum amount.
using TrackKernEntry = std::array<int, 5>;
inline constexpr char TrackKernSeparator = '|';
// The degree, 14 blanks and the separator, then the four other numbers each
// followed by the separator.
std::string TrackKernText(const TrackKernEntry& entry);
// The five numbers of a TrackKernList text; nullopt when it does not hold them.
std::optional<TrackKernEntry> ParseTrackKernText(std::string_view text);

// Recomputes WinCharsetVector and fills TrackKernList and KernPairList from
// the image's tables in their order. A track table that does not end the
// image gets "Error in KernTracks table" and no tracks.
void LoadKernLists(MetricData& data, const FontModel& font, Host& host);

// Sorting modes of "Sort kernpairs".
namespace kern_sort {
inline constexpr int FirstChar = 1;
inline constexpr int SecondChar = 2;
inline constexpr int Kerning = 3;
}  // namespace kern_sort
// Sorts the pair list (equal keys keep their order) and counts a change;
// false for an unknown mode.
bool SortKernPairs(MetricData& data, int mode);

// Removes every pair with amount 0 and every later repetition of a pair
// (same two codes); shows the number removed. Returns the number removed
// (a change was counted when it is not 0).
std::size_t DeleteJunkPairs(MetricData& data, Host& host);
// Removes every pair; as DeleteJunkPairs.
std::size_t DeleteAllPairs(MetricData& data, Host& host);

// Adds delta to the amount of the pair at index: its text, its packed value
// and the amount of the same entry in the image; counts a change. False,
// with nothing changed, for an index outside the list or an amount that a
// signed WORD cannot hold.
bool ChangeSelectedAmount(MetricData& data, std::size_t index, int delta);

}  // namespace vorn
