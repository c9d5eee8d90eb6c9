// The editing commands' clipboard on the system's: the records are 8-bit
// text, carried as Latin-1. Other programs may put one glyph outline on it
// in either of our two private outline formats instead.
#pragma once

#include <array>
#include <string_view>

#include "app/clipboard_records.h"

namespace vorn::ui {

// The MIME types of the two private outline formats. Both carry one
// glyph outline block (name, outline records, metrics and hints); the
// second name is accepted alike, so that a program may offer either.
inline constexpr std::array<std::string_view, 2> OutlineMimeTypes = {
    "application/x-vorn-outline-glyph",
    "application/x-vorn-outline-glyph-alt",
};

class QtClipboard : public Clipboard {
 public:
  std::string Text() const override;
  void SetText(std::string_view text) override;
  // The block when the clipboard holds no text and the first format it
  // lists is one of the outline formats.
  std::string ForeignBlock() const override;
};

}  // namespace vorn::ui
