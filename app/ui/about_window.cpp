/*
 * Shows a fixed-size, non-modal picture that is drawn from offset_ on each paint event, with a
 * hidden message label below its frame. Arrow keys change offset_ and ask for a repaint; Ctrl with
 * Alt fetches one text from pickMessage_ and shows it. Each new showing resets the offset, the
 * label and messagePicked_, so the same window object can be closed and shown again.
 */
#include "app/ui/about_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

#include "app/app_messages.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"

namespace vorn::ui {

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 250;
constexpr int kScrollStep = 4;
constexpr int kScrollRange = 40;  // the picture moves this far each way

QFont SmallFonts(int pointSize, bool bold = false) {
  QFont font(QStringLiteral("Small Fonts"), pointSize, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

QColor AboutWindow::RampColour(int step) {
  // From deep blue through green and yellow to red.
  const int clamped = std::clamp(step, 0, RampSteps - 1);
  // The ramp ends come out exactly: step 0 gives hue 240, and step 47 gives 240 - 47 * 240 / 47 =
  // 0.
  const int hue = 240 - clamped * 240 / (RampSteps - 1);
  return QColor::fromHsv(hue, 220, 230);
}

AboutWindow::AboutWindow(QWidget* parent, std::function<std::string()> pickMessage)
    : QDialog(parent), pickMessage_(std::move(pickMessage)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setWindowTitle(FromEngine(AppTitle));
  setFixedSize(kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  message_ = new QLabel(this);
  message_->setAlignment(Qt::AlignCenter);
  message_->setFont(SmallFonts(8, true));
  message_->setGeometry(10, kHeight - 28, kWidth - 20, 20);
  message_->hide();
}

// The 44 leaves 10 above the frame and 34 below it, which is where the message label lies, from
// kHeight - 28 down.
QRect AboutWindow::PictureFrame() const { return QRect(10, 10, kWidth - 20, kHeight - 44); }

void AboutWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QRect frame = PictureFrame();
  p.setPen(QPen(palette().color(QPalette::Dark), 1));
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  p.setClipRect(frame.adjusted(1, 1, -1, -1));
  p.fillRect(frame.adjusted(1, 1, -1, -1), Qt::black);
  // The clip is set before this shift, so it stays with the frame while everything drawn below
  // moves with offset_.
  p.translate(frame.topLeft() + offset_);

  const int w = frame.width();
  // The colour bars, every other step of the ramp.
  const int barWidth = (w - 40) / BarCount;
  // With w = 360 a bar is (360 - 40) / 23 = 13 wide, so the 23 bars take 299 and start at 30.
  // Their ramp steps run from 1 to 45.
  const int barsLeft = (w - barWidth * BarCount) / 2;
  for (int i = 0; i < BarCount; ++i)
    p.fillRect(barsLeft + i * barWidth, 122, barWidth - 2, 50, RampColour(i * 2 + 1));

  p.setPen(Qt::white);
  QFont title = SmallFonts(22, true);
  p.setFont(title);
  p.drawText(QRect(0, 8, w, 40), Qt::AlignCenter, FromEngine(AppTitle));
  p.setFont(SmallFonts(10, true));
  p.drawText(QRect(0, 50, w, 20), Qt::AlignCenter, FromEngine(app_msg::AboutFontEditor));
  p.setFont(SmallFonts(8));
  p.drawText(QRect(0, 70, w, 16), Qt::AlignCenter, FromEngine(app_msg::AboutForType1));
  p.drawText(QRect(0, 88, w, 16), Qt::AlignCenter, FromEngine(ProgramVersion));
  p.setFont(SmallFonts(6));
  p.drawText(QRect(0, 178, w, 14), Qt::AlignCenter, FromEngine(app_msg::AboutTrademark));
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  const auto held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  // Qt reports the modifiers as they are just after the event, so pressing Alt while Ctrl is down
  // is enough. The key is consumed even when no new message is due.
  if (held == (Qt::ControlModifier | Qt::AltModifier)) {
    if (!messagePicked_ && pickMessage_) {
      messagePicked_ = true;
      message_->setText(FromEngine(pickMessage_()));
      message_->show();
    }
    return;
  }
  QPoint step;
  switch (event->key()) {
    case Qt::Key_Left: step = {-kScrollStep, 0}; break;
    case Qt::Key_Right: step = {kScrollStep, 0}; break;
    case Qt::Key_Up: step = {0, -kScrollStep}; break;
    case Qt::Key_Down: step = {0, kScrollStep}; break;
    default: QDialog::keyPressEvent(event); return;
  }
  offset_ += step;
  // Each axis is held in range after the step: at 40, one more Key_Right gives 44 and comes back
  // to 40.
  offset_.setX(std::clamp(offset_.x(), -kScrollRange, kScrollRange));
  offset_.setY(std::clamp(offset_.y(), -kScrollRange, kScrollRange));
  update();
}

void AboutWindow::mousePressEvent(QMouseEvent*) { close(); }

void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from the task bar, not shown again
  // Each showing allows one more message.
  messagePicked_ = false;
  message_->hide();
  offset_ = {};
}

}  // namespace vorn::ui
