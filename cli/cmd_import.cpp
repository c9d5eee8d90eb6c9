// vorn-cli import: a font's subroutines and charstrings replaced by a code
// text file, as "Manual edit" "&Import" does it, and the font saved.
#include <cstdio>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "pack/code_text_import.h"

namespace vorn::cli {

namespace {

int RunImport(CliContext& context) {
  std::string font, codeFile, out;
  const CliOption options[] = {OutputOption(out)};
  // The operands are filled by position: the font comes first, the code text file second.
  const CliOperand operands[] = {{font, "a font file"}, {codeFile, "a code text file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  // Checked before any file is read, so a forgotten -o is reported at once and not after a long
  // import.
  if (out.empty()) return NeedsError(context, "-o OUT");

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // The import changes only the model in memory. FONT itself stays as it is unless OUT names the
  // same file.
  const CodeTextImport result = ImportCodeTextFile(model, codeFile, context.host);
  // The import's last word is an informational status line ("... chars
  // found, ...", "... char(s) lost during import") that the window shows.
  const std::string status = context.host.Status();
  // The status is printed only when the import stopped or lost characters, so a complete import is
  // silent. Texts with a leading blank, the mark of a diagnostic, are not repeated here. The empty
  // test must come first, since front() needs at least one character.
  if (!status.empty() && status.front() != ' ' && (!result.Done || result.CharsLost > 0)) Err({status, "\n"});
  // This comes after the message so that the reason for stopping is still printed, and before the
  // save so that a failed import never produces an OUT.
  if (!result.Done) return ExitStopped;
  // Lost characters do not count as failure: with Done set and CharsLost at 2, the status line
  // goes to stderr, the font is saved, and the exit status is that of the save.
  return SaveFontForCli(context, model, out);
}

const CliCommandRegistration registration(CliCommand{
    "import",
    "replace a font's subroutines and charstrings by a code text file and save",
    "Usage: vorn-cli [--set Section.Key=Value]... import FONT CODEFILE -o OUT\n"
    "\n"
    "Reads the PFB file FONT (or the PFB beside a named PFM), replaces all its\n"
    "subroutines and charstrings with the records of the code text file\n"
    "CODEFILE as \"Manual edit\" \"Import\" does (vorn-cli export writes such a\n"
    "file), and writes the font to OUT with the PFB writer, as save does (with\n"
    "Settings.CreateBackup=1, the default, an existing OUT is first copied to\n"
    "its .BAK name). Everything outside the Subrs array and the CharStrings\n"
    "dictionary stays as it was.\n"
    "\n"
    "  -o OUT        the file to write (needed)\n"
    "\n"
    "Records that are reported (a subroutine number out of range or defined\n"
    "twice, code that does not encode) are skipped and said on stderr, with the\n"
    "number of charstrings lost; the font is saved all the same.\n"
    "\n"
    "Exit status: 0 imported and saved, 1 the read, the import (no such file, an\n"
    "empty file, no subroutine or no charstring record) or the save stopped with\n"
    "a message (on stderr), 2 the command line is wrong.\n",
    RunImport,
});

}  // namespace

}  // namespace vorn::cli
