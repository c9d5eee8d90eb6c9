// The charstring machine: one Type 1 BuildChar machine used in three kinds
// of run. The outline run draws and writes the command text, the fill run
// produces polygons, the analysis run measures (bounding box, cursor stop,
// width, nesting). They share the decoding loop, the stacks, subroutine
// calls, other-subroutines, flex and seac, and differ only in the sink they
// drive. The machine reads bodies of a font and its own options; it reports
// faults as values to a listener and returns what a run found. What the
// window makes of it (texts, status line, message boxes) is the display's
// (glyph/charstring_display).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/charstring_reader.h"
#include "glyph/bounding_box.h"
#include "glyph/curve_tables.h"
#include "glyph/glyph_sink.h"
#include "glyph/machine_stacks.h"

namespace vorn {

class FontModel;

enum class RunKind { Outline, Fill, Analysis };

// RunAnalysis modes.
namespace analysis_mode {
inline constexpr int BoundingBox = 0;
inline constexpr int Cursor = 1;         // bounding box and the cursor stop
inline constexpr int WidthOnly = 2;      // stop right after hsbw
inline constexpr int Nesting = 3;        // nesting depth and subroutine-use marks
inline constexpr int SeacComponent = -1; // as 0, keeping the composite's side bearing
}  // namespace analysis_mode

// What a seac ran, for Decompose and the accent commands; the operands as
// whole units, since the commands write them back as code.
struct SeacRecord {
  int BaseIndex = -1;    // charstring ordinals; -1 when not found
  int AccentIndex = -1;
  int Asb = 0;
  int Adx = 0;
  int Ady = 0;
  int CompositeSideBearing = 0;  // the composite's sbx as seac began
};

// What the machine reads of the view settings.
struct MachineOptions {
  // Segments of a flattened curve (out of range: the default).
  int Flatness = glyph_limits::DefaultFlatness;
  // Subroutines shown as such: a called subroutine draws in its own colour
  // and its text stays out of the command text; off, it is written inline.
  bool Subroutines = true;
};

struct MachineFault {
  FaultKind Kind = FaultKind::StackUnderflow;
  // The byte of the top-level body's item being run (for a fault inside a
  // subroutine or seac component, the call that led there).
  std::size_t Offset = 0;
  long long Number = 0;
  RunKind Run = RunKind::Outline;
  friend bool operator==(const MachineFault&, const MachineFault&) = default;
};

// The analysis run in cursor mode stopped at the command under the code
// cursor, before running it.
struct CursorStop {
  const CharStringItem& Item;  // the command
  const ValueStack& Operands;  // as the command finds them
  // The subroutine a callsubr there calls when it exists; -1 otherwise.
  int Subr = -1;
};

// Hears the machine's faults at the moment they happen.
class MachineListener {
 public:
  virtual ~MachineListener() = default;
  virtual void Fault(const MachineFault& fault) = 0;
  virtual void CursorStopped(const CursorStop& stop) { (void)stop; }
};

// The endchar of a body: none, one where it belongs (last, before a final
// return, or ending a seac), or one misplaced or repeated.
enum class EndcharUse { None, Once, Misplaced };

// What one run found.
struct RunResult {
  bool WidthSet = false;    // an hsbw or sbw ran
  double SideBearing = 0;   // its sbx; real, an operand may come from div
  double SideBearingY = 0;  // its sby
  double AdvanceWidth = 0;  // its wx; a seac composite's own
  GlyphBox Box;             // analysis runs: the on-curve points' box
  std::optional<SeacRecord> Seac;  // the last seac run
  int MaxNesting = 0;       // the deepest subroutine nesting
  int RemainingValues = 0;  // left on the operand stack at the end
  EndcharUse Endchar = EndcharUse::None;
  int CursorSubr = -1;      // cursor mode: CursorStop::Subr
  bool RepeatRequested = false;  // the width box did not fit: run again
  int FaultCount = 0;
  std::optional<MachineFault> FirstFault;
};

// The registers the runs share; a top-level run starts from Reset.
// The stacks are ValueStacks' Operands, Other (OtherStack, the
// other-subroutines' arguments) and Temp (TempStack).
struct MachineState : ValueStacks {
  GlyphPoint CurrentPoint;
  bool NewSubpath = true;
  GlyphPoint SubpathStart;
  int FlexCount = 0;
  GlyphPoint FlexReference;
  GlyphPoint FlexControl1;
  GlyphPoint FlexControl2;
  // Set by hsbw (sby 0) or sbw.
  double SideBearing = 0;
  double SideBearingY = 0;
  double AdvanceWidth = 0;
  int EndcharState = 0;  // 0 none seen, 1 seen once, -1 seen again or misplaced
  std::string TrailingBytes;
  int Nesting = 0;  // the subroutine level being run
};

class Interpreter : private StackFaultListener {
 public:
  // Calls (subroutines and seac components) nest at most this deep; a
  // subroutine that reaches itself stops the run.
  static constexpr int MaxCallDepth = 64;
  // Calls one run may make in all: the depth limit alone still lets a
  // subroutine that calls itself twice run for millions of calls.
  static constexpr int MaxCallsPerRun = 20000;
  // The bytes of a body that the width measurement runs over.
  static constexpr std::size_t WidthBytes = 50;

