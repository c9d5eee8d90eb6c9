/*
 * Connects Qt's events to the glyph view and shows the view's image. A mouse handler translates
 * its event, calls the view and then Refresh, which ends the canvas's painting and asks Qt to
 * repaint the changed part; paintEvent later copies that part from image_. A resize replaces the
 * image and lays out the view at once, but leaves the redraw to the owner by way of a zero-delay
 * timer.
 */
#include "glyph/ui/glyph_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace vorn {

namespace {

QColor ToQColor(Colour c) { return QColor(c.R, c.G, c.B); }

PixelPoint PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Every button other than left and right counts as the middle one, side buttons included.
MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    default:
      return MouseButton::Middle;
  }
}

}  // namespace

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= mouse::Shift;
  if (modifiers & Qt::ControlModifier) state |= mouse::Ctrl;
  if (modifiers & Qt::AltModifier) state |= mouse::Alt;
  return state;
}

// canvas_ points to image_ and view_ is built on canvas_, so the class must declare them in that
// order. image_ stays null until the first non-empty resize.
GlyphWidget::GlyphWidget(GlyphViewOwner& owner, GlyphViewSettings& settings, Host& host, QWidget* parent)
    : QWidget(parent), owner_(owner), settings_(settings), host_(host), canvas_(&image_), view_(canvas_, owner) {
  // Qt no longer erases the background, so paintEvent has to cover the whole dirty rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  // The right button toggles the fill; it opens no menu here.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // The initial view takes the primary screen's proportions.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    view_.Transform().SetScreen(screen->size().width(), screen->size().height());
  // Reset derives the view height from the proportions, so it must follow SetScreen.
  view_.Transform().Reset(owner_.MetricsEditorShown());
}

GlyphWidget::~GlyphWidget() { canvas_.Flush(); }

void GlyphWidget::Refresh() {
  canvas_.Flush();
  // Taking the rectangle also empties it, so a second Refresh with no drawing between asks for
  // nothing.
  const QRect dirty = canvas_.TakeDirty();
  if (!dirty.isEmpty()) update(dirty);
}

void GlyphWidget::SetBackground(Colour colour) {
  view_.Background = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
}

void GlyphWidget::ShowSelectedLine(FontModel& font, int line, CharStringDisplay& display) {
  view_.ShowSelectedLine(font, line, settings_.ViewOptions(), display);
  Refresh();
}

void GlyphWidget::TimerFillCodeBox(const FontModel& font, CharStringDisplay& display) {
  view_.TimerFillCodeBox(font, settings_.ViewOptions(), display);
  Refresh();
}

void GlyphWidget::ShowGuides(const FontModel* font) {
  view_.ShowGuides(font, settings_.ViewOptions());
  Refresh();
}

void GlyphWidget::paintEvent(QPaintEvent* event) {
  canvas_.Flush();
  QPainter painter(this);
  const QRect dirty = event->rect();
  if (image_.isNull()) {
    painter.fillRect(dirty, ToQColor(view_.Background));
    return;
  }
  // Source and target are the same rectangle, so image pixels and widget pixels match one to one.
  painter.drawImage(dirty, image_, dirty);
  // A strip the image does not cover yet (a resize in progress).
  const QRegion beyond = QRegion(dirty).subtracted(QRegion(image_.rect()));
  for (const QRect& r : beyond) painter.fillRect(r, ToQColor(view_.Background));
}

void GlyphWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize size = event->size();
  if (size.isEmpty()) return;
  const bool minimised = window() && window()->isMinimized();
  // The open painter must end before image_ is reassigned; the flush inside SetImage would come
  // too late for the old buffer.
  canvas_.Flush();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(ToQColor(view_.Background));
  // The pointer is the same as before, but the call also drops the dirty rectangle of the old
  // image.
  canvas_.SetImage(&image_);
  update();
  view_.Layout(size.width(), size.height(), minimised);
  // A drag of the window edge sends many resizes; draw once they stop.
  if (!redisplayPending_) {
    redisplayPending_ = true;
    QTimer::singleShot(0, this, &GlyphWidget::RedisplayAfterResize);
  }
}

void GlyphWidget::RedisplayAfterResize() {
  // Cleared before the redisplay, so that a resize during it can schedule another.
  redisplayPending_ = false;
  owner_.Redisplay();
  Refresh();
}

void GlyphWidget::mousePressEvent(QMouseEvent* event) {
  view_.MousePress(ButtonOf(event->button()), ShiftStateOf(event->modifiers()), PointOf(event), settings_, host_);
  Refresh();
}

void GlyphWidget::mouseMoveEvent(QMouseEvent* event) {
  // A move has no button of its own, so the set of held buttons is tested.
  view_.MouseMove((event->buttons() & Qt::LeftButton) != 0, ShiftStateOf(event->modifiers()), PointOf(event),
                  settings_, host_);
  Refresh();
}

void GlyphWidget::mouseReleaseEvent(QMouseEvent* event) {
  view_.MouseRelease(ButtonOf(event->button()), PointOf(event), settings_,
                     static_cast<long long>(event->timestamp()));
  Refresh();
}

void GlyphWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press as well (a double right
  // click toggles the fill twice), then the double click itself.
  view_.MousePress(ButtonOf(event->button()), ShiftStateOf(event->modifiers()), PointOf(event), settings_, host_);
  Refresh();
  view_.DoubleClick(ShiftStateOf(event->modifiers()), static_cast<long long>(event->timestamp()));
}

}  // namespace vorn
