// vorn-cli dmf-generate: a Type 1 font generated from a dot matrix file as
// the generation window's "&Generate" does it, and saved.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/dmf_generation.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "fontfile/code_text_file.h"
#include "fontfile/new_font.h"

namespace vorn::cli {

namespace {

int RunDmfGenerate(CliContext& context) {
  std::string dmf, font, out;
  const CliOption options[] = {OutputOption(out), {"--font", font, "a font file"}};
  const CliOperand operands[] = {{dmf, "a dot matrix file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  if (out.empty()) return NeedsError(context, "-o OUT");

  FontModel model;
  if (font.empty())
    CreateNewFont(model, context.host);
  else if (!ReadFontForCli(context, font, model))
    return ExitStopped;

  std::string error;
  const std::string folder = PrivateTempFolder(&error);
  if (folder.empty()) {
    Err({error});
    return ExitStopped;
  }
  // A name of this run's own, so that a window's code text file stays as it is.
  const std::string codeText = JoinPath(folder, "VORNDMF" + std::to_string(::getpid()) + ".TXT");
  const CodeTextImport result = GenerateAndImportDmf(model, dmf, codeText, context.host);
  std::remove(codeText.c_str());
  if (!result.Done) {
    // A dot matrix file that could not be read is said in the status line only.
    const std::string status = context.host.Status();
    if (status.rfind("File '", 0) == 0) Err({status, "\n"});
    return ExitStopped;
  }
  return SaveFontForCli(context, model, out);
}

const CliCommandRegistration registration(CliCommand{
    "dmf-generate",
    "generate a Type 1 font from a dot matrix file and save it",
    "Usage: vorn-cli [--set Section.Key=Value]... dmf-generate DMF [--font FONT] -o OUT\n"
    "\n"
    "Generates Type 1 code from the dot matrix file DMF as the generation\n"
    "window's \"Generate\" does, with the parameters of the file's \"[Settings]\"\n"
    "section (dot cell, dot size and type, track kern, baseline, slant,\n"
    "standard subroutines): every dot becomes a call of one dot subroutine\n"
    "placed by a relative move. The code replaces all subroutines and\n"
    "charstrings of the PFB file FONT or, without --font, of the new font of\n"
    "the built-in template, and the font is written to OUT with the PFB writer.\n"
    "\n"
    "  --font FONT   the font to generate into (default: the new font)\n"
    "  -o OUT        the file to write (needed)\n"
    "\n"
    "Exit status: 0 generated and saved, 1 stopped with a message (on stderr:\n"
    "DMF not found, a dot size that does not suit its type, a character whose\n"
    "width or dots lie beyond -32768..32767 font units, a font that could not\n"
    "be read or saved), 2 the command line is wrong.\n",
    RunDmfGenerate,
});

}  // namespace

}  // namespace vorn::cli
