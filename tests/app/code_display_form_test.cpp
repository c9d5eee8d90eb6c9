// The code box's display form with the Subroutines view off: reading the
// body's own code back out of it, and Change on it.
#include <gtest/gtest.h>

#include "app/apply_code.h"
#include "app/code_display_form.h"
#include "tests/app/edit_fixture.h"

namespace vorn {
namespace {

struct FormCase {
  const char* shown;
  int caret;
  const char* code;
  int codeCaret;
};

TEST(CodeDisplayFormTest, TheBodysOwnWordsAreReadBack) {
  const FormCase cases[] = {
      // The length prefix goes; the caret keeps its word.
      {"Len=9 Code: 0 500 hsbw endchar ", 14, "0 500 hsbw endchar ", 2},
      // A called subroutine's code inline goes with its markers.
      {"Len=14 Code: 0 500 hsbw 5 callsubr  >>> 1 2 rlineto return  <<< endchar ", 0,
       "0 500 hsbw 5 callsubr  endchar ", 0},
      // Nested calls go as one; a caret inside them stands where they stood.
      {"Len=9 Code: 1 callsubr  >>> 2 callsubr  >>> return  <<< return  <<< endchar ", 45, "1 callsubr  endchar ",
       12},
      // A caret after the inline code moves back by its length.
      {"Len=9 Code: 1 callsubr  >>> return  <<< endchar ", 42, "1 callsubr  endchar ", 14},
      // No prefix (an edit took it away): the inline code still goes.
      {"1 callsubr  >>> return  <<< endchar ", 0, "1 callsubr  endchar ", 0},
      // Markers that do not pair up leave the text to the compiler's message.
      {"Len=9 Code: 1 callsubr  >>> return endchar ", 3, "Len=9 Code: 1 callsubr  >>> return endchar ", 3},
      {"Len=9 Code: 1 callsubr <<< endchar ", 3, "Len=9 Code: 1 callsubr <<< endchar ", 3},
      // A "Len=" word that is not the prefix stays.
      {"Len=x Code: endchar ", 0, "Len=x Code: endchar ", 0},
      {"", 0, "", 0},
  };
  for (const FormCase& c : cases) {
    const PlainCode plain = CodeFromDisplayForm(c.shown, c.caret);
    EXPECT_EQ(plain.Text, c.code) << c.shown;
    EXPECT_EQ(plain.Caret, c.codeCaret) << c.shown;
  }
}

class DisplayFormChangeTest : public test::EditFixture {};

TEST_F(DisplayFormChangeTest, ChangeOnTheShownFormKeepsOrEditsTheBody) {
  const int subr = AddSubroutine("0 100 rlineto return");  // subroutine 1
  ASSERT_GE(subr, 0);
  const int line = AddCharString("/bar", "0 500 hsbw 0 0 rmoveto 1 callsubr closepath endchar");
  settings.View.Subroutines = 0;
  view.SelectLine(line);
  // The box shows the display form.
  ASSERT_TRUE(view.code.starts_with("Len=")) << view.code;
  ASSERT_NE(view.code.find(" >>> "), std::string::npos) << view.code;
  const std::string before = *font.BodyOfLine(line);

  // Unedited, Change is no edit at all.
  ApplyCodeEdit(ctx, view.code, 0);
  EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
  EXPECT_EQ(*font.BodyOfLine(line), before);
  EXPECT_EQ(font.FontChanged, 0);

  // An edit of the charstring's own words is applied; the subroutine stays.
  std::string edited = view.code;
  edited.replace(edited.find("0 500 hsbw"), 10, "0 600 hsbw");
  ApplyCodeEdit(ctx, edited, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Code(line), "0 600 hsbw 0 0 rmoveto 1 callsubr closepath endchar ");
  EXPECT_EQ(DecodeCharString(font.SubrBodies[1]), "0 100 rlineto return ");
  EXPECT_EQ(font.FontChanged, 1);

  // A subroutine line shows its length too.
  view.SelectLine(subr);
  ASSERT_TRUE(view.code.starts_with("Len=")) << view.code;
  ApplyCodeEdit(ctx, view.code, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(DecodeCharString(font.SubrBodies[1]), "0 100 rlineto return ");

  // With the view on, the markers are no code of ours.
  settings.View.Subroutines = 1;
  view.SelectLine(line);
  ApplyCodeEdit(ctx, "Len=9 Code: 0 500 hsbw endchar", 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unknown charstring command: 'Len=9'");
}

}  // namespace
}  // namespace vorn
