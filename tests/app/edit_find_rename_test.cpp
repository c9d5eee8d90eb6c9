/*
 * Covers text search, search by charstring name, and renaming, each driven by answers queued in
 * host.inputs. A find stores its text in state.FindText and leaves the hit as the selection in the
 * view, and a repeat goes on from there in either direction. Failures show in the status line.
 * Renaming checks the answer, changes the listing line and, on request, the encoding slots that
 * use the name. Answers that cannot be used are dropped without changing the font.
 */
#include <gtest/gtest.h>

#include "app/find_text.h"
#include "app/rename.h"
#include "tests/app/edit_fixture.h"

namespace vorn::test {
namespace {

class FindTest : public EditFixture {
 protected:
  FindTest() {
    // Becomes subroutine 1, after the template's 0. The text 33 stands in it and again in /B,
    // which gives the repeated searches two hits with /A in between.
    subr = AddSubroutine("11 22 33 rlineto return");
    AddCharString("/A", "0 600 hsbw 1 callsubr endchar");
    AddCharString("/B", "0 33 hsbw 1 callsubr endchar");
  }
  int subr = 0;
};

TEST_F(FindTest, AFindInACommandTextSelectsTheLineAndTheText) {
  host.inputs.push_back("22 33");
  FindCommand(ctx);
  EXPECT_EQ(listing.CurrentLine, subr);
  EXPECT_EQ(view.code.substr(static_cast<std::size_t>(view.selStart), static_cast<std::size_t>(view.selLength)),
            "22 33");
  // The offset counts characters in the decoded text: "11 " takes 0 to 2, so the hit starts at 3.
  EXPECT_EQ(view.selStart, 3);
  EXPECT_EQ(host.messages.back().text, "Find what:");
  EXPECT_EQ(host.messages.back().title, "Vorn(TM) - Find");
  EXPECT_EQ(host.status, "");
  EXPECT_EQ(state.FindText, "22 33");
}

TEST_F(FindTest, RepeatsGoOnFromTheSelectionInBothDirections) {
  host.inputs.push_back("33");
  FindCommand(ctx);
  ASSERT_EQ(listing.CurrentLine, subr);
  FindAgainCommand(ctx, FindDirection::Forwards);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/B");
  // In "0 33 hsbw" the hit starts at 2, and /A in between has none.
  EXPECT_EQ(view.selStart, 2);
  FindAgainCommand(ctx, FindDirection::Forwards);
  EXPECT_EQ(host.status, "No more occurences of string '33' (forwards)");
  // The failed search left the selection on /B, so going backwards finds the subroutine again.
  FindAgainCommand(ctx, FindDirection::Backwards);
  EXPECT_EQ(listing.CurrentLine, subr);
  FindAgainCommand(ctx, FindDirection::Backwards);
  EXPECT_EQ(host.status, "No more occurences of string '33' (backwards)");
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(FindTest, ATextFoundInALineNameMovesOnAtTheRepeat) {
  host.inputs.push_back("/A");
  FindCommand(ctx);
  const int a = font.FindCharStringLine("/A");
  EXPECT_EQ(listing.CurrentLine, a);
  // A hit in the name has nothing to select in the code box. The repeat must therefore leave the
  // line, or it would find the same name for ever.
  EXPECT_EQ(view.selLength, 0);
  FindAgainCommand(ctx, FindDirection::Forwards);
  EXPECT_EQ(host.status, "No more occurences of string '/A' (forwards)");
  EXPECT_EQ(listing.CurrentLine, a);
  FindAgainCommand(ctx, FindDirection::Backwards);
  EXPECT_EQ(host.status, "No more occurences of string '/A' (backwards)");
}

TEST_F(FindTest, UpperAndLowerCaseDifferAndAMissingTextIsReported) {
  host.inputs.push_back("RLINETO");
  FindCommand(ctx);
  EXPECT_EQ(host.status, "String 'RLINETO' not found");
  // An empty answer starts no search and keeps the text of the last one for repeats.
  host.inputs.push_back("");
  FindCommand(ctx);
  EXPECT_EQ(state.FindText, "RLINETO");
}

TEST_F(FindTest, TheKernPairListIsSearchedInTheMetricsEditor) {
  metrics.PfmImage.assign(300, '\0');  // metric data is held
  // The packed values can be 0 because the search reads the text of the pairs.
  metrics.KernPairList = {{"/A /V -80", 0}, {"/T /o -40", 0}, {"/A /W -60", 0}};
  view.active = ClipList::KernPairs;
  // The blank belongs to the search text: it matches pairs 0 and 2, whose first name is /A.
  host.inputs.push_back("/A ");
  FindCommand(ctx);
  EXPECT_EQ(view.kernSelected, 0);
  FindAgainCommand(ctx, FindDirection::Forwards);
  EXPECT_EQ(view.kernSelected, 2);
  FindAgainCommand(ctx, FindDirection::Forwards);
  EXPECT_EQ(host.status, "No more occurences of string '/A ' (forwards)");
}

TEST_F(FindTest, ACharstringIsFoundByPartOfItsName) {
  // Goes in behind /B, so Next has to pass over an entry that does not match.
  AddCharString("/Aacute", "0 600 hsbw endchar");
  host.inputs.push_back("A");
  FindCharName(ctx, CharNameSearch::Ask);
  EXPECT_EQ(host.messages.back().text, "Char name to find:");
  EXPECT_EQ(host.messages.back().title, "Vorn(TM) - Find CharString ");
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/A");
  FindCharName(ctx, CharNameSearch::Next);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/Aacute");
  FindCharName(ctx, CharNameSearch::Next);
  // The status shows the pattern in use: a slash is put before the answer, and a name matches by
  // its beginning.
  EXPECT_EQ(host.status, "Char '/A*' not found (forwards)");
  FindCharName(ctx, CharNameSearch::Previous);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/A");
  FindCharName(ctx, CharNameSearch::Previous);
  EXPECT_EQ(host.status, "Char '/A*' not found (backwards)");
  // A slash alone leaves nothing to look for, and the status ends up empty.
  host.inputs.push_back("/");
  FindCharName(ctx, CharNameSearch::Ask);
  EXPECT_EQ(host.status, "");
}

class RenameTest : public EditFixture {};

// Doubtful names are only reported: the status lists the objections and the name is taken all the
// same. The long names have 33 characters without the slash, and the last but one case breaks
// three rules to show how the parts are joined.
TEST_F(RenameTest, NamesAreCheckedReportedAndStillTaken) {
  struct Case {
    std::string answer;
    std::string name;
    std::string status;
  };
  const Case cases[] = {
      {"comma", "/comma", ""},
      {"/1st", "/1st", " Name starts with invalid character "},
      {"a-b", "/a-b", " Name contains invalid character(s) "},
      {std::string(33, 'x'), "/" + std::string(33, 'x'), " Name too long "},
      {"9" + std::string(32, '-'), "/9" + std::string(32, '-'),
       " Name too long and contains invalid character(s) and starts with invalid character "},
      {".notdef", "/.notdef", ""},
  };
  const int line = font.CharStringsLine + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A stale text is planted so that a name without objections proves that the status is cleared.
    host.status = " Stack overflow";
    host.inputs.push_back(c.answer);
    view.SelectLine(line);
    RenameCommand(ctx, false);
    EXPECT_EQ(font.LineText(line), c.name);
    EXPECT_EQ(host.status, c.status);
  }
  EXPECT_EQ(host.messages.front().text, "Enter new name for charstring '/period':");
  EXPECT_EQ(host.messages.front().title, "Rename charstring");
  // Six answers, six renames, the reported ones included.
  EXPECT_EQ(font.FontChanged, 6);
}

TEST_F(RenameTest, NamesThatCannotStandInAFontProgramAreRefused) {
  const int line = font.CharStringsLine + 1;
  view.SelectLine(line);
  // A blank, bracket, slash or percent sign would end the name when the font program is read, and
  // a lone slash leaves no name. These five beep; the empty answer after the loop is dropped
  // silently.
  for (const char* answer : {"a b", "a(b", "a/b", "/", "a%"}) {
    host.inputs.push_back(answer);
    RenameCommand(ctx, false);
  }
  host.inputs.push_back("");
  RenameCommand(ctx, false);
  EXPECT_EQ(font.LineText(line), "/period");
  EXPECT_EQ(host.beeps, 5);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(RenameTest, WithTheEncodingEverySlotOfTheOldNameFollows) {
  const int line = AddCharString("/A", "0 600 hsbw endchar");
  // Gives /A a second slot beside 65, so that stopping at the first match would be noticed.
  font.EncodingVector[200] = "/A";
  view.SelectLine(line);
  host.inputs.push_back("Alpha");
  RenameCommand(ctx, true);
  EXPECT_EQ(font.EncodingVector[65], "/Alpha");
  EXPECT_EQ(font.EncodingVector[200], "/Alpha");
  // Two slots change, but the encoding counts as changed once and the kerning list is rebuilt
  // once.
  EXPECT_EQ(font.EncodingChanged, 1);
  EXPECT_EQ(view.changedSlots, (std::set<int>{65, 200}));
  EXPECT_EQ(view.kernRebuilds, 1);
  EXPECT_EQ(font.FontChanged, 1);

  host.inputs.push_back("Beta");
  RenameCommand(ctx, false);
  // Without the flag the slot keeps /Alpha although the charstring is now /Beta.
  EXPECT_EQ(font.EncodingVector[65], "/Alpha");
}

TEST_F(RenameTest, ASubroutineLineIsRenumberedOnlyToAFreeNumber) {
  AddSubroutine("1 return");
  AddSubroutine("2 return");
  const int line = font.FindSubrLine(1);
  // Written straight into the model, because no command would produce such a line. Only a line
  // whose text is not a number can be given one by renaming.
  font.FontListing[static_cast<std::size_t>(line)].Text = "1x";  // damaged
  view.SelectLine(line);
  host.inputs.push_back("2");  // taken
  RenameCommand(ctx, false);
  // The array holds 0 to 2, so 7 has no place in it.
  host.inputs.push_back("7");  // beyond the array
  RenameCommand(ctx, false);
  host.inputs.push_back("one");
  RenameCommand(ctx, false);
  EXPECT_EQ(font.LineText(line), "1x");
  EXPECT_EQ(host.beeps, 2);
  host.inputs.push_back("1");
  RenameCommand(ctx, false);
  EXPECT_EQ(font.LineText(line), "1");
  EXPECT_EQ(host.messages.back().text, "Enter number for subr '1x':");
  EXPECT_EQ(host.messages.back().title, "'Rename' subr");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_TRUE(ModelConsistent(font));

  // A numbered line goes to the "Rearrange calls for subr" question, which
  // finds no subroutine with the same body here.
  const std::size_t asked = host.messages.size();
  // The line reads 1 again, so the same command now takes the other path. The unchanged message
  // count shows that no question was put.
  RenameCommand(ctx, false);
  EXPECT_EQ(host.messages.size(), asked);
  EXPECT_EQ(host.status, "No valid destination for subr 1");
}

TEST_F(RenameTest, AnEncodingSlotTakesANameWithItsSlash) {
  host.inputs.push_back("A");
  EditEncodingSlot(ctx, 66);
  EXPECT_EQ(host.messages.back().text, "Enter charstring name for character 66 :");
  EXPECT_EQ(host.messages.back().title, "Edit encoding");
  EXPECT_EQ(font.EncodingVector[66], "/A");
  EXPECT_EQ(view.changedSlots, std::set<int>{66});
  host.inputs.push_back("/A");
  // The answer with its slash is the name already held, so neither the change count nor the undo
  // record moves on.
  EditEncodingSlot(ctx, 66);
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(state.Undo.Text, "Encoding 66 /B");
  host.inputs.push_back("two words");
  EditEncodingSlot(ctx, 66);
  // A name with a blank is refused and the slot stays as it was.
  EXPECT_EQ(font.EncodingVector[66], "/A");
  EXPECT_EQ(host.beeps, 1);
}

}  // namespace
}  // namespace vorn::test
