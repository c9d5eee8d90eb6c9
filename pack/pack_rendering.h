// The packer's third stage: the record file written back by the core
// rendered as command text into a code text file, for the import.
#pragma once

#include <string>
#include <string_view>

#include "pack/pack_status.h"

namespace vorn {

class FontModel;
class Host;
class PackObserver;

// The code text of the records: each subroutine record in number order
// (up to the first record that is not the next subroutine), then one
// record per charstring line of the font, whose name field must be that
// line's; a charstring's text loses its returns. On a wrong name the
// message is shown, the status becomes Aborted and the text so far is
// returned. observer (may be null) hears every record rendered.
std::string RenderPackRecords(const FontModel& font, std::string_view records, Host& host, PackStatusFlag& status,
                              PackObserver* observer = nullptr);

}  // namespace vorn
