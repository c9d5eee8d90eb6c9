// vorn-cli charstring: the charstring codec on the command line.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "core/charstring_codec.h"

namespace vorn::cli {

namespace {

// Converts in one direction per run, between charstring command text and a hexadecimal body.
// Encoding joins the words with blanks, hands the text to the encoder and prints its bytes as hex;
// decoding turns the hex into bytes first and then prints their command text. Either way the
// result is one line on stdout, and a refusal ends the run before that line.
int RunCharString(CliContext& context) {
  // The words to encode may come as one argument or as several, and may
  // begin with "-" (negative numbers).
  std::vector<std::string> words;
  std::optional<std::string> hex;
  const CliOption options[] = {
      CliOption::Rest("--encode", words, "TEXT"),
      {"--decode", hex, "HEX"},
  };
  if (!ParseArguments(context, options)) return ExitUsage;
  // Exactly one direction must be given. With neither, both sides are true; with both, both are
  // false; either way they are equal and the usage error is returned.
  if (words.empty() == !hex) return NeedsError(context, "--encode TEXT or --decode HEX");

  if (!words.empty()) {
    std::string text = words[0];
    // The words 0, 500 and hsbw become "0 500 hsbw", with no blank at the ends.
    for (std::size_t i = 1; i < words.size(); ++i) text += " " + words[i];
    const CharStringEncoding result = EncodeCharString(text, 0, 0, context.host);
    if (!result.Ok) return ExitStopped;  // the host has shown the message
    Out(ToHex(result.Body) + '\n');
    return ExitDone;
  }

  const auto body = FromHex(*hex);
  // An empty optional means the digits were refused, so the decoder only sees whole bytes.
  if (!body) {
    Err({"vorn-cli: not a hexadecimal body (two hexadecimal digits per byte): ", *hex, "\n"});
    return ExitStopped;
  }
  Out(DecodeCharString(*body) + '\n');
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
