// The Saving options dialog's rules: what it shows on opening, what OK
// stores, and the encoding change it requests, which the caller then
// carries out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class FontModel;
struct Settings;

namespace saving_options {

// The encoding frame's targets and what OK requests.
namespace encoding_request {
inline constexpr int None = 0;
inline constexpr int NoTarget = 1;  // "Change &Encoding" checked without a target
inline constexpr int Standard = 2;
inline constexpr int IsoLatin1 = 3;
inline constexpr int CentralEuropean = 4;
}  // namespace encoding_request

// "to StdEnc", "to ISOL1", "to CEEnc"; empty for anything else.
std::string_view TargetLabel(int target);
// On OK: the recorded target when the box is checked and a target was
// chosen, otherwise the box's state (0, or 1 meaning no conversion target).
int EncodingRequest(bool changeEncodingChecked, int target);

// The "Shortest &match" list's entries.
inline constexpr int ShortestMatchChoices[] = {4, 8, 16, 32, 64, 128, 256, 512};
// The typed number held within 4..512.
int ShortestMatchOnOk(std::string_view typed);

// "Save CharStrings sorte&d": 0 unchecked, else 1 alphabetically or 2 by
// SORT.CSL. Checking the box with neither option selected selects
// alphabetically.
int CharStringOrderOnOk(bool sorted, int option);
int OptionWhenChecked(int option);

struct Values {
  bool NotifyWhenPacked = false;
  bool KeepExistingSubrs = false;
  int SubrStart = 2;
  std::string ShortestMatchText;
  bool ChangeEncoding = false;
  int EncodingTarget = 0;  // 0 none chosen, else 2, 3 or 4
  bool UpdatePFM = false;
  bool CreateBackup = false;
  bool Sorted = false;
  int SortOption = 0;  // 0 neither, 1 alphabetically, 2 by SORT.CSL
  std::string RdToken;
  std::string NpToken;
  std::string NdToken;
};

Values Opening(const Settings& settings, const FontModel& font);
// Stores everything and returns the encoding request. A token field left
// empty keeps the font's old name (a font saved without one would not read).
int StoreOnOk(const Values& values, Settings& settings, FontModel& font);

// After OK: hands the request to ApplyEncodingChange. Returns whether the
// encoding now counts as changed (any non-zero request); the caller then
// brings the metric data's character set into line, refreshes the
// encoding list and shows the selected entry's charstring again.
bool PerformEncodingRequest(FontModel& font, int request);

}  // namespace saving_options
}  // namespace vorn
