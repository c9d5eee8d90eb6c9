// TidyFirstBraces: the blanks inside a line's first braces, and only there.
#include <gtest/gtest.h>

#include <string>

#include "fontfile/first_braces.h"

namespace vorn {
namespace {

struct BraceCase {
  std::string Line;
  std::string Tidied;
};

TEST(FirstBracesTest, OnlyTheFirstBracesWithBlanksOnBothSides) {
  const BraceCase cases[] = {
      {"/RD { string currentfile exch readstring pop } executeonly def",
       "/RD {string currentfile exch readstring pop} executeonly def"},
      {"/ND {   def   } def", "/ND {def} def"},
      {"/NP { noaccess put } { pop } ifelse", "/NP {noaccess put} { pop } ifelse"},
      // A blank on one side only, or none: as it was.
      {"/ND { def} def", "/ND { def} def"},
      {"/ND {def } def", "/ND {def } def"},
      {"/ND {def} def", "/ND {def} def"},
      // Nothing to tidy: no braces, no closing one, a brace at the end.
      {"/FontName /Test def", "/FontName /Test def"},
      {"/ND { def", "/ND { def"},
      {"/ND {", "/ND {"},
      {"{ }", "{}"},
      {"", ""},
  };
  for (const BraceCase& c : cases) {
    SCOPED_TRACE(c.Line);
    std::string text = c.Line;
    TidyFirstBraces(text);
    EXPECT_EQ(text, c.Tidied);
    // Tidied once, it stays.
    TidyFirstBraces(text);
    EXPECT_EQ(text, c.Tidied);
  }
}

}  // namespace
}  // namespace vorn
