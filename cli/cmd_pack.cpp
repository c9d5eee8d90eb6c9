// vorn-cli pack: "&Pack font", then save.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/engine_settings.h"
#include "app/pack_commands.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_progress.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "pack/pack_font.h"
#include "pack/pack_observer.h"

namespace vorn::cli {

namespace {

// The pack's stages on the progress line: the stage, the search round's
// length, the matches of the round and the subroutines so far.
class PackProgressLine : public PackObserver {
 public:
  // Keeps a reference, so the CliProgress must outlive this observer.
  explicit PackProgressLine(CliProgress& line) : line_(line) {}

  void Progress(const PackProgress& p) override {
    // Leaves before any text is built when the line is not shown.
    if (!line_.Enabled()) return;
    // The counter holds just the parts that apply. Done 3, Total 10, RoundLength 40, Matches 7 and
    // Subrs 12 give "3/10  length 40  matches 7  subrs 12"; with Total and RoundLength both 0 it
    // is "subrs 12".
    std::string counter;
    if (p.Total > 0) counter = std::to_string(p.Done) + "/" + std::to_string(p.Total) + "  ";
    if (p.RoundLength > 0)
      counter += "length " + std::to_string(p.RoundLength) + "  matches " + std::to_string(p.Matches) + "  ";
    counter += "subrs " + std::to_string(p.Subrs);
    line_.ShowText(p.Stage, counter);
  }

 private:
  CliProgress& line_;
};

// A folder of this run's own inside the private temporary folder: two packs
// at the same time never share a record file. Removed at the end.
class RunFolder {
 public:
  // Returns false after printing the reason, with path_ still empty.
  bool Make() {
    std::string error;
    const std::string base = PrivateTempFolder(&error);
    if (base.empty()) {
      Err({"vorn-cli: pack: ", error, "\n"});
      return false;
    }
    // mkdtemp overwrites the six X characters in place with a unique ending and creates the folder
    // for this user alone, so it needs a writable string of our own.
    std::string pattern = JoinPath(base, "pack-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
      Err({"vorn-cli: pack: cannot make a folder in ", base, "\n"});
      return false;
    }
    // Set only once the folder exists: the destructor deletes whatever path_ names, so it must
    // never hold a folder this object did not make.
    path_ = pattern;
    return true;
  }
  // The error_code form reports a failed removal through its argument instead of throwing, since
  // an exception leaving a destructor would end the program. A folder that cannot be removed is
  // left behind silently.
  ~RunFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Each step returns early on failure, so OUT is not written unless the font was read, the folder
// made and the pack imported.
int RunPack(CliContext& context) {
  std::string font, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{font, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  if (out.empty()) return NeedsError(context, "-o OUT");
  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;
  // Made after the font is read, so a bad command line or an unreadable font leaves no folder to
  // clean up. As a local object it is removed on every later return, and stays in place while
  // PackFont works in it.
  RunFolder folder;
  if (!folder.Make()) return ExitStopped;

  // A steady clock is not moved by changes of the system time. The span covers the pack alone,
  // without the reading or the saving.
  const auto started = std::chrono::steady_clock::now();
  PackFontOutcome outcome;
  {
    // The inner block destroys the observer first and then the progress line, before the messages
    // and the report below are printed.
    CliProgress line(context);
    PackProgressLine observer(line);
    outcome = PackFont(model, context.host, PackCoreSettingsFrom(context.settings.PackFont), folder.Path(),
                       "VORNTM1.TXT", &observer);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!outcome.Imported) {
    Err({"vorn-cli: pack: the font was not packed\n"});
    return ExitStopped;
  }
  char text[200];
  // The two counts come from the model after the pack, the byte totals from the outcome. A result
  // could read "5 subroutines, 200 charstrings, bodies 9000 bytes before, 7000 after, 1.25 s".
  // snprintf cuts the text rather than write past the 200 bytes.
  std::snprintf(text, sizeof text, "%d subroutines, %d charstrings, bodies %zu bytes before, %zu after, %.2f s\n",
                model.SubrCount, model.CharStringCount, outcome.BodyBytesBefore, outcome.BodyBytesAfter, seconds);
  return ReportThenSaveFont(context, model, text, out);
}

const CliCommandRegistration registration(CliCommand{
    "pack",
    "pack the font: repeated code moves into new subroutines",
    "Usage: vorn-cli pack FONT -o OUT\n"
    "\n"
    "Reads the PFB file FONT and runs \"Pack font\": every body is converted\n"
    "into tokens, code that repeats across charstrings and subroutines becomes\n"
    "new subroutines (longest first), and the result replaces the font's\n"
    "subroutines and charstrings. The settings of the PackFont section apply,\n"
    "for example:\n"
    "  --set PackFont.ShortestMatch=N     shortest sequence taken, in tokens (4 to 512)\n"
    "  --set PackFont.KeepExistingSubrs=1 keep the font's own subroutines\n"
    "  --set PackFont.SubrStart=K         where a new subroutine may begin: 0 not\n"
    "                                     inside an operand list, 1 with a number,\n"
    "                                     2 not with callsubr (default), 3 anywhere\n"
    "Questions (\"Pack font anyway?\", \"Charstring too long\") are answered by\n"
    "--yes or --no; without either they are cancelled. On a terminal one\n"
    "progress line shows the stage, the round's length, its matches and the\n"
    "subroutines so far (--quiet: none). At the end one line is printed:\n"
    "  S subroutines, C charstrings, bodies B bytes before, A after, T s\n"
    "and the font is saved to OUT.\n"
    "\n"
    "Exit status: 0 saved, 1 the read, the pack or the save stopped with a\n"
    "message (on stderr), 2 the command line is wrong.\n",
    RunPack,
});

}  // namespace

}  // namespace vorn::cli
