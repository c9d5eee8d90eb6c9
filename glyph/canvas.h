// Where the glyph view draws: a small pen-and-brush surface in font units,
// mapped to the client's pixels by the view transform. The editor and
// `vorn --render` draw on a QPainter canvas, tests on a recording one.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "glyph/view_transform.h"

namespace vorn {

struct Colour {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend constexpr bool operator==(Colour, Colour) = default;
};

constexpr Colour Rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The classic 16-colour PC palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9 light blue, 10 light
// green, 11 light cyan, 12 light red, 13 light magenta, 14 yellow, 15 white.
constexpr Colour PaletteColour(int index) {
  constexpr Colour palette[16] = {
      Rgb(0, 0, 0),       Rgb(0, 0, 128),     Rgb(0, 128, 0),   Rgb(0, 128, 128),
      Rgb(128, 0, 0),     Rgb(128, 0, 128),   Rgb(128, 128, 0), Rgb(192, 192, 192),
      Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0),   Rgb(0, 255, 255),
      Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(255, 255, 0), Rgb(255, 255, 255),
  };
  return palette[index & 15];
}

// How the pen combines with what is there (the GDI binary raster operations).
enum class RasterOp {
  CopyPen,      // R2_COPYPEN: the pen
  XorPen,       // R2_XORPEN: pen ^ screen
  NotXorPen,    // R2_NOTXORPEN: ~(pen ^ screen); drawing twice restores
  MergePenNot,  // R2_MERGEPENNOT: pen | ~screen
};

enum class PenStyle { Solid, Dot };

enum class FillRule {
  Winding,    // SetPolyFillMode WINDING
  Alternate,  // ALTERNATE (even-odd)
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The mapping every font-unit call goes through.
  void SetTransform(const ViewTransform& transform) { transform_ = transform; }
  const ViewTransform& Transform() const { return transform_; }

  // Paints the whole client area with the window's background colour.
  virtual void Clear(Colour background) = 0;

  virtual void SetPen(Colour colour, int widthPixels = 1, PenStyle style = PenStyle::Solid) = 0;
  virtual void SetRasterOp(RasterOp op) = 0;
  virtual RasterOp CurrentRasterOp() const = 0;

  // A line with the pen, in font units.
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // A rectangle's outline with the pen and, when filled, its inside with
  // the fill colour; both under the raster operation.
  virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
  virtual void FilledRectangle(double x1, double y1, double x2, double y2, Colour fill) = 0;
  // A solid square without a border, centred on (x, y), half-side in units.
  virtual void Square(double x, double y, double halfSide, Colour fill) = 0;

  // Polygons in client pixels (the polygon fill maps its points itself),
  // one after another in points, counts[i] points each; no border.
  virtual void Polygons(const std::vector<PixelPoint>& points, const std::vector<int>& counts, FillRule rule,
                        Colour fill) = 0;

  // Text with its top left corner at (x, y), the view's font, transparent.
  virtual void Text(double x, double y, std::string_view text, Colour colour) = 0;
  // The view font's text width in pixels.
  virtual int TextWidthPixels(std::string_view text) const = 0;
  virtual int TextHeightPixels() const = 0;

  // Moves the whole image by (dx, dy) pixels; the uncovered strips get the
  // background colour.
  virtual void Scroll(int dx, int dy, Colour background) = 0;
  // A client-pixel rectangle in one colour (the pan's carried rectangles).
  virtual void FillPixels(const PixelRect& rect, Colour colour) = 0;

 private:
  ViewTransform transform_;
};

// Restores the raster operation a drawing step changed.
class RasterOpScope {
 public:
  RasterOpScope(Canvas& canvas, RasterOp op) : canvas_(canvas), saved_(canvas.CurrentRasterOp()) {
    canvas_.SetRasterOp(op);
  }
  ~RasterOpScope() { canvas_.SetRasterOp(saved_); }
  RasterOpScope(const RasterOpScope&) = delete;
  RasterOpScope& operator=(const RasterOpScope&) = delete;

 private:
  Canvas& canvas_;
  RasterOp saved_;
};

}  // namespace vorn
