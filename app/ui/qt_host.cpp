#include "app/ui/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/ui/progress_window.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"

namespace vorn::ui {

namespace {

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  int answer;
};

// The buttons of a Windows message-box style, in their Windows order.
std::vector<ButtonAnswer> ButtonsOf(int style) {
  switch (style & mb::ButtonMask) {
    case mb::OkCancel: return {{QMessageBox::Ok, answer::Ok}, {QMessageBox::Cancel, answer::Cancel}};
    case mb::AbortRetryIgnore:
      return {{QMessageBox::Abort, answer::Abort}, {QMessageBox::Retry, answer::Retry},
              {QMessageBox::Ignore, answer::Ignore}};
    case mb::YesNoCancel:
      return {{QMessageBox::Yes, answer::Yes}, {QMessageBox::No, answer::No}, {QMessageBox::Cancel, answer::Cancel}};
    case mb::YesNo: return {{QMessageBox::Yes, answer::Yes}, {QMessageBox::No, answer::No}};
    case mb::RetryCancel: return {{QMessageBox::Retry, answer::Retry}, {QMessageBox::Cancel, answer::Cancel}};
    // An unknown style still gets one button, so the list is never empty; MessageBox relies on
    // that for its default button and its last answer.
    default: return {{QMessageBox::Ok, answer::Ok}};
  }
}

QMessageBox::Icon IconOf(int style) {
  switch (style & mb::IconMask) {
    case mb::IconStop: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconExclamation: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int DefaultIndexOf(int style) {
  // Gives a position counted from 0, which may lie past the last button; MessageBox limits it.
  if (style & mb::DefButton3) return 2;
  if (style & mb::DefButton2) return 1;
  return 0;
}

}  // namespace

QtHost::QtHost(QWidget* window) : window_(window), taskTitle_(AppTitle) {}

QtHost::~QtHost() {
  // Qt's override cursor belongs to the whole application and would outlive the host.
  if (hourglass_) QApplication::restoreOverrideCursor();
}

// Until this is called, status texts are only stored and progress goes nowhere.
void QtHost::Attach(QLabel* statusLine, ProgressWindow* progress) {
  statusLine_ = statusLine;
  progress_ = progress;
}

QString QtHost::TitleOf(std::string_view title) const { return FromEngine(title.empty() ? taskTitle_ : title); }

QWidget* QtHost::DialogParent() const {
  // A question asked from inside a modal window (the dot matrix editor, a
  // dialog) belongs on top of it: parented to the main window, it would
  // bring the main window up over the window that asked.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return window_;
}

int QtHost::MessageBox(std::string_view text, int style, std::string_view title) {
  if (messageHandler_) return messageHandler_(text, style, title);

  QMessageBox box(DialogParent());
  box.setWindowTitle(TitleOf(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromEngine(text));
  box.setIcon(IconOf(style));
  const std::vector<ButtonAnswer> buttons = ButtonsOf(style);
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (const ButtonAnswer& b : buttons) made.emplace_back(box.addButton(b.button), b.answer);
  const std::size_t defaultIndex = std::min<std::size_t>(static_cast<std::size_t>(DefaultIndexOf(style)), made.size() - 1);
  box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex].first));
  // Esc answers Cancel where there is one, and OK on a plain message, as on Windows.
  for (const auto& [button, code] : made)
    if (code == answer::Cancel || (made.size() == 1 && code == answer::Ok)) box.setEscapeButton(button);
  box.exec();
  for (const auto& [button, code] : made)
    if (box.clickedButton() == button) return code;
  // Closed without a button: the answer Esc would give.
  for (const auto& [button, code] : made)
    if (code == answer::Cancel) return code;
  return made.back().second;
}

std::optional<std::string> QtHost::InputBox(std::string_view prompt, std::string_view title,
                                            std::string_view defaultText) {
  if (inputHandler_) return inputHandler_(prompt, title, defaultText);
  bool ok = false;
  const QString text = QInputDialog::getText(DialogParent(), TitleOf(title), FromEngine(prompt), QLineEdit::Normal,
                                             FromLatin1(defaultText), &ok);
  if (!ok) return std::nullopt;
  return ToLatin1(text);
}

