/*
 * Rebuilds the character's image from the editor's dots at each paint and keeps no copy; a changed
 * grid size needs a new Resize call.
 */
#include "dotmatrix/ui/dm_preview_widget.h"

#include <QImage>
#include <QPainter>

#include "dotmatrix/dm_editor.h"

namespace vorn {

DmPreviewWidget::DmPreviewWidget(const DmEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  Resize();
}

void DmPreviewWidget::Resize() {
  setFixedSize(editor_.GridColumns(), editor_.GridRows());
  update();
}

QImage DmPreviewWidget::Image() const {
  QImage image(editor_.GridColumns(), editor_.GridRows(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the white fill must come before the dots.
  image.fill(Qt::white);
  for (int r = 0; r < editor_.GridRows(); ++r)
    for (int c = 0; c < editor_.GridColumns(); ++c)
      if (editor_.Dot(c, r)) image.setPixel(c, r, qRgb(0, 0, 0));
  return image;
}

void DmPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Image());
}

}  // namespace vorn
