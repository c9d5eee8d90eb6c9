/*
 * Turns each drawing call into a CanvasOp appended to Ops, in call order. Make stamps the op with
 * the pen and raster operation then in force, and the caller sets just the fields its kind uses,
 * so the rest keep their defaults. SetPen changes state for later ops and records nothing itself.
 * The query methods scan Ops from the front.
 */
#include "glyph/recording_canvas.h"

#include <algorithm>

namespace vorn {

// The state is copied, so a later SetPen does not alter ops already recorded.
CanvasOp RecordingCanvas::Make(CanvasOp::Kind kind) const {
  CanvasOp op;
  op.kind = kind;
  op.Pen = pen_;
  op.PenWidth = penWidth_;
  op.Style = style_;
  op.Op = op_;
  return op;
}

void RecordingCanvas::Clear(Colour background) {
  CanvasOp op = Make(CanvasOp::Kind::Clear);
  op.Fill = background;
  Ops.push_back(std::move(op));
}

// The width is kept as passed, so 0 stays 0. Reset leaves the pen as it is, since it clears only
// Ops.
void RecordingCanvas::SetPen(Colour colour, int widthPixels, PenStyle style) {
  pen_ = colour;
  penWidth_ = widthPixels;
  style_ = style;
}

void RecordingCanvas::Line(double x1, double y1, double x2, double y2) {
  CanvasOp op = Make(CanvasOp::Kind::Line);
  op.X1 = x1, op.Y1 = y1, op.X2 = x2, op.Y2 = y2;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::Rectangle(double x1, double y1, double x2, double y2) {
  CanvasOp op = Make(CanvasOp::Kind::Rectangle);
  op.X1 = x1, op.Y1 = y1, op.X2 = x2, op.Y2 = y2;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::FilledRectangle(double x1, double y1, double x2, double y2, Colour fill) {
  CanvasOp op = Make(CanvasOp::Kind::FilledRectangle);
  op.X1 = x1, op.Y1 = y1, op.X2 = x2, op.Y2 = y2;
  op.Fill = fill;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::Square(double x, double y, double halfSide, Colour fill) {
  CanvasOp op = Make(CanvasOp::Kind::Square);
  op.X1 = x, op.Y1 = y, op.X2 = halfSide;
  op.Fill = fill;
  Ops.push_back(std::move(op));
}

// Both lists are copied, so the caller may reuse its vectors for the next fill.
void RecordingCanvas::Polygons(const std::vector<PixelPoint>& points, const std::vector<int>& counts, FillRule rule,
                               Colour fill) {
  CanvasOp op = Make(CanvasOp::Kind::Polygons);
  op.Points = points;
  op.Counts = counts;
  op.Rule = rule;
  op.Fill = fill;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::Text(double x, double y, std::string_view text, Colour colour) {
  CanvasOp op = Make(CanvasOp::Kind::Text);
  op.X1 = x, op.Y1 = y;
  // An owned string is needed because the view may refer to text that ends with the call.
  op.Text = std::string(text);
  op.Fill = colour;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::Scroll(int dx, int dy, Colour background) {
  CanvasOp op = Make(CanvasOp::Kind::Scroll);
  op.Dx = dx, op.Dy = dy;
  op.Fill = background;
  Ops.push_back(std::move(op));
}

void RecordingCanvas::FillPixels(const PixelRect& rect, Colour colour) {
  CanvasOp op = Make(CanvasOp::Kind::FillPixels);
  op.Pixels = rect;
  op.Fill = colour;
  Ops.push_back(std::move(op));
}

int RecordingCanvas::Count(CanvasOp::Kind kind) const {
  return CountIf([kind](const CanvasOp& op) { return op.kind == kind; });
}

int RecordingCanvas::CountIf(const std::function<bool(const CanvasOp&)>& pred) const {
  return static_cast<int>(std::count_if(Ops.begin(), Ops.end(), pred));
}

// Returns copies in drawing order; changing them leaves Ops as it was.
std::vector<CanvasOp> RecordingCanvas::Select(const std::function<bool(const CanvasOp&)>& pred) const {
  std::vector<CanvasOp> out;
  std::copy_if(Ops.begin(), Ops.end(), std::back_inserter(out), pred);
  return out;
}

// Two results can be compared to check drawing order, but rule out -1 first, as it is below every
// real index.
int RecordingCanvas::IndexOf(const std::function<bool(const CanvasOp&)>& pred) const {
  const auto it = std::find_if(Ops.begin(), Ops.end(), pred);
  return it == Ops.end() ? -1 : static_cast<int>(it - Ops.begin());
}

}  // namespace vorn
