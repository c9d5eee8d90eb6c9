// vorn-cli encoding: a font's encoding vector as an encoding table file,
// as "Export Encoding..." writes it.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

// Writes a font's encoding vector as an encoding table, to a file or to stdout. Both ways start
// from the same loaded model: with an output path the export routine does the whole job and
// reports through the host, without one the table is built in a string and printed here. The font
// itself is not saved.
int RunEncoding(CliContext& context) {
  std::string font;
  std::string output;
  const CliOption options[] = {OutputOption(output)};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // Returns on success and failure alike, so a failed export never falls back to stdout.
  if (!output.empty()) return ExportEncoding(model, output, context.host) ? ExitDone : ExitStopped;
  std::string text;
  // The table is collected in memory through the pointer, and nothing is printed until it is
  // complete.
  WriteEncoding(model, &text, true, true);
  const bool written = Out(text);
  // The flush stands first so that it runs even if the write failed; status 0 needs both.
  return FlushOut() && written ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration{CliCommand{
    "encoding",
    "write a font's encoding table (.VRE), as Export Encoding does",
    "Usage: vorn-cli encoding FONT [-o FILE.vre]\n\n"
    "Reads the font FONT (a .PFB file) and writes its encoding vector as an\n"
    "encoding table file, exactly as \"Export Encoding...\" of the editor does:\n"
    "the line \"%Custom encoding table for importing into Vorn(TM)\", then\n"
    "\"/Encoding StandardEncoding def\", \"/Encoding ISOLatin1Encoding def\" or\n"
    "a 256-entry array with one \"dup CODE /name put\" line per assigned code;\n"
    "every line ends with CR LF.\n\n"
    "  -o FILE   write the table to FILE (replaced safely) instead of stdout\n\n"
    "Exit status: 0 done, 1 the font could not be read or the file written (the\n"
    "message is on stderr), 2 the command line is wrong.\n",
    RunEncoding}};

}  // namespace

}  // namespace vorn::cli
