/*
 * Carries the options from the settings and the font into a Values record and back. StoreOnOk
 * writes the edited record and returns an encoding request without acting on it; the caller passes
 * that to PerformEncodingRequest as a separate step. The sort order and the three tokens belong to
 * the font, the other stored options to the settings.
 */
#include "app/saving_options.h"

#include <algorithm>

#include "app/settings.h"
#include "app/settings_dialog_rules.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::saving_options {

namespace {

// An emptied field keeps the old name: a font saved without its procedure
// token could not be read again.
void StoreToken(std::string& token, std::string_view typed) {
  // Only spaces and tabs at the ends are removed, so " RD " is stored as "RD".
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;
  const auto last = typed.find_last_not_of(" \t");
  token = std::string(typed.substr(first, last - first + 1));
}

}  // namespace

std::string_view TargetLabel(int target) {
  switch (target) {
    case encoding_request::Standard: return "to StdEnc";
    case encoding_request::IsoLatin1: return "to ISOL1";
    case encoding_request::CentralEuropean: return "to CEEnc";
    default: return {};
  }
}

int EncodingRequest(bool changeEncodingChecked, int target) {
  if (!changeEncodingChecked) return encoding_request::None;
  // The range test relies on the three targets being consecutive, 2 to 4.
  if (target >= encoding_request::Standard && target <= encoding_request::CentralEuropean) return target;
  return encoding_request::NoTarget;
}

int ShortestMatchOnOk(std::string_view typed) {
  // "2" becomes 4 and "1000" becomes 512. A number in between, such as 100, is kept even though
  // the list does not offer it.
  return std::clamp(settings_dialog::LeadingNumber(typed), 4, 512);
}

int OptionWhenChecked(int option) { return option == 1 || option == 2 ? option : 1; }

int CharStringOrderOnOk(bool sorted, int option) { return sorted ? OptionWhenChecked(option) : 0; }

Values Opening(const Settings& settings, const FontModel& font) {
  Values v;
  v.NotifyWhenPacked = settings.PackFont.NotifyWhenPacked != 0;
  v.KeepExistingSubrs = settings.PackFont.KeepExistingSubrs != 0;
  v.SubrStart = std::clamp(settings.PackFont.SubrStart, 0, 3);
  // The stored number is shown as it is; its limits are applied on OK.
  v.ShortestMatchText = std::to_string(settings.PackFont.ShortestMatch);
  v.UpdatePFM = settings.Main.UpdatePFM != 0;
  v.CreateBackup = settings.Main.CreateBackup != 0;
  v.Sorted = font.CharStringOrder != 0;
  // An order of 3 opens with the box checked and neither option selected, and OK then stores 1.
  v.SortOption = font.CharStringOrder == 1 || font.CharStringOrder == 2 ? font.CharStringOrder : 0;
  v.RdToken = font.RdToken;
  v.NpToken = font.NpToken;
  v.NdToken = font.NdToken;
  return v;
}

int StoreOnOk(const Values& v, Settings& settings, FontModel& font) {
  settings.PackFont.NotifyWhenPacked = v.NotifyWhenPacked ? 1 : 0;
  settings.PackFont.KeepExistingSubrs = v.KeepExistingSubrs ? 1 : 0;
  settings.PackFont.SubrStart = std::clamp(v.SubrStart, 0, 3);
  settings.PackFont.ShortestMatch = ShortestMatchOnOk(v.ShortestMatchText);
  settings.Main.UpdatePFM = v.UpdatePFM ? 1 : 0;
  settings.Main.CreateBackup = v.CreateBackup ? 1 : 0;
  font.CharStringOrder = CharStringOrderOnOk(v.Sorted, v.SortOption);
  StoreToken(font.RdToken, v.RdToken);
  StoreToken(font.NpToken, v.NpToken);
  StoreToken(font.NdToken, v.NdToken);
  return EncodingRequest(v.ChangeEncoding, v.EncodingTarget);
}

bool PerformEncodingRequest(FontModel& font, int request) {
  // Only None leaves the font alone. NoTarget is handed on like a real target and also returns
  // true.
  if (request == encoding_request::None) return false;
  ApplyEncodingChange(font, request);
  return true;
}

}  // namespace vorn::saving_options
