/*
 * Moves text to and from the system clipboard and picks up an outline block that another program
 * offers instead of text. Nothing is cached: each call asks Qt for the clipboard again, and
 * without one reads come back empty and writes do nothing.
 */
#include "app/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/ui/text_codec.h"

namespace vorn::ui {

std::string QtClipboard::Text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? ToLatin1(clipboard->text()) : std::string();
}

void QtClipboard::SetText(std::string_view text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromLatin1(text));
}

std::string QtClipboard::ForeignBlock() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  // Text takes precedence, even if an outline format is offered beside it.
  if (!data || data->hasText()) return {};
  // The first format listed decides; X11 selection targets that are no
  // MIME type (TARGETS, TIMESTAMP ...) are not formats of the data.
  for (const QString& format : data->formats()) {
    if (!format.contains(QLatin1Char('/'))) continue;
    for (const std::string_view type : OutlineMimeTypes) {
      if (format == QLatin1String(type.data(), static_cast<qsizetype>(type.size()))) {
        const QByteArray block = data->data(format);
        // The size is passed along because the block may contain zero bytes.
        return std::string(block.constData(), static_cast<std::size_t>(block.size()));
      }
    }
    // A first format of another kind, such as image/png, ends the search even if an outline format
    // follows.
    return {};
  }
  return {};
}

}  // namespace vorn::ui
