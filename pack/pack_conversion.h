// The packer's first stage: every subroutine that survives and every
// charstring converted into the token form and written as the record file,
// the five standard subroutines always as subroutines 0 to 4.
#pragma once

#include <string>

#include "pack/pack_status.h"

namespace vorn {

class FontModel;
class Host;
class PackObserver;

struct PackConversion {
  std::string Records;  // the record file's bytes, ending with "/"
  // Keep mode as it stands after the check of subroutines 0 to 4 (cleared,
  // with the font's answer, when they were not the standard ones).
  bool Keep = false;
  int SubrRecords = 0;
};

// Writes the records; the pack's status becomes Aborted on Cancel in a
// question, on a conversion error or on Esc (the records are then
// incomplete and not to be used). observer (may be null) hears every
// subroutine and charstring converted.
PackConversion ConvertForPacking(const FontModel& font, Host& host, PackStatusFlag& status, bool keep,
                                 PackObserver* observer = nullptr);

}  // namespace vorn
