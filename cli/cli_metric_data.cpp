/*
 * Loads a font's metric data and writes it out as a PFM, translating the context's settings into
 * those the metrics code takes.
 */
#include "cli/cli_metric_data.h"

#include "app/open_font.h"
#include "cli/cli_output.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"

namespace vorn::cli {

bool LoadMetricDataForCli(CliContext& context, const FontModel& font, const std::string& shownName,
                          MetricData& metrics) {
  const PfmReadSettings readSettings{context.settings.Main.FixAnswer};
  MetricSteps steps;
  // The reading step is supplied as a callback that captures locals by reference, so steps must
  // not outlive this call. Any status but Ignored counts as read; whether data is held is asked of
  // metrics afterwards.
  steps.ReadPfm = [&](MetricData& data, const std::string& path, Host& host) {
    return ReadPfm(data, &font.FontNameText, path, readSettings, host) != pfm_status::Ignored;
  };
  LoadMetricData(font, metrics, context.host, steps);
  if (!metrics.Held()) {
    Err({"vorn-cli: ", shownName, " has no readable PFM file beside it (metric data cannot be created yet)\n"});
    return false;
  }
  return true;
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
