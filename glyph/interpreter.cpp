/*
 * Runs Type 1 charstrings and turns their commands into GlyphSink events, a run result and, for an
 * outline run, command text. The outline, fill and analysis runs share one path: BeginRun resets
 * the run's records, Execute pushes numbers and hands commands to Command, and EndRun gathers the
 * result. Subroutines and seac components recurse into Execute with a changed Frame. The stacks,
 * current point, metrics and endchar state live in state_ and outlast a run, so an independent
 * drawing needs Reset first. Setting stop_ ends all the nested Execute loops once their current
 * item is done.
 */
#include "glyph/interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/charstring_codec.h"
#include "core/charstring_reader.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "glyph/glyph_messages.h"
#include "glyph/whole_units.h"

namespace vorn {

namespace msg = glyph_messages;

namespace {

// The analysis run feeds its bounding box and, for the cursor report, the
// view as well.
class TeeSink : public GlyphSink {
 public:
  // Keeps references only, so both sinks must outlive the tee.
  TeeSink(GlyphSink& a, GlyphSink& b) : a_(a), b_(b) {}
  // Markers and CharacterWidth belong to the outline run alone, so the tee does not forward them.
  bool WantsText() const override { return false; }
  bool WantsMarkers() const override { return false; }
  void MoveTo(GlyphPoint to) override { a_.MoveTo(to), b_.MoveTo(to); }
  void BeginSubpath(GlyphPoint s) override { a_.BeginSubpath(s), b_.BeginSubpath(s); }
  void LineTo(GlyphPoint f, GlyphPoint t) override { a_.LineTo(f, t), b_.LineTo(f, t); }
  void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override {
    a_.CurveTo(p0, p1, p2, p3), b_.CurveTo(p0, p1, p2, p3);
  }
  void ClosePath(GlyphPoint f, GlyphPoint s, bool e) override { a_.ClosePath(f, s, e), b_.ClosePath(f, s, e); }
  void SetCurrentPoint(GlyphPoint f, GlyphPoint t) override { a_.SetCurrentPoint(f, t), b_.SetCurrentPoint(f, t); }
  void HStem(double y, double dy) override { a_.HStem(y, dy), b_.HStem(y, dy); }
  void VStem(double x, double dx) override { a_.VStem(x, dx), b_.VStem(x, dx); }
  void SetColour(int c) override { a_.SetColour(c), b_.SetColour(c); }
  void Highlight(bool on) override { a_.Highlight(on), b_.Highlight(on); }
  void Note(NoteKind k, std::string_view t) override { a_.Note(k, t), b_.Note(k, t); }

