// vorn-cli expand: the subroutine calls of charstrings and subroutines
// expanded as "&Expound subrs", "Copy un&bound" and Alt+Z expand them.
#include <optional>
#include <string>
#include <vector>

#include "app/code_transforms.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "core/text_util.h"

namespace vorn::cli {

namespace {

// The listing line NAME stands for: a number names a subroutine, anything
// else a charstring (with or without its "/"); 0 when the font has none.
int LineOfName(const FontModel& font, const std::string& name) {
  if (text::IsDigits(name)) {
    const std::optional<int> number = text::DigitsValue(name, 6);
    return number ? font.FindSubrLine(*number) : 0;
  }
  return font.FindCharStringLine(name.front() == '/' ? name : "/" + name);
}

int RunExpand(CliContext& context) {
  int mode = 0;
  std::string fontPath;
  std::vector<std::string> names;
  const CliOption options[] = {{"--mode", mode, {{"0", 0}, {"1", 1}, {"2", 2}}}};
  const CliOperand operands[] = {{fontPath, "a font file"}, {names}};
  if (!ParseArguments(context, options, operands, CliWords::DoubleDash)) return ExitUsage;
  if (names.empty()) return NeedsError(context, "charstring names or subroutine numbers");

  FontModel font;
  if (!ReadFontForCli(context, fontPath, font)) return ExitStopped;
  int status = ExitDone;
  for (const std::string& name : names) {
    const int line = LineOfName(font, name);
    if (line <= 0) {
      Err({"vorn-cli: no charstring or subroutine ", name, " in ", fontPath, "\n"});
      status = ExitStopped;
      continue;
    }
    const auto result = ExpandCalls(font, context.host, line, static_cast<ExpandMode>(mode));
    if (!result) {
      status = ExitStopped;  // the conversion's message is on stderr
      continue;
    }
    std::string text = result->Text;
    if (mode == 1) {
      // The record without its CR LF: one line of output.
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      Out(text + "\n");
    } else {
      Out(name + " " + text + "\n");
    }
  }
  return status;
}

const CliCommandRegistration registration(CliCommand{
    "expand",
    "print charstrings and subroutines with their subroutine calls expanded",
    "Usage: vorn-cli expand [--mode 0|1|2] FONT NAME...\n"
    "\n"
    "Prints one line per NAME, a charstring name or a subroutine number:\n"
    "  --mode 0  (the default) NAME, a blank and the code that \"Expound subrs\"\n"
    "            puts into the code box: every call expanded, the hint\n"
    "            replacements as calls of hint-replacement subroutines;\n"
    "  --mode 1  the record \"Copy unbound\" puts on the clipboard (UnboundChr or\n"
    "            UnboundSub, the line, the expanded code with its newhints ...\n"
    "            endhints blocks);\n"
    "  --mode 2  NAME, a blank and the code Alt+Z makes: expanded, then bound\n"
    "            again to the font's subroutines.\n"
    "Subroutines that the hint replacements need and the font lacks are added\n"
    "to the font in memory only; the font file is not changed.\n"
    "\n"
    "Exit status: 0 done, 1 a name was not found or a body could not be expanded\n"
    "(the message is on stderr), 2 the command line is wrong.\n",
    RunExpand,
});

}  // namespace

}  // namespace vorn::cli