  // The font's bodies are read at every run.
  explicit Interpreter(const FontModel& font, MachineOptions options = {});
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  const MachineOptions& Options() const { return options_; }
  void SetOptions(const MachineOptions& options) { options_ = options; }
  // Faults go to listener (none: they are only counted in the results).
  void SetListener(MachineListener* listener) { listener_ = listener; }

  // The registers as the last run left them; tests and checks look at them.
  MachineState& State() { return state_; }
  const MachineState& State() const { return state_; }

  // --- the runs -------------------------------------------------------------
  // What every top-level run starts from: empty stacks (the operand stack,
  // OtherStack and TempStack, so that no run depends on the one before
  // it), a new subpath at the origin, no endchar, no flex, no side bearing.
  void Reset();
  // Outline run; colour is the role (role::). Appends the command text to
  // the sink when colour is role::Shown and the sink wants text.
  RunResult RunOutline(std::string_view body, int colour, GlyphSink& sink);
  // Fill run; runRole is role::Shown, SeacBase or SeacAccent. A PolygonSink
  // turns its path into polygons.
  RunResult RunFill(std::string_view body, int runRole, GlyphSink& sink);
  // Analysis run (analysis_mode::) from an empty box; sink, when given, sees
  // the same events (the cursor report highlights through it). Cursor mode
  // stops at the command starting at or after cursorByte (1-based).
  // Nesting mode sizes subrsCalled, when given, to the subroutines and marks
  // each one the run calls.
  RunResult RunAnalysis(std::string_view body, int mode, GlyphSink* sink = nullptr, int cursorByte = 0,
                        std::vector<bool>* subrsCalled = nullptr);
  // The width an hsbw or sbw within the body's first 50 bytes sets (real;
  // whoever stores it rounds it); nullopt when there is none.
  std::optional<double> HsbwWidth(std::string_view body);

  // The flattening tables for the current Flatness option.
  const CurveTables& Curves();

 private:
  enum class Component { Shown, Base, Accent };
  struct Frame {
    int colour = role::Shown;
    Component component = Component::Shown;
    bool text = false;  // writes its command text
    bool top = false;   // the top-level body (cursor positions refer to it)
  };

  void BeginRun(RunKind kind, int mode, GlyphSink& sink);
  RunResult EndRun(GlyphSink& textSink);
  void Execute(std::string_view body, const Frame& frame);
  void Command(const CharStringItem& item, const Frame& frame);
  void EscapeCommand(int code, const Frame& frame);
  void StopAtCursor(const CharStringItem& item);

  // Faults are the rare way; out of line, the common way inlines into the
  // decoding loop.
  [[gnu::cold, gnu::noinline]] void Fault(FaultKind kind, long long number = 0);
  void StackFault(FaultKind kind) override { Fault(kind); }
  using Value = ValueStack::Value;
  void Push(Value value);
  Value ShiftOperand();
  Value PopOperand();

  void MoveBy(double dx, double dy);
  // Starts a subpath when none is open; returns where the drawing
  // command's segment begins.
  GlyphPoint BeginDrawing(GlyphPoint start);
  void LineBy(double dx, double dy);
  void CurveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
  void DrawCurve(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3);
  void ClosePath(bool explicitClose);
  // hsbw (sby 0) and sbw.
  void SetSideBearing(Value sbx, Value sby, Value wx, const Frame& frame);
  void CallSubr(int32_t n, const Frame& frame);
  void Seac(const Frame& frame);
  void RunComponent(int index, Component component, int colour, const Frame& frame);
  void OtherSubr(int32_t k);
  void FlexPoint();
  bool EnterCall();
  void LeaveCall() { --callDepth_; }

  const FontModel& font_;
  MachineOptions options_;
  MachineListener* listener_ = nullptr;
  CurveTables curves_;
  MachineState state_;
  MachineStacks stacks_{state_, *this};

  // The run in progress.
  RunKind kind_ = RunKind::Outline;
  int mode_ = 0;
  GlyphSink* sink_ = nullptr;
  bool markers_ = false;
  bool stop_ = false;
  bool cursorPending_ = false;
  int cursorByte_ = 0;
  std::size_t offset_ = 0;  // the top-level item being run
  int callDepth_ = 0;
  int callsThisRun_ = 0;
  // A close without a moveto since: the next subpath begins at the closed
  // one's start.
  bool reopenAtStart_ = false;
  GlyphPoint hintOrigin_;  // origin + sbx of the character being run
  std::string codeText_;
  BoundingBoxSink box_;
  std::vector<bool>* subrsCalled_ = nullptr;
  RunResult result_;
};

}  // namespace vorn