void QtHost::SetStatus(std::string_view text) {
  // Stored before any painting is decided, so Status gives the newest text even while the line
  // still shows an older one.
  status_ = std::string(text);
  if (!statusLine_) return;
  // A long operation may post thousands of texts a second (a read posts one
  // for every charstring); they are shown at a rate the eye can follow, and
  // the last one always.
  if (Busy() && statusPainted_.isValid() && statusPainted_.elapsed() < StatusPaintMs) {
    statusPending_ = true;
    SchedulePaint();
    return;
  }
  ShowStatusNow();
}

void QtHost::ShowStatusNow() {
  statusPending_ = false;
  if (!statusLine_) return;
  statusLine_->setText(FromEngine(status_));
  // Paints immediately, since a busy operation may not return to the event loop for a while.
  statusLine_->repaint();
  statusPainted_.start();
}

void QtHost::ShowProgressNow() {
  progressPending_ = false;
  if (progress_) progress_->SetLines(FromEngine(progressStep_), FromEngine(progressCounter_));
  progressPainted_.start();
}

void QtHost::SchedulePaint() {
  // One timer serves both the status and the progress texts. Without a window none is started, and
  // a waiting text is painted by a later call or at the end of the operation.
  if (paintScheduled_ || !window_) return;
  paintScheduled_ = true;
  // With the window as its context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(StatusPaintMs, window_, [this] {
    paintScheduled_ = false;
    FlushPending();
  });
}

void QtHost::FlushPending() {
  if (statusPending_) ShowStatusNow();
  if (progressPending_) ShowProgressNow();
}

void QtHost::BusyChanged(bool on) {
  if (!on) {
    // Held texts are painted now, so the last one does not depend on the timer. The handler is
    // called last, when the abort request is already cleared.
    FlushPending();
    busyEnded_.start();
    // An abort request the operation did not take up was meant for it
    // alone; left set, it would stop the next one at its first step.
    SetAbortRequested(false);
  }
  if (busyHandler_) busyHandler_(on);
}

// The timer is invalid until a first operation has ended, which gives false. After that, 300 ms
// counts as recent and 500 ms does not.
bool QtHost::BusyEndedRecently() const { return busyEnded_.isValid() && busyEnded_.elapsed() < LateEscMs; }

void QtHost::SetCaption(std::string_view caption) {
  if (window_) window_->setWindowTitle(FromEngine(caption));
}

void QtHost::ShowProgress(std::string_view caption) {
  if (progress_) progress_->Begin(FromEngine(caption));
}

void QtHost::SetProgress(std::string_view step, std::string_view counter) {
  progressStep_ = std::string(step);
  progressCounter_ = std::string(counter);
  // Same rate limit as in SetStatus, but with its own clock, so status texts do not delay the
  // progress lines.
  if (Busy() && progressPainted_.isValid() && progressPainted_.elapsed() < StatusPaintMs) {
    progressPending_ = true;
    SchedulePaint();
    return;
  }
  ShowProgressNow();
}

void QtHost::SetProgressBar(double fraction) {
  if (progress_) progress_->SetBar(fraction);
}

void QtHost::HideProgress() {
  if (progress_) progress_->End();
}

bool QtHost::DoEvents() {
  if (eventIntervalMs_ > 0 && eventsRun_.isValid() && eventsRun_.elapsed() < eventIntervalMs_) return AbortRequested();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (eventIntervalMs_ > 0) eventsRun_.restart();
  return AbortRequested();
}

int QtHost::SetEventInterval(int milliseconds) {
  const int was = eventIntervalMs_;
  eventIntervalMs_ = milliseconds > 0 ? milliseconds : 0;
  eventsRun_.invalidate();
  return was;
}

void QtHost::Beep() { QApplication::beep(); }

void QtHost::SetHourglass(bool on) {
  // Qt stacks override cursors and wants one restore for each set. Setting it twice and restoring
  // it once would leave the wait cursor on.
  if (on == hourglass_) return;
  hourglass_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtHost::Wait(int milliseconds) {
  if (milliseconds <= 0) return;
  // The window keeps painting and Esc keeps working while we wait.
  QEventLoop loop;
  // The timer belongs to the local loop and cannot fire into it once this function has returned.
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace vorn::ui
