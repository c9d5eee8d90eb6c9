// vorn-cli sample: write the PostScript sample of a font ("&Create PS file").
#include <string>

#include "app/engine_settings.h"
#include "cli/cli_command.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "fontfile/ps_sample.h"

namespace vorn::cli {

namespace {

// Reads a font and passes it to CreatePSFile together with settings derived from the loaded ones.
// The -o option is optional here, unlike in the commands that save a font, because the settings
// already hold a file name to fall back on. The result of CreatePSFile alone decides the exit
// status once the font is read.
int RunSample(CliContext& context) {
  std::string font, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // A separate settings object for this run, so replacing the file name below leaves
  // context.settings as it was loaded.
  SampleSettings settings = SampleSettingsFrom(context.settings);
  // Only a given name replaces the configured one. Assigning without the test would wipe
  // Settings.CreatePSFile whenever -o is absent.
  if (!out.empty()) settings.CreatePSFile = out;
  return CreatePSFile(model, settings, context.host, context.settingsPath) ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration(CliCommand{
    "sample",
    "write the PostScript sample of a font and start ExecuteRIP on it",
    "Usage: vorn-cli [--set Section.Key=Value]... sample FONT [-o OUT.ps]\n"
    "\n"
    "Reads the PFB file FONT and writes it as \"Create PS file\" does: a PostScript\n"
    "program that defines the font unencrypted, with its charstrings in\n"
    "hexadecimal, under the name VornTM-TestFont, followed by the sample page of\n"
    "VORNSMPE.PS (from the program folder or the data folder). Any PostScript\n"
    "interpreter runs it, for example gs -dBATCH -dNOPAUSE OUT.ps.\n"
    "\n"
    "  -o OUT.ps   the file to write; without it Settings.CreatePSFile (by default\n"
    "              VORNSAMP.PS in the private temporary folder)\n"
    "\n"
    "When Settings.ExecuteRIP is set, that command line is started afterwards,\n"
    "without a shell: its first word is the program (a path, or found on PATH),\n"
    "the other words its arguments, quotes grouping words; it names the sample\n"
    "file itself. vorn-cli does not wait for it to end.\n"
    "\n"
    "Exit status: 0 written (and the interpreter started), 1 stopped with a\n"
    "message on stderr (CreatePSFile empty, the file not written, or the\n"
    "interpreter not started), 2 the command line is wrong.\n",
    RunSample,
});

}  // namespace

}  // namespace vorn::cli
