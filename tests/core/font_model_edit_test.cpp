// The model's edits of its subroutines, charstrings and text lines, case by
// case: what moves, what the count lines say, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/font_model.h"
#include "core/limits.h"
#include "fontfile/new_font.h"
#include "tests/support/model_consistency.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// One byte more than limits::BodySlot, so the tests that pass it as a body expect a refusal for
// length alone.
const std::string kTooLong(limits::BodySlot + 1, '\x8b');

// Every TEST_F starts from a freshly built instance, so an edit made in one test never reaches the
// next.
class FontModelEditTest : public ::testing::Test {
 protected:
  // The new font (subroutine 0; /period and /.notdef) with subroutines 1 to
  // 4 added, each body one byte that names it.
  FontModelEditTest() {
    CreateNewFont(font, host, 0);
    // Relies on AddSubroutine giving out the next free number: subroutine 0 exists already, so n
    // is also the number, and the bodies of 1 to 4 become the bytes 0x8c to 0x8f. A moved body can
    // then be told from its neighbours.
    for (char n = 1; n < 5; ++n) font.AddSubroutine(std::string(1, static_cast<char>(0x8b + n)));
    // Building the font must not leave messages behind, since a test below expects exactly one
    // message from its own edit.
    host.messages.clear();
  }
  // Both ends are included, and a last below first gives an empty list.
  std::vector<std::string> Lines(int first, int last) const {
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) lines.push_back(font.LineText(i));
    return lines;
  }
  // Leaves out the /Subrs line itself. The range is read from the model's landmarks at each call,
  // so it has to be called again after an edit.
  std::vector<std::string> SubrLines() const { return Lines(font.SubrsLine + 1, font.LastSubrLine); }
  std::vector<std::string> CharStringLines() const { return Lines(font.CharStringsLine + 1, font.LastCharStringLine); }
  // Reads the body array, not the listing. It may be asked for a number at or past SubrCount as
  // long as the array has a spare entry there; beyond the array, at() throws and the test fails.
  std::string Subr(int n) const { return font.SubrBodies.at(static_cast<std::size_t>(n)); }

  ScriptedHost host;
  FontModel font;
};

TEST_F(FontModelEditTest, AnAddedSubroutineIsTheNewLastAndTheLinesAfterItMove) {
  ASSERT_EQ(font.SubrCount, 5);
  const int charStringsLine = font.CharStringsLine;
  // Points at the first charstring, which lies below the insertion. Its text is compared later, so
  // the check holds only if ReturnLine moved along with the line it named.
  font.ReturnLine = font.CharStringsLine + 1;
  const ModelEdit edit = font.AddSubroutine("\x0b");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit.Line, font.LastSubrLine);
  EXPECT_EQ(font.LineText(edit.Line), "5");
  EXPECT_EQ(Subr(5), "\x0b");
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 6 array");
  EXPECT_EQ(font.CharStringsLine, charStringsLine + 1);
  EXPECT_EQ(font.LineText(font.ReturnLine), "/period");
  EXPECT_TRUE(edit.CountMisses.empty());
  EXPECT_TRUE(ModelConsistent(font));
  EXPECT_EQ(font.FontChanged, 0) << "the command counts its edits";
}

