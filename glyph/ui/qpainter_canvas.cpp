/*
 * Draws the canvas calls into a QImage through a QPainter that Painter opens on demand and Flush
 * ends. Pen and raster operation live in members, so they outlast a Flush and ApplyState can give
 * them to the next painter. Font-unit coordinates pass through Map or MapRect, and solid outlines,
 * squares and thin straight lines end in Fill, which writes 32-bit pixels itself for operations
 * other than a plain copy. Drawing adds the area it may have changed to dirty_, which TakeDirty
 * hands over and empties.
 */
#include "glyph/ui/qpainter_canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

// Far enough outside any client area that clipping does the rest, small
// enough that Qt's integer geometry cannot overflow.
constexpr double PixelLimit = 1 << 24;

// Halves round up: 2.5 gives 3 and -2.5 gives -2. The finite test and the clamp come first because
// converting NaN or an out-of-range value to int is undefined.
int ToPixel(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v + 0.5), -PixelLimit, PixelLimit));
}

QColor ToQColor(Colour c) { return QColor(c.R, c.G, c.B); }

// The colours used here are opaque, so SourceOver simply replaces the pixel.
QPainter::CompositionMode ToMode(RasterOp op) {
  switch (op) {
    case RasterOp::XorPen:
      return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::NotXorPen:
      return QPainter::RasterOp_NotSourceXorDestination;
    case RasterOp::MergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case RasterOp::CopyPen:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

}  // namespace

QFont QPainterCanvas::ViewFont() {
  QFont font(QStringLiteral("Small Fonts"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(6);
  font.setBold(true);
  return font;
}

QPainterCanvas::QPainterCanvas(QImage* image) : image_(image), font_(ViewFont()) {}

QPainterCanvas::~QPainterCanvas() { Flush(); }

// The old painter has to end before the pointer changes, and the dirty area is dropped because it
// describes the old image.
void QPainterCanvas::SetImage(QImage* image) {
  Flush();
  image_ = image;
  dirty_ = QRect();
}

// The union is one bounding rectangle: 10 by 10 areas at (0, 0) and (90, 90) together give 100 by
// 100.
void QPainterCanvas::Touch(const QRect& r) { dirty_ |= r.intersected(image_->rect()); }

QRect QPainterCanvas::TakeDirty() { return std::exchange(dirty_, QRect()); }

void QPainterCanvas::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

// Callers must fetch the painter anew after a Flush, since a reference from before it is dangling.
QPainter& QPainterCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setFont(font_);
    ApplyState();
  }
  return *painter_;
}

void QPainterCanvas::ApplyState() {
  // With no painter open the members are enough; Painter applies them when it opens one.
  if (!painter_) return;
  QPen pen(pen_);
  pen.setWidth(penWidth_ <= 1 ? 0 : penWidth_);  // 0: the one-pixel cosmetic pen
  pen.setStyle(style_ == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  // A square cap covers the line's end point, which a flat cap would leave out.
  pen.setCapStyle(penWidth_ <= 1 ? Qt::SquareCap : Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  painter_->setCompositionMode(ToMode(op_));
}

void QPainterCanvas::SetPen(Colour colour, int widthPixels, PenStyle style) {
  const QColor c = ToQColor(colour);
  // Outline and FilledRectangle use the width as a band thickness, so it must be at least 1.
  const int width = std::max(1, widthPixels);
  if (c == pen_ && width == penWidth_ && style == style_) return;
  pen_ = c;
  penWidth_ = width;
  style_ = style;
  ApplyState();
}

void QPainterCanvas::SetRasterOp(RasterOp op) {
  if (op == op_) return;
  op_ = op;
  if (painter_) painter_->setCompositionMode(ToMode(op_));
}

QPoint QPainterCanvas::Map(double x, double y) const {
  const ViewTransform& t = Transform();
  return {ToPixel(t.PixelX(x)), ToPixel(t.PixelY(y))};
}

// Both corner pixels belong to the result: x values of 10 and 14 give a width of 5, and equal
// corners give one pixel.
QRect QPainterCanvas::MapRect(double x1, double y1, double x2, double y2) const {
  const QPoint a = Map(x1, y1), b = Map(x2, y2);
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void QPainterCanvas::Clear(Colour background) {
  QPainter& p = Painter();
  // Clearing must overwrite even while an XOR operation is set, so the mode is switched and then
  // put back.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(image_->rect(), ToQColor(background));
  p.setCompositionMode(ToMode(op_));
  Touch(image_->rect());
}

void QPainterCanvas::Line(double x1, double y1, double x2, double y2) {
  const QPoint a = Map(x1, y1), b = Map(x2, y2);
  if (penWidth_ == 1 && style_ == PenStyle::Solid && (a.x() == b.x() || a.y() == b.y())) {
    // The same pixels as the line, through the much faster span fill (the
    // grid's raster operation makes line drawing slow).
    Fill(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
         pen_);
    return;
  }
  Painter().drawLine(a, b);
  // Half the pen on each side plus one pixel for rounding: width 5 gives a margin of 3.
  const int grow = penWidth_ / 2 + 1;
  Touch(QRect(a, b).normalized().adjusted(-grow, -grow, grow, grow));
}

// Each pixel of a solid outline is touched once, so that XOR drawing of a
// rectangle is undone by drawing it again, as GDI's Rectangle is.
void QPainterCanvas::Outline(const QRect& r) {
  const int w = penWidth_;
  // Here the opposite bands would meet or overlap, so the whole area is filled in one pass. With a
  // width of 2 this holds up to 4 pixels.
  if (r.width() <= 2 * w || r.height() <= 2 * w) {
    Fill(r, pen_);
    return;
  }
  Fill(QRect(r.left(), r.top(), r.width(), w), pen_);
  Fill(QRect(r.left(), r.bottom() - w + 1, r.width(), w), pen_);
  // The side bands leave out the rows that the top and bottom bands took. A 10 by 8 outline of
  // width 1 is 10 + 10 + 6 + 6 = 32 pixels, with no corner drawn twice.
  Fill(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), pen_);
  Fill(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), pen_);
}

// A rectangle of pixels under the raster operation. Qt's raster modes go
// pixel by pixel through a generic path; for 32-bit images the operation
// is applied here directly, which keeps the grid and the hint zones cheap.
void QPainterCanvas::Fill(const QRect& area, const QColor& colour) {
  // The loop below writes through raw pointers, so the area must be clipped to the image first.
  const QRect r = area.intersected(image_->rect());
  if (r.isEmpty()) return;
  Touch(r);
  const QImage::Format format = image_->format();
  const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                      format == QImage::Format_ARGB32_Premultiplied;
  if (op_ == RasterOp::CopyPen || !direct) {
    Painter().fillRect(r, colour);
    return;
  }
  Painter();  // the engine holds the image's own buffer from here on
  const uint32_t pen = colour.rgb() & 0x00FFFFFFu;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bits + y * stride);
    for (int x = r.left(); x <= r.right(); ++x) {
      const uint32_t d = row[x] & 0x00FFFFFFu;
      uint32_t v = d;
      switch (op_) {
        case RasterOp::XorPen:
          // A green pen 00FF00 on white FFFFFF gives FF00FF, and a second pass gives white again.
          v = pen ^ d;
          break;
        case RasterOp::NotXorPen:
          // This also restores on a second pass; a white pen leaves the pixel as it was.
          v = ~(pen ^ d);
          break;
        case RasterOp::MergePenNot:
          // Bits set in the pen come out set and the others are inverted, so a black pen inverts
          // and a white pen paints white. Only the inverted bits return on a second pass.
          v = pen | ~d;
          break;
        case RasterOp::CopyPen:
          v = pen;
          break;
      }
      // The operation works on colour alone; full alpha is put back so that the pixel stays opaque
      // in the ARGB formats.
      row[x] = 0xFF000000u | (v & 0x00FFFFFFu);
    }
  }
}

