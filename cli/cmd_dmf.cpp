// vorn-cli dmf: a dot matrix file read and written back as the dot matrix
// editor's Save writes it.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "dotmatrix/dmf_file.h"

namespace vorn::cli {

namespace {

// Passes a dot matrix file through the program's own reader and writer. The bytes are read, parsed
// into a document, and the document is written out again, either as text on stdout or through the
// save routine when an output file is named. What comes out is therefore built from the parsed
// document, not copied from the input bytes.
int RunDmf(CliContext& context) {
  std::string dmf, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{dmf, "a dot matrix file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  const std::optional<std::string> bytes = ReadDmfFileBytes(dmf, context.host);
  // The reader's explanation is taken from the host's status text, so it must be printed before
  // anything else sets that text.
  if (!bytes) {
    Err({context.host.Status(), "\n"});
    return ExitStopped;
  }
  const DmfDocument document = ReadDmfText(*bytes);
  // The flush is tried only after a successful write, and both must succeed for status 0.
  if (out.empty()) return Out(DmfFileText(document)) && FlushOut() ? ExitDone : ExitStopped;
  return SaveDmfFile(document, out, context.host) ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration(CliCommand{
    "dmf",
    "read a dot matrix file and write it back as the dot matrix editor saves it",
    "Usage: vorn-cli dmf DMF [-o OUT.dmf]\n"
    "\n"
    "Reads the dot matrix file DMF (the \"[Settings]\" section and one block per\n"
    "character) and writes it as the dot matrix editor's Save does: the section\n"
    "unchanged and an empty line, then every character's name line with its\n"
    "metrics and its rows, each line in double quotes, rows without trailing\n"
    "blanks, empty rows at the end left out, an empty line after each block.\n"
    "Lines are ended by CR LF. A file this program wrote comes out unchanged.\n"
    "\n"
    "  -o OUT.dmf    the file to write (default: standard output)\n"
    "\n"
    "Exit status: 0 written, 1 DMF could not be read or OUT not written (the\n"
    "message on stderr), 2 the command line is wrong.\n",
    RunDmf,
});

}  // namespace

}  // namespace vorn::cli