TEST_F(FontModelEditTest, OnlyTheLastSubroutineGoesWithItsLine) {
  // A subroutine from the middle only loses its body. Its line and the count stay, because taking
  // the line away would leave a gap in the numbers 0 to 4.
  const ModelEdit middle = font.RemoveSubroutine(2);
  ASSERT_TRUE(middle);
  EXPECT_EQ(font.SubrCount, 5);
  EXPECT_EQ(Subr(2), "");
  EXPECT_EQ(font.LineText(middle.Line), "2");

  // Taken after the middle removal, so the one line of difference below belongs to the removal of
  // the last subroutine.
  const int charStringsLine = font.CharStringsLine;
  const ModelEdit last = font.RemoveSubroutine(4);
  ASSERT_TRUE(last);
  EXPECT_EQ(SubrLines(), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(Subr(4), "");
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 4 array");
  EXPECT_EQ(font.CharStringsLine, charStringsLine - 1);
  EXPECT_TRUE(ModelConsistent(font));

  // With four left the valid numbers are 0 to 3, so the number that was just removed is now out of
  // range.
  EXPECT_FALSE(font.RemoveSubroutine(4));
  EXPECT_FALSE(font.RemoveSubroutine(-1));
  EXPECT_FALSE(font.RemoveSubroutineLine(font.SubrsLine)) << "the /Subrs line holds no subroutine";
}

TEST_F(FontModelEditTest, ReplacingASubroutineNamesItsLine) {
  const ModelEdit edit = font.ReplaceSubroutine(3, "\x8c\x0b");
  ASSERT_TRUE(edit);
  EXPECT_EQ(Subr(3), "\x8c\x0b");
  EXPECT_EQ(font.LineText(edit.Line), "3");
  // Five subroutines are numbered 0 to 4, so 5 is the first number outside; a replacement does not
  // append.
  EXPECT_FALSE(font.ReplaceSubroutine(5, "\x0b"));
  EXPECT_FALSE(font.ReplaceSubroutine(3, kTooLong));
  // The refused replacement must leave the earlier body whole, neither cleared nor cut to fit.
  EXPECT_EQ(Subr(3), "\x8c\x0b");
}

TEST_F(FontModelEditTest, RenumberingKeepsTheLinesInOrderAndMovesTheBodiesWithTheirNumbers) {
  const int charStringsLine = font.CharStringsLine;
  font.ReturnLine = font.CharStringsLine + 2;  // /.notdef
  // Copied before the edit because the bodies change places within the same array.
  const std::string one = Subr(1), three = Subr(3), four = Subr(4);
  // 0 and 2 go; 1, 3 and 4 become 2, 0 and 1.
  const ModelEdit edit = font.RenumberSubroutines({-1, 2, -1, 0, 1});
  ASSERT_TRUE(edit);
  // The map is indexed by old number and holds the new one, with -1 for a subroutine that goes.
  // The lines keep their listing order and are not sorted: old 1, 3 and 4 stay in that order and
  // now read 2, 0, 1.
  EXPECT_EQ(SubrLines(), (std::vector<std::string>{"2", "0", "1"}));
  EXPECT_EQ(Subr(2), one);
  EXPECT_EQ(Subr(0), three);
  EXPECT_EQ(Subr(1), four);
  // The entry past the new count must be emptied, or the old body of subroutine 3 would remain
  // there.
  EXPECT_EQ(Subr(3), "");
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 3 array");
  EXPECT_EQ(font.CharStringsLine, charStringsLine - 2);
  EXPECT_EQ(font.LineText(font.ReturnLine), "/.notdef");
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(FontModelEditTest, ARenumberingThatIsNoNumberingOfTheKeptOnesIsRefused) {
  // The map needs one entry for each of the five subroutines, and the entries other than -1 must
  // use each number from 0 up exactly once.
  const std::vector<std::vector<int>> maps = {
      {0, 1, 2, 3},         // one number short
      {0, 1, 2, 3, 4, 5},   // one too many
      {0, 0, 1, 2, 3},      // a number twice
      {0, 1, 2, 3, 5},      // a gap: 4 is nobody's
      {-2, 0, 1, 2, 3},     // not a number
  };
  const FontModel before = font;
  for (const auto& map : maps) {
    EXPECT_FALSE(font.RenumberSubroutines(map)) << testing::PrintToString(map);
    // The font is not restored between maps, so each refusal has to leave the lines alone for the
    // next map to be tested on the same model.
    EXPECT_EQ(SubrLines(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  }
  // A line that holds no number (a damaged one) is nobody's to renumber.
  font.FontListing[static_cast<std::size_t>(font.SubrsLine + 2)].Text = "x";
  // The map is a complete numbering this time, which leaves the damaged line as the reason for the
  // refusal.
  EXPECT_FALSE(font.RenumberSubroutines({0, 1, 2, 3, 4}));
}

TEST_F(FontModelEditTest, CharStringsGoInAtTheirOrdinalAndTheBodiesMoveWithTheLines) {
  font.ReturnLine = font.CharStringsLine + 2;  // /.notdef
  const ModelEdit edit = font.InsertCharString(1, "/A", "\x8b\x0e");
  ASSERT_TRUE(edit);
  // Ordinals count from 0 and the first charstring is one line below /CharStrings, so ordinal 1 is
  // at CharStringsLine + 2.
  EXPECT_EQ(edit.Line, font.CharStringsLine + 2);
  EXPECT_EQ(CharStringLines(), (std::vector<std::string>{"/period", "/A", "/.notdef"}));
  EXPECT_EQ(font.CharStringBodies[1], "\x8b\x0e");
  EXPECT_EQ(font.LineText(font.ReturnLine), "/.notdef");
  // The old count was 2 and the line also begins with a 2. Only the number after /CharStrings may
  // change; replacing the first 2 found would give "3 index".
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings 3 dict dup begin");

  // An ordinal equal to the count, here 3, appends.
  ASSERT_TRUE(font.InsertCharString(3, "/Z", "\x8c\x0e"));
  ASSERT_TRUE(font.ReplaceCharString(0, "/B", "\x8d\x0e"));
  EXPECT_EQ(CharStringLines(), (std::vector<std::string>{"/B", "/A", "/.notdef", "/Z"}));
  EXPECT_EQ(font.CharStringBodies[0], "\x8d\x0e");

  // Two charstrings now stand ahead of /.notdef, so its body is at 2; removing ordinal 1 has to
  // bring it down to 1 together with its line.
  const std::string notdef = font.CharStringBodies[2];
  ASSERT_TRUE(font.RemoveCharString(1));
  EXPECT_EQ(CharStringLines(), (std::vector<std::string>{"/B", "/.notdef", "/Z"}));
  EXPECT_EQ(font.CharStringBodies[1], notdef);
  EXPECT_EQ(font.LineText(font.ReturnLine), "/.notdef");
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings 3 dict dup begin");
  EXPECT_TRUE(ModelConsistent(font));
}

// The body arrays after an insert: the new count + 10 entries, whatever
// size they had (short, as sized, or longer with a body beyond the spare
// entries, which is kept and moves up with the others).
TEST_F(FontModelEditTest, AnInsertLeavesTheBodyArraysAtTheNewCountAndTheSpares) {
  struct Case {
    const char* what;
    std::size_t sizeBefore;
    bool bodyBeyond;  // a body at the last entry
    int ordinal;
  };
  // Two charstrings and 10 spares make 12 entries "as sized", and after the insert 3 + 10 = 13.
  // With 20 entries and a body in the last one, the array grows to 21 so that the body moves from
  // 19 to 20 and is not lost.
  const Case cases[] = {
      {"short, at the end", 0, false, 2},      {"short, in the middle", 1, false, 1},
      {"as sized, at the start", 12, false, 0}, {"as sized, at the end", 12, false, 2},
      {"a body beyond, at the start", 20, true, 0}, {"a body beyond, at the end", 20, true, 2},
  };
  const FontModel original = font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes both the array size and the listing, so each has to start from the
    // untouched model.
    font = original;
    const std::string period = font.CharStringBodies[0], notdef = font.CharStringBodies[1];
    font.CharStringBodies.resize(c.sizeBefore);
    if (c.sizeBefore > 0) font.CharStringBodies[0] = period;
    if (c.sizeBefore > 1) font.CharStringBodies[1] = notdef;
    if (c.bodyBeyond) font.CharStringBodies.back() = "\x8f\x0e";
    ASSERT_TRUE(font.InsertCharString(c.ordinal, "/A", "\x8b\x0e"));
    EXPECT_EQ(font.CharStringBodies.size(), c.bodyBeyond ? c.sizeBefore + 1 : 13u);
    EXPECT_EQ(font.CharStringBodies[static_cast<std::size_t>(c.ordinal)], "\x8b\x0e");
    if (c.bodyBeyond) {
      EXPECT_EQ(font.CharStringBodies.back(), "\x8f\x0e");
    }
    // The smaller sizes cut off at least one of the two old bodies in the resize, so there is
    // nothing to compare for them.
    if (c.sizeBefore >= 2) {
      EXPECT_EQ(font.CharStringBodies[c.ordinal == 0 ? 1 : 0], period);
      // Bodies at or after the ordinal move up by one: inserting at 0 puts /period at 1 and
      // /.notdef at 2, while inserting at 2 leaves them at 0 and 1.
      EXPECT_EQ(font.CharStringBodies[c.ordinal <= 1 ? 2 : 1], notdef);
    }
  }
}

TEST_F(FontModelEditTest, CharStringEditsOutsideTheArrayOrWithoutAProperNameAreRefused) {
  const FontModel before = font;
  // With two charstrings an insert takes ordinals 0 to 2, so 3 would leave a gap.
  EXPECT_FALSE(font.InsertCharString(3, "/A", ""));
  EXPECT_FALSE(font.InsertCharString(-1, "/A", ""));
  EXPECT_FALSE(font.InsertCharString(0, "A", ""));
  EXPECT_FALSE(font.InsertCharString(0, "/", ""));
  // A name becomes a line of the listing, so a break inside it would make two lines out of one
  // charstring.
  EXPECT_FALSE(font.InsertCharString(0, "/A\r\n/B", ""));
  EXPECT_FALSE(font.InsertCharString(0, "/A", kTooLong));
  // Replacing and removing need a charstring that exists, so 2 is refused here although an insert
  // accepts it as the end.
  EXPECT_FALSE(font.ReplaceCharString(2, "/A", ""));
  EXPECT_FALSE(font.ReplaceCharString(0, "A", ""));
  EXPECT_FALSE(font.RemoveCharString(2));
  EXPECT_EQ(CharStringLines(), (std::vector<std::string>{"/period", "/.notdef"}));
  EXPECT_EQ(font.CharStringBodies, before.CharStringBodies);
}

TEST_F(FontModelEditTest, ReplacingBothArraysLeavesEveryOtherLineAndNumbersTheRestInOrder) {
  const std::vector<std::string> header = Lines(0, font.SubrsLine - 1);
  const std::vector<std::string> tail = Lines(font.LastCharStringLine + 1, font.LineCount() - 1);
  font.ReturnLine = font.LastSubrLine;  // the last of five subroutine lines
  const ModelEdit edit = font.ReplaceSubrsAndCharStrings(
      4, {{3, "\x8e\x0b"}, {1, "\x8c\x0b"}}, {{"/a", "\x8b\x0e"}, {"/b", "\x8c\x0e"}, {"/c", "\x8d\x0e"}});
  ASSERT_TRUE(edit);
  // The given subroutines come first, in the order they were passed, and the numbers below 4 that
  // were not given follow in ascending order with empty bodies.
  EXPECT_EQ(SubrLines(), (std::vector<std::string>{"3", "1", "0", "2"}));
  EXPECT_EQ(Subr(3), "\x8e\x0b");
  EXPECT_EQ(Subr(1), "\x8c\x0b");
  EXPECT_EQ(Subr(0), "");
  EXPECT_EQ(Subr(4), "");
  EXPECT_EQ(CharStringLines(), (std::vector<std::string>{"/a", "/b", "/c"}));
  EXPECT_EQ(font.CharStringBodies[2], "\x8d\x0e");
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 4 array");
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings 3 dict dup begin");
  EXPECT_EQ(Lines(0, font.SubrsLine - 1), header);
  EXPECT_EQ(Lines(font.LastCharStringLine + 1, font.LineCount() - 1), tail);
  // ReturnLine stood on the fifth subroutine line and only four remain, so it is pulled back to
  // the last one.
  EXPECT_EQ(font.ReturnLine, font.LastSubrLine) << "the array got shorter under it";
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(FontModelEditTest, AReplacementWithANumberOutsideTheCountOrTwiceIsRefused) {
  const FontModel before = font;
  // A count of 2 allows the numbers 0 and 1 only.
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(2, {{2, ""}}, {{"/a", ""}}));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(2, {{-1, ""}}, {{"/a", ""}}));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(2, {{1, ""}, {1, ""}}, {{"/a", ""}}));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(2, {{1, ""}}, {{"a", ""}}));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(2, {{1, kTooLong}}, {{"/a", ""}}));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(-1, {}, {{"/a", ""}}));
  EXPECT_EQ(SubrLines(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(font.SubrBodies, before.SubrBodies);
}

TEST_F(FontModelEditTest, ACountLineWithoutItsOldNumberIsLeftAndNamed) {
  // The 2 of "2 index" is still there, but it stands before /CharStrings and does not pass for the
  // count, so the update finds no old number to replace.
  font.FontListing[static_cast<std::size_t>(font.CharStringsLine)].Text = "2 index /CharStrings dict dup begin";
  const ModelEdit edit = font.InsertCharString(0, "/A", "");
  ASSERT_TRUE(edit) << "the charstring goes in all the same";
  EXPECT_EQ(font.CharStringCount, 3);
  ASSERT_EQ(edit.CountMisses.size(), 1u);
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings dict dup begin");
  // The edit only records the miss; this call is what turns it into a message for the host.
  ReportCountMisses(edit, host);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Update failed\n\n2 not found in 2 index /CharStrings dict dup begin");
}

TEST_F(FontModelEditTest, TextLinesGoOnlyWhereTheyBreakNoArray) {
  struct Case {
    const char* what;
    int line;
    std::string text;
  };
  // The line numbers are worked out once, before the loop. They stay right because a refused
  // insert moves nothing.
  const Case refused[] = {
      {"before the header comment", 0, "% x"},
      {"past the end", font.LineCount() + 1, "% x"},
      {"among the subroutines", font.SubrsLine + 2, "% x"},
      {"among the charstrings", font.CharStringsLine + 1, "% x"},
      {"right after the subroutines", font.LastSubrLine + 1, "% x"},
      {"right after the charstrings", font.LastCharStringLine + 1, "% x"},
      {"a second /Subrs ahead of the real one", 5, "/Subrs 2 array"},
      {"a second /CharStrings ahead of the real one", 5, "/CharStrings 1 dict"},
      {"a line break", 5, "% a\n% b"},
  };
  for (const Case& c : refused) {
    const int lines = font.LineCount();
    EXPECT_FALSE(font.InsertTextLine(c.line, c.text)) << c.what;
    EXPECT_EQ(font.LineCount(), lines) << c.what;
  }

  const int subrsLine = font.SubrsLine, fontNameLine = font.FontNameLine;
  font.ReturnLine = 5;
  // Inserting at the very line ReturnLine names pushes that line down, so ReturnLine goes from 5
  // to 6.
  ASSERT_TRUE(font.InsertTextLine(5, "% note"));
  EXPECT_EQ(font.LineText(5), "% note");
  EXPECT_EQ(font.ReturnLine, 6) << "the line it named moved down";
  EXPECT_EQ(font.SubrsLine, subrsLine + 1);
  EXPECT_EQ(font.FontNameLine, fontNameLine + 1);
  // One line below the place refused above: LastSubrLine + 1 is still closed to text, LastSubrLine
  // + 2 is open. The landmark is read again because the insert at 5 has moved it.
  ASSERT_TRUE(font.InsertTextLine(font.LastSubrLine + 2, "% after the subroutines"));
  EXPECT_EQ(font.LineText(font.LastSubrLine + 2), "% after the subroutines");
  ASSERT_TRUE(font.InsertTextLine(font.LastCharStringLine + 2, "% after the charstrings"));
  // A position equal to LineCount() appends; one further was refused above.
  ASSERT_TRUE(font.InsertTextLine(font.LineCount(), "% at the end"));
  EXPECT_TRUE(ModelConsistent(font));

  ASSERT_TRUE(font.RemoveTextLine(5));
  EXPECT_EQ(font.ReturnLine, 5);
  // Back at its first value, since the other inserted lines all lie below /Subrs.
  EXPECT_EQ(font.SubrsLine, subrsLine);
  // Lines the model keeps track of, a line from inside each array, and the position just past the
  // end cannot be removed as text.
  for (const int line : {font.FontNameLine, font.SubrsLine, font.CharStringsLine, font.SubrsLine + 1,
                         font.CharStringsLine + 1, font.LineCount()})
    EXPECT_FALSE(font.RemoveTextLine(line)) << line;
  EXPECT_TRUE(ModelConsistent(font));
}

TEST(FontModelEditBroken, AModelWhoseLandmarksLeaveTheListingTakesNoEdit) {
  FontModel font;
  for (int i = 0; i < 6; ++i) font.FontListing.push_back({"% line " + std::to_string(i)});
  font.SubrsLine = 2;
  font.LastSubrLine = 3;
  font.SubrCount = 1;
  font.CharStringsLine = 4;
  font.LastCharStringLine = 9;  // beyond the listing
  font.CharStringCount = 5;
  const std::vector<std::string> lines = {font.LineText(0), font.LineText(5)};
  EXPECT_FALSE(font.AddSubroutine(""));
  EXPECT_FALSE(font.ReplaceSubroutine(0, ""));
  EXPECT_FALSE(font.RemoveSubroutine(0));
  EXPECT_FALSE(font.RenumberSubroutines({0}));
  EXPECT_FALSE(font.InsertCharString(0, "/a", ""));
  EXPECT_FALSE(font.ReplaceCharString(0, "/a", ""));
  EXPECT_FALSE(font.RemoveCharString(0));
  EXPECT_FALSE(font.ReplaceSubrsAndCharStrings(1, {}, {}));
  EXPECT_FALSE(font.InsertTextLine(1, "% x"));
  EXPECT_FALSE(font.RemoveTextLine(1));
  EXPECT_EQ(font.LineCount(), 6);
}

// What an owner keeps per line follows the changes an edit reports; lines
// past the end of its list hold nothing, and a change there adds nothing wrong.
TEST(FollowListingChanges, EntriesGoAndComeWithTheirLines) {
  struct Case {
    const char* label;
    std::vector<int> before;
    std::vector<ListingChange> changes;
    std::vector<int> after;
  };
  // A change reads as line, lines gone, lines come, and new entries hold 0. Changes apply one
  // after another, each to the result of the one before: {3, 1, 0} makes 1, 2, 3, 4 into 1, 2, 3,
  // and then {1, 1, 0} leaves 1, 3. A removal past the end takes only what is there.
  const Case cases[] = {
      {"insert", {1, 2, 3}, {{1, 0, 1}}, {1, 0, 2, 3}},
      {"remove", {1, 2, 3}, {{1, 1, 0}}, {1, 3}},
      {"replace a run", {1, 2, 3, 4}, {{1, 2, 3}}, {1, 0, 0, 0, 4}},
      {"in order", {1, 2, 3, 4}, {{3, 1, 0}, {1, 1, 0}}, {1, 3}},
      {"at the end", {1, 2}, {{2, 0, 2}}, {1, 2, 0, 0}},
      {"past the end", {1, 2}, {{5, 1, 1}}, {1, 2, 0}},
      {"removal beyond the list", {1, 2, 3}, {{2, 4, 0}}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<int> perLine = c.before;
    FollowListingChanges(perLine, c.changes);
    EXPECT_EQ(perLine, c.after);
  }
}

TEST_F(FontModelEditTest, EachEditSaysWhichLinesWentAndCame) {
  // Worked out before the call, because adding the subroutine moves LastSubrLine onto the new
  // line.
  const int at = font.LastSubrLine + 1;
  EXPECT_EQ(font.AddSubroutine("\x0b").LineChanges, (std::vector<ListingChange>{{at, 0, 1}}));
  const ModelEdit removed = font.RemoveCharString(0);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed.LineChanges, (std::vector<ListingChange>{{removed.Line, 1, 0}}));
  // A refused edit and one that only replaces a body move no line.
  EXPECT_TRUE(font.RemoveCharString(font.CharStringCount).LineChanges.empty());
  EXPECT_TRUE(font.ReplaceSubroutine(0, "\x0b").LineChanges.empty());
}

}  // namespace
}  // namespace vorn::test
