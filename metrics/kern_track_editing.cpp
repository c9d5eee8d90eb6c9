/*
 * Turns the dialog's five field texts into a track kerning entry and edits the metric data's list,
 * which keeps entries as text. An entry built by TrackEntryOfFields has passed CheckTrackField;
 * the list edits themselves check no ranges. They leave the PFM image alone, which takes over the
 * list when StoreKernTables runs.
 */
#include "metrics/kern_track_editing.h"

#include "core/text_util.h"

namespace vorn {

int TrackFieldMin(int field) {
  return field == track_field::MinSize || field == track_field::MaxSize ? 1 : -TrackFieldMax;
}

TrackFieldCheck CheckTrackField(int field, std::string_view text, int* value) {
  const std::string_view trimmed = text::Trim(text, text::BlanksAndTabs);
  if (trimmed.empty()) return TrackFieldCheck::Empty;
  const auto number = text::SignedDecimalValue(trimmed);
  // Tested before the cast to int, so 32768 is Invalid and *value keeps what it had.
  if (!number || *number < TrackFieldMin(field) || *number > TrackFieldMax) return TrackFieldCheck::Invalid;
  if (value) *value = static_cast<int>(*number);
  return TrackFieldCheck::Valid;
}

std::optional<std::size_t> FindTrackDegree(const std::vector<std::string>& list, int degree) {
  // Texts that do not parse are skipped; with duplicate degrees the first wins.
  for (std::size_t k = 0; k < list.size(); ++k)
    if (const auto entry = ParseTrackKernText(list[k]); entry && (*entry)[track_field::Degree] == degree) return k;
  return std::nullopt;
}

std::optional<TrackKernEntry> TrackEntryOfFields(const std::array<std::string, 5>& fields) {
  TrackKernEntry entry{};
  // An empty field fails too, as only Valid passes.
  for (int f = 0; f < track_field::Count; ++f)
    if (CheckTrackField(f, fields[static_cast<std::size_t>(f)], &entry[static_cast<std::size_t>(f)]) !=
        TrackFieldCheck::Valid)
      return std::nullopt;
  return entry;
}

std::size_t AddTrackEntry(MetricData& data, std::optional<std::size_t> selected, const TrackKernEntry& entry) {
  auto& list = data.TrackKernList;
  // In a list of 4, selection 1 inserts at 2, while a stale selection 9 appends at 4.
  const std::size_t at = selected && *selected < list.size() ? *selected + 1 : list.size();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), TrackKernText(entry));
  ++data.MetricsChanged;
  return at;
}

bool ModifyTrackEntry(MetricData& data, std::size_t selected, const TrackKernEntry& entry) {
  if (selected >= data.TrackKernList.size()) return false;
  data.TrackKernList[selected] = TrackKernText(entry);
  ++data.MetricsChanged;
  return true;
}

bool DeleteTrackEntry(MetricData& data, std::size_t selected) {
  if (selected >= data.TrackKernList.size()) return false;
  data.TrackKernList.erase(data.TrackKernList.begin() + static_cast<std::ptrdiff_t>(selected));
  ++data.MetricsChanged;
  return true;
}

}  // namespace vorn
