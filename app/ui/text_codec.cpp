/*
 * Turns engine bytes into widget text and back, going by explicit lengths, never by a terminating
 * zero.
 */
#include "app/ui/text_codec.h"

#include <QStringDecoder>

namespace vorn::ui {

std::string ToLatin1(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromEngine(std::string_view text) {
  // Stateless makes a sequence cut short at the end an error.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!utf8.hasError()) return decoded;
  return FromLatin1(text);
}

}  // namespace vorn::ui
