// The rules of the Edit track kerning dialog, without its widgets: the
// check of each field, the search for an entry by degree, and Add, Modify
// and Delete on the metric data's track kerning list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"

namespace vorn {

// The five fields in entry order: "Degr&ee", "M&inSize", "Mi&nAmount",
// "Ma&xSize", "MaxAm&ount".
namespace track_field {
inline constexpr int Degree = 0;
inline constexpr int MinSize = 1;
inline constexpr int MinAmount = 2;
inline constexpr int MaxSize = 3;
inline constexpr int MaxAmount = 4;
inline constexpr int Count = 5;
}  // namespace track_field

// The range of a field: the sizes 1 ... 32767, the others -32767 ... 32767.
int TrackFieldMin(int field);
inline constexpr int TrackFieldMax = 32767;

enum class TrackFieldCheck { Empty, Valid, Invalid };
// The check when a field is left: an empty field is not checked; a whole
// number within the field's range is valid (its value in *value).
TrackFieldCheck CheckTrackField(int field, std::string_view text, int* value = nullptr);

// The entry with that degree in the list.
std::optional<std::size_t> FindTrackDegree(const std::vector<std::string>& list, int degree);

// The entry the five field texts make; nullopt unless every field is valid.
std::optional<TrackKernEntry> TrackEntryOfFields(const std::array<std::string, 5>& fields);

// Add inserts the entry after the selected one (at the end without one) and
// returns its index; Modify replaces the selected entry; Delete removes it.
// Each counts one change of the metric data; false (nothing changed) for a
// selection outside the list.
std::size_t AddTrackEntry(MetricData& data, std::optional<std::size_t> selected, const TrackKernEntry& entry);
bool ModifyTrackEntry(MetricData& data, std::size_t selected, const TrackKernEntry& entry);
bool DeleteTrackEntry(MetricData& data, std::size_t selected);

}  // namespace vorn