 private:
  GlyphSink& a_;
  GlyphSink& b_;
};

}  // namespace

Interpreter::Interpreter(const FontModel& font, MachineOptions options)
    : font_(font), options_(options), curves_(options.Flatness) {}

// Maps an out-of-range setting to the default before comparing, as Build does. A Flatness of 0 is
// thus compared as 8 with the 8 segments already built; compared as 0 it would rebuild the tables
// at each run.
const CurveTables& Interpreter::Curves() {
  int n = options_.Flatness;
  if (n < glyph_limits::MinFlatness || n > glyph_limits::MaxFlatness) n = glyph_limits::DefaultFlatness;
  if (n != curves_.Segments()) curves_.Build(n);
  return curves_;
}

// --- stack primitives ------------------------------------------------------
// The faults are the rare way; keeping them out of line lets the common
// way inline into the decoding loop.

void Interpreter::Fault(FaultKind kind, long long number) {
  // offset_ moves only with items of the top body, so a fault inside a subroutine is reported at
  // the top-level command that led to it.
  const MachineFault fault{kind, offset_, number, kind_};
  // The count goes on after the first fault, but only the first is kept; the listener hears of
  // each one.
  if (result_.FaultCount++ == 0) result_.FirstFault = fault;
  if (listener_) listener_->Fault(fault);
}

// Path, hint and metrics commands take their operands from the front, in the order written; div,
// callsubr and callothersubr take them from the top, last one first.
inline void Interpreter::Push(Value value) { stacks_.Push(value); }
inline Interpreter::Value Interpreter::ShiftOperand() { return stacks_.Shift(); }
inline Interpreter::Value Interpreter::PopOperand() { return stacks_.Pop(); }

// --- runs --------------------------------------------------------------------

void Interpreter::BeginRun(RunKind kind, int mode, GlyphSink& sink) {
  kind_ = kind;
  mode_ = mode;
  sink_ = &sink;
  markers_ = kind == RunKind::Outline && sink.WantsMarkers();
  stop_ = false;
  cursorPending_ = false;
  offset_ = 0;
  callDepth_ = 0;
  callsThisRun_ = 0;
  // Hints count from the run's starting point until an hsbw or sbw moves this to the side bearing
  // point.
  hintOrigin_ = state_.CurrentPoint;
  codeText_.clear();
  // Only the run's own records start anew; state_ is left as the previous run or Reset left it.
  result_ = RunResult{};
  // Called for its side effect: it brings the tables up to date, so that LineBy and DrawCurve can
  // read curves_ directly.
  Curves();
}

RunResult Interpreter::EndRun(GlyphSink& textSink) {
  if (!codeText_.empty()) textSink.AppendCodeText(codeText_);
  codeText_.clear();
  // The sink may be RunAnalysis's local tee, so the pointer must not outlive the run.
  sink_ = nullptr;
  cursorPending_ = false;
  result_.SideBearing = state_.SideBearing;
  result_.SideBearingY = state_.SideBearingY;
  result_.AdvanceWidth = state_.AdvanceWidth;
  result_.RemainingValues = state_.Operands.Depth();
  // An endchar seen once must end the body: last, before a final return,
  // or as the seac that ends a composite.
  if (state_.EndcharState == 1) {
    result_.Endchar = EndcharUse::Once;
    std::string_view trailing = state_.TrailingBytes;
    constexpr char seacBytes[] = {static_cast<char>(EscapeByte), static_cast<char>(cmd::Seac.Code)};
    // TrailingBytes holds at most the last two bytes. A body ending in endchar, return passes: the
    // return is stripped and endchar is then last. One ending in endchar, closepath is Misplaced.
    if (trailing != std::string_view(seacBytes, 2)) {
      if (!trailing.empty() && static_cast<uint8_t>(trailing.back()) == cmd::Return.Code) trailing.remove_suffix(1);
      if (trailing.empty() || static_cast<uint8_t>(trailing.back()) != cmd::EndChar.Code)
        result_.Endchar = EndcharUse::Misplaced;
    }
  } else if (state_.EndcharState == -1) {
    // The state is -1 once a second endchar has been met, or an endchar after a seac.
    result_.Endchar = EndcharUse::Misplaced;
  }
  return result_;
}

RunResult Interpreter::RunOutline(std::string_view body, int colour, GlyphSink& sink) {
  BeginRun(RunKind::Outline, 0, sink);
  Frame frame;
  frame.colour = colour;
  // The colour doubles as the run's role. A subroutine drawn by itself, in role::Subroutine,
  // counts as Shown, so its hsbw still sets the metrics.
  frame.component = colour == role::SeacBase     ? Component::Base
                    : colour == role::SeacAccent ? Component::Accent
                                                 : Component::Shown;
  // Only the shown character writes command text; a subroutine or seac component drawn in its own
  // role does not, even if the sink wants text.
  frame.text = colour == role::Shown && sink.WantsText();
  frame.top = true;
  sink.SetColour(colour);
  Execute(body, frame);
  return EndRun(sink);
}

// Sends the path and hint events of an outline run, but no markers, text or CharacterWidth, so the
// sink cannot ask for a repeat.
RunResult Interpreter::RunFill(std::string_view body, int runRole, GlyphSink& sink) {
  BeginRun(RunKind::Fill, 0, sink);
  Frame frame;
  frame.colour = runRole;
  frame.component = runRole == role::SeacBase     ? Component::Base
                    : runRole == role::SeacAccent ? Component::Accent
                                                  : Component::Shown;
  frame.top = true;
  sink.SetColour(runRole);
  Execute(body, frame);
  return EndRun(sink);
}

RunResult Interpreter::RunAnalysis(std::string_view body, int mode, GlyphSink* sink, int cursorByte,
                                   std::vector<bool>* subrsCalled) {
  // The box is gathered afresh by each analysis, whether or not a second sink listens.
  box_.Reset();
  std::optional<TeeSink> tee;
  if (sink) tee.emplace(box_, *sink);
  GlyphSink& target = tee ? static_cast<GlyphSink&>(*tee) : static_cast<GlyphSink&>(box_);
  BeginRun(RunKind::Analysis, mode, target);
  // Set after BeginRun, which clears cursorPending_. The cursor byte is 1-based, and 0 or less
  // means there is no cursor to stop at.
  cursorByte_ = cursorByte;
  cursorPending_ = mode == analysis_mode::Cursor && cursorByte > 0;
  if (mode == analysis_mode::Nesting && subrsCalled) {
    // The smaller of the declared count and the bodies present is used. A negative count becomes 0
    // first, since the cast to size_t would turn it into a huge size.
    subrsCalled->assign(std::min(static_cast<std::size_t>(std::max(font_.SubrCount, 0)), font_.SubrBodies.size()),
                        false);
    subrsCalled_ = subrsCalled;
  }
  Frame frame;
  frame.top = true;
  Execute(body, frame);
  // The vector belongs to the caller, so later runs must not go on marking it.
  subrsCalled_ = nullptr;
  RunResult result = EndRun(target);
  result.Box = box_.Result();
  return result;
}

// The one decoding loop of every run.
void Interpreter::Execute(std::string_view body, const Frame& frame) {
  CharStringReader reader(body);
  while (!reader.AtEnd() && !stop_) {
    const CharStringItem item = reader.Next();
    // Nested bodies leave the offset at the calling command of the top body.
    if (frame.top) offset_ = item.offset;
    if (frame.text) AppendItemWord(codeText_, item);
    switch (item.kind) {
      case CharStringItem::Kind::Number:
        Push(item.value);
        break;
      case CharStringItem::Kind::Command:
      case CharStringItem::Kind::Escape:
        // Stops at the first top-level command at or after the cursor. Offsets are 0-based: with
        // the cursor on byte 5, a command at offset 3 gives 4 and runs normally, while one at
        // offset 6 gives 7 and is the stop. A cursor on an operand thus selects the command that
        // follows it.
        if (cursorPending_ && frame.top && item.offset + 1 >= static_cast<std::size_t>(cursorByte_)) {
          // Reported before the command runs, while its operands are still on the stack.
          StopAtCursor(item);
          sink_->Highlight(true);
          Command(item, frame);
          sink_->Highlight(false);
          // Set only after the command: a called subroutine's Execute tests stop_ too, and would
          // otherwise draw nothing.
          stop_ = true;
        } else {
          Command(item, frame);
        }
        break;
      case CharStringItem::Kind::Truncated:
        // The body ends inside an item; there is nothing left to execute.
        break;
    }
  }
  // A body that ends in callsubr keeps the bytes its subroutine left, so an endchar closing that
  // last subroutine counts as ending the whole body.
  if (!body.empty() && static_cast<uint8_t>(body.back()) != cmd::CallSubr.Code)
    state_.TrailingBytes.assign(body.substr(body.size() >= 2 ? body.size() - 2 : 0));
}

void Interpreter::StopAtCursor(const CharStringItem& item) {
  const ValueStack& operands = state_.Operands;
  int subr = -1;
  if (ItemCommand(item) == cmd::CallSubr) {
    // Only looks at the subroutine number; Command pops it afterwards. An empty stack or a number
    // with no body gives -1.
    const int32_t n = operands.Empty() ? -1 : WholeUnits(operands.Top());
    if (n >= 0 && n < font_.SubrCount && static_cast<std::size_t>(n) < font_.SubrBodies.size()) subr = n;
  }
  result_.CursorSubr = subr;
  if (listener_) listener_->CursorStopped(CursorStop{item, operands, subr});
}

void Interpreter::Command(const CharStringItem& item, const Frame& frame) {
  if (item.kind == CharStringItem::Kind::Escape) {
    EscapeCommand(item.code, frame);
    return;
  }
  switch (item.code) {
    case cmd::HStem.Code: {
      // The declarators are evaluated left to right, so y gets the earlier operand. Two
      // ShiftOperand calls as arguments of one function would have no fixed order.
      const Value y = ShiftOperand(), dy = ShiftOperand();
      sink_->HStem(hintOrigin_.Y + y, dy);
      break;
    }
    case cmd::VStem.Code: {
      const Value x = ShiftOperand(), dx = ShiftOperand();
      sink_->VStem(hintOrigin_.X + x, dx);
      break;
    }
    case cmd::VMoveTo.Code:
      MoveBy(0, ShiftOperand());
      break;
    case cmd::RLineTo.Code: {
      const Value dx = ShiftOperand(), dy = ShiftOperand();
      LineBy(dx, dy);
      break;
    }
    case cmd::HLineTo.Code:
      LineBy(ShiftOperand(), 0);
      break;
    case cmd::VLineTo.Code:
      LineBy(0, ShiftOperand());
      break;
    case cmd::RRCurveTo.Code: {
      const Value dx1 = ShiftOperand(), dy1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(),
                  dx3 = ShiftOperand(), dy3 = ShiftOperand();
      CurveBy(dx1, dy1, dx2, dy2, dx3, dy3);
      break;
    }
    case cmd::ClosePath.Code:
      ClosePath(true);
      break;
    case cmd::CallSubr.Code:
      // Only the number is taken; operands below it stay for the subroutine.
      CallSubr(WholeUnits(PopOperand()), frame);
      break;
    case cmd::Return.Code:  // the end of the body ends the subroutine's run
      break;
    case cmd::Hsbw.Code: {
      const Value sbx = ShiftOperand(), wx = ShiftOperand();
      SetSideBearing(sbx, 0, wx, frame);
      break;
    }
    case cmd::EndChar.Code:
      // The implicit close completes an open subpath. The state goes from 0 to 1 at the first
      // endchar and to -1 at any further one; the loop does not stop here, so EndRun can tell
      // whether anything followed.
      ClosePath(false);
      state_.EndcharState = state_.EndcharState == 0 ? 1 : -1;
      break;
    case cmd::RMoveTo.Code: {
      const Value dx = ShiftOperand(), dy = ShiftOperand();
      MoveBy(dx, dy);
      break;
    }
    case cmd::HMoveTo.Code:
      MoveBy(ShiftOperand(), 0);
      break;
    case cmd::VHCurveTo.Code: {
      // The curve leaves vertically and arrives horizontally, so dx1 and dy3 are not written and
      // count as 0; hvcurveto is the mirror case.
      const Value dy1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(), dx3 = ShiftOperand();
      CurveBy(0, dy1, dx2, dy2, dx3, 0);
      break;
    }
    case cmd::HVCurveTo.Code: {
      const Value dx1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(), dy3 = ShiftOperand();
      CurveBy(dx1, 0, dx2, dy2, 0, dy3);
      break;
    }
    default:
      Fault(FaultKind::UnknownCommand, item.code);
      break;
  }
}

void Interpreter::EscapeCommand(int code, const Frame& frame) {
  switch (code) {
    case cmd::DotSection.Code:
      break;
    case cmd::VStem3.Code:
    case cmd::HStem3.Code: {
      // Six operands make three pairs of position and extent, each sent as its own zone.
      for (int i = 0; i < 3; ++i) {
        const Value a = ShiftOperand(), d = ShiftOperand();
        if (code == cmd::VStem3.Code)
          sink_->VStem(hintOrigin_.X + a, d);
        else
          sink_->HStem(hintOrigin_.Y + a, d);
      }
      break;
    }
    case cmd::Seac.Code:
      Seac(frame);
      break;
    case cmd::Sbw.Code: {  // as hsbw, with a side bearing point off the baseline
      const Value sbx = ShiftOperand(), sby = ShiftOperand(), wx = ShiftOperand();
      ShiftOperand();  // wy: the vertical advance, which horizontal text does not use
      SetSideBearing(sbx, sby, wx, frame);
      break;
    }
    case cmd::Div.Code: {  // a real quotient, as Type 1 defines it
      // The divisor is on top: 7 2 div pops b = 2, then a = 7, and pushes 3.5.
      const Value b = PopOperand(), a = PopOperand();
      if (b == 0) {
        Push(1);
        Fault(FaultKind::DivisionByZero);
      } else {
        Push(BoundedValue(a / b));
      }
      break;
    }
    case cmd::CallOtherSubr.Code: {
      // The other-subroutine number lies on top, the argument count below it. The arguments must
      // be moved before OtherSubr works on the stacks.
      const int32_t k = WholeUnits(PopOperand()), n = WholeUnits(PopOperand());
      stacks_.MoveArguments(n);
      OtherSubr(k);
      break;
    }
    case cmd::Pop.Code:
      stacks_.PopToOperands();
      break;
    case cmd::SetCurrentPoint.Code: {
      const Value x = ShiftOperand(), y = ShiftOperand();
      const GlyphPoint to{x, y};
      // A move within the same whole unit, such as from 100.2 to 100.4, is not reported, but the
      // exact point is still taken over below.
      if (WholeUnits(state_.CurrentPoint.X) != WholeUnits(to.X) || WholeUnits(state_.CurrentPoint.Y) != WholeUnits(to.Y))
        sink_->SetCurrentPoint(state_.CurrentPoint, to);
      state_.CurrentPoint = to;
      break;
    }
    default:
      Fault(FaultKind::UnknownEscape, code);
      break;
  }
}

// --- the path ------------------------------------------------------------------

void Interpreter::MoveBy(double dx, double dy) {
  // FlexCount is nonzero from other-subroutine 1 to 0. These moves neither close the subpath nor
  // reach the sink; FlexPoint picks up the point each one arrives at.
  if (state_.FlexCount != 0) {
    // Inside a flex the moves only collect the flex points.
    state_.CurrentPoint.X += dx;
    state_.CurrentPoint.Y += dy;
    return;
  }
  // Must come before the pen moves, because ClosePath draws from the current point.
  if (!state_.NewSubpath) ClosePath(false);
  // After a moveto the next subpath starts at the new point, not at the closed one's start.
  reopenAtStart_ = false;
  state_.CurrentPoint.X += dx;
  state_.CurrentPoint.Y += dy;
  sink_->MoveTo(state_.CurrentPoint);
  if (markers_) sink_->Marker(MarkerKind::Anchor, state_.CurrentPoint);
}

// Opens a subpath if none is open and returns the point to draw from. After a subpath from (0, 0)
// is closed at (100, 50), 10 0 rlineto draws from (0, 0) to (110, 50).
GlyphPoint Interpreter::BeginDrawing(GlyphPoint start) {
  if (!state_.NewSubpath) return start;
  // Drawing on after a close without a moveto: the pen is back at the
  // closed subpath's start, so the new subpath begins there (as FreeType
  // draws it), while the offsets stay relative to the current point.
  if (reopenAtStart_) start = state_.SubpathStart;
  reopenAtStart_ = false;
  state_.SubpathStart = start;
  state_.NewSubpath = false;
  sink_->BeginSubpath(start);
  if (markers_) {
    sink_->Marker(MarkerKind::PenDown, start);
    sink_->Marker(MarkerKind::Anchor, start);
  }
  return start;
}

void Interpreter::LineBy(double dx, double dy) {
  const GlyphPoint from = BeginDrawing(state_.CurrentPoint);
  state_.CurrentPoint.X += dx;
  state_.CurrentPoint.Y += dy;
  sink_->LineTo(from, state_.CurrentPoint);
  if (markers_) {
    const double f = curves_.ArrowFraction();
    // With a flatness of 8 the fraction is 5 / 8, so on a line from x = 0 to x = 80 the arrow tip
    // lies at 50.
    sink_->Direction(from, {from.X + (state_.CurrentPoint.X - from.X) * f, from.Y + (state_.CurrentPoint.Y - from.Y) * f});
    sink_->Marker(MarkerKind::Anchor, state_.CurrentPoint);
  }
}

void Interpreter::CurveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  const GlyphPoint p0 = BeginDrawing(state_.CurrentPoint);
  const GlyphPoint p1{state_.CurrentPoint.X + dx1, state_.CurrentPoint.Y + dy1};
  const GlyphPoint p2{p1.X + dx2, p1.Y + dy2};
  const GlyphPoint p3{p2.X + dx3, p2.Y + dy3};
  DrawCurve(p0, p1, p2, p3);
}

