// Saving the font a vorn-cli command made, as "&Save" writes it.
#pragma once

#include <string>
#include <string_view>

#include "cli/cli_command.h"

namespace vorn {
class FontModel;
}

namespace vorn::cli {

// Writes model to out with the PFB writer and the context's settings:
// ExitDone, or ExitStopped with the writer's messages on stderr.
int SaveFontForCli(CliContext& context, FontModel& model, const std::string& out);

// Prints report on stdout, then saves as above. A report that cannot be
// written stops the command before anything is saved.
int ReportThenSaveFont(CliContext& context, FontModel& model, std::string_view report, const std::string& out);

}  // namespace vorn::cli
