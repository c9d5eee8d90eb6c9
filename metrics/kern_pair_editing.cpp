/*
 * Finds and edits kern pairs by their two codes. KernPairEditor keeps a byte string with two bytes
 * per pair as its search index; Add, Apply and Delete each begin with Lookup, which rebuilds that
 * string when it is stale. Code that inserts, removes or reorders pairs outside the editor must
 * call ListChanged before the next of these calls, or positions will be wrong. Edits that alter
 * the list also raise MetricsChanged.
 */
#include "metrics/kern_pair_editing.h"

#include <cmath>
#include <cstdio>

#include "core/text_util.h"
#include "metrics/kern_lists.h"

namespace vorn {

std::string KernCodeEntryText(const MetricData& data, int code) {
  // Keeps the vector index within 0 to 255 and the number within three digits.
  code &= 255;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", code);
  return std::string(digits) + "  " + data.WinCharsetVector[static_cast<std::size_t>(code)] + "  (" +
         std::string(1, static_cast<char>(code)) + ")";
}

// Pair k occupies bytes 2k and 2k + 1, which is what lets a byte position be halved into a list
// index.
std::string BuildKernPairIndex(const KernPairItems& pairs) {
  std::string index;
  index.reserve(2 * pairs.size());
  for (const KernPairItem& pair : pairs) {
    index += static_cast<char>(KernFirst(pair.Packed));
    index += static_cast<char>(KernSecond(pair.Packed));
  }
  return index;
}

std::optional<std::size_t> FindInKernPairIndex(std::string_view index, int first, int second) {
  // Built from a character list, so a code of 0 is kept as a byte and does not end the string.
  const std::string wanted{static_cast<char>(first & 255), static_cast<char>(second & 255)};
  // For bytes 65 86 86 86 and wanted codes 86 86, the match at 1 is odd and skipped, and the one
  // at 2 gives pair 1. Stepping by one byte is needed because a real match can overlap a false
  // one.
  for (std::size_t at = index.find(wanted); at != std::string_view::npos; at = index.find(wanted, at + 1))
    if (at % 2 == 0) return at / 2;
  return std::nullopt;
}

std::optional<int> KernAmountOfField(std::string_view text) {
  const text::ValResult value = text::BasicVal(text::Trim(text, text::BlanksAndTabs));
  if (value.Overflow) return std::nullopt;
  // Rounded as a whole-number conversion rounds: halves to the even neighbour.
  const double whole = std::nearbyint(value.Value);
  // Tested after rounding: 4999.6 becomes 5000 and is refused.
  if (!(whole > KernAmountLow && whole < KernAmountHigh)) return std::nullopt;
  return static_cast<int>(whole);
}

PairFieldCodes CodesOfPairField(std::string_view field) {
  PairFieldCodes codes;
  // The unsigned cast keeps characters above 127 as codes 128 to 255 instead of negative numbers.
  if (!field.empty()) codes.First = static_cast<unsigned char>(field[0]);
  if (field.size() > 1) codes.Second = static_cast<unsigned char>(field[1]);
  return codes;
}

// Characters after the second are dropped. An empty field with position 1 becomes a blank followed
// by the character.
std::string PairFieldWith(std::string_view field, int position, int code) {
  std::string text(field.substr(0, 2));
  if (text.size() < 2) text.resize(2, ' ');
  text[position == 0 ? 0 : 1] = static_cast<char>(code & 255);
  return text;
}

// With repeated pairs this gives the first copy in list order.
std::optional<std::size_t> KernPairEditor::Lookup() {
  if (indexStale_) {
    index_ = BuildKernPairIndex(data_.KernPairList);
    indexStale_ = false;
  }
  return FindInKernPairIndex(index_, First, Second);
}

// When it returns false, the codes and the amount text keep their former values.
bool KernPairEditor::Load(std::size_t index) {
  if (index >= data_.KernPairList.size()) return false;
  const int32_t packed = data_.KernPairList[index].Packed;
  First = KernFirst(packed);
  Second = KernSecond(packed);
  AmountText = std::to_string(KernAmount(packed));
  return true;
}

KernEditOutcome KernPairEditor::Add(std::optional<std::size_t> selected, std::size_t* at) {
  // Checked before the amount, so an existing pair reports Exists even when the amount text is
  // unusable.
  if (const auto existing = Lookup()) {
    if (at) *at = *existing;
    return KernEditOutcome::Exists;
  }
  const auto amount = KernAmountOfField(AmountText);
  if (!amount) return KernEditOutcome::BadAmount;
  KernPairItems& pairs = data_.KernPairList;
  // A selection past the end of the list is treated as none.
  const std::size_t where = selected && *selected < pairs.size() ? *selected + 1 : pairs.size();
  pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(where), MakeKernPairItem(data_, First, Second, *amount));
  ++data_.MetricsChanged;
  // The insertion moves the pairs behind it, so their index positions no longer hold.
  indexStale_ = true;
  if (at) *at = where;
  return KernEditOutcome::Done;
}

KernEditOutcome KernPairEditor::Apply(std::size_t* at) {
  const auto existing = Lookup();
  if (!existing) return KernEditOutcome::NotFound;
  if (at) *at = *existing;
  KernPairItem& item = data_.KernPairList[*existing];
  const auto amount = KernAmountOfField(AmountText);
  if (!amount) {
    // The amount stored before stays, and the field shows it again.
    AmountText = std::to_string(KernAmount(item.Packed));
    return KernEditOutcome::BadAmount;
  }
  const KernPairItem updated = MakeKernPairItem(data_, First, Second, *amount);
  // The text is compared too, since the glyph names may have changed while codes and amount did
  // not. An equal item counts no change. The index remains valid, because the pair keeps its codes
  // and its place.
  if (updated.Packed != item.Packed || updated.Text != item.Text) {
    item = updated;
    ++data_.MetricsChanged;
  }
  return KernEditOutcome::Done;
}

KernEditOutcome KernPairEditor::Delete(std::size_t* removed) {
  std::size_t count = 0;
  // Each erase makes the index stale, so the next Lookup rebuilds it and finds the following copy,
  // until none is left.
  while (const auto existing = Lookup()) {
    data_.KernPairList.erase(data_.KernPairList.begin() + static_cast<std::ptrdiff_t>(*existing));
    indexStale_ = true;
    ++count;
  }
  if (removed) *removed = count;
  if (count == 0) return KernEditOutcome::NotFound;
  // One change is counted however many copies went.
  ++data_.MetricsChanged;
  return KernEditOutcome::Done;
}

}  // namespace vorn
