/*
 * Maps font units to client pixels and back, from the view's left and top edges, its size in font
 * units and the scales px_ and py_. Font-unit y grows upwards and pixel y downwards. A new size or
 * client area goes through Layout, which fits the height to the client's proportions and then
 * recomputes the scales. Pan moves only the edges, so the scales stay valid.
 */
#include "glyph/view_transform.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

int RoundToInt(double v) {
  const double clamped = std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0);
  return static_cast<int>(clamped);
}

bool InDeviceRange(double v) {
  return std::isfinite(v) && v >= view_limits::MinDeviceCoordinate && v <= view_limits::MaxDeviceCoordinate;
}

}  // namespace

ViewTransform::ViewTransform() { ViewHeight = view_limits::DefaultWidth * AspectFactor; }

void ViewTransform::SetScreen(int width, int height) {
  // A zero width would divide by zero, so the previous proportions stay. The new ones take effect
  // at the next Reset.
  if (width <= 0 || height <= 0) return;
  AspectFactor = static_cast<double>(height) / width;
}

void ViewTransform::UpdateScale() {
  // The negated comparisons also catch NaN. A scale of 1 keeps later divisions by it defined.
  if (clientWidth_ <= 0 || clientHeight_ <= 0 || !(ViewWidth > 0) || !(ViewHeight > 0)) {
    px_ = py_ = 1;
    return;
  }
  px_ = clientWidth_ / ViewWidth;
  py_ = clientHeight_ / ViewHeight;
}

void ViewTransform::Layout(int clientWidth, int clientHeight, bool minimised) {
  if (minimised || clientWidth <= 0 || clientHeight <= 0) return;
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  // Gives both axes the same scale: 1000 units across a 500 by 400 client make the height 800 and
  // both scales 0.5. If the height was 1000, a top of 900 becomes 720.
  const double newHeight = ViewWidth * clientHeight / clientWidth;
  // The top edge keeps its place relative to the height.
  if (ViewHeight > 0 && std::isfinite(newHeight)) ViewTop = ViewTop * newHeight / ViewHeight;
  ViewHeight = newHeight;
  UpdateScale();
}

void ViewTransform::Reset(bool metricsEditor) {
  ViewWidth = view_limits::DefaultWidth;
  ViewLeft = metricsEditor ? view_limits::MetricsEditorLeft : view_limits::DefaultLeft;
  ViewTop = view_limits::DefaultTop;
  ViewHeight = view_limits::DefaultWidth * AspectFactor;
  Layout(clientWidth_, clientHeight_);
  // Layout returns early while no client size is known; this call then sets the scales to 1.
  UpdateScale();
}

void ViewTransform::ZoomOut(double givenWidth) {
  double newWidth = givenWidth > 0 ? givenWidth : 2 * ViewWidth;
  const double newHeight = 2 * ViewHeight;
  if (newWidth > view_limits::WidthLimit || newHeight > view_limits::HeightLimit) {
    newWidth = view_limits::WidestWidth;
    // These edges are still shifted by the steps below, like those of an ordinary zoom.
    ViewLeft = view_limits::WidestLeft;
    ViewTop = view_limits::WidestTop;
  }
  ViewWidth = newWidth;
  ViewHeight = std::trunc(newWidth * 0.75);
  // When no limit applies, a width going from 1000 to 2000 makes the height 1500, moves a left
  // edge of 0 to -600 and a top of 900 to 1350. Layout then fits height and top to the client.
  ViewLeft = std::trunc(ViewLeft - 0.3 * ViewWidth);
  ViewTop = std::trunc(ViewTop + 0.3 * ViewHeight);
  Layout(clientWidth_, clientHeight_);
  UpdateScale();
}

UnitRect ViewTransform::ToUnits(const PixelRect& area) const {
  return {UnitX(area.X), UnitY(area.Y), UnitX(area.Right()), UnitY(area.Bottom())};
}

UnitRect ViewTransform::ZoomInRectangle(const PixelRect& freeArea) const {
  const UnitRect area = ToUnits(freeArea);
  const double w = (area.Right - area.Left) / 24;
  const double h = (area.Top - area.Bottom) / 24;
  // The result is 10/24 of the area's width and 12/24 of its height, centred on both axes.
  return {area.Left + 7 * w, area.Top - 6 * h, area.Left + 17 * w, area.Top - 18 * h};
}

