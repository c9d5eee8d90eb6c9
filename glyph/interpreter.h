// The charstring interpreter: one Type 1 BuildChar machine used in three
// kinds of run. The outline run draws into the glyph view and writes the
// command text, the fill run produces polygons, the analysis run measures
// (bounding box, cursor report, width, nesting). They share the decoding
// loop, the stacks, subroutine calls, other-subroutines, flex, seac and the
// diagnostics, and differ only in the sink they drive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "glyph/bounding_box.h"
#include "glyph/curve_tables.h"
#include "glyph/glyph_sink.h"

namespace vorn {

class FontModel;
class Host;
struct CharStringItem;
struct Settings;

// A stack of 24 numbers. Charstrings push 32-bit integers, but div (and the
// other-subroutines that compute) yield reals, which are kept as such, as
// Type 1 defines them. Commands take operands from the bottom (Shift);
// callsubr, div and callothersubr from the top (Pop).
class ValueStack {
 public:
  static constexpr int Capacity = 24;
  using Value = double;

  int Depth() const { return top_ - base_; }
  bool Empty() const { return top_ == base_; }
  bool Full() const { return Depth() == Capacity; }
  void Clear() { base_ = top_ = 0; }

  // False (and nothing changes) when the stack is full / empty.
  bool Push(Value value) {
    if (Full()) return false;
    if (top_ == Capacity) Compact();
    values_[static_cast<std::size_t>(top_++)] = value;
    return true;
  }
  bool Pop(Value& value) {
    if (Empty()) return false;
    value = values_[static_cast<std::size_t>(--top_)];
    if (top_ == base_) base_ = top_ = 0;
    return true;
  }
  bool Shift(Value& value) {
    if (Empty()) return false;
    value = values_[static_cast<std::size_t>(base_++)];
    if (top_ == base_) base_ = top_ = 0;
    return true;
  }
  // The i-th value from the bottom, 0 <= i < Depth().
  Value At(int i) const { return values_[static_cast<std::size_t>(base_ + i)]; }
  Value Top() const { return values_[static_cast<std::size_t>(top_ - 1)]; }

 private:
  // Shifting moves the bottom up instead of moving every value down; the
  // values are moved back only when the top reaches the end.
  void Compact();

  std::array<Value, Capacity> values_{};
  int base_ = 0;
  int top_ = 0;
};

enum class RunKind { Outline, Fill, Analysis };

// RunAnalysis modes.
namespace analysis_mode {
inline constexpr int BoundingBox = 0;
inline constexpr int Cursor = 1;         // bounding box and the cursor report
inline constexpr int WidthOnly = 2;      // stop right after hsbw
inline constexpr int Nesting = 3;        // nesting depth and subroutine-use marks
inline constexpr int SeacComponent = -1; // as 0, keeping the composite's side bearing
}  // namespace analysis_mode

// What the last seac recorded, for Decompose and the accent commands; the
// operands as whole units, since the commands write them back as code.
struct SeacRecord {
  int BaseIndex = -1;    // charstring ordinals; -1 when not found
  int AccentIndex = -1;
  int Asb = 0;
  int Adx = 0;
  int Ady = 0;
  int CompositeSideBearing = 0;  // the composite's sbx as seac began
};

class Interpreter {
 public:
  // Calls (subroutines and seac components) nest at most this deep; a
  // subroutine that reaches itself stops the run with a message there.
  static constexpr int MaxCallDepth = 64;
  // Calls one run may make in all: the depth limit alone still lets a
  // subroutine that calls itself twice run for millions of calls.
  static constexpr int MaxCallsPerRun = 20000;
  // The bounding box warns about nesting deeper than this.
  static constexpr int DeepNesting = 10;
  // The bytes of a body that the width measurement runs over.
  static constexpr std::size_t WidthBytes = 50;

  // The font, the settings (View.Subroutines, View.Character,
  // View.CharStrFilled, Main.Flatness) and the host are read at every run.
  Interpreter(const FontModel& font, const Settings& settings, Host& host);

