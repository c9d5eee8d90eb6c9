// The run of a vorn-cli command that writes a text made of a font: to the
// file of -o through the editor's own export (replaced safely, its
// messages), or else to standard output.
#pragma once

#include <string>

#include "cli/cli_command.h"

namespace vorn {
class FontModel;
class Host;
}  // namespace vorn

namespace vorn::cli {

using FontExport = bool (*)(const FontModel& model, const std::string& path, Host& host);
using FontText = std::string (*)(const FontModel& model);

// Takes FONT and -o FILE from the command line, reads the font and writes.
int RunFontExport(CliContext& context, FontExport exportTo, FontText text);

}  // namespace vorn::cli
