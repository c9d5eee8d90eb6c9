// What shows a charstring in the window, on top of the machine: the code
// box text, the choice of outline or fill, and the status line and message
// boxes in the program's words, made of the machine's faults at the moment
// they happen and of what its runs found. It also keeps what the window
// asks about the shown character afterwards: whether it is a seac
// composite, the subroutine under the code cursor, the last seac run.
#pragma once

#include <string_view>

#include "glyph/bounding_box.h"
#include "glyph/curve_tables.h"
#include "glyph/glyph_sink.h"
#include "glyph/interpreter.h"

namespace vorn {

class FontModel;
class Host;

// The view settings the display reads (View.Subroutines, View.Character,
// View.CharStrFilled, Main.Flatness).
struct DisplayOptions {
  int Flatness = glyph_limits::DefaultFlatness;
  bool Subroutines = true;     // subroutines shown as such (see MachineOptions)
  bool Character = true;       // the character is drawn at all
  bool CharStrFilled = false;  // filled instead of outlined
  MachineOptions Machine() const { return {Flatness, Subroutines}; }
};

// A fault of the machine in the program's words: the status line or a
// message box, as a show reports it.
void ReportMachineFault(Host& host, const MachineFault& fault);

class CharStringDisplay final : private MachineListener {
 public:
  // The bounding box warns about nesting deeper than this.
  static constexpr int DeepNesting = 10;

  // The font is read at every show; the host hears the diagnostics.
  CharStringDisplay(const FontModel& font, Host& host, DisplayOptions options = {});
  CharStringDisplay(const CharStringDisplay&) = delete;
  CharStringDisplay& operator=(const CharStringDisplay&) = delete;

  const DisplayOptions& Options() const { return options_; }
  void SetOptions(const DisplayOptions& options);
  // The machine the shows run; its faults reach the host as the shows' do.
  Interpreter& Machine() { return machine_; }
  const Interpreter& Machine() const { return machine_; }

  // Shows charstring ordinal index: the outline (or, with CharStrFilled,
  // the polygons) and the code text go to view; then the end-of-run
  // diagnostics when reportDiagnostics is set. An outline run that widened
  // the view runs once more.
  RunResult ShowCharstring(int index, bool reportDiagnostics, GlyphSink& view);
  // Shows subroutine number alone, from the origin, in the shown colour.
  RunResult ShowSubroutine(int number, GlyphSink& view);
  // The bounding box of charstring ordinal index, or, when name is given,
  // of the charstring of that name (0 0 0 0 and, with report, the message
  // when there is none). An index outside the charstrings beeps.
  GlyphBox CharBoundingBox(int index, std::string_view name = {}, bool report = false);
  // The cursor report over charstring ordinal index: stops at the command
  // starting at or after cursorByte (1-based), draws it highlighted through
  // view, prints the stack and remembers the subroutine a callsubr there calls.
  RunResult CursorReport(int index, int cursorByte, GlyphSink& view);

  // The charstring a run found to be a seac composite (the one shown as it
  // ran); -1 when none. The view forgets it when another line is shown.
  int AccentOwner() const { return accentOwner_; }
  void SetAccentOwner(int index) { accentOwner_ = index; }
  // The subroutine the last cursor report found under the code cursor; -1 when none.
  int CursorSubr() const { return cursorSubr_; }
  void ForgetCursorSubr() { cursorSubr_ = -1; }
  // What the last seac run recorded; the ordinals are -1 after a show
  // without one.
  const SeacRecord& LastSeac() const { return lastSeac_; }

 private:
  void Fault(const MachineFault& fault) override;
  void CursorStopped(const CursorStop& stop) override;
  // Every top-level run starts from the machine's reset.
  void StartRun();
  void Took(const RunResult& result);

  const FontModel& font_;
  Host& host_;
  DisplayOptions options_;
  Interpreter machine_;
  int shownCharString_ = -1;  // the ordinal being shown; a seac records it
  int accentOwner_ = -1;
  int cursorSubr_ = -1;
  SeacRecord lastSeac_;
  GlyphSink* cursorView_ = nullptr;  // the cursor report's view while it runs
};

}  // namespace vorn
