// The glyph view's canvas on a QImage: font units through the view
// transform to pixels, the GDI raster operations through QPainter's raster
// composition modes, no antialiasing, so that XOR drawing twice restores.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "glyph/canvas.h"

namespace vorn {

class QPainterCanvas : public Canvas {
 public:
  // The image must outlive the canvas; it is drawn on in place.
  explicit QPainterCanvas(QImage* image);
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas&) = delete;
  QPainterCanvas& operator=(const QPainterCanvas&) = delete;

  // A new image (after a resize); painting on the old one ends.
  void SetImage(QImage* image);
  QImage* Image() const { return image_; }
  // Ends the painting in progress, so that the image can be shown or saved.
  // The next drawing call begins again.
  void Flush();
  // The part of the image drawn on since the last call, so that a repaint
  // need not cover more.
  QRect TakeDirty();

  void Clear(Colour background) override;
  void SetPen(Colour colour, int widthPixels, PenStyle style) override;
  void SetRasterOp(RasterOp op) override;
  RasterOp CurrentRasterOp() const override { return op_; }
  void Line(double x1, double y1, double x2, double y2) override;
  void Rectangle(double x1, double y1, double x2, double y2) override;
  void FilledRectangle(double x1, double y1, double x2, double y2, Colour fill) override;
  void Square(double x, double y, double halfSide, Colour fill) override;
  void Polygons(const std::vector<PixelPoint>& points, const std::vector<int>& counts, FillRule rule,
                Colour fill) override;
  void Text(double x, double y, std::string_view text, Colour colour) override;
  int TextWidthPixels(std::string_view text) const override;
  int TextHeightPixels() const override;
  void Scroll(int dx, int dy, Colour background) override;
  void FillPixels(const PixelRect& rect, Colour colour) override;

  // The view's text font ("Small Fonts" 6 bold, or what Qt substitutes).
  static QFont ViewFont();

 private:
  QPainter& Painter();
  void ApplyState();
  QPoint Map(double x, double y) const;
  // The pixel rectangle between two font-unit corners, normalised.
  QRect MapRect(double x1, double y1, double x2, double y2) const;
  void Outline(const QRect& r);
  void Fill(const QRect& area, const QColor& colour);
  void Touch(const QRect& r);

  QImage* image_;
  std::unique_ptr<QPainter> painter_;
  QColor pen_ = Qt::black;
  int penWidth_ = 1;
  PenStyle style_ = PenStyle::Solid;
  RasterOp op_ = RasterOp::CopyPen;
  QFont font_;
  QRect dirty_;
};

}  // namespace vorn