void Interpreter::DrawCurve(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  if (markers_) {
    // The handles go out before the curve and the end point after it, so a sink that paints in
    // order has the curve over its handles.
    sink_->ControlHandle(p3, p2);
    sink_->Marker(MarkerKind::Control, p2);
    sink_->ControlHandle(p0, p1);
    sink_->Marker(MarkerKind::Control, p1);
  }
  sink_->CurveTo(p0, p1, p2, p3);
  state_.CurrentPoint = p3;
  if (markers_) {
    // Needs k + 1 to stay within the tables. With 8 segments k is 4, and the arrow runs from t =
    // 0.5 to t = 0.625.
    const int k = curves_.ArrowSegment();
    sink_->Direction(curves_.Point(p0, p1, p2, p3, k), curves_.Point(p0, p1, p2, p3, k + 1));
    sink_->Marker(MarkerKind::Anchor, p3);
  }
}

void Interpreter::ClosePath(bool explicitClose) {
  // With nothing drawn since the last close there is nothing to report, so an endchar after
  // closepath sends no second event.
  if (state_.NewSubpath) return;
  const GlyphPoint from = state_.CurrentPoint;
  sink_->ClosePath(from, state_.SubpathStart, explicitClose);
  // A subpath that already ends at its start has no closing segment to carry an arrow.
  if (markers_ && from != state_.SubpathStart) {
    const double f = curves_.ArrowFraction();
    sink_->Direction(from, {from.X + (state_.SubpathStart.X - from.X) * f, from.Y + (state_.SubpathStart.Y - from.Y) * f});
  }
  // The Type 1 closepath leaves the current point where it was: the next
  // rmoveto is relative to the last point drawn, not to the subpath's start.
  state_.NewSubpath = true;
  reopenAtStart_ = true;
}

