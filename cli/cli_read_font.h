// Reading the font a vorn-cli command names, as "&Open..." reads it.
#pragma once

#include <string>

#include "cli/cli_command.h"

namespace vorn {
class FontModel;
}

namespace vorn::cli {

// Reads the PFB (or the PFB beside a named PFM) at path into model with the
// context's settings and host. True when the font was read completely; the
// messages of a failed read are on stderr. A read that passed over a damaged
// charstring entry is not complete; one that read every entry in spite of
// damaged bytes is (its diagnostic is on stderr).
bool ReadFontForCli(CliContext& context, const std::string& path, FontModel& model);

}  // namespace vorn::cli
