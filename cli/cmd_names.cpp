// vorn-cli names: the names of a font's charstrings as a charstring names
// list, as "Export CharStrings list..." writes it.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_font_export.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

// Connects the names command to the font export code. RunNames hands RunFontExport the two
// functions ExportCharStringsList and CharStringsListText and returns its result, which Main
// passes on as the exit status. No argument is parsed and no file is touched here; the
// registration entry supplies the command word and help under which Main finds RunNames.
int RunNames(CliContext& context) { return RunFontExport(context, ExportCharStringsList, CharStringsListText); }

// The usage text ends with a newline, so Main adds none when it prints it.
const CliCommandRegistration registration{CliCommand{
    "names",
    "write the list of a font's charstring names (.CSL)",
    "Usage: vorn-cli names FONT [-o FILE.csl]\n\n"
    "Reads the font FONT (a .PFB file) and writes the name of every charstring,\n"
    "with its leading \"/\", in the order of the font's CharStrings dictionary,\n"
    "one per line, each line ending with CR LF, exactly as \"Export CharStrings\n"
    "list...\" of the editor does. Such a list, saved as SORT.CSL in the program\n"
    "folder, orders the charstrings when a font is saved \"according to SORT.CSL\".\n\n"
    "  -o FILE   write the list to FILE (replaced safely) instead of stdout\n\n"
    "Exit status: 0 done, 1 the font could not be read or the file written (the\n"
    "message is on stderr), 2 the command line is wrong.\n",
    RunNames}};

}  // namespace

}  // namespace vorn::cli
