/*
 * Paints the preview from a stored copy of the parameters: SetParameters replaces the copy and
 * schedules a repaint, and paintEvent works everything out anew. It measures the dots first, fits
 * that area into the widget, then draws the grid lines and the dots over them.
 */
#include "app/ui/dmf_preview_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/dmf_generation_form.h"

namespace vorn::ui {

DmfPreviewWidget::DmfPreviewWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DmfPreviewWidget::SetParameters(const DmfParameters& parameters) {
  parameters_ = parameters;
  update();
}

void DmfPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const DmfParameters& p = parameters_;
  const std::vector<DmfPreviewDot> dots = DmfPreviewDots(p);
  // The area to show: three cells each way around the two rows and columns,
  // wide enough for the slant.
  double minX = 0, maxX = 2.0 * p.PixelGridWidth, minY = 0, maxY = 2.0 * p.PixelGridHeight;
  for (const DmfPreviewDot& dot : dots)
    for (const auto& corner : dot.Corners) {
      minX = std::min(minX, corner[0]), maxX = std::max(maxX, corner[0]);
      minY = std::min(minY, corner[1]), maxY = std::max(maxY, corner[1]);
    }
  const double marginX = p.PixelGridWidth / 2.0, marginY = p.PixelGridHeight / 2.0;
  minX -= marginX, maxX += marginX, minY -= marginY, maxY += marginY;
  // One scale for both axes keeps the dots undistorted. With a 10 by 10 grid and dots inside 0 to
  // 20, the margins make the area -5 to 25, which is 30 units; in a widget of 120 by 120 pixels
  // the scale is 4.
  const double scale = std::min(width() / (maxX - minX), height() / (maxY - minY));
  const double offsetX = (width() - (maxX - minX) * scale) / 2, offsetY = (height() - (maxY - minY) * scale) / 2;
  // Maps font units to pixels and flips y, since widget coordinates grow downwards.
  const auto at = [&](double x, double y) {
    return QPointF(offsetX + (x - minX) * scale, height() - offsetY - (y - minY) * scale);
  };

  painter.setPen(QPen(QColor(200, 200, 200), 0));
  // In the example above floor(-0.5) and ceil(2.5) give columns -1 to 3. Both grid sizes are
  // divisors here and must be above zero.
  const int firstColumn = static_cast<int>(std::floor(minX / p.PixelGridWidth));
  const int lastColumn = static_cast<int>(std::ceil(maxX / p.PixelGridWidth));
  const int firstRow = static_cast<int>(std::floor(minY / p.PixelGridHeight));
  const int lastRow = static_cast<int>(std::ceil(maxY / p.PixelGridHeight));
  for (int c = firstColumn; c <= lastColumn; ++c)
    painter.drawLine(at(c * p.PixelGridWidth, minY), at(c * p.PixelGridWidth, maxY));
  for (int r = firstRow; r <= lastRow; ++r)
    painter.drawLine(at(minX, r * p.PixelGridHeight), at(maxX, r * p.PixelGridHeight));

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const DmfPreviewDot& dot : dots) {
    if (dot.Ellipse) {
      // Corners 0 and 2 are opposite; taking x from one and y from the other gives the rectangle's
      // top left and bottom right after the flip.
      painter.drawEllipse(QRectF(at(dot.Corners[0][0], dot.Corners[2][1]), at(dot.Corners[2][0], dot.Corners[0][1])));
      continue;
    }
    QPainterPath path(at(dot.Corners[0][0], dot.Corners[0][1]));
    for (int i = 1; i < 4; ++i) path.lineTo(at(dot.Corners[static_cast<std::size_t>(i)][0], dot.Corners[static_cast<std::size_t>(i)][1]));
    path.closeSubpath();
    painter.drawPath(path);
  }
}

}  // namespace vorn::ui
