// vorn-cli encoding: a font's encoding vector as an encoding table file,
// as "Export Encoding..." writes it.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_font_export.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

int RunEncoding(CliContext& context) {
  // RunFontExport drives the command and calls the lambda for the text once it has a model. The
  // lambda neither reads arguments nor writes files, so it has no failure of its own to report.
  return RunFontExport(context, ExportEncoding, [](const FontModel& model) {
    std::string text;
    // WriteEncoding appends its result through the pointer to the local string, which is then
    // returned by value. The model is const here, so exporting cannot change the font.
    WriteEncoding(model, &text, true, true);
    return text;
  });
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
