/*
 * Draws charstrings and subroutines on a canvas as interpreter runs call the sink methods, and
 * turns mouse input into zooms, pans and guideline changes. A show runs between BeginShow, which
 * copies the options, rebuilds the curve tables and paints the guides, and EndShow, which drops
 * the font pointer; many drawing methods do nothing outside that bracket. Both halves share one
 * view transform, and each method here that changes it calls SyncCanvas before drawing goes on.
 * Drags draw their temporary figures in NotXorPen, where drawing the same figure a second time
 * removes it.
 */
#include "glyph/glyph_view.h"

#include <algorithm>
#include <cmath>

#include "core/font_model.h"
#include "core/host.h"
#include "glyph/charstring_display.h"
#include "glyph/glyph_messages.h"
#include "glyph/interpreter.h"

namespace vorn {

namespace st = view_style;

namespace {

// Rounded to the nearest whole unit, halves up.
long long RoundHalfUp(double v) { return static_cast<long long>(std::floor(v + 0.5)); }
// Differs from IntegerPart below zero: -2.5 gives -3 here and -2 there. The mouse position uses
// this one, the rubber band's report the other.
long long RoundDown(double v) { return static_cast<long long>(std::floor(v)); }
long long IntegerPart(double v) { return static_cast<long long>(std::trunc(v)); }

std::string Pair(long long a, long long b) { return std::to_string(a) + " " + std::to_string(b); }

// Collects the command text of an outline run and nothing else.
class CodeTextSink : public GlyphSink {
 public:
  bool WantsText() const override { return true; }
  void ClearCodeText() override { Text.clear(); }
  void AppendCodeText(std::string_view text) override { Text += text; }
  std::string Text;
};

}  // namespace

// Halves go up on both sides of zero, so (-2.5, 10.5) reads "-2 11".
std::string CoordinatesLabel(double x, double y) { return Pair(RoundHalfUp(x), RoundHalfUp(y)); }

// --- the code cursor -----------------------------------------------------------

int32_t CodeCursor::Pack() const {
  // One signed field holds either byte: a number byte as it is, a command byte negated. The number
  // byte wins when both are set.
  const int high = NumberByte != 0 ? NumberByte : -CommandByte;
  // The cast through 16 unsigned bits keeps the sign of a negative high half from spreading.
  // Command byte 12 with caret 40 packs to 0xFFF40028. Only the low 16 bits of the caret survive,
  // so 70000 would come back as 4464.
  const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(high))) << 16) |
                          static_cast<uint16_t>(Caret);
  return static_cast<int32_t>(packed);
}

// Reverses Pack: 0xFFF40028 gives caret 40 and a high half of -12, hence command byte 12. A high
// half of zero leaves both bytes at their defaults.
CodeCursor CodeCursor::Unpack(int32_t memory) {
  const uint32_t u = static_cast<uint32_t>(memory);
  CodeCursor cursor;
  cursor.Caret = static_cast<int>(u & 0xFFFFu);
  const int high = static_cast<int16_t>(static_cast<uint16_t>(u >> 16));
  if (high > 0) cursor.NumberByte = high;
  if (high < 0) cursor.CommandByte = -high;
  return cursor;
}

// --- the view transform ----------------------------------------------------------

GlyphView::GlyphView(Canvas& canvas, GlyphViewOwner& owner) : canvas_(canvas), owner_(owner) { SyncCanvas(); }

// Changes the mapping only; unlike ResetView, ZoomOut and Pan it does not ask the owner for a
// redisplay.
void GlyphView::Layout(int clientWidth, int clientHeight, bool minimised) {
  transform_.Layout(clientWidth, clientHeight, minimised);
  SyncCanvas();
}

void GlyphView::ResetView() {
  transform_.Reset(owner_.MetricsEditorShown());
  SyncCanvas();
  owner_.Redisplay();
}

// Takes the same path as a rectangle drawn with the mouse, so the two boxes are shown here as
// well.
void GlyphView::ZoomIn() {
  const UnitRect r = transform_.ZoomInRectangle(owner_.FreeDrawingArea());
  ZoomToRectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void GlyphView::ZoomOut(double givenWidth) {
  transform_.ZoomOut(givenWidth);
  SyncCanvas();
  owner_.Redisplay();
}

void GlyphView::ZoomToRectangle(double x1, double y1, double x2, double y2) {
  PixelRect free = owner_.FreeDrawingArea();
  // Without a free area the whole client serves instead, so that there is an extent to fit the
  // rectangle into.
  if (free.Empty()) free = {0, 0, transform_.ClientWidth(), transform_.ClientHeight()};
  // The free area's outline and the normalised rectangle, before the zoom.
  const UnitRect area = transform_.ToUnits(free);
  canvas_.SetRasterOp(RasterOp::CopyPen);
  canvas_.SetPen(st::FreeAreaBox);
  // The box is inset by 5 units on each side; y grows upwards, so the top edge is lowered by
  // subtracting.
  canvas_.Rectangle(area.Left + 5, area.Top - 5, area.Right - 5, area.Bottom + 5);
  canvas_.SetPen(st::ZoomBox);
  // Corners (300, 0) and (100, 700) are drawn as left 100, top 700, right 300, bottom 0.
  canvas_.Rectangle(std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2));
  transform_.ZoomToRectangle(x1, y1, x2, y2, free);
  SyncCanvas();
  owner_.Redisplay();
}

