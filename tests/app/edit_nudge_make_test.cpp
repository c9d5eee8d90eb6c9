/*
 * Checks the commands that change numbers inside charstrings: nudging the number under the cursor,
 * moving a composite's accent, and turning a letter into a hungarumlaut composite. Each test
 * selects a line in the fake view, runs the command on the shared context and then compares the
 * decoded body, the undo record and the change count. Selection has to come first, because the
 * commands work on the current line and its cursor, and showing a composite is what makes it the
 * accent's owner. The accent and hungarumlaut tests share a small set of glyphs with round
 * coordinates, so the expected offsets can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "app/apply_code.h"
#include "app/make_hungarumlaut.h"
#include "app/nudge.h"
#include "tests/app/edit_fixture.h"

namespace vorn::test {
namespace {

class NudgeNumberTest : public EditFixture {
 protected:
  // /period reads "0 500 hsbw 0 callsubr endchar"; its 500 is bytes 2 and 3.
  void OnWidth() {
    view.SelectLine(font.CharStringsLine + 1);
    // The fields are the place in the text, the one-based byte of a number and the one-based byte
    // of a command, with 0 for neither. Set after SelectLine, which loads the line's remembered
    // cursor.
    view.cursor = CodeCursor{3, 2, 0};
  }
};

TEST_F(NudgeNumberTest, TheNumberUnderTheCursorMovesAndTheOldBodyIsTheUndoRecord) {
  OnWidth();
  // A copy, since the nudge changes the body that the pointer leads to.
  const std::string old = *font.BodyOfLine(listing.CurrentLine);
  NudgeNumber(ctx, 2);
  EXPECT_EQ(Code(listing.CurrentLine), "0 502 hsbw 0 callsubr endchar ");
  EXPECT_EQ(state.Undo.Text, "CharString /period " + ToHex(old));
  EXPECT_EQ(state.Undo.Caption, "&Undo nudge");
  EXPECT_EQ(font.FontChanged, 1);
  // The caret goes to the start of the number's word.
  EXPECT_EQ(view.cursor, (CodeCursor{2, 2, 0}));
  // The toggle swaps the bodies and turns the caption to redo; the change count falls from 1 back
  // to 0, as the font is again what it was.
  UndoToggle(ctx);
  EXPECT_EQ(Code(listing.CurrentLine), "0 500 hsbw 0 callsubr endchar ");
  EXPECT_EQ(state.Undo.Caption, "&Redo nudge");
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(NudgeNumberTest, ANumberThatChangesItsLengthIsSplicedInPlace) {
  struct Case {
    int start;
    int delta;
    std::string code;
  };
  // A number takes one byte from -107 to 107, two up to a size of 1131, and five beyond. So 107 to
  // 108 grows by a byte, 108 to 107 shrinks, 1131 to 1132 goes from two bytes to five, and 5 to
  // -15 keeps its length. The commands behind the number must survive each shift.
  const Case cases[] = {
      {107, 1, "0 108 hsbw endchar "},       {108, -1, "0 107 hsbw endchar "},
      {1131, 1, "0 1132 hsbw endchar "},     {-107, -1, "0 -108 hsbw endchar "},
      {5, -20, "0 -15 hsbw endchar "},
  };
  for (const Case& c : cases) {
    const int line = AddCharString("/n" + std::to_string(c.start), "0 " + std::to_string(c.start) + " hsbw endchar");
    view.SelectLine(line);
    // The leading 0 is one byte and two characters with its space, so the number starts at text
    // place 2 and byte 2.
    view.cursor = CodeCursor{2, 2, 0};
    NudgeNumber(ctx, c.delta);
    EXPECT_EQ(Code(line), c.code) << c.start;
  }
}

TEST_F(NudgeNumberTest, NothingMovesWithoutANumberUnderTheCursorOrWithSubroutinesHidden) {
  OnWidth();
  // The cursor is on a valid number here, so the setting alone stops the nudge.
  settings.View.Subroutines = 0;
  NudgeNumber(ctx, 2);
  // Switched on again, so that the next cases are refused for their cursor or line.
  settings.View.Subroutines = 1;
  view.cursor = CodeCursor{6, 0, 4};  // on hsbw
  NudgeNumber(ctx, 2);
  view.cursor = CodeCursor{6, 4, 0};  // a number byte that is a command
  NudgeNumber(ctx, 2);
  view.SelectLine(12);
  view.cursor = CodeCursor{2, 2, 0};
  NudgeNumber(ctx, 2);
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_FALSE(state.Undo.Pending());
}

TEST_F(NudgeNumberTest, ASubroutineNumberIsNudgedToo) {
  const int line = AddSubroutine("10 20 return");
  view.SelectLine(line);
  // "10 " puts the 20 at text place 3 and byte 2.
  view.cursor = CodeCursor{3, 2, 0};
  NudgeNumber(ctx, -30);
  EXPECT_EQ(Code(line), "10 -10 return ");
  // Small numbers are stored as the value plus 139: 10 is 95, 20 is 9F, and 0B is return. The
  // record holds the body before the nudge.
  EXPECT_EQ(state.Undo.Text, "Subroutine 1 959F0B");
}

// A font with an o, its accents and two composites.
class AccentFixture : public EditFixture {
 protected:
  AccentFixture() {
    AddCharString("/o", "30 500 hsbw 0 0 rmoveto 400 0 rlineto 0 400 rlineto -400 0 rlineto closepath endchar");
    AddCharString("/acute", "100 300 hsbw 0 500 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar");
    AddCharString("/tilde", "60 300 hsbw 0 500 rmoveto 10 0 rlineto 0 10 rlineto closepath endchar");
    AddCharString("/hungarumlaut", "50 400 hsbw 0 520 rmoveto 200 0 rlineto 0 60 rlineto closepath endchar");
    // The operands of seac are the accent's side bearing, its x and y, then the standard codes of
    // base and accent: 111 is o, 194 acute, 196 tilde.
    oacute = AddCharString("/oacute", "30 500 hsbw 10 120 20 111 194 seac");
    otilde = AddCharString("/otilde", "30 500 hsbw 5 80 0 111 196 seac");
  }
  // Line numbers, not indices. They stay valid because each glyph is added behind the former ones.
  int oacute = 0;
  int otilde = 0;
};

class NudgeAccentTest : public AccentFixture {};

TEST_F(NudgeAccentTest, TheAccentOfTheShownCompositeMoves) {
  view.SelectLine(oacute);
  ASSERT_EQ(machine.AccentOwner(), oacute - font.CharStringsLine - 1);
  // A step of 0 only reads the operand and leaves the change count alone.
  EXPECT_EQ(NudgeAccent(ctx, SeacAxis::X, 0), 120);
  EXPECT_EQ(NudgeAccent(ctx, SeacAxis::SideBearing, 0), 10);
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(NudgeAccent(ctx, SeacAxis::X, -20), 100);
  EXPECT_EQ(NudgeAccent(ctx, SeacAxis::Y, 100), 120);
  EXPECT_EQ(Code(oacute), "30 500 hsbw 10 100 120 111 194 seac ");
  // Each real move counts as one change, but none leaves an undo record.
  EXPECT_EQ(font.FontChanged, 2);
  EXPECT_FALSE(state.Undo.Pending());
}

TEST_F(NudgeAccentTest, OnlyAShownCompositeOfAnOrdinaryFont) {
  view.SelectLine(font.FindCharStringLine("/o"));
  EXPECT_FALSE(NudgeAccent(ctx, SeacAxis::X, 10));
  view.SelectLine(oacute);
  // Raised after the selection, so the composite is still the accent's owner and the master count
  // alone causes the refusal.
  font.MasterCount = 2;
  EXPECT_FALSE(NudgeAccent(ctx, SeacAxis::X, 10));
  // One beep for both refusals together.
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST(FindSeacOperandTest, ReadsTheOperandsOfTheFirstSeacByTheirEncodedLengths) {
  ScriptedHost host;
  std::string text = "20 500 hsbw 2000 -300 1 111 194 seac";
  const std::string body = EncodeCharString(text, 0, 0, host).Body;
  const auto asb = FindSeacOperand(body, SeacAxis::SideBearing);
  const auto adx = FindSeacOperand(body, SeacAxis::X);
  const auto ady = FindSeacOperand(body, SeacAxis::Y);
  ASSERT_TRUE(asb && adx && ady);
  EXPECT_EQ(asb->Value, 2000);
  // 2000 needs five bytes, so the x operand starts five bytes further on.
  EXPECT_EQ(asb->Length, 5u);
  EXPECT_EQ(adx->Value, -300);
  EXPECT_EQ(adx->Offset, asb->Offset + 5);
  EXPECT_EQ(ady->Value, 1);
  EXPECT_EQ(ady->Length, 1u);
  std::string plain = "0 500 hsbw 1 seac";
  // A seac with too few numbers before it yields nothing.
  EXPECT_FALSE(FindSeacOperand(EncodeCharString(plain, 0, 0, host).Body, SeacAxis::X));
  // The escape byte stands alone here, without the second byte that would name the command.
  EXPECT_FALSE(FindSeacOperand("\x0c", SeacAxis::X));
}

class MakeHungarumlautTest : public AccentFixture {
 protected:
  void SetUp() override { settings.Main.hungarumlaut = 1; }
};

TEST_F(MakeHungarumlautTest, TheLetterBecomesACompositeAndTheOldShapeIsKept) {
  view.SelectLine(otilde);
  const std::string oldBody = *font.BodyOfLine(otilde);
  MakeHungarumlaut(ctx);
  // The acute sits at (30 + 120 - 10, 20) from its place: box 240..340 x
  // 520..620, centre (290, 570); the hungarumlaut box 50..250 x 520..580
  // moves by (140, 20), which with its side bearing 50 gives adx 160.
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 160 20 111 205 seac ");
  EXPECT_EQ(font.LineText(otilde), "/otilde");
  EXPECT_EQ(font.LineText(otilde + 1), "/otildeorig");
  EXPECT_EQ(*font.BodyOfLine(otilde + 1), oldBody);
  EXPECT_EQ(state.Undo.Text, "CharString /otilde " + ToHex(oldBody));
  EXPECT_EQ(state.Undo.Caption, "&Undo CharString make");
  EXPECT_EQ(listing.CurrentLine, otilde);
  // Boxes are given as left, top, right, bottom. The first is the acute in its place, the second
  // the hungarumlaut moved by (140, 20), from 50..250 x 520..580 to 190..390 x 540..600.
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[0], (std::pair<GlyphBox, int>{GlyphBox{240, 620, 340, 520}, 13}));
  EXPECT_EQ(view.boxes[1], (std::pair<GlyphBox, int>{GlyphBox{190, 600, 390, 540}, 14}));
  EXPECT_TRUE(ModelConsistent(font));

  // Once more: the "orig" charstring exists, so nothing is copied again.
  const int count = font.CharStringCount;
  MakeHungarumlaut(ctx);
  EXPECT_EQ(font.CharStringCount, count);
  // The second run replaced the composite with an equal one, so undoing it brings back that
  // composite and not the old outline.
  UndoToggle(ctx);
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 160 20 111 205 seac ");
}

TEST_F(MakeHungarumlautTest, WithTheValue2TheLetterIsRenamedAndTheCopyKeepsTheOldName) {
  settings.Main.hungarumlaut = 2;
  view.SelectLine(otilde);
  const std::string oldBody = *font.BodyOfLine(otilde);
  MakeHungarumlaut(ctx);
  EXPECT_EQ(font.LineText(otilde), "/ohungarumlaut");
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 160 20 111 205 seac ");
  EXPECT_EQ(font.LineText(otilde + 1), "/otilde");
  EXPECT_EQ(*font.BodyOfLine(otilde + 1), oldBody);
  EXPECT_EQ(listing.CurrentLine, otilde);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(MakeHungarumlautTest, WithoutAnAcuteCompositeThePreviousPlaceIsUsed) {
  // Changing only the listing text hides the composite from a search by name, while its body and
  // line stay in place.
  font.FontListing[static_cast<std::size_t>(oacute)].Text = "/gone";
  view.SelectLine(otilde);
  MakeHungarumlaut(ctx);
  // At first the acute stays where it is drawn: both boxes centre on (150, 550).
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 20 0 111 205 seac ");

  // With the composite found again, the acute's offset becomes (140, 20).
  font.FontListing[static_cast<std::size_t>(oacute)].Text = "/oacute";
  MakeHungarumlaut(ctx);
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 160 20 111 205 seac ");
  font.FontListing[static_cast<std::size_t>(oacute)].Text = "/gone";
  *font.BodyOfLine(otilde) = *font.BodyOfLine(otilde + 1);
  // The outline is back and the composite hidden, yet the result keeps adx 160 and ady 20: the
  // offset of the former run is used again, not the zero of the first.
  MakeHungarumlaut(ctx);
  EXPECT_EQ(Code(otilde), "30 500 hsbw 50 160 20 111 205 seac ");
}

TEST_F(MakeHungarumlautTest, MissingPartsStopWithTheirMessages) {
  struct Case {
    const char* removed;
    const char* message;
  };
  for (const Case c : {Case{"/o", "/o not found"}, Case{"/hungarumlaut", "/hungarumlaut not found"}}) {
    SCOPED_TRACE(c.removed);
    const int line = font.FindCharStringLine(c.removed);
    font.FontListing[static_cast<std::size_t>(line)].Text = "/gone";
    view.SelectLine(font.FindCharStringLine("/otilde"));
    // Emptied after the selection, so the messages left are those of the command.
    host.messages.clear();
    MakeHungarumlaut(ctx);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, c.message);
    EXPECT_EQ(font.FontChanged, 0);
    // A search without a match returns 0. The stop comes before the copy is made, so no "orig"
    // charstring is left behind.
    EXPECT_EQ(font.FindCharStringLine("/otildeorig"), 0);
    font.FontListing[static_cast<std::size_t>(line)].Text = c.removed;
  }
}

TEST_F(MakeHungarumlautTest, OnlyTheListedLettersWithTheSettingOnInAnOrdinaryFont) {
  view.SelectLine(oacute);
  MakeHungarumlaut(ctx);
  settings.Main.hungarumlaut = 0;
  view.SelectLine(otilde);
  MakeHungarumlaut(ctx);
  EXPECT_EQ(font.FontChanged, 0);
  settings.Main.hungarumlaut = 1;
  font.MasterCount = 4;
  MakeHungarumlaut(ctx);
  // The unlisted letter and the switched-off setting are passed over silently; only the multiple
  // master font beeps.
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(font.FontChanged, 0);
}

}  // namespace
}  // namespace vorn::test