void Interpreter::SetSideBearing(Value sbx, Value sby, Value wx, const Frame& frame) {
  const GlyphPoint origin = state_.CurrentPoint;
  if (frame.component == Component::Shown && !(kind_ == RunKind::Analysis && mode_ == analysis_mode::SeacComponent)) {
    // A component's hsbw must not replace the composite's side bearing, which EndRun reports; an
    // analysis in SeacComponent mode leaves it alone as well.
    state_.SideBearing = sbx;
    state_.SideBearingY = sby;
  }
  // A seac composite advances by its own width, as PostScript sets it; the
  // components' widths do not count.
  if (frame.component == Component::Shown) state_.AdvanceWidth = wx;
  result_.WidthSet = true;
  state_.CurrentPoint = {origin.X + sbx, origin.Y + sby};
  // With the origin at 0 and sbx = 50, the operands 20 80 of a vstem give a zone from 70 to 150.
  hintOrigin_ = state_.CurrentPoint;
  if (kind_ == RunKind::Outline && !sink_->CharacterWidth(origin, state_.CurrentPoint, wx)) {
    // The sink has refused the width box; the driver is expected to run the body again, so the
    // rest is not drawn.
    result_.RepeatRequested = true;
    stop_ = true;
  }
  if (kind_ == RunKind::Analysis && mode_ == analysis_mode::WidthOnly) stop_ = true;
}

