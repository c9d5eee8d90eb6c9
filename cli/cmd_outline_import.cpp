// vorn-cli outline-import: the "UnboundChr " record that the paste makes of
// a clipboard block in one of the private outline formats.
#include <string>
#include <utility>

#include "app/outline_import.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/core_messages.h"
#include "core/font_model.h"
#include "core/plain_file.h"

namespace vorn::cli {

namespace {

int RunOutlineImport(CliContext& context) {
  std::string font;
  std::string blockFile;
  const CliOperand operands[] = {{font, "a font file"}, {blockFile, "a clipboard block file"}};
  if (!ParseArguments(context, {}, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // Plain files only, as for every other input: a FIFO is refused at once.
  PlainFileRead read = ReadPlainFile(blockFile, NoSizeLimit);
  if (!read.Ok) {
    Err({core_msg::CannotReadFile, blockFile, "\n"});
    return ExitStopped;
  }
  const std::string block = std::move(read.Bytes);
  // The paste takes nothing from an empty block.
  if (block.empty()) return ExitStopped;
  const ForeignOutline outline = ImportForeignOutline(block, model, context.host, nullptr, {});
  if (outline.Record.empty()) return ExitStopped;
  const bool written = Out(outline.Record + "\n");
  return FlushOut() && written ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration{CliCommand{
    "outline-import",
    "print the record the paste makes of a clipboard outline block",
    "Usage: vorn-cli outline-import FONT BLOCKFILE\n\n"
    "Reads the font FONT (a .PFB file) and the file BLOCKFILE, which holds the\n"
    "data of a glyph outline as another program puts it on the clipboard in\n"
    "one of the private outline formats (application/x-vorn-outline-glyph,\n"
    "application/x-vorn-outline-glyph-alt), and prints the one \"UnboundChr \"\n"
    "record that the paste makes of it: \"UnboundChr /\", the glyph's name, a\n"
    "blank and its command text, with hints and newhints ... endhints blocks,\n"
    "before the paste binds it to the font's subroutines.\n\n"
    "Exit status: 0 done, 1 the font or the block could not be read or the\n"
    "block is damaged (the message is on stderr), 2 the command line is wrong.\n",
    RunOutlineImport}};

}  // namespace

}  // namespace vorn::cli
