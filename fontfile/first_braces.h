// How the reader tidies a line of the font program's text.
#pragma once

#include <string>

namespace vorn {

// "{ string currentfile exch readstring pop }" becomes "{string ... pop}": the
// blanks inside the line's first braces go, and only there (and only when
// there are blanks on both sides), so that a line tidied once stays as it is
// when the saved font is read again.
void TidyFirstBraces(std::string& text);

}  // namespace vorn
