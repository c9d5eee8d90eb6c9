/*
 * Turns the PFB writer's yes-or-no result into an exit status, and can print a report first that
 * must succeed before the save starts.
 */
#include "cli/cli_save_font.h"

#include "app/engine_settings.h"
#include "cli/cli_output.h"
#include "core/font_model.h"
#include "fontfile/pfb_writer.h"

namespace vorn::cli {

int SaveFontForCli(CliContext& context, FontModel& model, const std::string& out) {
  return WriteFont(model, WriterSettingsFrom(context.settings), context.host, out) ? ExitDone : ExitStopped;
}

int ReportThenSaveFont(CliContext& context, FontModel& model, std::string_view report, const std::string& out) {
  const bool written = Out(report);
  // FlushOut stands first so that it runs even after a failed Out.
  if (!FlushOut() || !written) return ExitStopped;
  return SaveFontForCli(context, model, out);
}

}  // namespace vorn::cli
