// The code box with the Subroutines view off shows a body's code with its
// length in front ("Len=" n " Code: ") and every called subroutine's code
// inline between " >>> " and " <<< ". That is a view, not the body's code:
// applying it reads the body's own words back out of it.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

struct PlainCode {
  std::string Text;
  int Caret = 0;  // the caret in Text, where it stood in the shown text
};

// The code of the body itself: the length prefix and the inline
// subroutine code removed. A text whose markers do not pair up is left as
// it stands (the compiler then names the stray marker). A caret inside a
// removed part moves to where that part stood.
PlainCode CodeFromDisplayForm(std::string_view shown, int caret);

}  // namespace vorn
