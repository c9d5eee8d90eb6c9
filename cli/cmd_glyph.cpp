// vorn-cli glyph: the charstring interpreter's outline or bounding box of
// named charstrings, as text.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_progress.h"
#include "cli/cli_read_font.h"
#include "app/glyph_options.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "glyph/outline_text_sink.h"
#include "glyph/whole_units.h"

namespace vorn::cli {

namespace {

// Passes everything on to vorn-cli's host, naming the charstring in front
// of every message so that the messages of --all can be told apart.
class GlyphHost : public Host {
 public:
  explicit GlyphHost(CliHost& inner) : inner_(inner) {}

  // Must be called before each charstring is run, or its messages carry the previous name.
  // Clearing lastShown_ lets a diagnostic that the last charstring also gave be reported again for
  // this one.
  void BeginGlyph(const std::string& name) {
    name_ = name;
    status_.clear();
    lastShown_.clear();
  }

  int MessageBox(std::string_view text, int style, std::string_view title) override {
    // The name and title become part of the text: name "/A", title "T" and text "x" give "/A: T:
    // x". The title is therefore passed on empty, or it could appear twice.
    std::string line = name_.empty() ? std::string() : name_ + ": ";
    if (!title.empty()) line += std::string(title) + ": ";
    line += text;
    return inner_.MessageBox(line, style, {});
  }
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override {
    return inner_.InputBox(prompt, title, defaultText);
  }
  void SetStatus(std::string_view text) override {
    // Stored before the filter below, so Status returns the latest text without the name, even
    // when it was not passed on.
    status_ = std::string(text);
    // Diagnostics begin with a blank; the same one twice in a row is said once.
    if (text.empty() || text.front() != ' ' || status_ == lastShown_) return;
    // Only forwarded diagnostics are remembered. A status without the leading blank returns
    // earlier and leaves this value alone, so the same diagnostic before and after it is still
    // said once.
    lastShown_ = status_;
    inner_.SetStatus({});
    // The stored text brings its own blank: " bad" for /A becomes " /A: bad". The result again
    // begins with a blank, which keeps it recognisable as a diagnostic.
    inner_.SetStatus(" " + (name_.empty() ? std::string() : name_ + ":") + status_);
  }
  std::string Status() const override { return status_; }
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void ShowProgress(std::string_view caption) override { inner_.ShowProgress(caption); }
  void SetProgress(std::string_view step, std::string_view counter) override { inner_.SetProgress(step, counter); }
  void HideProgress() override { inner_.HideProgress(); }
  void Beep() override { inner_.Beep(); }
  void SetHourglass(bool on) override { inner_.SetHourglass(on); }
  void Wait(int milliseconds) override { inner_.Wait(milliseconds); }

