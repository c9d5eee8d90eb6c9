/*
 * Joins the font's listing lines and subroutine count with the conversion's records and Keep.
 */
#include "pack/pack_core_input.h"

#include "core/font_model.h"

namespace vorn {

PackCoreInput PackCoreInputFor(const FontModel& font, const PackConversion& conversion,
                               const PackCoreSettings& settings, PackObserver* observer) {
  PackCoreInput input;
  input.Records = conversion.Records;
  input.SubrCount = font.SubrCount;
  input.Settings = settings;
  // Must follow the copy of settings, which would overwrite Keep.
  input.Settings.Keep = conversion.Keep;
  input.Observer = observer;
  // Starts after CharStringsLine itself and includes the last line.
  for (int line = font.CharStringsLine + 1; line <= font.LastCharStringLine; ++line)
    input.CharStringTexts.push_back(font.LineText(line));
  return input;
}

}  // namespace vorn
