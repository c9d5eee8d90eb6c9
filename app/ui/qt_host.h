// The editor's Host: message boxes, input boxes, the status line, the
// progress window and the event loop of the main window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/host.h"

class QLabel;
class QWidget;

namespace vorn::ui {

class ProgressWindow;

class QtHost : public Host {
 public:
  using MessageHandler = std::function<int(std::string_view text, int style, std::string_view title)>;
  using InputHandler = std::function<std::optional<std::string>(std::string_view prompt, std::string_view title,
                                                                std::string_view defaultText)>;

  explicit QtHost(QWidget* window);
  ~QtHost() override;

  void Attach(QLabel* statusLine, ProgressWindow* progress);

  int MessageBox(std::string_view text, int style, std::string_view title) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  void SetStatus(std::string_view text) override;
  std::string Status() const override { return status_; }
  void SetCaption(std::string_view caption) override;
  void SetTaskTitle(std::string_view title) override { taskTitle_ = std::string(title); }
  void ShowProgress(std::string_view caption) override;
  void SetProgress(std::string_view step, std::string_view counter) override;
  void HideProgress() override;
  void SetProgressBar(double fraction) override;
  bool DoEvents() override;
  void Beep() override;
  void SetHourglass(bool on) override;
  void Wait(int milliseconds) override;

  const std::string& TaskTitle() const { return taskTitle_; }

  // The window follows the busy state (its menu entries).
  void SetBusyHandler(std::function<void(bool busy)> handler) { busyHandler_ = std::move(handler); }
  // Whether a long operation ended so short a time ago that a key pressed
  // to stop it may arrive only now.
  bool BusyEndedRecently() const;
  // Esc that arrives this long after the end of a long operation was meant for it.
  static constexpr int LateEscMs = 500;
  // The status line is painted at most this often while texts follow each
  // other quickly (a read posts one for every charstring); the last text
  // is always painted.
  static constexpr int StatusPaintMs = 30;

  // Lets DoEvents process the window's events at most every milliseconds
  // (0, the default: at every call); between two runs it only answers
  // whether Esc was pressed. An operation that polls thousands of times a
  // second sets it for its run. Returns the interval it replaced.
  int SetEventInterval(int milliseconds);

  // Answer message and input boxes some other way (automation, tests)
  // instead of showing them; an empty handler shows them again.
  void SetMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
  void SetInputHandler(InputHandler handler) { inputHandler_ = std::move(handler); }

 protected:
  void BusyChanged(bool on) override;

 private:
  QString TitleOf(std::string_view title) const;
  QWidget* DialogParent() const;
  void ShowStatusNow();
  void ShowProgressNow();
  void SchedulePaint();
  void FlushPending();

  QPointer<QWidget> window_;
  QPointer<QLabel> statusLine_;
  QPointer<ProgressWindow> progress_;
  std::string status_;
  std::string taskTitle_;
  bool hourglass_ = false;
  // Texts of a long operation wait here until the next paint is due.
  QElapsedTimer statusPainted_;
  QElapsedTimer progressPainted_;
  bool statusPending_ = false;
  bool progressPending_ = false;
  bool paintScheduled_ = false;
  std::string progressStep_;
  std::string progressCounter_;
  QElapsedTimer busyEnded_;
  int eventIntervalMs_ = 0;
  QElapsedTimer eventsRun_;
  std::function<void(bool)> busyHandler_;
  MessageHandler messageHandler_;
  InputHandler inputHandler_;
};

}  // namespace vorn::ui
