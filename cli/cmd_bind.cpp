// vorn-cli bind: command text bound to a font's subroutines, as Bind binds
// the code of a pasted unbound record.
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "pack/bind.h"

namespace vorn::cli {

namespace {

// The command line is checked in full before the font is read, so a usage error costs no read and
// returns ExitUsage.
int RunBind(CliContext& context) {
  std::string fontPath;
  std::vector<std::string> words;
  // An array cannot have length zero, so a null pointer with count 0 makes the empty option table.
  // Any word beginning with "--" is then an unknown option.
  const CliOption* noOptions = nullptr;
  const CliOperand operands[] = {{fontPath, "a font file"}, {words}};
  // The text's numbers may be negative.
  if (!ParseArguments(context, std::span<const CliOption>(noOptions, 0), operands, CliWords::DoubleDash))
    return ExitUsage;
  // The parser demands only the font file; an empty list passes it, so the text is checked here,
  // which also makes words[0] valid below.
  if (words.empty()) return NeedsError(context, "command text");
  // The arguments "0", "-107" and "rmoveto" become "0 -107 rmoveto", the same as one quoted
  // argument.
  std::string text = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) text += " " + words[i];

  FontModel font;
  if (!ReadFontForCli(context, fontPath, font)) return ExitStopped;
  Out(Bind(font, text, context.host, {.ShowProgress = false}) + "\n");
  return ExitDone;
}

const CliCommandRegistration registration(CliCommand{
    "bind",
    "print command text with its code bound to the font's subroutines",
    "Usage: vorn-cli bind FONT TEXT\n"
    "\n"
    "Prints TEXT (command text; several arguments are joined by blanks) with\n"
    "every piece of code that equals a subroutine of FONT (its body without\n"
    "the return) replaced by a call of that subroutine, the longest first, as\n"
    "long as any is found; the text comes back as it was when binding would\n"
    "not make it shorter.\n"
    "\n"
    "Exit status: 0 done, 1 the font could not be read, 2 the command line is\n"
    "wrong.\n",
    RunBind,
});

}  // namespace

}  // namespace vorn::cli
