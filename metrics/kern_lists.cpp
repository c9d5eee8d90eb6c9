/*
 * Keeps the editable kern lists in step with the tables of a PFM image. LoadKernLists decodes both
 * tables into list items, each pair holding the same codes and amount as text and as a packed
 * number. Sorting and deleting then work on the lists alone, while ChangeSelectedAmount also
 * patches the image. That patch finds its entry by list index, so after an edit that moves items
 * the image's tables must be stored again before an amount is nudged.
 */
#include "metrics/kern_lists.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"
#include "metrics/metrics_limits.h"
#include "metrics/metrics_messages.h"

namespace vorn {

namespace {

// Little-endian reads that check the bytes left.
std::optional<uint32_t> Word(const std::string& image, std::size_t at) {
  // The position is checked first, as the unsigned subtraction would wrap for one past the end.
  if (at > image.size() || image.size() - at < 2) return std::nullopt;
  // Going through uint8_t keeps bytes above 127 from being sign-extended into the upper bits.
  return static_cast<uint32_t>(static_cast<uint8_t>(image[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(image[at + 1])) << 8;
}
std::optional<uint32_t> Dword(const std::string& image, std::size_t at) {
  const auto low = Word(image, at);
  const auto high = Word(image, at + 2);
  if (!low || !high) return std::nullopt;
  return *low | *high << 16;
}
// Reads the low 16 bits as two's complement: 65456 becomes -80.
int SignedWord(uint32_t word) { return static_cast<int16_t>(static_cast<uint16_t>(word)); }

bool FitsWord(long long value) { return value >= metrics_limits::WordMin && value <= metrics_limits::WordMax; }

}  // namespace

std::optional<int> GlyphCode(const MetricData& data, std::string_view name) {
  for (int code = 0; code < 256; ++code)
    if (data.WinCharsetVector[static_cast<std::size_t>(code)] == name) return code;
  return std::nullopt;
}

KernPairItem MakeKernPairItem(const MetricData& data, int firstCode, int secondCode, int amount) {
  KernPairItem item;
  // Codes are masked to 0 ... 255 as in PackKernPair, so text and packed value name the same
  // glyphs and the lookup stays inside the vector.
  item.Text = data.WinCharsetVector[static_cast<std::size_t>(firstCode & 255)] + " " +
              data.WinCharsetVector[static_cast<std::size_t>(secondCode & 255)] + " " + std::to_string(amount);
  item.Packed = PackKernPair(amount, firstCode, secondCode);
  return item;
}

std::string TrackKernText(const TrackKernEntry& entry) {
  // The entry -1, 8, -20, 72, -150 becomes "-1", 14 blanks and "|8|-20|72|-150|". AddKernPairs
  // finds repeated tracks by comparing these texts, so the format must stay the same everywhere.
  std::string text = std::to_string(entry[0]) + std::string(14, ' ') + TrackKernSeparator;
  for (std::size_t k = 1; k < entry.size(); ++k) text += std::to_string(entry[k]) + TrackKernSeparator;
  return text;
}

std::optional<TrackKernEntry> ParseTrackKernText(std::string_view text) {
  TrackKernEntry entry{};
  std::size_t start = 0;
  for (int& value : entry) {
    // Each of the five numbers needs a separator after it, the last one too; whatever follows the
    // fifth is ignored. Trimming removes the padding behind the degree.
    const std::size_t end = text.find(TrackKernSeparator, start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = text::Trim(text.substr(start, end - start), " ");
    const auto number = text::SignedDecimalValue(field);
    if (!number || !FitsWord(*number)) return std::nullopt;
    value = static_cast<int>(*number);
    start = end + 1;
  }
  return entry;
}

void LoadKernLists(MetricData& data, const FontModel& font, Host& host) {
  // Has to come first, since the pair items below take their names from this vector.
  data.UpdateWinCharsetVector(font);
  data.KernPairList.clear();
  data.TrackKernList.clear();
  const std::string& image = data.PfmImage;

  // An offset of 0 means no table, and an image too short to hold the offset is treated the same
  // way.
  const uint32_t tracks = Dword(image, pfm_offset::TrackKernTable).value_or(0);
  if (tracks != 0) {
    // The table is a count word and 10 bytes a track, five words each: 3 tracks need exactly 32
    // bytes up to the image's end. Testing count first ensures that the subtraction cannot wrap. A
    // damaged track table does not stop the pairs from loading.
    const auto count = Word(image, tracks);
    // The track table ends the image: anything else is a damaged table.
    if (!count || image.size() - tracks - 2 != 10 * static_cast<std::size_t>(*count)) {
      host.MessageBox(metrics_msg::KernTracksError, mb::IconExclamation);
    } else {
      for (std::size_t k = 0; k < *count; ++k) {
        TrackKernEntry entry{};
        // Dereferenced without a test because the size check above has proved that every word lies
        // inside the image.
        for (std::size_t v = 0; v < entry.size(); ++v) entry[v] = SignedWord(*Word(image, tracks + 2 + 10 * k + 2 * v));
        data.TrackKernList.push_back(TrackKernText(entry));
      }
    }
  }

  const uint32_t pairs = Dword(image, pfm_offset::PairKernTable).value_or(0);
  if (pairs == 0) return;
  const uint32_t count = Word(image, pairs).value_or(0);
  for (std::size_t k = 0; k < count; ++k) {
    // After the count word each entry takes four bytes: first code, second code and the amount as
    // a word. Entry 2 starts 10 bytes into the table.
    const std::size_t at = pairs + 2 + 4 * k;
    // The amount is the entry's end, so if it can be read the two code bytes before it are there
    // as well.
    const auto amount = Word(image, at + 2);
    // Only whole entries: the image's own count cannot reach past its end.
    if (!amount) break;
    data.KernPairList.push_back(MakeKernPairItem(data, static_cast<uint8_t>(image[at]),
                                                 static_cast<uint8_t>(image[at + 1]), SignedWord(*amount)));
  }
}

bool SortKernPairs(MetricData& data, int mode) {
  if (mode < kern_sort::FirstChar || mode > kern_sort::Kerning) return false;
  // The keys as numbers: the same order as the three-digit and five-digit
  // text keys, and still right for amounts beyond -10000 ... 89999.
  const auto key = [mode](const KernPairItem& item) {
    // The other code breaks ties in the first two modes. Sorting by amount puts the most negative
    // pairs first, then goes by both codes.
    const int first = KernFirst(item.Packed), second = KernSecond(item.Packed);
    if (mode == kern_sort::FirstChar) return std::make_tuple(first, second, 0);
    if (mode == kern_sort::SecondChar) return std::make_tuple(second, first, 0);
    return std::make_tuple(KernAmount(item.Packed), first, second);
  };
  std::stable_sort(data.KernPairList.begin(), data.KernPairList.end(),
                   [&](const KernPairItem& a, const KernPairItem& b) { return key(a) < key(b); });
  // Counted even when the order was already right.
  ++data.MetricsChanged;
  return true;
}

std::size_t DeleteJunkPairs(MetricData& data, Host& host) {
  // The first of equal pairs stays (unless its amount is 0); later ones go.
  std::unordered_set<int> seen;
  const std::size_t before = data.KernPairList.size();
  std::erase_if(data.KernPairList, [&](const KernPairItem& item) {
    // The codes are noted before the amount is looked at, so "/A /V 0" followed by "/A /V -80"
    // loses both pairs.
    const bool repeated = !seen.insert(item.Packed & 65535).second;
    return repeated || KernAmount(item.Packed) == 0;
  });
  const std::size_t removed = before - data.KernPairList.size();
  host.SetStatus(metrics_msg::PairsRemoved(removed));
  if (removed != 0) ++data.MetricsChanged;
  return removed;
}

std::size_t DeleteAllPairs(MetricData& data, Host& host) {
  const std::size_t removed = data.KernPairList.size();
  data.KernPairList.clear();
  host.SetStatus(metrics_msg::PairsRemoved(removed));
  if (removed != 0) ++data.MetricsChanged;
  return removed;
}

bool ChangeSelectedAmount(MetricData& data, std::size_t index, int delta) {
  if (index >= data.KernPairList.size()) return false;
  KernPairItem& item = data.KernPairList[index];
  // Added in long long so that a large delta cannot overflow before the range check.
  const long long amount = static_cast<long long>(KernAmount(item.Packed)) + delta;
  if (!FitsWord(amount)) return false;
  // The amount is the text after the last blank, so only that part is replaced: "/A /V -80" with
  // delta 5 becomes "/A /V -75".
  const std::size_t blank = item.Text.rfind(' ');
  item.Text = item.Text.substr(0, blank == std::string::npos ? 0 : blank + 1) + std::to_string(amount);
  item.Packed = PackKernPair(static_cast<int>(amount), KernFirst(item.Packed), KernSecond(item.Packed));
  // The same entry of the image's pair table, when the image holds it.
  const uint32_t table = Dword(data.PfmImage, pfm_offset::PairKernTable).value_or(0);
  // Uses the layout LoadKernLists reads: count word, four bytes an entry, amount in the last two.
  // For index 2 that is table + 12.
  const std::size_t at = table + 2 + 4 * index + 2;
  if (table != 0 && Word(data.PfmImage, at)) {
    // Stored low byte first: -75 is FFB5 in hexadecimal, so B5 is written and then FF.
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(amount));
    data.PfmImage[at] = static_cast<char>(word & 255);
    data.PfmImage[at + 1] = static_cast<char>(word >> 8);
  }
  ++data.MetricsChanged;
  return true;
}

}  // namespace vorn