void GlyphView::Pan(double dx, double dy) {
  transform_.Pan(dx, dy);
  SyncCanvas();
  owner_.Redisplay();
}

// --- showing ---------------------------------------------------------------------

void GlyphView::RememberLine(FontModel& font, int line, CharStringDisplay& display) {
  // Showing the same line again keeps the live cursor; reading the owner's memory here would bring
  // back an older one.
  if (line == shownLine_) return;
  if (shownLine_ >= 0 && shownLine_ < font.LineCount())
    owner_.SetCursorMemory(shownLine_, Cursor.Pack());
  previousLine_ = shownLine_;
  // The old cursor has to be packed before this overwrites it, and shownLine_ moves last because
  // the steps above still need the old line.
  Cursor = CodeCursor::Unpack(owner_.CursorMemory(line));
  display.SetAccentOwner(-1);
  shownLine_ = line;
}

void GlyphView::ShowSelectedLine(FontModel& font, int line, const GlyphViewOptions& options,
                                 CharStringDisplay& display) {
  // Returns before RememberLine, so an invalid line leaves shownLine_ and the cursor as they were.
  if (line < 0 || line >= font.LineCount()) {
    ShowGuides(&font, options);
    return;
  }
  RememberLine(font, line, display);
  if (font.IsCharStringLine(line)) {
    ShowCharStringIndex(font, line - font.CharStringsLine - 1, options, display);
  } else if (font.IsSubrLine(line)) {
    ShowSubroutineNumber(font, font.SubrNumberOfLine(line), options, display);
  } else {
    ShowGuides(&font, options);
    // A negative index makes a later TimerFillCodeBox return at once, so it cannot replace the
    // plain line text set below.
    shownCharString_ = -1;
    codeText_ = font.LineText(line);
    owner_.SetCodeBoxVisible(true);
    owner_.SetCodeText(codeText_);
  }
}

// Puts the per-show state back to its start. The options must be copied and the transform usable
// before DrawGuides, which reads both. The font is only borrowed and has to live until EndShow.
void GlyphView::BeginShow(const FontModel* font, const GlyphViewOptions& options, bool boundingBox) {
  showing_ = true;
  options_ = options;
  font_ = font;
  curves_.Build(options.Flatness);
  // An origin that cannot be drawn at resets the view first.
  if (!transform_.Usable() && transform_.ClientWidth() > 0) transform_.Reset(owner_.MetricsEditorShown());
  SyncCanvas();
  colour_ = role::Shown;
  highlight_ = false;
  cursorReport_ = false;
  // Gives CharacterWidth its one permitted widening for this show.
  widened_ = false;
  noteLines_ = 0;
  selectedThickness_ = std::clamp(options.SelectedLineThickness, 1, 8);
  // A place far from any real point, so that DrawMarker does not take the first label for a
  // repeat.
  lastCoordinates_ = {1e300, 1e300};
  // DrawGuides clears the canvas and any temporary figure with it. The flags must go too, because
  // erasing a figure that is no longer there would draw it.
  tempGuideline_ = rubberBand_ = panLine_ = false;
  CurrentPosition = {0, 0};
  DrawGuides(font, boundingBox);
}

