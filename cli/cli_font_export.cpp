/*
 * Parses the command line, reads the font, then hands the model to one of two callbacks: the
 * exporter for -o, the text maker for stdout.
 */
#include "cli/cli_font_export.h"

#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"

namespace vorn::cli {

int RunFontExport(CliContext& context, FontExport exportTo, FontText text) {
  std::string font;
  std::string output;
  const CliOption options[] = {OutputOption(output)};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  if (!output.empty()) return exportTo(model, output, context.host) ? ExitDone : ExitStopped;
  const bool written = Out(text(model));
  // stdout is buffered, so a failed write may show only at the flush.
  return FlushOut() && written ? ExitDone : ExitStopped;
}

}  // namespace vorn::cli