// --- calls -----------------------------------------------------------------------

bool Interpreter::EnterCall() {
  // Subroutines and seac components share this depth, which also ends a subroutine that calls
  // itself. Each true result must be matched by one LeaveCall.
  if (callDepth_ >= MaxCallDepth) {
    Fault(FaultKind::NestingLimit, MaxCallDepth);
    stop_ = true;
    return false;
  }
  ++callDepth_;
  return true;
}

void Interpreter::CallSubr(int32_t n, const Frame& frame) {
  // Depth alone does not bound the work: if each subroutine calls the next one twice, ten levels
  // already make over a thousand calls.
  if (++callsThisRun_ > MaxCallsPerRun) {
    if (!stop_) Fault(FaultKind::TooManyCalls, MaxCallsPerRun);
    stop_ = true;
    return;
  }
  if (n < 0 || n >= font_.SubrCount || static_cast<std::size_t>(n) >= font_.SubrBodies.size()) {
    Fault(FaultKind::SubroutineRange, n);
    return;
  }
  // Marked before the check for an empty body, so a call to an empty subroutine counts as a call.
  if (subrsCalled_ && static_cast<std::size_t>(n) < subrsCalled_->size()) (*subrsCalled_)[static_cast<std::size_t>(n)] = true;
  const std::string& body = font_.SubrBodies[static_cast<std::size_t>(n)];
  if (body.empty()) {
    Fault(FaultKind::EmptySubroutine, n);
    return;
  }
  if (!EnterCall()) return;

  Frame inner = frame;
  inner.top = false;
  const bool subroutinesView = options_.Subroutines;
  // Only parts in the shown colour turn red: seac components keep their colours, and deeper calls
  // stay red.
  if (kind_ == RunKind::Outline && subroutinesView && frame.colour == role::Shown) inner.colour = role::Subroutine;
  if (frame.text) {
    // In the subroutines view the text shows just the call; otherwise the body is written out in
    // its place, between the inline marks.
    inner.text = !subroutinesView;
    if (inner.text) codeText_ += msg::InlineOpen;
  }
  if (inner.colour != frame.colour) sink_->SetColour(inner.colour);

  // Counts subroutine levels only, whereas callDepth_ includes seac components.
  ++state_.Nesting;
  result_.MaxNesting = std::max(result_.MaxNesting, state_.Nesting);
  Execute(body, inner);
  --state_.Nesting;
  LeaveCall();

  if (inner.colour != frame.colour) sink_->SetColour(frame.colour);
  if (inner.text) codeText_ += msg::InlineClose;
}