// Paints from back to front over a cleared canvas. CharacterWidth also calls it in the middle of a
// show, to start the drawing afresh after widening the view.
void GlyphView::DrawGuides(const FontModel* font, bool boundingBox) {
  const GlyphViewOptions& view = options_;
  canvas_.SetRasterOp(RasterOp::CopyPen);
  canvas_.Clear(Background);

  if (view.Background) {
    canvas_.SetPen(st::WhiteBackground);
    canvas_.FilledRectangle(working_area::Left, working_area::Top, working_area::Right, working_area::Bottom,
                            st::WhiteBackground);
  }

  if (view.Grid) {
    RasterOpScope merge(canvas_, RasterOp::MergePenNot);
    // Raising small spacings to 10 also keeps the loops below finite, since a step of zero would
    // never reach the border.
    const int fx = std::max(options_.GridFrequencyX, 10);
    const int fy = std::max(options_.GridFrequencyY, 10);
    canvas_.SetPen(st::GridLine);
    // Each loop counts outwards from zero, so the lines fall on multiples of the spacing: 100
    // gives 100, 200 and so on here and -100, -200 in the next loop. Zero itself is left to the
    // axes, drawn afterwards in their own pen.
    for (double x = fx; x <= working_area::Right; x += fx)
      canvas_.Line(x, working_area::Top, x, working_area::Bottom);
    for (double x = -fx; x >= working_area::Left; x -= fx)
      canvas_.Line(x, working_area::Top, x, working_area::Bottom);
    for (double y = fy; y <= working_area::Top; y += fy)
      canvas_.Line(working_area::Left, y, working_area::Right, y);
    for (double y = -fy; y >= working_area::Bottom; y -= fy)
      canvas_.Line(working_area::Left, y, working_area::Right, y);
    canvas_.SetPen(st::GridAxis);
    canvas_.Line(0, working_area::Top, 0, working_area::Bottom);
    canvas_.Line(working_area::Left, 0, working_area::Right, 0);
    canvas_.SetPen(st::OriginCross);
    canvas_.Line(st::OriginCrossFrom, 0, st::OriginCrossTo, 0);
    canvas_.Line(0, st::OriginCrossFrom, 0, st::OriginCrossTo);
  }

  if (view.Guideline) {
    const double y = options_.GuidelineY;
    canvas_.SetPen(st::Guideline);
    canvas_.Line(working_area::GuidelineLeft, y, transform_.ViewLeft + transform_.ViewWidth, y);
  }

  if (boundingBox && font && view.BoundingBox) {
    canvas_.SetPen(st::FontBBox);
    canvas_.Rectangle(font->FontBBox[0], font->FontBBox[1], font->FontBBox[2], font->FontBBox[3]);
  }
}

void GlyphView::EndShow() {
  canvas_.SetRasterOp(RasterOp::CopyPen);
  showing_ = false;
  font_ = nullptr;
  cursorReport_ = false;
  highlight_ = false;
}

// The font may be null, since DrawGuides does not touch it when the bounding box is left out.
void GlyphView::ShowGuides(const FontModel* font, const GlyphViewOptions& options) {
  BeginShow(font, options, false);
  EndShow();
}

void GlyphView::ShowCharStringIndex(const FontModel& font, int index, const GlyphViewOptions& options,
                                    CharStringDisplay& display) {
  BeginShow(&font, options, true);
  shownCharString_ = index;
  const bool filled = options.CharStrFilled;
  if (filled) owner_.SetCodeBoxVisible(false);

  display.SetOptions(options.Display());
  // The run reports back through the sink methods of this object, and codeText_ is read right
  // after it, so the text must be complete when this call returns.
  display.ShowCharstring(index, true, *this);

  if (!filled) {
    owner_.SetCodeBoxVisible(true);
    // The text goes into the box before SelectCaretWord, whose selection is a position within it.
    owner_.SetCodeText(codeText_);
  }
  if (options.Character && !filled) {
    // A number byte only has its word selected. A command byte also runs the report, after the
    // normal drawing, so that the highlighted command lies on top.
    if (options.Subroutines && Cursor.Set()) {
      SelectCaretWord();
      if (Cursor.CommandByte != 0) RunCursorReport(index, display);
    }
  } else {
    // The fill and the hidden character write no command text; the timer
    // fills the code box afterwards.
    owner_.StartCodeTimer();
  }
  EndShow();
}

void GlyphView::ShowSubroutineNumber(const FontModel& font, int number, const GlyphViewOptions& options,
                                     CharStringDisplay& display) {
  // The guides of a subroutine leave out the font's bounding box.
  BeginShow(&font, options, false);
  // A subroutine has no charstring index, and a stale one would let the timer put another
  // character's text into the box.
  shownCharString_ = -1;
  display.SetOptions(options.Display());
  display.ShowSubroutine(number, *this);
  owner_.SetCodeBoxVisible(true);
  owner_.SetCodeText(codeText_);
  EndShow();
}

void GlyphView::TimerFillCodeBox(const FontModel& font, const GlyphViewOptions& options, CharStringDisplay& display) {
  // The index was stored by an earlier show, so it is checked against the font passed in now.
  if (shownCharString_ < 0 || static_cast<std::size_t>(shownCharString_) >= font.CharStringBodies.size()) return;
  const std::string& body = font.CharStringBodies[static_cast<std::size_t>(shownCharString_)];
  // The text comes from an outline run of its own machine, which no one
  // hears, so that the shown machine's state and the status line stay as
  // the show left them.
  Interpreter textRun(font, options.Display().Machine());
  CodeTextSink text;
  if (!options.Subroutines) text.Text = glyph_messages::LengthPrefix(body.size());
  textRun.Reset();
  textRun.RunOutline(body, role::Shown, text);
  codeText_ = text.Text;
  owner_.SetCodeBoxVisible(true);
  owner_.SetCodeText(codeText_);

  // BeginShow would clear the canvas and with it the picture already there, so only the state that
  // the cursor report needs is set up again.
  showing_ = true;
  options_ = options;
  font_ = &font;
  SyncCanvas();
  curves_.Build(options.Flatness);
  selectedThickness_ = std::clamp(options.SelectedLineThickness, 1, 8);
  noteLines_ = 0;
  if (options.Subroutines && Cursor.Set()) {
    SelectCaretWord();
    if (Cursor.CommandByte != 0) {
      display.SetOptions(options.Display());
      RunCursorReport(shownCharString_, display);
    }
  }
  EndShow();
  // The report may have drawn on a picture that is already displayed, so the owner is told of the
  // change.
  owner_.ImageChanged();
}

