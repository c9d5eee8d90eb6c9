// vorn-cli dmf-from-bdf: a BDF bitmap font converted into a dot matrix file
// from which dmf-generate makes a Type 1 font that draws the same dots.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "dotmatrix/bdf_file.h"
#include "dotmatrix/bdf_to_dmf.h"
#include "dotmatrix/dmf_file.h"

namespace vorn::cli {

namespace {

// Runs three stages in a row, read, convert and save, each of which needs the result of the one
// before. The first that fails ends the command with ExitStopped, and since saving comes last, a
// failed read or conversion never gets as far as OUT.
int RunDmfFromBdf(CliContext& context) {
  std::string bdf, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{bdf, "a BDF font"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  // The parser accepts a command line without -o, so the need for it is enforced here, before the
  // BDF file is opened.
  if (out.empty()) return NeedsError(context, "-o OUT.dmf");
  const std::optional<BdfFont> font = ReadBdfFile(bdf, context.host);
  if (!font) return ExitStopped;
  // Dereferencing font is valid only after the check above. The host is passed along for the
  // messages of the conversion, which can succeed and still have something to say, as with glyphs
  // left out.
  const std::optional<DmfDocument> document = BdfToDmf(*font, context.host);
  if (!document) return ExitStopped;
  // A document that converted well still gives ExitStopped when it cannot be written.
  return SaveDmfFile(*document, out, context.host) ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration(CliCommand{
    "dmf-from-bdf",
    "convert a BDF bitmap font into a dot matrix file",
    "Usage: vorn-cli dmf-from-bdf FILE.bdf -o OUT.dmf\n"
    "\n"
    "Converts the BDF bitmap font FILE.bdf into a dot matrix file: one\n"
    "character per glyph, named by the glyph's name, its pixels as dots, the\n"
    "left sidebearing at the glyph's leftmost pixel and the advance width in\n"
    "dot columns, every character's first row at the font's top row, so that\n"
    "each dot keeps its place relative to the baseline and to the origin.\n"
    "The \"[Settings]\" section holds the default grid and dot, no track kern\n"
    "and the baseline at the font's lowest pixel, so that dmf-generate makes\n"
    "a Type 1 font that draws the BDF font's pixels with its advance widths.\n"
    "Glyphs wider than 64 dots are left out and names a dot matrix file cannot\n"
    "hold are changed (both said on stderr); a /.notdef is added when missing.\n"
    "\n"
    "  -o OUT.dmf    the file to write (needed)\n"
    "\n"
    "Exit status: 0 written, 1 stopped with a message (FILE.bdf not found or\n"
    "damaged, dots spanning more than 64 rows, OUT not written), 2 the command\n"
    "line is wrong.\n",
    RunDmfFromBdf,
});

}  // namespace

}  // namespace vorn::cli