void Interpreter::Seac(const Frame& frame) {
  const Value asb = ShiftOperand(), adx = ShiftOperand(), ady = ShiftOperand();
  const int32_t base = WholeUnits(ShiftOperand()), accent = WholeUnits(ShiftOperand());
  std::string_view baseName = NotDefName, accentName = NotDefName;
  // A code outside 0..255 is a fault, but the composite goes on with .notdef in that place.
  if (base >= 0 && base <= 255)
    baseName = StandardNames[static_cast<std::size_t>(base)];
  else
    Fault(FaultKind::SeacBaseCode, base);
  if (accent >= 0 && accent <= 255)
    accentName = StandardNames[static_cast<std::size_t>(accent)];
  else
    Fault(FaultKind::SeacAccentCode, accent);

  const Value compositeSbx = state_.SideBearing;
  // Undoes the move made by the composite's hsbw or sbw, because the base character's own will add
  // its side bearing again.
  const GlyphPoint origin{state_.CurrentPoint.X - compositeSbx, state_.CurrentPoint.Y - state_.SideBearingY};
  state_.CurrentPoint = origin;

  const auto ordinal = [&](std::string_view name) {
    const int line = font_.FindCharStringLine(name);
    return line > 0 ? line - font_.CharStringsLine - 1 : -1;
  };
  const SeacRecord seac{ordinal(baseName), ordinal(accentName), WholeUnits(asb), WholeUnits(adx), WholeUnits(ady),
                        WholeUnits(compositeSbx)};
  result_.Seac = seac;

  const GlyphPoint savedHintOrigin = hintOrigin_;
  RunComponent(seac.BaseIndex, Component::Base, role::SeacBase, frame);
  // The base's endchar must not count, or the accent's would look like a second one.
  state_.EndcharState = 0;
  state_.TrailingBytes.clear();
  if (!stop_ && seac.AccentIndex >= 0) {
    // The accent's own hsbw adds its side bearing to this point. With sbx 50, adx 120 and asb 30
    // it starts at 140, and a side bearing of 30 then puts it at 170, which is sbx + adx.
    state_.CurrentPoint = {origin.X + compositeSbx + adx - asb, origin.Y + ady};
    RunComponent(seac.AccentIndex, Component::Accent, role::SeacAccent, frame);
  }
  // Each component's hsbw has moved the hint origin; later hints belong to the composite again.
  hintOrigin_ = savedHintOrigin;
  // The seac itself stands for the composite's endchar, whatever the components contained.
  state_.EndcharState = 1;
  state_.TrailingBytes.clear();
}