void GlyphView::SelectCaretWord() {
  // Also keeps size() - 1 below from wrapping round to a huge value.
  if (codeText_.empty()) return;
  // Selects from the caret up to the next blank, without going back to the start of the word: in
  // "100 200 rlineto" caret 4 selects 3 characters from position 4. A caret beyond the text is
  // moved to its last character, a negative one to the first.
  const std::size_t start = std::min(static_cast<std::size_t>(std::max(Cursor.Caret, 0)), codeText_.size() - 1);
  std::size_t end = codeText_.find(' ', start);
  if (end == std::string::npos) end = codeText_.size();
  owner_.SelectCodeText(static_cast<int>(start), static_cast<int>(end - start));
}

// The flag marks the report for the sink methods called during the run. Clearing highlight_
// afterwards covers a run that stops between switching the highlight on and off.
void GlyphView::RunCursorReport(int index, CharStringDisplay& display) {
  cursorReport_ = true;
  display.CursorReport(index, Cursor.CommandByte, *this);
  cursorReport_ = false;
  highlight_ = false;
}

// --- what the runs draw --------------------------------------------------------------

bool GlyphView::WantsMarkers() const {
  // One answer serves all kinds of marker; Marker, ControlHandle and Direction then check their
  // own options before drawing.
  if (!showing_) return false;
  const GlyphViewOptions& v = options_;
  return v.PenDownPoints || v.AnchorPoints || v.ControlPoints || v.PathDirection || v.HintReplacement ||
         v.Coordinates;
}

// The highlight outranks the run's colour, so a command under the cursor looks the same in a base
// character, an accent or a subroutine.
void GlyphView::UsePathPen() {
  if (highlight_)
    canvas_.SetPen(st::Selected, selectedThickness_);
  else
    canvas_.SetPen(PaletteColour(colour_));
}

void GlyphView::PathLine(GlyphPoint from, GlyphPoint to) {
  canvas_.Line(from.X, from.Y, to.X, to.Y);
  CurrentPosition = to;
}

void GlyphView::LineTo(GlyphPoint from, GlyphPoint to) {
  if (Silent()) return;
  UsePathPen();
  PathLine(from, to);
}

void GlyphView::CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  if (Silent()) return;
  UsePathPen();
  GlyphPoint from = p0;
  // Starts at 1 because point 0 is p0 itself; a flatness of 8 draws 8 lines.
  for (int i = 1; i <= curves_.Segments(); ++i) {
    const GlyphPoint to = curves_.Point(p0, p1, p2, p3, i);
    canvas_.Line(from.X, from.Y, to.X, to.Y);
    from = to;
  }
  // Taken from p3 and not from the last computed point, so that rounding in the polynomial cannot
  // shift the position.
  CurrentPosition = p3;
}

void GlyphView::ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) {
  if (Silent() || !showing_) return;
  // The special pen needs both an explicit closepath and the option; a highlighted command keeps
  // the highlight pen instead.
  if (explicitClose && options_.Closepath && !highlight_)
    canvas_.SetPen(st::ExplicitClose);
  else
    UsePathPen();
  PathLine(from, start);
}

void GlyphView::SetCurrentPoint(GlyphPoint from, GlyphPoint to) {
  // With the option off, CurrentPosition is not moved either, since only PathLine would update it.
  if (Silent() || !showing_ || !options_.Setcurrentpoint) return;
  canvas_.SetPen(st::SetCurrentPointMove, st::SetCurrentPointWidth);
  PathLine(from, to);
}

// Under XOR the drawing beneath a band still shows through as changed colours, and the same band
// painted twice cancels out.
void GlyphView::HintBand(double x1, double y1, double x2, double y2) {
  RasterOpScope xorPen(canvas_, RasterOp::XorPen);
  if (highlight_) {
    canvas_.SetPen(st::SelectedHintZone, selectedThickness_);
    canvas_.FilledRectangle(x1, y1, x2, y2, st::SelectedHintZone);
  } else {
    canvas_.SetPen(st::HintEdge);
    canvas_.FilledRectangle(x1, y1, x2, y2, st::HintZone);
  }
}

void GlyphView::HStem(double y, double dy) {
  if (Silent() || !showing_) return;
  // A highlighted hint is drawn even when the hint zones are switched off, so the cursor report
  // can show the command it stands on.
  if (!options_.Hinting && !highlight_) return;
  HintBand(working_area::Left, y, working_area::Left + 2500, y + dy);
}