  // --- machine state, shared by all runs ----------------------------------
  ValueStack OperandStack;
  ValueStack OtherStack;
  ValueStack TempStack;
  GlyphPoint CurrentPoint;
  bool NewSubpath = true;
  GlyphPoint SubpathStart;
  int FlexCount = 0;
  GlyphPoint FlexReference;
  GlyphPoint FlexControl1;
  GlyphPoint FlexControl2;
  // Set by hsbw (sby 0) or sbw. Real: an operand may come from div.
  double SideBearing = 0;   // sbx of the shown character
  double SideBearingY = 0;  // its sby
  double AdvanceWidth = 0;  // wx of the shown character; a seac composite's own
  int EndcharState = 0;  // 0 none seen, 1 seen once, -1 seen again or misplaced
  std::string TrailingBytes;
  int AccentOwner = -1;  // the charstring shown as a seac composite
  int CursorSubr = -1;   // the subroutine under the code cursor
  SeacRecord LastSeac;
  // The charstring ordinal the driver shows (seac records it as AccentOwner).
  int CurrentCharString = -1;
  // The 1-based byte of the word under the code cursor, for the cursor report.
  int CursorByte = 0;
  // Subroutine nesting: the current level and the deepest of the run.
  int Nesting = 0;
  int MaxNesting = 0;
  // Mode 3 sets position k to a blank for every subroutine k it calls.
  std::string SubrUseFlags;
  // Every analysis run adds its on-curve points; callers reset it.
  BoundingBoxSink Box;

  // --- the runs -------------------------------------------------------------
  // Outline run; colour is the role (role::). Appends the command text to
  // the sink when colour is role::Shown and the sink wants text.
  void RunOutline(std::string_view body, int colour, GlyphSink& sink);
  // Fill run; runRole is role::Shown, SeacBase or SeacAccent. A PolygonSink
  // turns its path into polygons.
  void RunFill(std::string_view body, int runRole, GlyphSink& sink);
  // Analysis run (analysis_mode::). Its on-curve points go into Box; sink,
  // when given, sees the same events (the cursor report highlights through it).
  void RunAnalysis(std::string_view body, int mode, GlyphSink* sink = nullptr);
  // Whether the last outline run stopped to be repeated (the width box did not fit).
  bool RepeatRequested() const { return repeatRequested_; }

  // --- the driver and the procedures built on the runs --------------------
  // The reset every top-level run starts with: empty stacks (the operand
  // stack, OtherStack and TempStack, so that no run depends on the one
  // before it), a new subpath at the origin, no endchar, no flex, no seac
  // components.
  void ResetForCharstring();
  // Shows charstring ordinal index: the outline (or, with CharStrings filled,
  // the polygons) and the code text go to view; then the end-of-run
  // diagnostics when report is set.
  void ShowCharstring(int index, bool reportDiagnostics, GlyphSink& view);
  // Shows subroutine number alone, from the origin, in the shown colour.
  void ShowSubroutine(int number, GlyphSink& view);
  // The bounding box of charstring ordinal index, or, when name is given,
  // of the charstring of that name (0 0 0 0 and, with report, the message
  // when there is none). An index outside the charstrings beeps.
  GlyphBox CharBoundingBox(int index, std::string_view name = {}, bool report = false);
  // The cursor report over charstring ordinal index: stops at the command
  // starting at or after cursorByte (1-based), draws it highlighted through
  // view, prints the stack and sets CursorSubr.
  void CursorReport(int index, int cursorByte, GlyphSink& view);
  // The width an hsbw or sbw within the body's first 50 bytes sets (real;
  // whoever stores it rounds it); nullopt when there is none.
  std::optional<double> HsbwWidth(std::string_view body);

  // The flattening tables for the current Flatness setting.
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
  void EndRun(GlyphSink& textSink);
  void Execute(std::string_view body, const Frame& frame);
  void Command(const CharStringItem& item, const Frame& frame);
  void EscapeCommand(int code, const Frame& frame);
  void ReportCursor(const CharStringItem& item);

  // Stack primitives with the program's fault reports.
  [[gnu::cold, gnu::noinline]] void Fault(std::string_view status);
  [[gnu::cold, gnu::noinline]] void FaultBox(std::string_view text);
  using Value = ValueStack::Value;
  void Push(Value value);
  Value ShiftOperand();
  Value PopOperand();
  void PushOther(Value value);
  Value PopOther();
  void PushTemp(Value value);
  Value PopTemp();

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
  void Blend(int values);
  bool EnterCall();
  void LeaveCall() { --callDepth_; }

  const FontModel& font_;
  const Settings& settings_;
  Host& host_;
  CurveTables curves_;

  // The run in progress.
  RunKind kind_ = RunKind::Outline;
  int mode_ = 0;
  GlyphSink* sink_ = nullptr;
  bool markers_ = false;
  bool stop_ = false;
  bool repeatRequested_ = false;
  bool cursorPending_ = false;
  int callDepth_ = 0;
  int callsThisRun_ = 0;
  bool hsbwSeen_ = false;
  // A close without a moveto since: the next subpath begins at the closed
  // one's start.
  bool reopenAtStart_ = false;
  GlyphPoint hintOrigin_;  // origin + sbx of the character being run
  std::string codeText_;
};

}  // namespace vorn