void Interpreter::RunComponent(int index, Component component, int colour, const Frame& frame) {
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size() || stop_) return;
  if (!EnterCall()) return;
  // A component starts its own path.
  reopenAtStart_ = false;
  Frame inner;
  inner.colour = colour;
  inner.component = component;
  inner.text = false;
  inner.top = false;
  sink_->SetColour(colour);
  Execute(font_.CharStringBodies[static_cast<std::size_t>(index)], inner);
  sink_->SetColour(frame.colour);
  LeaveCall();
}

// --- other-subroutines -----------------------------------------------------------

void Interpreter::OtherSubr(int32_t k) {
  // The stacks do their part first and return false for a number they do not know; the switch then
  // adds what concerns the path.
  if (!stacks_.OtherSubr(k, font_)) {
    Fault(FaultKind::UnknownOtherSubr, k);
    return;
  }
  switch (k) {
    case 0:  // flex end
      state_.FlexCount = 0;
      break;
    case 1:  // flex start
      // Being nonzero, it makes MoveBy collect points. The reference is where the first of the two
      // curves will start.
      state_.FlexCount = 1;
      state_.FlexReference = state_.CurrentPoint;
      break;
    case 2:
      FlexPoint();
      break;
    case 3:  // hint replacement
      if (markers_) sink_->Marker(MarkerKind::HintReplacement, state_.CurrentPoint);
      break;
    default:  // the blends and the arithmetic act on the stacks alone
      break;
  }
}

