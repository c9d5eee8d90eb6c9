// vorn-cli dump: the font program as the listing holds it, or one record per
// subroutine and charstring.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_progress.h"
#include "cli/cli_read_font.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"

namespace vorn::cli {

namespace {

// Listing prints every line as it stands. Records and Code share one path through the loop and
// differ only in how a body is turned into text.
enum class DumpForm { Listing, Records, Code };

int RunDump(CliContext& context) {
  DumpForm form = DumpForm::Listing;
  std::string path;
  // Both switches store into form, so giving neither leaves the Listing set above.
  const CliOption options[] = {
      {"--records", form, DumpForm::Records},
      {"--code", form, DumpForm::Code},
  };
  const CliOperand operands[] = {{path, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  // The result is kept instead of ending the command, because a font that was read in part is
  // still printed. It decides the exit status at the very end.
  const bool read = ReadFontForCli(context, path, model);

  std::string out;
  // Sixteen bytes a line is only a starting size that saves reallocations; the string grows past
  // it when lines or bodies are longer.
  out.reserve(static_cast<std::size_t>(model.LineCount()) * 16);
  // Called for the two record forms only, since the Listing branch moves on to the next line
  // before reaching it.
  const auto body = [&](const std::string& bytes) {
    return form == DumpForm::Code ? DecodeCharString(bytes) : ToHex(bytes);
  };
  CliProgress progress(context);
  for (int line = 0; line < model.LineCount(); ++line) {
    progress.Show("Listing", static_cast<std::size_t>(line), static_cast<std::size_t>(model.LineCount()));
    const std::string& text = model.LineText(line);
    if (form == DumpForm::Listing) {
      out += text;
      out += '\n';
      continue;
    }
    // A null pointer marks a line without a body, such as clear text, and gives no record. An
    // empty body is not null and does give one.
    const std::string* bytes = model.BodyOfLine(line);
    if (!bytes) continue;
    if (model.IsCharStringLine(line))
      out += "CharString ";
    else if (model.SubrNumberOfLine(line) >= 0)
      out += "Subroutine ";
    else
      continue;
    // For a subroutine the line text is its number, for a charstring its /name. The blank is added
    // whatever the body holds, so subroutine 7 with an empty body ends in "7 ".
    out += text;
    out += ' ';
    out += body(*bytes);
    out += '\n';
  }
  // The progress display is removed before the collected text is printed, so the two do not mix on
  // a terminal.
  progress.Clear();
  Out(out);
  FlushOut();
  return read ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration{CliCommand{
    "dump",
    "print a font's listing, or its subroutines and charstrings as records",
    "Usage: vorn-cli dump [--records | --code] FONT\n\n"
    "Reads FONT (a .pfb, or the font beside a named .pfm) as the editor opens it\n"
    "and prints every line of its listing, one per output line: the clear text,\n"
    "the private dictionary, one line per subroutine (its number) and per\n"
    "charstring (its /name), and the lines after them.\n\n"
    "  --records  one record per subroutine and charstring instead, in listing\n"
    "             order: \"Subroutine N HEX\" and \"CharString /name HEX\", HEX the\n"
    "             body in hexadecimal (an empty subroutine gives \"Subroutine N \")\n"
    "  --code     the same records with the body's command text in place of HEX\n\n"
    "Messages of the reader go to stderr. Exit status 1 when reading stopped with\n"
    "a message or passed over a charstring entry too damaged to read (what was\n"
    "read is printed); an entry read in spite of a damaged byte is said on stderr\n"
    "and the status stays 0.\n",
    RunDump}};

}  // namespace

}  // namespace vorn::cli
