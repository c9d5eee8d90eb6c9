// vorn-cli new: save the new font of the template.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"

namespace vorn::cli {

namespace {

// Builds a font in memory and saves it, with no input file involved. The arguments are checked
// first, then CreateNewFont fills an empty model and SaveFontForCli writes it, its result becoming
// the exit status. A wrong command line therefore ends the run before any font exists.
int RunNew(CliContext& context) {
  std::string out;
  const CliOption options[] = {OutputOption(out)};
  if (!ParseArguments(context, options)) return ExitUsage;
  // out is still empty when -o was not given. No font was read whose name could serve instead, so
  // the command stops here.
  if (out.empty()) return NeedsError(context, "-o OUT");
  FontModel model;
  CreateNewFont(model, context.host);
  return SaveFontForCli(context, model, out);
}

const CliCommandRegistration registration(CliCommand{
    "new",
    "save the new font (NoName, one subroutine, /period and /.notdef)",
    "Usage: vorn-cli [--set Section.Key=Value]... [--yes|--no] new -o OUT\n"
    "\n"
    "Builds the new font of the program's template, the font that generating from\n"
    "a dot-matrix file starts with: NoName 001.000 with subroutine 0 (a 100 by 100\n"
    "square), /period (width 500, calling subroutine 0) and /.notdef (width 500),\n"
    "and writes it to OUT with the PFB writer. The settings apply as for save\n"
    "(Settings.CreateBackup, the read-only question).\n"
    "\n"
    "Exit status: 0 saved, 1 the save stopped with a message (on stderr), 2 the\n"
    "command line is wrong.\n",
    RunNew,
});

}  // namespace

}  // namespace vorn::cli