void QPainterCanvas::Rectangle(double x1, double y1, double x2, double y2) {
  const QRect r = MapRect(x1, y1, x2, y2);
  if (style_ == PenStyle::Solid) {
    Outline(r);
  } else {
    // A one-pixel stroke in Qt covers one pixel more than the rectangle's width and height, hence
    // the -1. Corners at 10 and 14 then still draw from 10 to 14.
    Painter().drawRect(r.adjusted(0, 0, -1, -1));
    Touch(r.adjusted(-1, -1, 1, 1));
  }
}

void QPainterCanvas::FilledRectangle(double x1, double y1, double x2, double y2, Colour fill) {
  const QRect r = MapRect(x1, y1, x2, y2);
  const int w = penWidth_;
  // The interior leaves out the outline's bands, so no pixel gets the raster operation twice. A
  // rectangle too small for an interior is painted by Outline alone.
  const QRect inside = r.adjusted(w, w, -w, -w);
  if (inside.isValid()) Fill(inside, ToQColor(fill));
  Outline(r);
}

void QPainterCanvas::Square(double x, double y, double halfSide, Colour fill) {
  // The half-side is in font units, so the square grows with the zoom, but it never gets smaller
  // than one pixel.
  Fill(MapRect(x - halfSide, y + halfSide, x + halfSide, y - halfSide), ToQColor(fill));
}

