/*
 * Paints a plain background, white or the palette's window colour, and repaints after a setter
 * changes the text style or the background.
 */
#include "app/ui/glyph_area.h"

#include <QPaintEvent>
#include <QPainter>

namespace vorn::ui {

GlyphArea::GlyphArea(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  // Qt no longer erases the widget first, so paintEvent must cover the whole exposed rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GlyphArea::SetTextStyle(const QFont& font, const QColor& color) {
  textFont_ = font;
  textColor_ = color;
  update();
}

void GlyphArea::SetWhiteBackground(bool white) {
  whiteBackground_ = white;
  update();
}

void GlyphArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), whiteBackground_ ? QColor(Qt::white) : palette().color(QPalette::Window));
}

}  // namespace vorn::ui
