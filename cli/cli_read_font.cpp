#include "cli/cli_read_font.h"

#include <filesystem>
#include <system_error>

#include "app/engine_settings.h"
#include "app/open_font.h"
#include "cli/cli_output.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "metrics/metric_data.h"

namespace vorn::cli {

bool ReadFontForCli(CliContext& context, const std::string& path, FontModel& model) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  SplitPath(ec ? path : absolute.string(), model.FontFolder, model.FontFileName);
  model.DisplayName = model.FontFileName;
  // The batch commands keep no metric data; a metric file names its font.
  MetricData metrics;
  switch (ResolveOpenTarget(model, metrics, context.host)) {
    case OpenTarget::Font:
      break;
    case OpenTarget::Nothing:
      return false;
    case OpenTarget::DotMatrix:
      Err({"vorn-cli: ", path, " is a dot-matrix file, not a font\n"});
      return false;
  }
  VornDll library;
  const ReadOutcome outcome = ReadFont(model, ReaderSettingsFrom(context.settings), context.host, library);
  if (outcome.kind == ReadOutcome::Done && outcome.lostEntries > 0) {
    // The font lacks glyphs the file holds: no command may take it as read
    // (a save would write the font without them).
    Err({"vorn-cli: ", path, ": ", std::to_string(outcome.lostEntries),
         outcome.lostEntries == 1 ? " charstring entry is" : " charstring entries are", " damaged and not read\n"});
    return false;
  }
  if (outcome.kind == ReadOutcome::Done) return true;
  if (outcome.kind == ReadOutcome::Aborted)
    Err({"vorn-cli: reading ", path, " was aborted\n"});
  return false;
}

}  // namespace vorn::cli
