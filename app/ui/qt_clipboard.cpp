#include "app/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/ui/text_codec.h"

namespace vorn::ui {

std::string QtClipboard::Text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? ToLatin1(clipboard->text()) : std::string();
}

void QtClipboard::SetText(std::string_view text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromLatin1(text));
}

}  // namespace vorn::ui
