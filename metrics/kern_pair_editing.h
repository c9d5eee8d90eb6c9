// The rules of the Edit kernpair dialog, without its widgets: the entries
// of the two code lists, the two-character pair field, the look-up of a
// pair through the pair index, and Add, Apply and Delete on the pair list.
// The dialog edits the metric data's list directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "metrics/metric_data.h"

namespace vorn {

// Entry c of "&First char" and "&Second char": the code as three digits,
// two blanks, the WinCharsetVector name, two blanks, "(", the character, ")".
std::string KernCodeEntryText(const MetricData& data, int code);

// Two bytes (first code, second code) per pair, in list order.
std::string BuildKernPairIndex(const KernPairItems& pairs);
// The list index of the first pair of those codes: a match that starts on a
// second byte straddles two pairs and does not count.
std::optional<std::size_t> FindInKernPairIndex(std::string_view index, int first, int second);

// The amounts the dialog stores lie strictly between these.
inline constexpr int KernAmountLow = -5000;
inline constexpr int KernAmountHigh = 5000;
// Shift+Alt+Left and Shift+Alt+Right in the amount field step by this many
// nudge distances.
inline constexpr int KernDialogLargeStep = 10;

// The amount field's text as a whole number (the leading number, rounded);
// nullopt when it is not greater than KernAmountLow and less than
// KernAmountHigh.
std::optional<int> KernAmountOfField(std::string_view text);

// The pair field: its characters' codes (nullopt for a missing position).
struct PairFieldCodes {
  std::optional<int> First;
  std::optional<int> Second;
};
PairFieldCodes CodesOfPairField(std::string_view field);
// The field with the character of code put at position 0 or 1 (a missing
// first position becomes a blank).
std::string PairFieldWith(std::string_view field, int position, int code);

// What an action of the dialog did.
enum class KernEditOutcome {
  Done,
  Exists,     // Add: the pair is there already (selected)
  NotFound,   // Apply, Delete: there is no such pair
  BadAmount,  // the amount is out of range; the stored one stays
};

// The dialog's state over the metric data's pair list. Every change of the
// list counts one change of the metric data.
class KernPairEditor {
 public:
  explicit KernPairEditor(MetricData& data) : data_(data) {}

  int First = 0;
  int Second = 0;
  std::string AmountText;

  // The list changed outside the editor: the index is rebuilt before the
  // next look-up.
  void ListChanged() { indexStale_ = true; }
  // The pair of First and Second in the list.
  std::optional<std::size_t> Lookup();
  // Takes the codes and amount of the pair at index (a selection of the
  // main list); false outside the list.
  bool Load(std::size_t index);

  // Add: a new pair after the selected one (at the end without one); the
  // index of the pair afterwards (new or existing) in *at.
  KernEditOutcome Add(std::optional<std::size_t> selected, std::size_t* at);
  // Apply and OK: the amount of the existing pair.
  KernEditOutcome Apply(std::size_t* at);
  // Delete: the pair and every later copy of it; how many went in *removed.
  KernEditOutcome Delete(std::size_t* removed);

 private:
  MetricData& data_;
  std::string index_;
  bool indexStale_ = true;
};

}  // namespace vorn
