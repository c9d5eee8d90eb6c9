// The core's input for a font whose records the conversion wrote.
#pragma once

#include "pack/pack_conversion.h"
#include "pack/pack_core_reference.h"

namespace vorn {

class FontModel;
class PackObserver;

// The font's charstring listing texts and subroutine count, settings with
// Keep as the conversion left it, and Records viewing conversion.Records
// (which must outlive the input).
PackCoreInput PackCoreInputFor(const FontModel& font, const PackConversion& conversion,
                               const PackCoreSettings& settings, PackObserver* observer = nullptr);

}  // namespace vorn