bool ViewTransform::ZoomToRectangle(double x1, double y1, double x2, double y2, const PixelRect& freeArea) {
  // Kept so that a failed zoom can be undone as a whole.
  const ViewTransform old = *this;
  const double left = std::min(x1, x2), right = std::max(x1, x2);
  const double top = std::max(y1, y2), bottom = std::min(y1, y2);
  const double rectWidth = right - left, rectHeight = top - bottom;

  // Without a free area the whole client counts.
  PixelRect free = freeArea;
  if (free.Empty()) free = {0, 0, clientWidth_, clientHeight_};
  const double freeWidth = free.Width / px_;
  const double freeHeight = free.Height / py_;

  bool ok = clientWidth_ > 0 && clientHeight_ > 0 && freeWidth > 0 && freeHeight > 0 &&
            (rectWidth > 0 || rectHeight > 0);
  if (ok) {
    // The relatively larger side decides; the other grows to keep the aspect.
    double scale = rectWidth / freeWidth;
    // For a 200 by 400 rectangle in a free area of 1000 by 800 units the ratios are 0.2 and 0.5.
    // The scale is 0.5, and the free area becomes 500 by 400. A side of zero length simply leaves
    // the choice to the other.
    if (rectHeight / freeHeight > scale) scale = rectHeight / freeHeight;
    const double newFreeWidth = freeWidth * scale;
    const double newFreeHeight = freeHeight * scale;
    const double newWidth = ViewWidth * scale;
    const double newHeight = ViewHeight * scale;
    // Centre the rectangle in the free part, not under the listing: the
    // part of the client outside the free area is added in font units.
    const double offsetX = free.X * newWidth / clientWidth_;
    const double offsetY = free.Y * newHeight / clientHeight_;
    const double centreX = (left + right) / 2;
    const double centreY = (top + bottom) / 2;
    ViewWidth = std::trunc(newWidth);
    ViewHeight = std::trunc(newHeight);
    ViewLeft = std::trunc(centreX - newFreeWidth / 2 - offsetX);
    // The extra 2 percent raises the top edge, which sets the picture slightly below the centre.
    ViewTop = std::trunc(centreY + newFreeHeight / 2 + offsetY + 0.02 * newHeight);
    // Truncation can bring a small size down to 0, which Layout must not divide by; Usable then
    // rejects the view.
    if (ViewWidth >= 1 && ViewHeight >= 1) {
      Layout(clientWidth_, clientHeight_);
      UpdateScale();
    }
    ok = Usable();
  }
  if (!ok) {
    *this = old;
    // A refused rectangle zooms out from the old view, so the view changes even when the result is
    // false.
    ZoomOut();
  }
  return ok;
}

// Moving the edges back shifts the picture by dx to the right and dy upwards, in font units.
void ViewTransform::Pan(double dx, double dy) {
  ViewLeft -= dx;
  ViewTop -= dy;
}

PixelPoint ViewTransform::ToPixel(double x, double y) const { return {RoundToInt(PixelX(x)), RoundToInt(PixelY(y))}; }

PixelPoint ViewTransform::FillPointToPixel(int32_t x, int32_t negatedY) const {
  // The y is already negated, so the top edge is added: y 700 arrives as -700, and with a top of
  // 900 and a scale of 0.5 it gives pixel 100.
  return {RoundToInt(x * px_ - ViewLeft * px_), RoundToInt(negatedY * py_ + ViewTop * py_)};
}

bool ViewTransform::Drawable(double x, double y) const { return InDeviceRange(PixelX(x)) && InDeviceRange(PixelY(y)); }

bool ViewTransform::Usable() const {
  // Testing the origin rejects a view so strongly magnified or so far away that its pixel position
  // leaves the device range.
  return std::isfinite(ViewWidth) && std::isfinite(ViewHeight) && ViewWidth >= 1 && ViewHeight >= 1 &&
         clientWidth_ > 0 && clientHeight_ > 0 && Drawable(0, 0);
}

}  // namespace vorn
