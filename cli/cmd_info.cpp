// vorn-cli info: the text of the Font info message box.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "pack/font_info.h"

namespace vorn::cli {

namespace {

// Builds the whole text in memory from the font model and then sends it to stdout in one piece, so
// a font that cannot be read leaves stdout without partial text. The model is only a source here
// and is not saved.
int RunInfo(CliContext& context) {
  std::string font;
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, {}, operands)) return ExitUsage;
  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // vorn-cli holds no metric data: no kern pair lines, no metric file.
  const std::string text = FontInfoText(model, FontInfoMetrics{}, context.host);
  const bool written = Out(text + "\n");
  // FlushOut stands on the left so that it runs even when Out has already failed; with the
  // operands swapped, a false written would skip it. Both must succeed for ExitDone.
  return FlushOut() && written ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration(CliCommand{
    "info",
    "print the Font info text of a font",
    "Usage: vorn-cli info FONT\n"
    "\n"
    "Reads the PFB file FONT and prints the text that \"Font info\" shows: the\n"
    "size of the Subrs array and the CharStrings dictionary with the bytes they\n"
    "occupy, the subroutines without a final return, the duplicated\n"
    "subroutines and the file names. vorn-cli reads no metric data, so the text\n"
    "has no kern pair lines and names no metric file.\n"
    "\n"
    "Exit status: 0 printed, 1 the read stopped with a message (on stderr), 2 the\n"
    "command line is wrong.\n",
    RunInfo,
});

}  // namespace

}  // namespace vorn::cli
