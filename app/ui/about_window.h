// The about window: the program's name and version over a row of colour
// bars. Arrow keys scroll the picture in its frame, a click closes it, and
// the first Ctrl+Alt key shows one line of its message table.
#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>

class QLabel;

namespace vorn::ui {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  // pickMessage gives the next message line (never the previous one).
  AboutWindow(QWidget* parent, std::function<std::string()> pickMessage);

  QLabel* MessageLine() const { return message_; }
  QPoint PictureOffset() const { return offset_; }

  static constexpr int BarCount = 23;
  static constexpr int RampSteps = 48;
  // The colour ramp the bars are taken from.
  static QColor RampColour(int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QRect PictureFrame() const;

  std::function<std::string()> pickMessage_;
  QLabel* message_ = nullptr;
  QPoint offset_;
  bool messagePicked_ = false;
};

}  // namespace vorn::ui
