// vorn-cli check: Check font bounding box.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "cli/cli_save_font.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "pack/bbox_check.h"

namespace vorn::cli {

namespace {

// The command's message boxes go to stdout in full as well; the questions
// are answered by the vorn-cli host (--yes, --no).
class PrintingHost final : public Host {
 public:
  // The wrapper only borrows the host, which must outlive it. RunCheck passes the context's host
  // and keeps the wrapper on its own stack.
  explicit PrintingHost(CliHost& host) : host_(host) {}

  int MessageBox(std::string_view text, int style, std::string_view title) override {
    // The blank line keeps successive messages apart on stdout. The title is not printed here; it
    // goes on with the text and style to the inner host, whose return value is the answer the
    // caller acts on.
    Out(std::string(text) + "\n\n");
    return host_.MessageBox(text, style, title);
  }
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override {
    return host_.InputBox(prompt, title, defaultText);
  }
  void SetStatus(std::string_view text) override { host_.SetStatus(text); }
  std::string Status() const override { return host_.Status(); }
  void SetCaption(std::string_view caption) override { host_.SetCaption(caption); }
  void ShowProgress(std::string_view caption) override { host_.ShowProgress(caption); }
  void SetProgress(std::string_view step, std::string_view counter) override { host_.SetProgress(step, counter); }
  void HideProgress() override { host_.HideProgress(); }
  bool DoEvents() override { return host_.DoEvents(); }
  void Beep() override { host_.Beep(); }
  void SetHourglass(bool on) override { host_.SetHourglass(on); }
  void Wait(int milliseconds) override { host_.Wait(milliseconds); }

 private:
  CliHost& host_;
};

int RunCheck(CliContext& context) {
  std::string font, out;
  const CliOption options[] = {OutputOption(out)};
  const CliOperand operands[] = {{font, "a font file"}};
  // ParseArguments fills font and out through the references held in the two arrays, so both
  // strings are declared before them.
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  FontModel model;
  if (!ReadFontForCli(context, font, model)) return ExitStopped;

  PrintingHost host(context.host);
  // The display and the check below get the same wrapper, so a message raised by either one
  // reaches stdout.
  CharStringDisplay display(model, host);
  const BoundingBoxCheck check = CheckFontBoundingBox(model, display.Machine(), host, {});
  bool written = Out(check.NewBBox + "\n");
  // The result line has to be out before anything is saved: with a closed or full stdout the
  // command stops here and OUT is not touched.
  if (!FlushOut() || !written) return ExitStopped;
  // Without -o the run only reports. Whatever the check changed in the model, such as an inserted
  // line, is dropped with it.
  if (out.empty()) return ExitDone;

  // As "&Change" applies the suggestion to the /FontBBox line.
  if (check.SuggestLine >= 0 && !check.Inserted) {
    // The test above rules out a negative SuggestLine, which makes the cast valid, and an inserted
    // line, which needs no second change.
    model.FontListing[static_cast<std::size_t>(check.SuggestLine)].Text = check.NewBBox;
    // The text alone was replaced, so values the model parsed from its /FontBBox line would be
    // stale without this call. A suggestion for another line leaves them alone.
    if (check.SuggestLine == model.FontBBoxLine) model.ParseFontBBox();
    ++model.FontChanged;
  }
  // The save does not depend on a suggestion: with -o, OUT is also written when the box needed no
  // change.
  return SaveFontForCli(context, model, out);
}

const CliCommandRegistration registration(CliCommand{
    "check",
    "check a font's bounding box, subroutine nesting and unused subroutines",
    "Usage: vorn-cli [--yes|--no] check FONT [-o OUT]\n"
    "\n"
    "Reads the PFB file FONT and runs \"Check font bounding box\": every charstring\n"
    "is run to find the font's bounding box, the characters whose subroutine\n"
    "calls nest more than 10 deep and the subroutines from 4 on that no\n"
    "character calls. The messages are printed, then the computed /FontBBox\n"
    "line. The question whether to remove the unused subroutines is answered\n"
    "by --yes or --no (No without either); so is the question whether to insert\n"
    "a /FontBBox line after /FontMatrix when the font has none.\n"
    "\n"
    "  -o OUT   apply the suggested /FontBBox line to the font's /FontBBox line\n"
    "           (or, on --yes, insert it) and save the font to OUT\n"
    "\n"
    "The suggestion is made only when the box differs from the font's /FontBBox\n"
    "by more than 1 in a value, and never for a multiple-master font.\n"
    "\n"
    "Exit status: 0 done, 1 the read or the save stopped with a message (on\n"
    "stderr), 2 the command line is wrong.\n",
    RunCheck,
});

}  // namespace

}  // namespace vorn::cli
