// The code box: the selected listing line as one wrapped, editable text.
// Enter and Esc never reach the text; a Ctrl+Alt click asks for its font.
#pragma once

#include <QPlainTextEdit>

namespace vorn::ui {

class CodeBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodeBox(QWidget* parent = nullptr);

  // The frame and margin around the text, for the height rule.
  int FrameAllowance() const;

 signals:
  void FocusEntered();
  void EnterPressed();
  void EscapePressed();
  void CtrlAltClicked();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vorn::ui
