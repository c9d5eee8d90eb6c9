// The progress window of long operations: the operation in the caption,
// the step and a running number, a picture and "Cancel". It cannot be
// closed; trying to, like "Cancel", asks the operation to stop.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vorn::ui {

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  void Begin(const QString& caption);
  void SetLines(const QString& step, const QString& counter);
  // fraction from 0 to 1.
  void SetBar(double fraction);
  void End();

  // Called by "Cancel" and by a refused close: sets AbortRequested.
  void SetAbortHandler(std::function<void()> handler) { abort_ = std::move(handler); }

  QString StepText() const;
  QString CounterText() const;
  int BarValue() const;
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void RequestAbort();

  QLabel* step_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* picture_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::function<void()> abort_;
  bool centred_ = false;
};

}  // namespace vorn::ui
