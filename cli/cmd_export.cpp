// vorn-cli export: a font's subroutines and charstrings as a code text
// file, as "Manual edit" "&Export" writes it.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/atomic_file.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "fontfile/code_text_file.h"
#include "fontfile/fontfile_messages.h"

namespace vorn::cli {

namespace {

// The path the file's last comment line names: absolute, as the export's
// own file in the temporary folder is.
std::string FullPath(const std::string& path) {
  // An absolute path is returned as given. A relative one is put behind the current folder:
  // "a.txt" in /work becomes /work/a.txt.
  if (!path.empty() && path.front() == '/') return path;
  char buffer[4096];
  // getcwd fails when the folder's path does not fit the buffer or the folder no longer exists.
  // The relative path is then used as it is, which affects only the name shown in the text, not
  // where the file goes.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  return JoinPath(buffer, path);
}

int RunExport(CliContext& context) {
  std::string font, out;
  int orderValue = 0;  // CharStringOrder
  const CliOption options[] = {OutputOption(out), {"--order", orderValue, {{"listing", 0}, {"alpha", 1}}}};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;

  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // The export takes no order argument and finds it in the model, so it is set after the read and
  // before ExportCodeText is called.
  model.CharStringOrder = orderValue;
  if (out.empty()) {
    // No file is opened under this name. It is passed as the path the text names, and the text
    // itself goes out through Out.
    const std::string text = ExportCodeText(model, "/dev/stdout", context.host);
    const bool written = Out(text);
    // Both calls must succeed. FlushOut is on the left so that a failed Out does not keep it from
    // running.
    return FlushOut() && written ? ExitDone : ExitStopped;
  }
  const std::string path = FullPath(out);
  const std::string text = ExportCodeText(model, path, context.host);
  // The file is written under the name the user gave, while path serves only the text. Both mean
  // the same file as long as the current folder stays the same.
  if (!ReplaceFileContents(out, text)) {
    // The closing quote is added here, after the file name. The empty title leaves the message on
    // its own.
    context.host.MessageBox(std::string(fontfile_msg::ErrorAttemptingToWrite) + out + "'", mb::IconExclamation, {});
    return ExitStopped;
  }
  return ExitDone;
}

const CliCommandRegistration registration(CliCommand{
    "export",
    "write a font's subroutines and charstrings as a code text file",
    "Usage: vorn-cli export FONT [-o FILE] [--order listing|alpha]\n"
    "\n"
    "Reads the PFB file FONT (or the PFB beside a named PFM) and writes its\n"
    "subroutines and charstrings as command text, as \"Manual edit\" \"Export\"\n"
    "writes the code text file: four comment lines and an empty line, then a\n"
    "record \"Subroutine_NNNNN\" for every subroutine that is not empty and a\n"
    "record \"CharString_/name\" for every charstring, each followed by its code\n"
    "lines and a line of one blank. Lines end with CR LF.\n"
    "\n"
    "  -o FILE       the file to write (replaced only when complete); without\n"
    "                it the text goes to standard output\n"
    "  --order       the order of the charstrings: listing (as held, the default)\n"
    "                or alpha (alphabetical, the first name last, as a save orders\n"
    "                them)\n"
    "\n"
    "Exit status: 0 written, 1 the read or the write stopped with a message (on\n"
    "stderr), 2 the command line is wrong.\n",
    RunExport,
});

}  // namespace

}  // namespace vorn::cli