void GlyphView::VStem(double x, double dx) {
  if (Silent() || !showing_) return;
  if (!options_.Hinting && !highlight_) return;
  // The band hangs 2000 units down from the top of the working area. The width may be negative,
  // which puts the second edge to the left of x.
  HintBand(x, working_area::Top, x + dx, working_area::Top - 2000);
}

void GlyphView::DrawMarker(GlyphPoint at, double halfSide, Colour colour) {
  canvas_.Square(at.X, at.Y, halfSide, colour);
  CurrentPosition = at;
  // Two markers in a row at one place, such as a pen-down point and its anchor, get a single
  // label. Only the last labelled place is remembered, so a path that returns to a point later
  // labels it again.
  if (!options_.Coordinates || at == lastCoordinates_) return;
  lastCoordinates_ = at;
  // A negative value means not measured yet; the width in pixels is then kept for later labels.
  if (coordinatesOffset_ < 0) coordinatesOffset_ = canvas_.TextWidthPixels(st::CoordinatesOffsetText);
  // Converted for each label because the scale changes with the zoom: 24 pixels at 0.5 pixels per
  // unit are 48 units.
  const double offset = coordinatesOffset_ / transform_.PixelsPerUnitX();
  canvas_.Text(at.X - offset, at.Y - st::CoordinatesBelow, CoordinatesLabel(at.X, at.Y), st::ViewText);
}

void GlyphView::Marker(MarkerKind kind, GlyphPoint at) {
  if (Silent() || !showing_) return;
  const GlyphViewOptions& v = options_;
  switch (kind) {
    case MarkerKind::PenDown:
      if (v.PenDownPoints) DrawMarker(at, st::PenDownHalfSide, st::PenDownPoint);
      break;
    case MarkerKind::Anchor:
      if (v.AnchorPoints) DrawMarker(at, st::AnchorHalfSide, st::AnchorPoint);
      break;
    case MarkerKind::Control:
      if (v.ControlPoints) DrawMarker(at, st::ControlHalfSide, st::ControlPoint);
      break;
    case MarkerKind::HintReplacement:
      if (v.HintReplacement) DrawMarker(at, st::HintReplacementHalfSide, st::HintReplacementPoint);
      break;
  }
}

void GlyphView::ControlHandle(GlyphPoint from, GlyphPoint to) {
  if (Silent() || !showing_ || !options_.ControlPoints) return;
  canvas_.SetPen(st::BezierHandle);
  PathLine(from, to);
}

void GlyphView::DrawArrow(GlyphPoint tail, GlyphPoint tip) {
  const double dx = tip.X - tail.X, dy = tip.Y - tail.Y;
  const double length = std::hypot(dx, dy);
  // The negated test also returns for a NaN length, which a plain "less than" would let through to
  // the divisions.
  if (!(length >= st::ArrowMinimumLength)) return;
  const double ux = dx / length, uy = dy / length;
  // (sx, sy) lies ArrowLength behind the tip, and (px, py) is the direction turned by 90 degrees
  // and scaled by ArrowSpread. For an arrow to the right the direction is (1, 0) and the offset
  // (0, ArrowSpread), so the two strokes start above and below the shaft. The shaft itself is left
  // to the caller.
  const double sx = tip.X - st::ArrowLength * ux, sy = tip.Y - st::ArrowLength * uy;
  const double px = -uy * st::ArrowSpread, py = ux * st::ArrowSpread;
  canvas_.Line(sx + px, sy + py, tip.X, tip.Y);
  canvas_.Line(sx - px, sy - py, tip.X, tip.Y);
}

void GlyphView::Direction(GlyphPoint tail, GlyphPoint tip) {
  if (Silent() || !showing_ || !options_.PathDirection) return;
  canvas_.SetPen(st::DirectionArrow);
  DrawArrow(tail, tip);
}

bool GlyphView::CharacterWidth(GlyphPoint origin, GlyphPoint sideBearing, double wx) {
  if (Silent() || !showing_ || !options_.CharacterWidth) return true;
  // Tests the corner of the box opposite the origin. Once widened_ is set the box is drawn whether
  // it fits or not, so the run cannot be restarted without end.
  if (!transform_.Drawable(origin.X + wx, origin.Y + st::WidthBoxHeight) && !widened_) {
    // Widen once and start the drawing again; the driver repeats the run.
    widened_ = true;
    transform_.ZoomOut(view_limits::WidestWidth);
    SyncCanvas();
    // Wipes what the broken-off run had already drawn; the repeated run would otherwise draw over
    // a picture made at the old scale.
    DrawGuides(font_, font_ != nullptr);
    // The repeated run meets the same points, whose labels have just been wiped, so the last one
    // must not count as already written.
    lastCoordinates_ = {1e300, 1e300};
    return false;
  }
  const Colour colour = highlight_ ? st::Selected : PaletteColour(colour_);
  canvas_.SetPen(colour, highlight_ ? selectedThickness_ : 1);
  canvas_.Rectangle(origin.X, origin.Y, origin.X + wx, origin.Y + st::WidthBoxHeight);
  DrawMarker(sideBearing, st::SideBearingHalfSide, colour);
  return true;
}

