// A font's metric data for the vorn-cli commands that write its PFM.
#pragma once

#include <string>

#include "cli/cli_command.h"

namespace vorn {
class FontModel;
class MetricData;
}  // namespace vorn

namespace vorn::cli {

// Loads font's metric data as opening the font does, the PFM beside it read
// with the context's settings. False, with a message naming shownName on
// stderr, when no PFM was read.
bool LoadMetricDataForCli(CliContext& context, const FontModel& font, const std::string& shownName, MetricData& metrics);

// Writes metrics to output as a save writes the PFM.
bool WritePfmForCli(CliContext& context, MetricData& metrics, const FontModel& font, const std::string& output);

}  // namespace vorn::cli
