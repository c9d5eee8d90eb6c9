// vorn-cli decompose: seac composites as the plain outline code Decompose
// puts into the code box.
#include <string>
#include <vector>

#include "app/code_transforms.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

// Reads the font once and then treats the names one after another against that same model. Each
// name is looked up as a listing line, turned into a charstring index and decomposed, and the
// resulting code is printed after the name as it was typed. A name that fails is reported and
// passed over, so the later ones are still printed, but the exit status stays at stopped.
int RunDecompose(CliContext& context) {
  std::string fontPath;
  std::vector<std::string> names;
  // A null pointer with length 0 forms the empty option span; an array of no elements is not
  // allowed in C++.
  const CliOption* noOptions = nullptr;
  const CliOperand operands[] = {{fontPath, "a font file"}, {names}};
  if (!ParseArguments(context, std::span<const CliOption>(noOptions, 0), operands, CliWords::DoubleDash))
    return ExitUsage;
  if (names.empty()) return NeedsError(context, "charstring names");

  FontModel font;
  if (!ReadFontForCli(context, fontPath, font)) return ExitStopped;
  int status = ExitDone;
  for (const std::string& name : names) {
    // Listing names carry a slash, so "Aacute" is looked up as "/Aacute", while "/Aacute" is taken
    // as it is.
    const int line = font.FindCharStringLine(!name.empty() && name.front() == '/' ? name : "/" + name);
    if (line <= 0) {
      Err({"vorn-cli: no charstring ", name, " in ", fontPath, "\n"});
      status = ExitStopped;
      continue;
    }
    const auto result = DecomposeCharString(font, context.host, line - font.CharStringsLine - 1);
    if (!result) {
      Err({"vorn-cli: ", name, " is no seac composite that can be decomposed\n"});
      status = ExitStopped;
      continue;
    }
    Out(name + " " + result->Text + "\n");
  }
  return status;
}

const CliCommandRegistration registration(CliCommand{
    "decompose",
    "print seac composites decomposed into plain outline code",
    "Usage: vorn-cli decompose FONT NAME...\n"
    "\n"
    "Prints one line per charstring NAME: NAME, a blank and the code text that\n"
    "Decompose puts into the code box: the composite's hsbw, the base's code,\n"
    "the accent's code moved into place with its hints in a hint replacement.\n"
    "Subroutines that the hint replacements need and the font lacks are added\n"
    "to the font in memory only; the font file is not changed.\n"
    "\n"
    "Exit status: 0 done, 1 a name was not found or is no seac composite (the\n"
    "message is on stderr), 2 the command line is wrong.\n",
    RunDecompose,
});

}  // namespace

}  // namespace vorn::cli
