// vorn-cli save: read a font and write it again with the PFB writer.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

// Reads a font, applies the changes asked for on the command line and writes it back. The encoding
// and the charstring order are set on the model in memory between the read and the save, so a
// failure in either of the first steps leaves the output file as it was. SaveFontForCli then
// decides the exit status.
int RunSave(CliContext& context) {
  std::string font, out, encoding;
  // Stays 0, the value of "listing", when --order is not given.
  int orderValue = 0;  // CharStringOrder
  const CliOption options[] = {
      OutputOption(out),
      {"--order", orderValue, {{"listing", 0}, {"alpha", 1}, {"list", 2}}},
      {"--encoding", encoding, "standard, isolatin1, ce or a file"},
  };
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // Without -o the font replaces its own file. This is harmless to the read, which has already
  // finished.
  if (out.empty()) out = font;

  // The three words are tested before the value is taken as a file name, so a file that is really
  // called "ce" has to be given as "./ce". An empty value matches no branch and keeps the font's
  // encoding.
  if (encoding == "standard") {
    ApplyEncodingChange(model, 2);
  } else if (encoding == "isolatin1") {
    ApplyEncodingChange(model, 3);
  } else if (encoding == "ce") {
    ApplyEncodingChange(model, 4);
  } else if (!encoding.empty()) {
    // As "&Import Encoding..." does it; the questions follow --yes/--no.
    if (!ImportEncoding(model, encoding, context.host, true)) return ExitStopped;
  }
  // Assigned in every case, so an order already held by the model gives way to the option or its
  // default.
  model.CharStringOrder = orderValue;
  return SaveFontForCli(context, model, out);
}

const CliCommandRegistration registration(CliCommand{
    "save",
    "read a font and write it again with the PFB writer",
    "Usage: vorn-cli [--set Section.Key=Value]... [--yes|--no] save FONT [-o OUT]\n"
    "                [--order listing|alpha|list] [--encoding standard|isolatin1|ce|FILE]\n"
    "\n"
    "Reads the PFB file FONT (or the PFB beside a named PFM) and writes it to OUT as\n"
    "\"Save\" does; without -o it writes FONT itself. The settings apply: with\n"
    "Settings.CreateBackup=1 (the default) an existing OUT is first copied to its\n"
    ".BAK name (OUT.pfb gives OUT.bak) and a name ending in .BAK is refused; use\n"
    "--set Settings.CreateBackup=0 to save without a backup. A read-only OUT asks\n"
    "whether to remove the attribute (--yes), keep it (--no) or stop (neither).\n"
    "The old file is replaced only when the new one is complete.\n"
    "\n"
    "  -o OUT        the file to write\n"
    "  --order       the order of the charstrings in the file: listing (as held),\n"
    "                alpha (alphabetical, the first name last) or list (the names\n"
    "                of SORT.CSL first, from the program folder or the data folder)\n"
    "  --encoding    before saving, change the encoding vector to StandardEncoding,\n"
    "                ISOLatin1Encoding or the CE vector, or import the /Encoding of\n"
    "                FILE (an encoding table .VRE or a font); the font's /Encoding\n"
    "                definition is then replaced by the vector\n"
    "\n"
    "A font with a charstring entry too damaged to read is not saved (the glyph\n"
    "would be lost).\n"
    "\n"
    "Exit status: 0 saved, 1 the read or the save stopped with a message (on\n"
    "stderr), 2 the command line is wrong.\n",
    RunSave,
});

}  // namespace

}  // namespace vorn::cli