void Interpreter::FlexPoint() {
  // The start set 1, so the seven points count from 2 to 8: the reference point, then three points
  // for each curve.
  ++state_.FlexCount;
  switch (state_.FlexCount) {
    case 2:  // the reference move: nothing drawn
      break;
    case 3:
    case 6:
      state_.FlexControl1 = state_.CurrentPoint;
      break;
    case 4:
    case 7:
      state_.FlexControl2 = state_.CurrentPoint;
      break;
    case 5:
    case 8:
      // The flex may be the first drawing of a subpath, so it goes through BeginDrawing.
      // CurrentPoint is already the curve's end, reached by the collected moves.
      DrawCurve(BeginDrawing(state_.FlexReference), state_.FlexControl1, state_.FlexControl2, state_.CurrentPoint);
      // The first curve's end is the second one's start.
      state_.FlexReference = state_.CurrentPoint;
      break;
    default:
      // Reached with a count of 1 when no flex start came before, or above 8 when there are too
      // many points.
      Fault(FaultKind::FlexError);
      break;
  }
}

// --- the top-level runs' start ----------------------------------------------------

void Interpreter::Reset() {
  // What a malformed charstring left on the stacks, the other-subroutines'
  // included, must not change how the next one is drawn.
  state_.Clear();
  state_.CurrentPoint = {};
  // With no subpath open, the first moveto closes nothing.
  state_.NewSubpath = true;
  reopenAtStart_ = false;
  // A flex that a malformed charstring left open would change how the
  // next one is drawn.
  state_.FlexCount = 0;
  state_.EndcharState = 0;
  state_.TrailingBytes.clear();
  // A body without hsbw or sbw then reports zero metrics instead of the previous character's.
  state_.SideBearing = 0;
  state_.SideBearingY = 0;
  state_.AdvanceWidth = 0;
}

std::optional<double> Interpreter::HsbwWidth(std::string_view body) {
  state_.Clear();
  state_.CurrentPoint = {};
  state_.NewSubpath = true;
  const double savedWidth = state_.AdvanceWidth;
  // Only the first WidthBytes bytes are run, and WidthOnly mode stops at the first hsbw or sbw.
  // The run leaves its metrics and current point in state_.
  const RunResult result = RunAnalysis(body.substr(0, std::min(body.size(), WidthBytes)), analysis_mode::WidthOnly);
  // No width was set within those bytes, which is told apart from a width of 0 by the empty
  // result.
  if (!result.WidthSet) {
    state_.AdvanceWidth = savedWidth;
    return std::nullopt;
  }
  return result.AdvanceWidth;
}

}  // namespace vorn