// The mask keeps the index within the 16 colours: 17 becomes 1 and -1 becomes 15.
void GlyphView::SetColour(int colour) { colour_ = colour & 15; }

void GlyphView::Highlight(bool on) { highlight_ = on; }

void GlyphView::Note(NoteKind kind, std::string_view text) {
  (void)kind;
  PixelRect free = owner_.FreeDrawingArea();
  if (free.Empty()) free = {0, 0, transform_.ClientWidth(), transform_.ClientHeight()};
  const int lineHeight = canvas_.TextHeightPixels() + 2;
  const int px = free.X + st::NoteMargin;
  // Laid out in pixels and turned into units only for the call, so notes keep their place and line
  // spacing at any zoom. noteLines_ puts each note one line below the one before.
  const int py = free.Y + st::NoteMargin + noteLines_ * lineHeight;
  ++noteLines_;
  canvas_.Text(transform_.UnitX(px), transform_.UnitY(py), text, st::ViewText);
}

// Leaves the show open, because TraceText and FrameBox draw only while showing_ is set; EndShow
// closes it.
void GlyphView::BeginTrace(const GlyphViewOptions& options) {
  BeginShow(nullptr, options, false);
  traceLines_[0] = traceLines_[1] = 0;
}

void GlyphView::TraceText(int column, double offsetUnits, std::string_view text) {
  if (!showing_) return;
  // Column 0 has its own line counter and every other value shares the second, so the two columns
  // run down independently.
  int& lines = traceLines_[column == 0 ? 0 : 1];
  const int lineHeight = canvas_.TextHeightPixels() + 2;
  const int py = lines * lineHeight;
  // Counted before the check below, so a line that is not drawn still takes up its place.
  ++lines;
  // Lines below the client are not drawn; a long block prints many.
  if (transform_.ClientHeight() > 0 && py > transform_.ClientHeight()) return;
  canvas_.Text(transform_.ViewLeft + offsetUnits, transform_.UnitY(py), text, st::ViewText);
}

void GlyphView::FrameBox(double x1, double y1, double x2, double y2, int paletteColour) {
  if (!showing_) return;
  canvas_.SetPen(PaletteColour(paletteColour));
  canvas_.Rectangle(x1, y1, x2, y2);
}

void GlyphView::DrawFilled(const FillPolygons& polygons) {
  if (Silent() || !showing_ || polygons.Counts.empty()) return;
  std::vector<PixelPoint> points;
  points.reserve(polygons.Points.size());
  // Fill points arrive with y already negated, so they need their own conversion instead of UnitY.
  // Their order must be kept, since Counts cuts this one list into polygons.
  for (const FillPoint& p : polygons.Points) points.push_back(transform_.FillPointToPixel(p.X, p.Y));
  // The rule matters where contours overlap: Alternate leaves a nested contour open whatever its
  // direction, while Winding leaves it open only if it runs against the outer one.
  const FillRule rule = options_.AlternateFill ? FillRule::Alternate : FillRule::Winding;
  canvas_.Polygons(points, polygons.Counts, rule, st::Fill);
}

// --- the mouse -------------------------------------------------------------------------

GlyphPoint GlyphView::ToUnits(PixelPoint p) const { return {transform_.UnitX(p.X), transform_.UnitY(p.Y)}; }

void GlyphView::DrawTemporaryGuideline(double y) {
  RasterOpScope notXor(canvas_, RasterOp::NotXorPen);
  canvas_.SetPen(st::Guideline);
  canvas_.Line(transform_.ViewLeft, y, transform_.ViewLeft + transform_.ViewWidth, y);
}

void GlyphView::DrawRubberBand(GlyphPoint a, GlyphPoint b) {
  RasterOpScope notXor(canvas_, RasterOp::NotXorPen);
  canvas_.SetPen(st::RubberBand, 1, PenStyle::Dot);
  canvas_.Rectangle(a.X, a.Y, b.X, b.Y);
}

void GlyphView::DrawPanLine(GlyphPoint a, GlyphPoint b) {
  RasterOpScope notXor(canvas_, RasterOp::NotXorPen);
  canvas_.SetPen(st::RubberBand);
  canvas_.Line(a.X, a.Y, b.X, b.Y);
  DrawArrow(a, b);
}

