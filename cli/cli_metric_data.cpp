#include "cli/cli_metric_data.h"

#include "app/open_font.h"
#include "cli/cli_output.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "metrics/create_metric_data.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"

namespace vorn::cli {

bool LoadMetricDataForCli(CliContext& context, const FontModel& font, const std::string& shownName,
                          MetricData& metrics) {
  const PfmReadSettings readSettings{context.settings.Main.FixAnswer};
  MetricSteps steps;
  steps.ReadPfm = [&](MetricData& data, const std::string& path, Host& host) {
    return ReadPfm(data, &font.FontNameText, path, readSettings, host) != pfm_status::Ignored;
  };
  steps.CreateMetricData = [](MetricData& data, const FontModel& model, Host& host) {
    CreateMetricData(data, model, host);
  };
  LoadMetricData(font, metrics, context.host, steps);
  if (metrics.Held()) return true;
  // A PFM that is there but could not be read is the user's file: no metric
  // data is created in its place, so that no save can overwrite it.
  if (!metrics.MetricFileName.empty())
    Err({"vorn-cli: ", JoinPath(metrics.MetricFolder, metrics.MetricFileName),
         " could not be read; no metric data is created in its place\n"});
  else
    Err({"vorn-cli: ", shownName, " has no FontName to create metric data from\n"});
  return false;
}

bool WritePfmForCli(CliContext& context, MetricData& metrics, const FontModel& font, const std::string& output) {
  PfmWriteSettings writeSettings;
  writeSettings.CreateBackup = context.settings.Main.CreateBackup;
  std::string outFolder;
  // Only the file name goes into the settings, as the display name; WritePfm still gets the full
  // path.
  SplitPath(output, outFolder, writeSettings.DisplayName);
  return WritePfm(metrics, font, context.host, output, writeSettings);
}

}  // namespace vorn::cli
