// The editing commands' clipboard on the system's: the records are 8-bit
// text, carried as Latin-1.
#pragma once

#include "app/clipboard_records.h"

namespace vorn::ui {

class QtClipboard : public Clipboard {
 public:
  std::string Text() const override;
  void SetText(std::string_view text) override;
};

}  // namespace vorn::ui
