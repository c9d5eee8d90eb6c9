/*
 * Wraps long text at the box width and turns Enter, Esc and Ctrl+Alt clicks into signals instead
 * of editing actions. Other keys and clicks keep the QPlainTextEdit behaviour, while Tab moves the
 * focus on.
 */
#include "app/ui/code_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>

namespace vorn::ui {

CodeBox::CodeBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(true);
}

int CodeBox::FrameAllowance() const {
  // This is one side's share: a frame of 1 and a document margin of 4 give 5. A fractional margin
  // is cut to a whole number.
  return frameWidth() + static_cast<int>(document()->documentMargin());
}

void CodeBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  emit FocusEntered();
}

void CodeBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit EnterPressed();
      return;
    case Qt::Key_Escape:
      emit EscapePressed();
      return;
    default:
      QPlainTextEdit::keyPressEvent(event);
  }
}

void CodeBox::mousePressEvent(QMouseEvent* event) {
  const auto held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (held == (Qt::ControlModifier | Qt::AltModifier)) {
    emit CtrlAltClicked();
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
}

}  // namespace vorn::ui
