// vorn-cli remove-junk: Remove junk subroutines, then save.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "pack/junk_subroutines.h"

namespace vorn::cli {

namespace {

// Reads a font, removes its junk subroutines in memory and saves the result to the file given with
// -o. The work goes through one FontModel, which must be read completely before the removal and
// changed before the save. A failed read returns early, so nothing is written then.
int RunRemoveJunk(CliContext& context) {
  std::string font, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  if (out.empty()) return NeedsError(context, "-o OUT");
  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // The setting is a number; any value other than 0 turns the check on.
  RemoveJunkSubroutines(model, context.host, context.settings.Main.RearrangeCheck != 0);
  // The report line is the host's status text, so it has to be fetched after the removal. The save
  // follows whatever the count is, even when nothing was removed.
  return ReportThenSaveFont(context, model, context.host.Status() + "\n", out);
}

const CliCommandRegistration registration(CliCommand{
    "remove-junk",
    "remove empty, bare-return, duplicated and forwarding subroutines",
    "Usage: vorn-cli remove-junk FONT -o OUT\n"
    "\n"
    "Reads the PFB file FONT and runs \"Remove junk subroutines\": the calls of\n"
    "empty subroutines, bare returns, duplicates of other subroutines and mere\n"
    "forwarders are redirected, the remaining subroutines move down to close\n"
    "the gaps and the Subrs array is shortened. With Settings.RearrangeCheck=1\n"
    "(the default) every redirection is checked by running every charstring\n"
    "and undone when the old subroutine is still called. Prints the count\n"
    "(\"N subroutines removed\") and saves the font to OUT.\n"
    "\n"
    "Exit status: 0 saved, 1 the read or the save stopped with a message (on\n"
    "stderr), 2 the command line is wrong.\n",
    RunRemoveJunk,
});

}  // namespace

}  // namespace vorn::cli
