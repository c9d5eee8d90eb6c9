#include "glyph/interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/charstring_reader.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "glyph/glyph_messages.h"
#include "glyph/outline_text_sink.h"
#include "glyph/polygon_sink.h"
#include "glyph/whole_units.h"

namespace vorn {

namespace msg = glyph_messages;

namespace {

constexpr uint8_t CallSubrByte = 10;
constexpr uint8_t ReturnByte = 11;
constexpr uint8_t EndcharByte = 14;

// Computed values stay within the magnitude of the 32-bit numbers a
// charstring holds, so that repeated products and quotients never reach
// infinity (and from there a coordinate that is not a number).
constexpr double ValueLimit = 2147483648.0;
double Bounded(double v) { return std::isnan(v) ? 0 : std::clamp(v, -ValueLimit, ValueLimit); }


// The analysis run feeds its bounding box and, for the cursor report, the
// view as well.
class TeeSink : public GlyphSink {
 public:
  TeeSink(GlyphSink& a, GlyphSink& b) : a_(a), b_(b) {}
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

void ValueStack::Compact() {
  std::copy(values_.begin() + base_, values_.begin() + top_, values_.begin());
  top_ -= base_;
  base_ = 0;
}

Interpreter::Interpreter(const FontModel& font, const Settings& settings, Host& host)
    : font_(font), settings_(settings), host_(host), curves_(settings.Main.Flatness) {}

const CurveTables& Interpreter::Curves() {
  int n = settings_.Main.Flatness;
  if (n < glyph_limits::MinFlatness || n > glyph_limits::MaxFlatness) n = glyph_limits::DefaultFlatness;
  if (n != curves_.Segments()) curves_.Build(n);
  return curves_;
}

// --- stack primitives ------------------------------------------------------
// The faults are the rare way; keeping them out of line lets the common
// way inline into the decoding loop.

void Interpreter::Fault(std::string_view status) { host_.SetStatus(status); }
void Interpreter::FaultBox(std::string_view text) { host_.MessageBox(text); }

inline void Interpreter::Push(Value value) {
  if (!OperandStack.Push(value)) [[unlikely]]
    Fault(msg::StackOverflow);
}

inline Interpreter::Value Interpreter::ShiftOperand() {
  Value v = 0;
  if (!OperandStack.Shift(v)) [[unlikely]]
    Fault(msg::StackUnderflow);
  return v;
}

inline Interpreter::Value Interpreter::PopOperand() {
  Value v = 0;
  if (!OperandStack.Pop(v)) [[unlikely]]
    Fault(msg::StackUnderflow);
  return v;
}

void Interpreter::PushOther(Value value) {
  if (!OtherStack.Push(value)) Fault(msg::PSStackOverflow);
}

Interpreter::Value Interpreter::PopOther() {
  Value v = 0;
  if (!OtherStack.Pop(v)) Fault(msg::PSStackUnderflow);
  return v;
}

void Interpreter::PushTemp(Value value) {
  if (!TempStack.Push(value)) FaultBox(msg::TStackOverflow);
}

Interpreter::Value Interpreter::PopTemp() {
  Value v = 0;
  if (!TempStack.Pop(v)) FaultBox(msg::TStackUnderflow);
  return v;
}

// --- runs --------------------------------------------------------------------

void Interpreter::BeginRun(RunKind kind, int mode, GlyphSink& sink) {
  kind_ = kind;
  mode_ = mode;
  sink_ = &sink;
  markers_ = kind == RunKind::Outline && sink.WantsMarkers();
  stop_ = false;
  repeatRequested_ = false;
  callDepth_ = 0;
  callsThisRun_ = 0;
  hsbwSeen_ = false;
  hintOrigin_ = CurrentPoint;
  codeText_.clear();
  Curves();
}

void Interpreter::EndRun(GlyphSink& textSink) {
  if (!codeText_.empty()) textSink.AppendCodeText(codeText_);
  codeText_.clear();
  sink_ = nullptr;
}

void Interpreter::RunOutline(std::string_view body, int colour, GlyphSink& sink) {
  BeginRun(RunKind::Outline, 0, sink);
  Frame frame;
  frame.colour = colour;
  frame.component = colour == role::SeacBase     ? Component::Base
                    : colour == role::SeacAccent ? Component::Accent
                                                 : Component::Shown;
  frame.text = colour == role::Shown && sink.WantsText();
  frame.top = true;
  sink.SetColour(colour);
  Execute(body, frame);
  EndRun(sink);
}

void Interpreter::RunFill(std::string_view body, int runRole, GlyphSink& sink) {
  BeginRun(RunKind::Fill, 0, sink);
  Frame frame;
  frame.colour = runRole;
  frame.component = runRole == role::SeacBase     ? Component::Base
                    : runRole == role::SeacAccent ? Component::Accent
                                                  : Component::Shown;
  frame.top = true;
  sink.SetColour(runRole);
  Execute(body, frame);
  EndRun(sink);
}

void Interpreter::RunAnalysis(std::string_view body, int mode, GlyphSink* sink) {
  std::optional<TeeSink> tee;
  if (sink) tee.emplace(Box, *sink);
  GlyphSink& target = tee ? static_cast<GlyphSink&>(*tee) : static_cast<GlyphSink&>(Box);
  BeginRun(RunKind::Analysis, mode, target);
  cursorPending_ = mode == analysis_mode::Cursor && CursorByte > 0;
  Frame frame;
  frame.top = true;
  Execute(body, frame);
  cursorPending_ = false;
  EndRun(target);
}

// The one decoding loop of every run.
void Interpreter::Execute(std::string_view body, const Frame& frame) {
  CharStringReader reader(body);
  while (!reader.AtEnd() && !stop_) {
    const CharStringItem item = reader.Next();
    if (frame.text) AppendItemWord(codeText_, item);
    switch (item.kind) {
      case CharStringItem::Kind::Number:
        Push(item.value);
        break;
      case CharStringItem::Kind::Command:
      case CharStringItem::Kind::Escape:
        if (cursorPending_ && frame.top && item.offset + 1 >= static_cast<std::size_t>(CursorByte)) {
          ReportCursor(item);
          sink_->Highlight(true);
          Command(item, frame);
          sink_->Highlight(false);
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
  if (!body.empty() && static_cast<uint8_t>(body.back()) != CallSubrByte)
    TrailingBytes.assign(body.substr(body.size() >= 2 ? body.size() - 2 : 0));
}

void Interpreter::ReportCursor(const CharStringItem& item) {
  std::string stack(msg::StackPrefix);
  if (OperandStack.Empty()) {
    stack += msg::EmptyStack;
  } else {
    for (int i = 0; i < OperandStack.Depth(); ++i) {
      AppendUnits(stack, OperandStack.At(i));
      stack += msg::StackSeparator;
    }
  }
  sink_->Note(NoteKind::Stack, stack);
  CursorSubr = -1;
  const auto command = ItemCommand(item);
  if (command == cmd::CallSubr) {
    const int32_t n = OperandStack.Empty() ? -1 : WholeUnits(OperandStack.Top());
    if (n >= 0 && n < font_.SubrCount && static_cast<std::size_t>(n) < font_.SubrBodies.size()) {
      CursorSubr = n;
      host_.SetStatus(msg::ExpoundOrJump);
      sink_->Note(NoteKind::Subroutine,
                  msg::SubrNote(n) + " " + DecodeCharString(font_.SubrBodies[static_cast<std::size_t>(n)]));
    }
  } else if (command == cmd::Seac) {
    host_.SetStatus(msg::DecomposeHint);
  }
}

void Interpreter::Command(const CharStringItem& item, const Frame& frame) {
  if (item.kind == CharStringItem::Kind::Escape) {
    EscapeCommand(item.code, frame);
    return;
  }
  switch (item.code) {
    case 1: {  // hstem
      const Value y = ShiftOperand(), dy = ShiftOperand();
      sink_->HStem(hintOrigin_.Y + y, dy);
      break;
    }
    case 3: {  // vstem
      const Value x = ShiftOperand(), dx = ShiftOperand();
      sink_->VStem(hintOrigin_.X + x, dx);
      break;
    }
    case 4:  // vmoveto
      MoveBy(0, ShiftOperand());
      break;
    case 5: {  // rlineto
      const Value dx = ShiftOperand(), dy = ShiftOperand();
      LineBy(dx, dy);
      break;
    }
    case 6:  // hlineto
      LineBy(ShiftOperand(), 0);
      break;
    case 7:  // vlineto
      LineBy(0, ShiftOperand());
      break;
    case 8: {  // rrcurveto
      const Value dx1 = ShiftOperand(), dy1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(),
                  dx3 = ShiftOperand(), dy3 = ShiftOperand();
      CurveBy(dx1, dy1, dx2, dy2, dx3, dy3);
      break;
    }
    case 9:  // closepath
      ClosePath(true);
      break;
    case 10:  // callsubr
      CallSubr(WholeUnits(PopOperand()), frame);
      break;
    case 11:  // return: the end of the body ends the subroutine's run
      break;
    case 13: {  // hsbw
      const Value sbx = ShiftOperand(), wx = ShiftOperand();
      SetSideBearing(sbx, 0, wx, frame);
      break;
    }
    case 14:  // endchar
      ClosePath(false);
      EndcharState = EndcharState == 0 ? 1 : -1;
      break;
    case 21: {  // rmoveto
      const Value dx = ShiftOperand(), dy = ShiftOperand();
      MoveBy(dx, dy);
      break;
    }
    case 22:  // hmoveto
      MoveBy(ShiftOperand(), 0);
      break;
    case 30: {  // vhcurveto
      const Value dy1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(), dx3 = ShiftOperand();
      CurveBy(0, dy1, dx2, dy2, dx3, 0);
      break;
    }
    case 31: {  // hvcurveto
      const Value dx1 = ShiftOperand(), dx2 = ShiftOperand(), dy2 = ShiftOperand(), dy3 = ShiftOperand();
      CurveBy(dx1, 0, dx2, dy2, 0, dy3);
      break;
    }
    default:
      host_.MessageBox(msg::UnknownToken(item.code));
      break;
  }
}

void Interpreter::EscapeCommand(int code, const Frame& frame) {
  switch (code) {
    case 0:  // dotsection
      break;
    case 1:    // vstem3
    case 2: {  // hstem3
      for (int i = 0; i < 3; ++i) {
        const Value a = ShiftOperand(), d = ShiftOperand();
        if (code == 1)
          sink_->VStem(hintOrigin_.X + a, d);
        else
          sink_->HStem(hintOrigin_.Y + a, d);
      }
      break;
    }
    case 6:  // seac
      Seac(frame);
      break;
    case 7: {  // sbw: as hsbw, with a side bearing point off the baseline
      const Value sbx = ShiftOperand(), sby = ShiftOperand(), wx = ShiftOperand();
      ShiftOperand();  // wy: the vertical advance, which horizontal text does not use
      SetSideBearing(sbx, sby, wx, frame);
      break;
    }
    case 12: {  // div: a real quotient, as Type 1 defines it
      const Value b = PopOperand(), a = PopOperand();
      if (b == 0) {
        Push(1);
        host_.SetStatus(msg::DivisionByZero);
      } else {
        Push(Bounded(a / b));
      }
      break;
    }
    case 16: {  // callothersubr
      const int32_t k = WholeUnits(PopOperand()), n = WholeUnits(PopOperand());
      // More than both stacks hold changes nothing further but the time spent.
      const int moves = std::clamp<int32_t>(n, 0, 2 * ValueStack::Capacity);
      for (int i = 0; i < moves; ++i) PushOther(PopOperand());
      OtherSubr(k);
      break;
    }
    case 17:  // pop
      Push(PopOther());
      break;
    case 33: {  // setcurrentpoint
      const Value x = ShiftOperand(), y = ShiftOperand();
      const GlyphPoint to{x, y};
      if (WholeUnits(CurrentPoint.X) != WholeUnits(to.X) || WholeUnits(CurrentPoint.Y) != WholeUnits(to.Y))
        sink_->SetCurrentPoint(CurrentPoint, to);
      CurrentPoint = to;
      break;
    }
    default:
      host_.MessageBox(msg::UnknownEscapeToken(code));
      break;
  }
}

// --- the path ------------------------------------------------------------------

void Interpreter::MoveBy(double dx, double dy) {
  if (FlexCount != 0) {
    // Inside a flex the moves only collect the flex points.
    CurrentPoint.X += dx;
    CurrentPoint.Y += dy;
    return;
  }
  if (!NewSubpath) ClosePath(false);
  reopenAtStart_ = false;
  CurrentPoint.X += dx;
  CurrentPoint.Y += dy;
  sink_->MoveTo(CurrentPoint);
  if (markers_) sink_->Marker(MarkerKind::Anchor, CurrentPoint);
}

GlyphPoint Interpreter::BeginDrawing(GlyphPoint start) {
  if (!NewSubpath) return start;
  // Drawing on after a close without a moveto: the pen is back at the
  // closed subpath's start, so the new subpath begins there (as FreeType
  // draws it), while the offsets stay relative to the current point.
  if (reopenAtStart_) start = SubpathStart;
  reopenAtStart_ = false;
  SubpathStart = start;
  NewSubpath = false;
  sink_->BeginSubpath(start);
  if (markers_) {
    sink_->Marker(MarkerKind::PenDown, start);
    sink_->Marker(MarkerKind::Anchor, start);
  }
  return start;
}

void Interpreter::LineBy(double dx, double dy) {
  const GlyphPoint from = BeginDrawing(CurrentPoint);
  CurrentPoint.X += dx;
  CurrentPoint.Y += dy;
  sink_->LineTo(from, CurrentPoint);
  if (markers_) {
    const double f = curves_.ArrowFraction();
    sink_->Direction(from, {from.X + (CurrentPoint.X - from.X) * f, from.Y + (CurrentPoint.Y - from.Y) * f});
    sink_->Marker(MarkerKind::Anchor, CurrentPoint);
  }
}

void Interpreter::CurveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  const GlyphPoint p0 = BeginDrawing(CurrentPoint);
  const GlyphPoint p1{CurrentPoint.X + dx1, CurrentPoint.Y + dy1};
  const GlyphPoint p2{p1.X + dx2, p1.Y + dy2};
  const GlyphPoint p3{p2.X + dx3, p2.Y + dy3};
  DrawCurve(p0, p1, p2, p3);
}

void Interpreter::DrawCurve(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  if (markers_) {
    sink_->ControlHandle(p3, p2);
    sink_->Marker(MarkerKind::Control, p2);
    sink_->ControlHandle(p0, p1);
    sink_->Marker(MarkerKind::Control, p1);
  }
  sink_->CurveTo(p0, p1, p2, p3);
  CurrentPoint = p3;
  if (markers_) {
    const int k = curves_.ArrowSegment();
    sink_->Direction(curves_.Point(p0, p1, p2, p3, k), curves_.Point(p0, p1, p2, p3, k + 1));
    sink_->Marker(MarkerKind::Anchor, p3);
  }
}

void Interpreter::ClosePath(bool explicitClose) {
  if (NewSubpath) return;
  const GlyphPoint from = CurrentPoint;
  sink_->ClosePath(from, SubpathStart, explicitClose);
  if (markers_ && from != SubpathStart) {
    const double f = curves_.ArrowFraction();
    sink_->Direction(from, {from.X + (SubpathStart.X - from.X) * f, from.Y + (SubpathStart.Y - from.Y) * f});
  }
  // The Type 1 closepath leaves the current point where it was: the next
  // rmoveto is relative to the last point drawn, not to the subpath's start.
  NewSubpath = true;
  reopenAtStart_ = true;
}

void Interpreter::SetSideBearing(Value sbx, Value sby, Value wx, const Frame& frame) {
  const GlyphPoint origin = CurrentPoint;
  if (frame.component == Component::Shown && !(kind_ == RunKind::Analysis && mode_ == analysis_mode::SeacComponent)) {
    SideBearing = sbx;
    SideBearingY = sby;
  }
  // A seac composite advances by its own width, as PostScript sets it; the
  // components' widths do not count.
  if (frame.component == Component::Shown) AdvanceWidth = wx;
  hsbwSeen_ = true;
  CurrentPoint = {origin.X + sbx, origin.Y + sby};
  hintOrigin_ = CurrentPoint;
  if (kind_ == RunKind::Outline && !sink_->CharacterWidth(origin, CurrentPoint, wx)) {
    repeatRequested_ = true;
    stop_ = true;
  }
  if (kind_ == RunKind::Analysis && mode_ == analysis_mode::WidthOnly) stop_ = true;
}

// --- calls -----------------------------------------------------------------------

bool Interpreter::EnterCall() {
  if (callDepth_ >= MaxCallDepth) {
    host_.SetStatus(msg::NestingLimit(MaxCallDepth));
    stop_ = true;
    return false;
  }
  ++callDepth_;
  return true;
}

void Interpreter::CallSubr(int32_t n, const Frame& frame) {
  if (++callsThisRun_ > MaxCallsPerRun) {
    if (!stop_) host_.SetStatus(msg::TooManyCalls(MaxCallsPerRun));
    stop_ = true;
    return;
  }
  if (n < 0 || n >= font_.SubrCount || static_cast<std::size_t>(n) >= font_.SubrBodies.size()) {
    switch (kind_) {
      case RunKind::Outline:
        host_.MessageBox(msg::OutlineRangeCheck(n), mb::IconExclamation, msg::ErrorTitle);
        break;
      case RunKind::Fill:
        host_.MessageBox(msg::FillRangeCheck(n), mb::IconExclamation, msg::ErrorTitle);
        break;
      case RunKind::Analysis:
        host_.MessageBox(msg::AnalysisRangeCheck(n));
        break;
    }
    return;
  }
  if (kind_ == RunKind::Analysis && mode_ == analysis_mode::Nesting &&
      static_cast<std::size_t>(n) < SubrUseFlags.size())
    SubrUseFlags[static_cast<std::size_t>(n)] = ' ';
  const std::string& body = font_.SubrBodies[static_cast<std::size_t>(n)];
  if (body.empty()) {
    if (kind_ == RunKind::Outline) host_.SetStatus(msg::EmptySubroutine(n));
    return;
  }
  if (!EnterCall()) return;

  Frame inner = frame;
  inner.top = false;
  const bool subroutinesView = settings_.View.Subroutines != 0;
  if (kind_ == RunKind::Outline && subroutinesView && frame.colour == role::Shown) inner.colour = role::Subroutine;
  if (frame.text) {
    inner.text = !subroutinesView;
    if (inner.text) codeText_ += msg::InlineOpen;
  }
  if (inner.colour != frame.colour) sink_->SetColour(inner.colour);

  ++Nesting;
  MaxNesting = std::max(MaxNesting, Nesting);
  Execute(body, inner);
  --Nesting;
  LeaveCall();

  if (inner.colour != frame.colour) sink_->SetColour(frame.colour);
  if (inner.text) codeText_ += msg::InlineClose;
}

void Interpreter::Seac(const Frame& frame) {
  AccentOwner = CurrentCharString;
  const Value asb = ShiftOperand(), adx = ShiftOperand(), ady = ShiftOperand();
  const int32_t base = WholeUnits(ShiftOperand()), accent = WholeUnits(ShiftOperand());
  std::string_view baseName = NotDefName, accentName = NotDefName;
  if (base >= 0 && base <= 255)
    baseName = StandardNames[static_cast<std::size_t>(base)];
  else
    host_.SetStatus(msg::SeacBaseCode(base));
  if (accent >= 0 && accent <= 255)
    accentName = StandardNames[static_cast<std::size_t>(accent)];
  else
    host_.SetStatus(msg::SeacAccentCode(accent));

  const Value compositeSbx = SideBearing;
  const GlyphPoint origin{CurrentPoint.X - compositeSbx, CurrentPoint.Y - SideBearingY};
  CurrentPoint = origin;

  const auto ordinal = [&](std::string_view name) {
    const int line = font_.FindCharStringLine(name);
    return line > 0 ? line - font_.CharStringsLine - 1 : -1;
  };
  LastSeac = {ordinal(baseName), ordinal(accentName), WholeUnits(asb), WholeUnits(adx), WholeUnits(ady),
              WholeUnits(compositeSbx)};

  const GlyphPoint savedHintOrigin = hintOrigin_;
  RunComponent(LastSeac.BaseIndex, Component::Base, role::SeacBase, frame);
  EndcharState = 0;
  TrailingBytes.clear();
  if (!stop_ && LastSeac.AccentIndex >= 0) {
    CurrentPoint = {origin.X + compositeSbx + adx - asb, origin.Y + ady};
    RunComponent(LastSeac.AccentIndex, Component::Accent, role::SeacAccent, frame);
  }
  hintOrigin_ = savedHintOrigin;
  EndcharState = 1;
  TrailingBytes.clear();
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
  switch (k) {
    case 0:  // flex end; the end point stays for the two pops
      PopOther();
      FlexCount = 0;
      break;
    case 1:  // flex start
      FlexCount = 1;
      FlexReference = CurrentPoint;
      break;
    case 2:
      FlexPoint();
      break;
    case 3:  // hint replacement; the subroutine number stays for the pop
      if (markers_) sink_->Marker(MarkerKind::HintReplacement, CurrentPoint);
      break;
    case 14:
    case 15:
    case 16:
    case 17:
      Blend(k - 13);
      break;
    case 18:
      Blend(6);
      break;
    case 19:
      PopOther();
      break;
    case 20: {
      const Value a = PopOther(), b = PopOther();
      PushOther(Bounded(a + b));
      break;
    }
    case 21: {  // arg1 - arg2; the first argument is on top
      PushTemp(PopOther());
      const Value b = PopOther(), a = PopTemp();
      PushOther(Bounded(a - b));
      break;
    }
    case 22: {
      const Value a = PopOther(), b = PopOther();
      PushOther(Bounded(a * b));
      break;
    }
    case 23: {  // arg1 / arg2
      PushTemp(PopOther());
      const Value b = PopOther(), a = PopTemp();
      if (b == 0) {
        // As div does: a division by zero must not end the program.
        PushOther(1);
        host_.SetStatus(msg::DivisionByZero);
      } else {
        PushOther(Bounded(a / b));
      }
      break;
    }
    case 24:
      PopOther();
      PopOther();
      break;
    case 25:
      break;
    case 27: {  // ifelse: s1 on top, then s2, v1, v2
      PushTemp(PopOther());
      PushTemp(PopOther());
      const Value v1 = PopOther(), v2 = PopOther();
      const Value s2 = PopTemp(), s1 = PopTemp();
      PushOther(v1 <= v2 ? s1 : s2);
      break;
    }
    case 28:
      // A "random" number in [0, 1): always 0, so that a glyph looks the
      // same every time it is shown.
      PushOther(0);
      break;
    default:
      host_.MessageBox(msg::UnknownOtherSubr(k));
      break;
  }
}

void Interpreter::FlexPoint() {
  ++FlexCount;
  switch (FlexCount) {
    case 2:  // the reference move: nothing drawn
      break;
    case 3:
    case 6:
      FlexControl1 = CurrentPoint;
      break;
    case 4:
    case 7:
      FlexControl2 = CurrentPoint;
      break;
    case 5:
    case 8:
      DrawCurve(BeginDrawing(FlexReference), FlexControl1, FlexControl2, CurrentPoint);
      FlexReference = CurrentPoint;
      break;
    default:
      host_.SetStatus(msg::FlexError);
      break;
  }
}

// Multiple-master blend of m values: the m master-1 values come first on
// OtherStack, then each value's deltas for masters 2 .. MasterCount.
void Interpreter::Blend(int values) {
  for (int i = 0; i < values; ++i) Push(PopOther());
  const auto weightedDeltas = [&] {
    const auto& weights = font_.WeightVector;
    double sum = 0;
    for (int m = 1; m < font_.MasterCount; ++m) {
      const double w = static_cast<std::size_t>(m) < weights.size() ? weights[static_cast<std::size_t>(m)] : 0.0;
      sum += PopOther() * w;
    }
    return sum;
  };
  if (values == 1) {
    const Value v1 = PopOperand();
    PushOther(Bounded(v1 + weightedDeltas()));
    return;
  }
  // Several values keep their weighted deltas on TempStack.
  for (int i = 0; i < values; ++i) PushTemp(Bounded(weightedDeltas()));
  for (int i = 0; i < values; ++i) {
    const Value v = PopOperand();
    PushOther(Bounded(v + PopTemp()));
  }
}

// --- the driver ------------------------------------------------------------------

void Interpreter::ResetForCharstring() {
  OperandStack.Clear();
  // What a malformed charstring left for the other-subroutines must not
  // change how the next one is drawn.
  OtherStack.Clear();
  TempStack.Clear();
  CurrentPoint = {};
  NewSubpath = true;
  reopenAtStart_ = false;
  // A flex that a malformed charstring left open would change how the
  // next one is drawn.
  FlexCount = 0;
  EndcharState = 0;
  TrailingBytes.clear();
  SideBearing = 0;
  SideBearingY = 0;
  AdvanceWidth = 0;
  LastSeac.BaseIndex = -1;
  LastSeac.AccentIndex = -1;
}

void Interpreter::ShowCharstring(int index, bool reportDiagnostics, GlyphSink& view) {
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) return;
  CurrentCharString = index;
  const std::string& body = font_.CharStringBodies[static_cast<std::size_t>(index)];
  bool codeShown = false;
  bool ran = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    view.ClearCodeText();
    if (settings_.View.Subroutines == 0) view.AppendCodeText(msg::LengthPrefix(body.size()));
    ResetForCharstring();
    repeatRequested_ = false;
    codeShown = false;
    if (settings_.View.Character != 0) {
      ran = true;
      if (settings_.View.CharStrFilled != 0) {
        PolygonSink polygons(Curves());
        RunFill(body, role::Shown, polygons);
        view.DrawFilled(polygons.Polygons);
      } else {
        RunOutline(body, role::Shown, view);
        codeShown = true;
      }
    }
    if (!repeatRequested_) break;
  }
  repeatRequested_ = false;
  if (!reportDiagnostics) return;

  if (!OperandStack.Empty()) {
    host_.SetStatus(msg::ValuesRemained(OperandStack.Depth()));
    OperandStack.Clear();
  }
  // Without a run there is nothing to judge: no endchar was looked for.
  if (!ran) return;
  if (EndcharState == 1) {
    std::string_view trailing = TrailingBytes;
    if (trailing != std::string_view("\x0c\x06", 2)) {
      if (!trailing.empty() && static_cast<uint8_t>(trailing.back()) == ReturnByte) trailing.remove_suffix(1);
      if (trailing.empty() || static_cast<uint8_t>(trailing.back()) != EndcharByte) EndcharState = -1;
    }
  }
  if (EndcharState == 0)
    host_.SetStatus(msg::EndcharNotFound);
  else if (EndcharState == -1)
    host_.SetStatus(msg::EndcharNotAllowed);
  const std::string status = host_.Status();
  if (codeShown && (status.empty() || status.front() != ' ') && AccentOwner >= 0 && font_.MasterCount == 0)
    host_.SetStatus(msg::NudgeAccent);
}

void Interpreter::ShowSubroutine(int number, GlyphSink& view) {
  if (number < 0 || static_cast<std::size_t>(number) >= font_.SubrBodies.size()) return;
  const std::string& body = font_.SubrBodies[static_cast<std::size_t>(number)];
  view.ClearCodeText();
  if (settings_.View.Subroutines == 0) view.AppendCodeText(msg::LengthPrefix(body.size()));
  ResetForCharstring();
  CurrentCharString = -1;
  RunOutline(body, role::Shown, view);
  repeatRequested_ = false;
  if (body.empty() || static_cast<uint8_t>(body.back()) != ReturnByte) host_.SetStatus(msg::SubrOfNoReturn);
}

GlyphBox Interpreter::CharBoundingBox(int index, std::string_view name, bool report) {
  if (!name.empty()) {
    const int line = font_.FindCharStringLine(name);
    if (line <= 0) {
      if (report) host_.MessageBox(msg::CharStrNotFound(name, index));
      return {};
    }
    index = line - font_.CharStringsLine - 1;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) {
    host_.Beep();
    return {};
  }
  ResetForCharstring();
  Box.Reset();
  Nesting = 0;
  MaxNesting = 0;
  RunAnalysis(font_.CharStringBodies[static_cast<std::size_t>(index)], analysis_mode::BoundingBox);
  if (MaxNesting > DeepNesting) host_.SetStatus(msg::NestedDeep(MaxNesting));
  return Box.Result();
}

void Interpreter::CursorReport(int index, int cursorByte, GlyphSink& view) {
  if (index < 0 || static_cast<std::size_t>(index) >= font_.CharStringBodies.size()) return;
  CurrentCharString = index;
  ResetForCharstring();
  Box.Reset();
  CursorSubr = -1;
  CursorByte = cursorByte;
  RunAnalysis(font_.CharStringBodies[static_cast<std::size_t>(index)], analysis_mode::Cursor, &view);
}

std::optional<double> Interpreter::HsbwWidth(std::string_view body) {
  OperandStack.Clear();
  OtherStack.Clear();
  TempStack.Clear();
  CurrentPoint = {};
  NewSubpath = true;
  const double savedWidth = AdvanceWidth;
  RunAnalysis(body.substr(0, std::min(body.size(), WidthBytes)), analysis_mode::WidthOnly);
  if (!hsbwSeen_) {
    AdvanceWidth = savedWidth;
    return std::nullopt;
  }
  return AdvanceWidth;
}

}  // namespace vorn
