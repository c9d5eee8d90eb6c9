// vorn-cli charstring: the charstring codec on the command line.
#include <iostream>
#include <string>

#include "cli/cli_command.h"
#include "core/charstring_codec.h"

namespace vorn::cli {

namespace {

int RunCharString(CliContext& context) {
  const auto& args = context.args;
  if (args.size() < 2 || (args[0] != "--encode" && args[0] != "--decode"))
    return UsageError("charstring needs --encode TEXT or --decode HEX (vorn-cli charstring --help)");

  if (args[0] == "--encode") {
    // The words may come as one argument or as several.
    std::string text = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) text += " " + args[i];
    const CharStringEncoding result = EncodeCharString(text, 0, 0, context.host);
    if (!result.Ok) return ExitStopped;  // the host has shown the message
    std::cout << ToHex(result.Body) << '\n';
    return ExitDone;
  }

  if (args.size() != 2) return UsageError("charstring --decode takes one hexadecimal body");
  const auto body = FromHex(args[1]);
  if (!body) {
    std::cerr << "vorn-cli: not a hexadecimal body (two hexadecimal digits per byte): " << args[1] << '\n';
    return ExitStopped;
  }
  std::cout << DecodeCharString(*body) << '\n';
  return ExitDone;
}

const CliCommandRegistration registration(CliCommand{
    "charstring",
    "encode charstring text to hexadecimal, or decode it back",
    "Usage: vorn-cli charstring --encode TEXT\n"
    "       vorn-cli charstring --decode HEX\n"
    "\n"
    "--encode  compiles the command text TEXT (numbers and command names, such as\n"
    "          \"0 500 hsbw endchar\"; several arguments are joined by blanks) and\n"
    "          prints the body in hexadecimal, two upper-case digits per byte.\n"
    "--decode  prints the command text of the body HEX, every word followed by\n"
    "          one blank; unnamed commands show as ???.\n"
    "\n"
    "Exit status: 0 done, 1 the text or the hexadecimal was refused (the message\n"
    "is on stderr), 2 the command line is wrong.\n",
    RunCharString,
});

}  // namespace

}  // namespace vorn::cli