// Each figure is removed by drawing it again with the coordinates last used, so this has to run
// before the transform or those coordinates change.
void GlyphView::EraseTemporaries() {
  if (tempGuideline_) DrawTemporaryGuideline(tempGuidelineY_);
  if (rubberBand_) DrawRubberBand(pressUnits_, rubberBandEnd_);
  if (panLine_) DrawPanLine(pressUnits_, panLineEnd_);
  tempGuideline_ = rubberBand_ = panLine_ = false;
}

void GlyphView::ScrollBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  canvas_.Scroll(dx, dy, Background);
  // What lay under the window's controls is not part of the drawing.
  for (PixelRect r : owner_.ControlRectangles()) {
    // The scroll moved the pixels of the controls too. Their copies lie at the shifted places and
    // are painted over there: a control at x = 10 scrolled by 30 is cleared at x = 40.
    if (r.Empty()) continue;
    r.X += dx;
    r.Y += dy;
    canvas_.FillPixels(r, Background);
  }
}

void GlyphView::MousePress(MouseButton button, int shift, PixelPoint at, GlyphViewSettings& settings, Host& host) {
  if (!owner_.FontLoaded()) return;
  if (button == MouseButton::Right) {
    owner_.ToggleFilled();
    return;
  }
  if (button != MouseButton::Left) return;

  const GlyphPoint p = ToUnits(at);
  pressed_ = true;
  pressShift_ = shift;
  pressUnits_ = p;
  // The position is kept in units for the threshold and the figures, and in pixels for the scroll
  // steps of a pan.
  pressPixels_ = lastPixels_ = at;
  drag_ = Drag::None;
  tempGuideline_ = rubberBand_ = panLine_ = false;

  if (shift & mouse::Shift) {
    // Shift acts at once, and taking the press back makes the moves and the release that follow do
    // nothing.
    pressed_ = false;
    ZoomOut();
    return;
  }
  // Tested before Ctrl, so a press with both keys sets the points here and does not draw a
  // guideline.
  if (shift & mouse::Alt) {
    CurrentPosition = ReferencePoint = p;
    host.SetStatus("");
    return;
  }
  if (shift & mouse::Ctrl) {
    if (settings.ViewOptions().Guideline) {
      // The shown guideline goes; the temporary one takes its place.
      settings.SetGuidelineShown(false);
      owner_.ViewOptionsChanged();
      // Asked for before the temporary line is drawn, because BeginShow clears the canvas and
      // resets tempGuideline_.
      owner_.Redisplay();
    }
    tempGuidelineY_ = p.Y;
    DrawTemporaryGuideline(p.Y);
    tempGuideline_ = true;
    host.SetStatus(std::to_string(RoundHalfUp(p.Y)));
    owner_.ImageChanged();
    return;
  }
  host.SetStatus(Pair(RoundDown(p.X), RoundDown(p.Y)));
}