void QPainterCanvas::Polygons(const std::vector<PixelPoint>& points, const std::vector<int>& counts, FillRule rule,
                              Colour fill) {
  // All contours go into one path so that the fill rule works across them and an inner contour can
  // cut a hole. The points are pixels already and do not pass through Map.
  QPainterPath path;
  path.setFillRule(rule == FillRule::Alternate ? Qt::OddEvenFill : Qt::WindingFill);
  std::size_t at = 0;
  for (const int count : counts) {
    if (count <= 0) continue;
    // The count is cut to the points left: with 7 points and counts of 4 and 5, the second polygon
    // gets 3.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), points.size() - at);
    if (n == 0) break;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) polygon << QPointF(points[at + i].X, points[at + i].Y);
    at += n;
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  QPainter& p = Painter();
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(fill));
  p.drawPath(path);
  // Puts back the pen and brush that were replaced for the fill.
  ApplyState();
  Touch(path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void QPainterCanvas::Text(double x, double y, std::string_view text, Colour colour) {
  QPainter& p = Painter();
  const QFontMetrics metrics(font_);
  p.setPen(ToQColor(colour));
  // Text ignores the raster operation; ApplyState brings it back below.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QPoint at = Map(x, y);
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // Qt places text by its baseline, so adding the ascent makes (x, y) the top left corner.
  p.drawText(QPoint(at.x(), at.y() + metrics.ascent()), s);
  ApplyState();
  Touch(QRect(at.x() - 1, at.y() - 1, metrics.horizontalAdvance(s) + 2, metrics.height() + 2));
}

int QPainterCanvas::TextWidthPixels(std::string_view text) const {
  // Text is converted as in the Text method, one character per byte, so measured and drawn widths
  // agree.
  return QFontMetrics(font_).horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

int QPainterCanvas::TextHeightPixels() const { return QFontMetrics(font_).height(); }

void QPainterCanvas::Scroll(int dx, int dy, Colour background) {
  // The rows are moved directly in memory, so no painter may be open on the image meanwhile.
  Flush();
  const int w = image_->width(), h = image_->height();
  if (w <= 0 || h <= 0) return;
  const int depth = image_->depth() / 8;
  if (std::abs(dx) < w && std::abs(dy) < h && depth > 0) {
    // With a width of 100 and dx of 30, each row moves 70 pixels from column 0 to column 30; with
    // dx of -30 they go from column 30 to column 0.
    const std::size_t rowBytes = static_cast<std::size_t>(w - std::abs(dx)) * static_cast<std::size_t>(depth);
    const std::size_t dstOffset = static_cast<std::size_t>(std::max(0, dx)) * static_cast<std::size_t>(depth);
    const std::size_t srcOffset = static_cast<std::size_t>(std::max(0, -dx)) * static_cast<std::size_t>(depth);
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    const auto moveRow = [&](int y) {
      const int src = y - dy;
      // When dy is 0 a row moves within itself, so source and target may overlap and memcpy would
      // not do.
      std::memmove(bits + y * stride + dstOffset, bits + src * stride + srcOffset, rowBytes);
    };
    // Rows are moved in the order that never reads an overwritten row.
    if (dy > 0) {
      // With 100 rows and dy of 10, rows 99 down to 10 are filled from rows 89 down to 0.
      for (int y = h - 1; y >= dy; --y) moveRow(y);
    } else {
      for (int y = 0; y < h + dy; ++y) moveRow(y);
    }
  }
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const QColor bg = ToQColor(background);
  if (std::abs(dx) >= w || std::abs(dy) >= h) {
    p.fillRect(image_->rect(), bg);
  } else {
    // A diagonal scroll fills the shared corner twice, which does no harm because Source mode just
    // overwrites.
    if (dx > 0) p.fillRect(QRect(0, 0, dx, h), bg);
    if (dx < 0) p.fillRect(QRect(w + dx, 0, -dx, h), bg);
    if (dy > 0) p.fillRect(QRect(0, 0, w, dy), bg);
    if (dy < 0) p.fillRect(QRect(0, h + dy, w, -dy), bg);
  }
  p.setCompositionMode(ToMode(op_));
  Touch(image_->rect());
}

// The rectangle is in pixels and the raster operation does not apply; parts outside the image are
// clipped.
void QPainterCanvas::FillPixels(const PixelRect& rect, Colour colour) {
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRect(rect.X, rect.Y, rect.Width, rect.Height), ToQColor(colour));
  p.setCompositionMode(ToMode(op_));
  Touch(QRect(rect.X, rect.Y, rect.Width, rect.Height));
}

}  // namespace vorn