 private:
  CliHost& inner_;
  std::string name_;
  std::string status_;
  std::string lastShown_;
};

void AppendNumber(std::string& out, long long value) { out += std::to_string(value); }

int RunGlyph(CliContext& context) {
  bool all = false;
  bool bbox = false;
  std::string fontPath;
  std::vector<std::string> names;
  const CliOption options[] = {
      {"--all", all},
      {"--outline", bbox, false},
      {"--bbox", bbox, true},
  };
  const CliOperand operands[] = {{fontPath, "a font file"}, {names}};
  // Charstring names may begin with "-".
  if (!ParseArguments(context, options, operands, CliWords::DoubleDash)) return ExitUsage;
  if (!all && names.empty()) return NeedsError(context, "charstring names or --all");
  // The font lists its charstrings with the slash, so "A" becomes "/A" and "/A" stays. The empty
  // test comes first because front() on an empty string is undefined.
  for (std::string& name : names) {
    if (name.empty() || name.front() != '/') name.insert(0, 1, '/');
  }

  FontModel font;
  if (!ReadFontForCli(context, fontPath, font)) return ExitStopped;

  // The outline run draws whatever the view settings say; here it always
  // draws the outline itself.
  DisplayOptions shownAs = DisplayOptionsFrom(context.settings);
  // These two settings are changed in a local copy, so the context's own settings stay as they
  // were.
  shownAs.Character = true;
  shownAs.CharStrFilled = false;
  GlyphHost host(context.host);
  // One interpreter serves all charstrings. It reports through the naming host, which is why
  // BeginGlyph has to precede each run.
  CharStringDisplay interpreter(font, host, shownAs);

  // Holds zero-based positions within the CharStrings block, not listing lines. With --all and
  // names together, the named charstrings are appended after the full set and so printed a second
  // time.
  std::vector<int> ordinals;
  int status = ExitDone;
  if (all) {
    for (int i = 0; i < font.CharStringCount; ++i) ordinals.push_back(i);
  }
  for (const std::string& name : names) {
    const int line = font.FindCharStringLine(name);
    // A missing name sets the exit status but does not end the run; the other names are still
    // printed.
    if (line <= 0) {
      Err({"vorn-cli: no charstring ", name, " in ", fontPath, "\n"});
      status = ExitStopped;
      continue;
    }
    ordinals.push_back(line - font.CharStringsLine - 1);
  }

  std::string out;
  out.reserve(1 << 16);
  OutlineTextSink sink;
  CliProgress progress(context);
  for (std::size_t done = 0; done < ordinals.size(); ++done) {
    const int ordinal = ordinals[done];
    progress.Show(bbox ? "Bounding boxes" : "Running charstrings", done, ordinals.size());
    const int line = font.CharStringsLine + 1 + ordinal;
    // An ordinal is used only if its line lies within the CharStrings block and the listing and a
    // body exists for it. This guards the two lookups against a count that is larger than what was
    // read; such entries are passed over without changing the status.
    if (line > font.LastCharStringLine || line >= font.LineCount() ||
        static_cast<std::size_t>(ordinal) >= font.CharStringBodies.size())
      continue;
    const std::string& name = font.LineText(line);
    host.BeginGlyph(name);
    if (bbox) {
      const GlyphBox box = interpreter.CharBoundingBox(ordinal);
      out += "bbox ";
      out += name;
      for (const int v : {box.XMin, box.YMin, box.XMax, box.YMax}) {
        out += ' ';
        AppendNumber(out, v);
      }
      out += '\n';
    } else {
      // The sink is reused, so without this the outline of the previous charstring would be
      // printed again under this one's name.
      sink.Text.clear();
      // Set before each run, so that no value from an earlier charstring carries over.
      interpreter.SetAccentOwner(-1);
      // The width is known only after the run, yet it is printed ahead of the outline. The events
      // are therefore collected in the sink and appended after the heading line.
      const RunResult shown = interpreter.ShowCharstring(ordinal, true, sink);
      out += "glyph ";
      out += name;
      out += " width ";
      // The width is real (div may compute it); printed whole, as a PFM stores it.
      AppendNumber(out, WholeUnits(shown.AdvanceWidth));
      out += '\n';
      out += sink.Text;
    }
    // Output is passed on once more than 32768 bytes have gathered, which keeps memory small for
    // --all. The 65536 reserved above leave room for the charstring that crosses the limit, so the
    // buffer seldom has to grow.
    if (out.size() > (1 << 15)) {
      Out(out);
      out.clear();
    }
  }
  progress.Clear();
  // Prints what is left below the limit, which for a few names is usually the whole output.
  Out(out);
  FlushOut();
  return status;
}

const CliCommandRegistration registration(CliCommand{
    "glyph",
    "print the outline or the bounding box of charstrings as the interpreter runs them",
    "Usage: vorn-cli glyph [--all] [--outline | --bbox] FONT [NAME...]\n"
    "\n"
    "Runs the charstring interpreter over each named charstring of the font FONT\n"
    "(a name with or without its slash; --all for every charstring in listing\n"
    "order).\n"
    "\n"
    "--outline  (the default) prints the line \"glyph /NAME width WX\" and then the\n"
    "           outline, one event a line, in absolute font units:\n"
    "             moveto X Y                      at each subpath's start\n"
    "             lineto X Y\n"
    "             curveto X1 Y1 X2 Y2 X3 Y3       (a flex gives its two curves)\n"
    "             closepath                       when the subpath is closed, by\n"
    "                                             closepath, a moveto or endchar\n"
    "           seac composites draw their base and accent characters and advance\n"
    "           by their own width. Coordinates are whole where they are whole,\n"
    "           else with up to three decimals; the width is rounded to a whole\n"
    "           unit (an exact half upwards).\n"
    "--bbox     prints \"bbox /NAME XMIN YMIN XMAX YMAX\" from the analysis run (on-curve\n"
    "           points only).\n"
    "\n"
    "The interpreter's diagnostics go to stderr, each after the charstring's name.\n"
    "\n"
    "Exit status: 0 done, 1 the font could not be read or a name is not in it,\n"
    "2 the command line is wrong.\n",
    RunGlyph,
});

}  // namespace

}  // namespace vorn::cli
