// The view transform: a user coordinate system in font units (y upwards)
// laid over the glyph area's client pixels, with the zoom, pan, reset and
// layout rules of the glyph view.
#pragma once

#include <cstdint>

namespace vorn {

namespace view_limits {
inline constexpr double DefaultWidth = 2400;
inline constexpr double DefaultLeft = -600;
inline constexpr double MetricsEditorLeft = -1250;
inline constexpr double DefaultTop = 1400;
// Zooming out stops growing here; the edges are first moved to these.
inline constexpr double WidestWidth = 16000;
inline constexpr double WidestLeft = -5000;
inline constexpr double WidestTop = 4000;
inline constexpr double WidthLimit = 15999;
inline constexpr double HeightLimit = 11999;
// Client pixels that GDI-style 16-bit device coordinates can hold.
inline constexpr double MinDeviceCoordinate = -32768;
inline constexpr double MaxDeviceCoordinate = 32767;
}  // namespace view_limits

// A point on the client area, in pixels from its top left corner.
struct PixelPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(PixelPoint, PixelPoint) = default;
};

// A client-area rectangle in pixels.
struct PixelRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return X + Width; }
  int Bottom() const { return Y + Height; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A rectangle in font units: Left < Right, Top > Bottom when normalised.
struct UnitRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

class ViewTransform {
 public:
  ViewTransform();

  double ViewWidth = view_limits::DefaultWidth;
  double ViewHeight = view_limits::DefaultWidth;
  double ViewLeft = view_limits::DefaultLeft;
  double ViewTop = view_limits::DefaultTop;
  // Screen height / width times the twips ratio (square pixels here): the
  // initial ViewHeight is 2400 x AspectFactor, so a client of the screen's
  // proportions keeps ViewTop at 1400. 1 until SetScreen names the screen.
  double AspectFactor = 1;

  // The screen the view starts on, in pixels: AspectFactor = height / width.
  // A size that is not positive changes nothing.
  void SetScreen(int width, int height);

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // Pixels per font unit.
  double PixelsPerUnitX() const { return px_; }
  double PixelsPerUnitY() const { return py_; }

  // After a resize: ViewHeight from ViewWidth and the client's aspect,
  // ViewTop scaled like the height. Skipped while minimised or empty.
  void Layout(int clientWidth, int clientHeight, bool minimised = false);

  // Width 2400, left -600 (-1250 in the metrics editor), top 1400, height
  // 2400 x AspectFactor; then the layout.
  void Reset(bool metricsEditor);

  // Twice the visible width (or the given width), growing no further than
  // 16000 units; then the layout.
  void ZoomOut(double givenWidth = 0);

  // The rectangle of "Zoom in": the middle of the free drawing area.
  UnitRect ZoomInRectangle(const PixelRect& freeArea) const;
  // The free drawing area in font units.
  UnitRect ToUnits(const PixelRect& area) const;

  // Zooms so that the rectangle fills the free drawing area, keeping the
  // aspect ratio; a transform that cannot be drawn with falls back to
  // ZoomOut from the old one. Returns false when it fell back.
  bool ZoomToRectangle(double x1, double y1, double x2, double y2, const PixelRect& freeArea);

  // Moves the drawing by (dx, dy) font units: the edges move the other way.
  void Pan(double dx, double dy);

  // Font units to client pixels (not rounded) and back.
  double PixelX(double x) const { return (x - ViewLeft) * px_; }
  double PixelY(double y) const { return (ViewTop - y) * py_; }
  PixelPoint ToPixel(double x, double y) const;
  double UnitX(double pixelX) const { return ViewLeft + pixelX / px_; }
  double UnitY(double pixelY) const { return ViewTop - pixelY / py_; }
  // The fill run's points have y negated: pixel y = y' * py + ViewTop * py.
  PixelPoint FillPointToPixel(int32_t x, int32_t negatedY) const;

  // Whether a point maps into the 16-bit device coordinate range.
  bool Drawable(double x, double y) const;
  // Whether the transform can be drawn with at all: a width of at least one
  // unit, a laid-out client and a drawable origin.
  bool Usable() const;

  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;

 private:
  void UpdateScale();

  int clientWidth_ = 0;
  int clientHeight_ = 0;
  double px_ = 1;
  double py_ = 1;
};

}  // namespace vorn
