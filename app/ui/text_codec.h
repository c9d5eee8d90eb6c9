// Engine text to widgets and back. The font program's text is 8-bit and
// shown as Latin-1; messages may also carry file names, which the system
// keeps in UTF-8.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vorn::ui {

// A line of the font program.
inline QString FromLatin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
// Characters beyond Latin-1 become "?".
std::string ToLatin1(const QString& text);

// A message or status text: UTF-8 when it is valid UTF-8, else Latin-1.
QString FromEngine(std::string_view text);

}  // namespace vorn::ui
