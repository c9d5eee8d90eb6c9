/*
 * Shows the progress of a long operation in a modeless dialog that is built once and reused. Begin
 * clears and shows it, SetLines and SetBar update it while the work goes on, and End hides it.
 * Cancel, Esc and the window's close request all end in RequestAbort, which only calls the
 * handler; the dialog stays up until End is called.
 */
#include "app/ui/progress_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "app/app_messages.h"
#include "app/ui/text_codec.h"

namespace vorn::ui {

namespace {

// A small outline with its on-curve and control points, the program's
// picture of what it is busy with.
QPixmap ProgressPicture() {
  // The curve, the dashed handles and the dots repeat the same four points, (8,40), (8,10),
  // (40,10) and (40,40), so they have to be changed together.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(8, 40);
  path.cubicTo(8, 10, 40, 10, 40, 40);
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.drawPath(path);
  p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
  p.drawLine(8, 40, 8, 10);
  p.drawLine(40, 10, 40, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 0, 0));
  for (QPointF point : {QPointF(8, 40), QPointF(40, 40)}) p.drawEllipse(point, 3, 3);
  p.setBrush(QColor(0, 140, 0));
  for (QPointF point : {QPointF(8, 10), QPointF(40, 10)}) p.drawEllipse(point, 2.5, 2.5);
  return pixmap;
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
  // CustomizeWindowHint turns off the default title bar buttons, and WindowTitleHint brings back
  // just the title.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  // The keyboard stays with the main window, where Esc stops the operation
  // and the listing keeps its keys.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QGridLayout(this);
  picture_ = new QLabel(this);
  picture_->setPixmap(ProgressPicture());
  step_ = new QLabel(this);
  counter_ = new QLabel(this);
  step_->setMinimumWidth(260);
  bar_ = new QProgressBar(this);
  // Thousandths, so the bar moves finely; SetBar scales to the same 1000.
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(FromEngine(app_msg::ProgressCancel), this);
  layout->addWidget(picture_, 0, 0, 2, 1);
  layout->addWidget(step_, 0, 1);
  layout->addWidget(counter_, 1, 1);
  layout->addWidget(bar_, 2, 0, 1, 2);
  layout->addWidget(cancel_, 3, 1, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, [this] { RequestAbort(); });
}

void ProgressWindow::Begin(const QString& caption) {
  setWindowTitle(caption);
  // Texts and bar still hold what the previous operation left, so they are reset before the window
  // appears.
  step_->clear();
  counter_->clear();
  bar_->setValue(0);
  show();
  raise();
}

void ProgressWindow::SetLines(const QString& step, const QString& counter) {
  step_->setText(step);
  counter_->setText(counter);
}

void ProgressWindow::SetBar(double fraction) {
  // The cast cuts off decimals, so 0.5 is added to round: 0.1236 gives 124. Values outside the
  // range are clamped, so 1.7 fills the bar.
  bar_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000.0 + 0.5));
}

int ProgressWindow::BarValue() const { return bar_->value(); }

void ProgressWindow::End() { hide(); }

QString ProgressWindow::StepText() const { return step_->text(); }
QString ProgressWindow::CounterText() const { return counter_->text(); }

void ProgressWindow::RequestAbort() {
  // No handler need be set; the request is then dropped.
  if (abort_) abort_();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open.
  event->ignore();
  RequestAbort();
}

// QDialog calls this for Esc, and its own version would hide the window while the operation still
// runs.
void ProgressWindow::reject() { RequestAbort(); }

void ProgressWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred at the first showing only, so a place the user moved it to is kept for later
  // operations.
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The frame includes the title bar, so the whole window is centred, not just its contents.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace vorn::ui