void GlyphView::MouseMove(bool leftDown, int shift, PixelPoint at, GlyphViewSettings& settings, Host& host) {
  if (!owner_.FontLoaded()) return;
  const GlyphPoint p = ToUnits(at);
  const bool ctrlOnly = (shift & (mouse::Ctrl | mouse::Alt)) == mouse::Ctrl;
  if (!leftDown || !pressed_) {
    if (ctrlOnly && owner_.ListingVisible()) host.SetStatus(Pair(RoundDown(p.X), RoundDown(p.Y)));
    return;
  }

  if (drag_ == Drag::None) {
    // Movement up to the threshold on both axes still counts as a click. The limit is in units, so
    // a closer zoom needs more pixels to start a drag.
    if (std::abs(p.X - pressUnits_.X) <= mouse::DragThreshold && std::abs(p.Y - pressUnits_.Y) <= mouse::DragThreshold) {
      if (ctrlOnly && owner_.ListingVisible()) host.SetStatus(Pair(RoundDown(p.X), RoundDown(p.Y)));
      return;
    }
    // The keys held at the press choose the kind of drag; pressing or letting go of one later does
    // not change it.
    const int keys = pressShift_ & (mouse::Ctrl | mouse::Alt);
    if (keys == mouse::Ctrl) {
      drag_ = Drag::Guideline;
      settings.SetGuidelineShown(true);
      owner_.ViewOptionsChanged();
    } else if (keys == mouse::Alt) {
      drag_ = Drag::Pan;
    } else if (keys == (mouse::Ctrl | mouse::Alt)) {
      drag_ = Drag::CodeBox;
    } else {
      drag_ = Drag::RubberBand;
    }
    ReferencePoint = pressUnits_;
  }

  switch (drag_) {
    case Drag::Guideline:
      if (tempGuideline_) DrawTemporaryGuideline(tempGuidelineY_);
      tempGuidelineY_ = p.Y;
      DrawTemporaryGuideline(p.Y);
      tempGuideline_ = true;
      host.SetStatus(std::to_string(RoundHalfUp(p.Y)));
      break;
    case Drag::Pan: {
      // Erased before the scroll, which would carry the old line's pixels away from the place
      // where drawing it again removes them.
      if (panLine_) DrawPanLine(pressUnits_, panLineEnd_);
      // Only pixels move during the drag. The transform stays as it was, so p and pressUnits_
      // remain comparable, and the release hands the whole displacement to Pan in one step.
      ScrollBy(at.X - lastPixels_.X, at.Y - lastPixels_.Y);
      panLineEnd_ = p;
      DrawPanLine(pressUnits_, p);
      panLine_ = true;
      break;
    }
    case Drag::CodeBox: {
      const PixelRect box = owner_.CodeBoxRect();
      int width = box.Width, height = box.Height;
      const int newWidth = at.X - box.X, newHeight = at.Y - box.Y;
      // Width and height are judged separately, and one that is too small keeps its old size. The
      // minimum is in units: 100 pixels at 0.5 pixels per unit count as 200.
      if (newWidth / transform_.PixelsPerUnitX() > mouse::MinCodeBoxWidth) width = newWidth;
      if (newHeight / transform_.PixelsPerUnitY() > mouse::MinCodeBoxHeight) height = newHeight;
      if (width != box.Width || height != box.Height) owner_.ResizeCodeBox(width, height);
      break;
    }
    case Drag::RubberBand:
      if (rubberBand_) DrawRubberBand(pressUnits_, rubberBandEnd_);
      rubberBandEnd_ = p;
      DrawRubberBand(pressUnits_, p);
      rubberBand_ = true;
      // Reports the start corner, the present corner, the signed width and the unsigned height:
      // from (10, 700) to (110, 650) it reads "10 700 110 650 100 50".
      host.SetStatus(std::to_string(IntegerPart(pressUnits_.X)) + " " + std::to_string(IntegerPart(pressUnits_.Y)) +
                     " " + std::to_string(IntegerPart(p.X)) + " " + std::to_string(IntegerPart(p.Y)) + " " +
                     std::to_string(IntegerPart(p.X - pressUnits_.X)) + " " +
                     std::to_string(IntegerPart(std::abs(p.Y - pressUnits_.Y))));
      break;
    case Drag::None:
      break;
  }
  lastPixels_ = at;
  owner_.ImageChanged();
}

void GlyphView::MouseRelease(MouseButton button, PixelPoint at, GlyphViewSettings& settings, long long timeMs) {
  if (button != MouseButton::Left) {
    // Kept for DoubleClick, which compares its own time with it.
    lastOtherRelease_ = timeMs;
    return;
  }
  if (!pressed_) return;
  pressed_ = false;
  const Drag drag = drag_;
  // The state is reset before anything is done, so the owner's callbacks below find no drag in
  // progress, and none is left over when the font has gone.
  drag_ = Drag::None;
  if (!owner_.FontLoaded()) return;
  const GlyphPoint p = ToUnits(at);
  const int keys = pressShift_ & (mouse::Ctrl | mouse::Alt);

  switch (drag) {
    case Drag::Guideline:
      EraseTemporaries();
      // Clamped while still a long long, before the narrowing to int: 7200.4 is stored as 5000.
      settings.SetGuidelineY(static_cast<int>(std::clamp<long long>(RoundHalfUp(p.Y), -5000, 5000)));
      settings.SetGuidelineShown(true);
      owner_.ViewOptionsChanged();
      owner_.Redisplay();
      break;
    case Drag::Pan:
      EraseTemporaries();
      Pan(p.X - pressUnits_.X, p.Y - pressUnits_.Y);
      break;
    case Drag::CodeBox:
      owner_.Redisplay();
      break;
    case Drag::RubberBand:
      EraseTemporaries();
      // The rubber band has just been erased, because ZoomToRectangle draws its own box at the
      // same corners.
      ZoomToRectangle(pressUnits_.X, pressUnits_.Y, p.X, p.Y);
      break;
    case Drag::None:
      // Reached when the pointer never passed the drag threshold. MousePress has already hidden a
      // shown guideline, so only the value is stored here; clicks with other keys need nothing
      // more.
      if (keys == mouse::Ctrl) {
        // A Ctrl+click sets the value and leaves the guideline hidden.
        EraseTemporaries();
        settings.SetGuidelineY(static_cast<int>(std::clamp<long long>(RoundHalfUp(p.Y), -5000, 5000)));
        owner_.ViewOptionsChanged();
        owner_.Redisplay();
      }
      break;
  }
}

void GlyphView::DoubleClick(int shift, long long timeMs) {
  if (!owner_.FontLoaded()) return;
  if (shift & (mouse::Ctrl | mouse::Alt)) return;
  // The call does not tell which button was clicked. A release of another button shortly before
  // suggests that the double click was not the left button's, so it is ignored.
  if (timeMs - lastOtherRelease_ <= mouse::DoubleClickQuietMs) return;
  owner_.OpenFont();
}

}  // namespace vorn
