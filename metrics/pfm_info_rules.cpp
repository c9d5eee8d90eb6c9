/*
 * Turns the bytes of a PFM image into the values a dialog shows, and writes edited values back.
 * Load reads the image into a Values; Apply takes that same Values as shown together with an
 * edited one, and patches only the fields that differ between the two. The numeric fields go
 * through one table, NumericFields, which both directions walk by index, so its order must match
 * Values::Numbers and CharSetField. The remaining functions are helpers without state that turn
 * texts and numbers into what the fields accept.
 */
#include "metrics/pfm_info_rules.h"

#include <algorithm>
#include <cmath>

#include "core/app_title.h"
#include "core/text_util.h"
#include "metrics/create_metric_data.h"
#include "metrics/metric_data.h"
#include "metrics/metrics_limits.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"

namespace vorn::pfm_info {

namespace {

namespace L = pfm_layout;

constexpr std::size_t kShownNameChars = 100;
constexpr int kBoldWeight = 700;
// Serves both as the limit in Load and as the weight Apply writes when Bold is cleared, so a
// cleared font loads as not bold again.
constexpr int kNormalWeight = 400;

// A text without a NUL inside the image reads as an empty name.
std::string NameAt(const std::string& image, std::size_t at) {
  std::string name = PfmText(image, at).value_or("");
  if (name.size() > kShownNameChars) name.resize(kShownNameChars);
  return name;
}

// A byte is read unsigned, 0 to 255, while a WORD is sign-extended: 0xFFF6 gives -10. A field past
// the end of the image gives 0.
int NumberAt(const std::string& image, const NumericField& field) {
  if (field.Byte) return field.Offset < image.size() ? static_cast<uint8_t>(image[field.Offset]) : 0;
  return PfmSigned(PfmWord(image, field.Offset).value_or(0));
}

// Moves a table offset that follows the face name; 0 stays 0.
void Move(std::string& image, std::size_t field, long delta, bool keepZero) {
  const uint32_t at = PfmDword(image, field).value_or(0);
  if (keepZero && at == 0) return;
  // The sum is signed because a shorter name gives a negative delta: 300 with -4 becomes 296.
  PutPfmDword(image, field, static_cast<uint32_t>(static_cast<long>(at) + delta));
}

}  // namespace

const std::array<NumericField, 10> NumericFields{{
    {"Cap heigh&t", 161, false, -32767, 32767},
    {"&x-height", 163, false, -32767, 32767},
    {"Lowercase &ascent", 165, false, -32767, 32767},
    {"Lowercase &descent", 167, false, -32767, 32767},
    {"S&uperscript", 171, false, -32767, 32767},
    {"Subscript", 173, false, -32767, 32767},
    {"Superscript size", 175, false, -32767, 32767},
    {"Subscript size", 177, false, -32767, 32767},
    {"Pitc&h&&Family", L::PitchAndFamily, true, 0, 255},
    {"Chars&et", L::CharSet, true, 0, 255},
}};

const std::array<std::string_view, 7> FamilyNames{"Don't care", "Roman",      "Swiss", "Modern",
                                                  "Script",     "Decorative", "Other"};

Values Load(const std::string& image) {
  Values values;
  for (std::size_t k = 0; k < NumericFields.size(); ++k) values.Numbers[k] = NumberAt(image, NumericFields[k]);
  values.MenuName = NameAt(image, L::FaceName);
  values.PsName = NameAt(image, PfmDword(image, L::DriverInfo).value_or(0));
  std::string copyright = image.size() >= L::Copyright + L::CopyrightBytes
                              ? image.substr(L::Copyright, L::CopyrightBytes)
                              : std::string();
  // The NULs turn into blanks before trimming, so text after an embedded NUL stays visible. Only
  // the left side is trimmed; padding at the end stays in the value.
  std::replace(copyright.begin(), copyright.end(), '\0', ' ');
  values.Copyright = std::string(text::TrimLeft(copyright, text::Spaces));
  values.Bold = PfmWord(image, L::Weight).value_or(0) > kNormalWeight;
  values.Italic = image.size() > L::Italic && image[L::Italic] != 0;
  return values;
}

std::string LoadingTitle() { return std::string(AppTitle) + " - PFM Info"; }

std::string Title(std::string_view menuName, bool bold, bool italic) {
  std::string title = "PFM Info - " + std::string(menuName);
  if (bold || italic) title += ",";
  if (bold) title += " Bold";
  if (italic) title += " Italic";
  return title;
}

std::vector<std::string> CopyrightChoices(std::string_view current, const FontModel& font) {
  // The current notice is entered even when empty, so list.back() below has an entry to compare
  // with. Only neighbours are compared, so an equal notice further up the list does not keep a
  // candidate out.
  std::vector<std::string> list{std::string(text::Trim(current.substr(0, metrics_limits::CopyrightChars), text::Spaces))};
  std::vector<std::string> candidates;
  FindCopyrightNotice(font, &candidates);
  for (std::string& entry : candidates)
    if (list.back().substr(0, metrics_limits::CopyrightChars) != entry.substr(0, metrics_limits::CopyrightChars))
      list.push_back(std::move(entry));
  return list;
}

int NumberOf(std::string_view text, const NumericField& field) {
  const text::ValResult read = text::BasicVal(text::Trim(text, text::BlanksAndTabs));
  const double value = read.Overflow ? 0.0 : read.Value;
  // The limits are tested before the conversion, so a huge number never reaches the cast to int.
  // An overflowing text counts as 0 and is then limited like any other value.
  if (value <= field.Min) return field.Min;
  if (value >= field.Max) return field.Max;
  return static_cast<int>(std::nearbyint(value));
}

int FamilyIndex(int pitchAndFamily) { return std::min(pitchAndFamily / 16, OtherFamily); }

// The low four bits are kept and the family goes into the bits above: 82 with index 1 gives 2 | 16
// = 18. An index out of range, like "Other", returns the value unchanged.
int WithFamily(int pitchAndFamily, int index) {
  if (index < 0 || index >= OtherFamily) return pitchAndFamily;
  return (pitchAndFamily & 15) | index * 16;
}

bool MenuNameTooLong(std::string_view menuName) { return menuName.size() > metrics_limits::MenuNameChars; }

Outcome Apply(MetricData& data, const FontModel& font, const Values& shown, const Values& edited) {
  Outcome outcome;
  std::string& image = data.PfmImage;
  // Every fixed offset patched below lies before DeviceName, so this one test covers the direct
  // indexing too. A shorter image is left untouched and reports no writes.
  if (image.size() < L::DeviceName) return outcome;
  const auto wrote = [&] {
    ++outcome.Writes;
    ++data.MetricsChanged;
  };

  for (std::size_t k = 0; k < NumericFields.size(); ++k) {
    const NumericField& field = NumericFields[k];
    const int value = std::clamp(edited.Numbers[k], field.Min, field.Max);
    if (value == shown.Numbers[k]) continue;
    if (field.Byte)
      image[field.Offset] = static_cast<char>(value);
    else
      PutPfmWord(image, field.Offset, static_cast<uint32_t>(value) & 0xFFFF);
    wrote();
    if (k == CharSetField) outcome.CharSetChanged = true;
  }

  if (edited.Copyright != shown.Copyright) {
    // Cut or filled with NULs to exactly 60 bytes, so the replacement moves nothing behind it.
    std::string copyright = edited.Copyright.substr(0, L::CopyrightBytes);
    copyright.resize(L::CopyrightBytes, '\0');
    image.replace(L::Copyright, L::CopyrightBytes, copyright);
    wrote();
  }
  if (edited.Bold != shown.Bold) {
    PutPfmWord(image, L::Weight, edited.Bold ? kBoldWeight : kNormalWeight);
    wrote();
  }
  if (edited.Italic != shown.Italic) {
    image[L::Italic] = edited.Italic ? 1 : 0;
    wrote();
  }

  // A name holds no NUL: what follows one would be lost in the file.
  const std::string newName = edited.MenuName.substr(0, edited.MenuName.find('\0'));
  if (newName != shown.MenuName && !newName.empty()) {
    const std::size_t end = image.find('\0', L::FaceName);
    if (end != std::string::npos) {
      // The NUL itself stays in place and is not counted. "Arial" to "Helvetica" gives 9 - 5 = 4,
      // so a driver name at 216 is found at 220 afterwards.
      const long delta = static_cast<long>(newName.size()) - static_cast<long>(end - L::FaceName);
      image.replace(L::FaceName, end - L::FaceName, newName);
      Move(image, L::DriverInfo, delta, false);
      Move(image, L::ExtentTable, delta, false);
      Move(image, L::PairKernTable, delta, true);
      Move(image, L::TrackKernTable, delta, true);
      UpdatePfmSize(data);
      wrote();
    }
  }

  // Done after the loop, when the image already holds the new character set.
  if (outcome.CharSetChanged) {
    // The stored pairs stay in the image; the list comes back from it with
    // the names of the new character set.
    data.KernPairList.clear();
    data.UpdateWinCharsetVector(font);
  }
  return outcome;
}

}  // namespace vorn::pfm_info
