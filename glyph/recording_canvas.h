// A canvas that only records what is drawn on it, for tests: every call
// with the pen, raster operation and colours it was made with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "glyph/canvas.h"

namespace vorn {

struct CanvasOp {
  enum class Kind { Clear, Line, Rectangle, FilledRectangle, Square, Polygons, Text, Scroll, FillPixels };
  Kind kind = Kind::Line;
  // Font units: the two corners or end points; a square's centre in X1, Y1
  // and its half-side in X2.
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Colour Pen;
  int PenWidth = 1;
  PenStyle Style = PenStyle::Solid;
  RasterOp Op = RasterOp::CopyPen;
  Colour Fill;  // fills, squares, texts, Clear and FillPixels
  std::string Text;
  std::vector<PixelPoint> Points;
  std::vector<int> Counts;
  FillRule Rule = FillRule::Winding;
  PixelRect Pixels;
  int Dx = 0, Dy = 0;
};

class RecordingCanvas : public Canvas {
 public:
  void Clear(Colour background) override;
  void SetPen(Colour colour, int widthPixels, PenStyle style) override;
  void SetRasterOp(RasterOp op) override { op_ = op; }
  RasterOp CurrentRasterOp() const override { return op_; }
  void Line(double x1, double y1, double x2, double y2) override;
  void Rectangle(double x1, double y1, double x2, double y2) override;
  void FilledRectangle(double x1, double y1, double x2, double y2, Colour fill) override;
  void Square(double x, double y, double halfSide, Colour fill) override;
  void Polygons(const std::vector<PixelPoint>& points, const std::vector<int>& counts, FillRule rule,
                Colour fill) override;
  void Text(double x, double y, std::string_view text, Colour colour) override;
  // A fixed 5 pixels a character, like a small bitmap font.
  int TextWidthPixels(std::string_view text) const override { return 5 * static_cast<int>(text.size()); }
  int TextHeightPixels() const override { return 10; }
  void Scroll(int dx, int dy, Colour background) override;
  void FillPixels(const PixelRect& rect, Colour colour) override;

  std::vector<CanvasOp> Ops;

  void Reset() { Ops.clear(); }
  int Count(CanvasOp::Kind kind) const;
  int CountIf(const std::function<bool(const CanvasOp&)>& pred) const;
  std::vector<CanvasOp> Select(const std::function<bool(const CanvasOp&)>& pred) const;
  // The index of the first op that satisfies pred, or -1.
  int IndexOf(const std::function<bool(const CanvasOp&)>& pred) const;

 private:
  CanvasOp Make(CanvasOp::Kind kind) const;

  Colour pen_;
  int penWidth_ = 1;
  PenStyle style_ = PenStyle::Solid;
  RasterOp op_ = RasterOp::CopyPen;
};

}  // namespace vorn
