// A font's metric data for the vorn-cli commands that write its PFM.
#pragma once

#include <string>

#include "cli/cli_command.h"

namespace vorn {
class FontModel;
class MetricData;
}  // namespace vorn

namespace vorn::cli {

// Loads font's metric data as opening the font does: the PFM beside it read
// with the context's settings, or, when there is none, metric data created
// from the font. False, with a message on stderr, when a PFM beside it could
// not be read (nothing is created over it) or nothing could be created.
bool LoadMetricDataForCli(CliContext& context, const FontModel& font, const std::string& shownName, MetricData& metrics);

// Writes metrics to output as a save writes the PFM.
bool WritePfmForCli(CliContext& context, MetricData& metrics, const FontModel& font, const std::string& output);

}  // namespace vorn::cli
