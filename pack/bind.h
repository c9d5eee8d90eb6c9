// Bind: makes self-contained command text use the font's existing
// subroutines, replacing code equal to a subroutine's body (without its
// return) by a call of it, pass after pass, the longest subroutine first.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

class FontModel;
class Host;

struct BindOptions {
  // "Binding...  i / count" in the status line and the window's events
  // after each candidate of the first pass.
  bool ShowProgress = true;
};

// The command text with code sequences replaced by calls of the font's
// subroutines, decoded from the shortest encoding met: the text as it came
// unless binding made it shorter. Text that does not encode comes back as
// it is (the encoder has shown its message).
std::string Bind(const FontModel& font, std::string_view text, Host& host, BindOptions options = {});

}  // namespace vorn
