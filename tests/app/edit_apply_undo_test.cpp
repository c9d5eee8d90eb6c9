/*
 * Drives code edits and their undo through EditFixture. A test selects a listing line, hands typed
 * text to ApplyCodeEdit, then checks the font model, the fake view and the scripted host. A
 * successful edit raises FontChanged and stores the old content in state.Undo, along with its line
 * and view position. UndoToggle swaps that record with the current content, so the same call
 * undoes and redoes in turn and moves FontChanged down and up. Dialog answers must be queued in
 * host.inputs before the command that asks for them.
 */
#include <gtest/gtest.h>

#include "app/apply_code.h"
#include "app/edit_clipboard.h"
#include "app/rename.h"
#include "tests/app/edit_fixture.h"

namespace vorn::test {
namespace {

class ApplyCodeTest : public EditFixture {};

TEST_F(ApplyCodeTest, AnEditedCharstringReplacesTheBodyAndWritesTheUndoRecord) {
  const int line = font.CharStringsLine + 1;  // /period
  view.SelectLine(line);
  // Copied before the edit, because the undo record must hold the bytes that the edit replaces.
  const std::string oldBody = *font.BodyOfLine(line);
  // The scroll position and caret are given recognisable values so that the record can be seen to
  // hold the view from before the edit.
  view.top = 7;
  view.cursor = CodeCursor{3, 2, 0};
  ApplyCodeEdit(ctx, "  0   600 hsbw  0 callsubr endchar", 8);

  // Code() decodes the stored bytes, so the typed spacing is gone and one blank follows each
  // token, the last included.
  EXPECT_EQ(Code(line), "0 600 hsbw 0 callsubr endchar ");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(state.Undo.Text, "CharString /period " + ToHex(oldBody));
  EXPECT_EQ(state.Undo.Line, line);
  EXPECT_EQ(state.Undo.View, (UndoView{7, CodeCursor{3, 2, 0}.Pack()}));
  EXPECT_EQ(state.Undo.Caption, "&Undo CharString change");
  EXPECT_EQ(view.undoCaption, "&Undo CharString change");
  // The caret (8 in the text as typed, 4 after the blanks collapsed) stood
  // on 600, whose encoding is the body's second byte.
  EXPECT_EQ(view.cursor, (CodeCursor{4, 2, 0}));
  EXPECT_EQ(view.focusListing, 1);
  EXPECT_GE(view.redisplays, 1);
}

TEST_F(ApplyCodeTest, TheSameCodeOrCodeThatDoesNotCompileChangesNothing) {
  const int line = font.CharStringsLine + 1;
  view.SelectLine(line);
  // This is what the line already holds. An edit without effect leaves no undo record, yet the
  // focus still returns to the listing.
  ApplyCodeEdit(ctx, "0 500 hsbw 0 callsubr endchar", 0);
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_FALSE(state.Undo.Pending());
  EXPECT_EQ(view.focusListing, 1);

  // An unknown command must leave the old body whole; nothing of the valid start of the text is
  // stored.
  ApplyCodeEdit(ctx, "0 500 hsbw fly endchar", 0);
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(Code(line), "0 500 hsbw 0 callsubr endchar ");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unknown charstring command: 'fly'");
  // The text stays in the code box to be mended.
  EXPECT_EQ(view.focusListing, 1);

  // Blank text is not taken as an empty charstring.
  ApplyCodeEdit(ctx, "   ", 0);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(ApplyCodeTest, ASubroutineIsEditedByItsNumber) {
  const int line = AddSubroutine("1 2 return");  // subroutine 1
  view.SelectLine(line);
  ApplyCodeEdit(ctx, "3 4 return", 0);
  EXPECT_EQ(DecodeCharString(font.SubrBodies[1]), "3 4 return ");
  // The record keeps the old body in hex: 1 is 8C, 2 is 8D (value plus 139) and return is 0B.
  EXPECT_EQ(state.Undo.Text, "Subroutine 1 8C8D0B");
  EXPECT_EQ(state.Undo.Caption, "&Undo Subroutine change");
}

TEST_F(ApplyCodeTest, AHeaderLineIsTrimmedAndItsCacheParsedAgain) {
  view.SelectLine(font.FontNameLine);
  ApplyCodeEdit(ctx, "  /FontName/Testing def ", 0);
  EXPECT_EQ(font.LineText(font.FontNameLine), "/FontName /Testing def");
  EXPECT_EQ(font.FontNameText, "Testing");
  EXPECT_EQ(font.LineText(0), "%!FontType1-1.0: Testing 001.000");
  // The view is told the old name, not the new one.
  EXPECT_EQ(view.renamedFonts, std::vector<std::string>{"NoName"});
  EXPECT_EQ(state.Undo.Text, "Textline /FontName /NoName def");
  // A text line record carries -1 here, where the charstring record above carries the listing
  // position.
  EXPECT_EQ(state.Undo.View.ListingTop, -1);
  EXPECT_EQ(state.Undo.Caption, "&Undo Textline change");

  view.SelectLine(font.VersionLine);
  ApplyCodeEdit(ctx, "/version (002.500) readonly def", 0);
  EXPECT_EQ(font.VersionText, "002.500");

  view.SelectLine(font.FullNameLine);
  ApplyCodeEdit(ctx, "/FullName (Test Font) readonly def", 0);
  EXPECT_EQ(font.FullNameText, "Test Font");
  EXPECT_TRUE(FontCaption(font).starts_with("Vorn(TM) - Test Font")) << FontCaption(font);
  // Out of the three edits so far, only the full name changes the window caption.
  EXPECT_EQ(view.captionChanges, 1);

  view.SelectLine(font.FontBBoxLine);
  ApplyCodeEdit(ctx, "/FontBBox {-10 -20 700 800} readonly def", 0);
  EXPECT_EQ(font.FontBBox, (std::array<int16_t, 4>{-10, -20, 700, 800}));
  EXPECT_EQ(font.FontChanged, 4);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ApplyCodeTest, AnEncodingLineNamingABuiltInVectorBringsItAlong) {
  view.SelectLine(font.EncodingLine);
  ApplyCodeEdit(ctx, "/Encoding ISOLatin1Encoding def", 0);
  // Slot 0xE9 tells the two built-in vectors apart: /eacute in ISOLatin1Encoding, /Oslash in
  // StandardEncoding. Undo must bring back the vector with the line, or the two would disagree.
  EXPECT_EQ(font.EncodingVector[0xE9], "/eacute");
  EXPECT_EQ(font.EncodingChanged, 1);
  EXPECT_EQ(view.encodingNameChanges, 1);
  UndoToggle(ctx);
  EXPECT_EQ(font.LineText(font.EncodingLine), "/Encoding StandardEncoding def");
  EXPECT_EQ(font.EncodingVector[0xE9], "/Oslash");
}

TEST_F(ApplyCodeTest, AnyEditOfTheEncodingLineCountsAsAChangedEncoding) {
  view.SelectLine(font.EncodingLine);
  const auto vector = font.EncodingVector;
  // Only a trailing comment is added, so the vector stays equal while the encoding still counts as
  // changed.
  ApplyCodeEdit(ctx, "/Encoding StandardEncoding def % kept", 0);
  EXPECT_EQ(font.LineText(font.EncodingLine), "/Encoding StandardEncoding def % kept");
  EXPECT_EQ(font.EncodingChanged, 1);
  EXPECT_EQ(font.EncodingVector, vector);
  EXPECT_EQ(font.FontChanged, 1);
}

TEST_F(ApplyCodeTest, ATextLinePastedInSeveralLinesBecomesOneLine) {
  const int line = font.FontBBoxLine - 1;
  // The landmark offset must hit a plain text line; in an array the text would be compiled as a
  // charstring.
  ASSERT_FALSE(font.IsSubrLine(line) || font.IsCharStringLine(line));
  const int lines = font.LineCount();
  view.SelectLine(line);
  ApplyCodeEdit(ctx, "/Notice (first\r\nsecond) readonly def\n", 0);
  // CR and LF turn into one blank each, hence two blanks between the words, and the final LF is
  // trimmed off. A real line break would shift the lines that the landmarks point to.
  EXPECT_EQ(font.LineText(line), "/Notice (first  second) readonly def");
  EXPECT_EQ(font.LineCount(), lines);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ApplyCodeTest, AHeaderLineDoesNotBecomeASecondCountLine) {
  view.SelectLine(3);
  const std::string before = font.LineText(3);
  ApplyCodeEdit(ctx, "/Subrs 7 array", 0);
  ApplyCodeEdit(ctx, "2 index /CharStrings 3 dict dup begin", 0);
  EXPECT_EQ(font.LineText(3), before);
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(ApplyCodeTest, TheCountLinesKeepTheirCounts) {
  for (int line : {font.SubrsLine, font.CharStringsLine}) {
    view.SelectLine(line);
    const std::string before = font.LineText(line);
    // For the /Subrs line the count 7 contradicts the one subroutine held; for the /CharStrings
    // line the text lacks its key. Both are refused.
    ApplyCodeEdit(ctx, "/Subrs 7 array", 0);
    EXPECT_EQ(font.LineText(line), before);
  }
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(font.FontChanged, 0);
  view.SelectLine(font.SubrsLine);
  // With the count unchanged the rest of the line may be edited freely.
  ApplyCodeEdit(ctx, "/Subrs 1 array % one", 0);
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 1 array % one");
  EXPECT_TRUE(ModelConsistent(font));
}

class UndoTest : public EditFixture {};

// Follows one record through undo, redo and undo again, with FontChanged going 1, 0, 1, 0. Undo
// also has to bring back the selection, scroll position and caret, which are moved away first.
TEST_F(UndoTest, UndoAndRedoSwapTheBodyCountAndCaption) {
  const int line = font.CharStringsLine + 1;
  view.SelectLine(line);
  view.top = 3;
  view.cursor = CodeCursor{4, 3, 0};
  ApplyCodeEdit(ctx, "0 600 hsbw endchar", 0);
  // The user scrolled and moved on before undoing.
  view.top = 20;
  view.SelectLine(font.LastCharStringLine);
  UndoToggle(ctx);
  EXPECT_EQ(listing.CurrentLine, line);
  EXPECT_EQ(Code(line), "0 500 hsbw 0 callsubr endchar ");
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(state.Undo.Caption, "&Redo CharString change");
  EXPECT_EQ(view.undoCaption, "&Redo CharString change");
  EXPECT_EQ(view.top, 3);
  EXPECT_EQ(view.cursor, (CodeCursor{4, 3, 0}));

  UndoToggle(ctx);
  EXPECT_EQ(Code(line), "0 600 hsbw endchar ");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(state.Undo.Caption, "&Undo CharString change");
  UndoToggle(ctx);
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(UndoTest, UndoAfterARenameRenamesBack) {
  const int line = font.CharStringsLine + 1;
  view.SelectLine(line);
  host.inputs.push_back("comma");
  RenameCharstring(ctx, line, false);
  EXPECT_EQ(font.LineText(line), "/comma");
  EXPECT_EQ(state.Undo.Caption, "&Undo rename CharString ");
  UndoToggle(ctx);
  EXPECT_EQ(font.LineText(line), "/period");
  EXPECT_EQ(state.Undo.Caption, "&Redo rename CharString ");
  EXPECT_EQ(font.FontChanged, 0);
  UndoToggle(ctx);
  EXPECT_EQ(font.LineText(line), "/comma");
  EXPECT_EQ(state.Undo.Caption, "&Undo rename CharString ");
  EXPECT_EQ(font.FontChanged, 1);
}

TEST_F(UndoTest, AnEncodingSlotEditIsUndoneThroughTheSlot) {
  // The slot is 66, whose old name is /B, and the new name is /A.
  host.inputs.push_back("A");
  EditEncodingSlot(ctx, 66);
  EXPECT_EQ(font.EncodingVector[66], "/A");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(state.Undo.Text, "Encoding 66 /B");
  EXPECT_EQ(state.Undo.Caption, "&Undo Encoding change");
  UndoToggle(ctx);
  EXPECT_EQ(font.EncodingVector[66], "/B");
  EXPECT_EQ(font.FontChanged, 0);
  // After the undo the record holds the name just taken out, which is what the redo puts back.
  EXPECT_EQ(state.Undo.Text, "Encoding 66 /A");
  EXPECT_EQ(state.Undo.Caption, "&Redo Encoding change");
  EXPECT_EQ(listing.CurrentLine, font.EncodingLine);
  EXPECT_EQ(view.slot, 66);
  UndoToggle(ctx);
  EXPECT_EQ(font.EncodingVector[66], "/A");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(state.Undo.Caption, "&Undo Encoding change");
}

TEST_F(UndoTest, ATextLineComesBackAndStructuralEditsClearTheRecord) {
  view.SelectLine(12);
  const std::string old = font.LineText(12);
  ApplyCodeEdit(ctx, "/UnderlinePosition -90 def", 0);
  UndoToggle(ctx);
  EXPECT_EQ(font.LineText(12), old);
  EXPECT_EQ(font.FontChanged, 0);

  view.SelectLine(font.CharStringsLine + 1);
  ApplyCodeEdit(ctx, "0 10 hsbw endchar", 0);
  ASSERT_TRUE(state.Undo.Pending());
  // Duplicating inserts a line and moves those below it, so a record that refers to a line number
  // can no longer be relied on and is dropped.
  DuplicateLine(ctx, listing.CurrentLine);
  EXPECT_FALSE(state.Undo.Pending());
  EXPECT_EQ(state.Undo.Caption, "&Undo");
  EXPECT_EQ(view.undoCaption, "&Undo");
  const int changed = font.FontChanged;
  UndoToggle(ctx);
  // With the record cleared the toggle is a no-op, and the change count stays.
  EXPECT_EQ(font.FontChanged, changed);
}

TEST_F(UndoTest, ARecordThatNoLongerFitsItsLineDoesNothing) {
  // The record is built by hand: it speaks of a charstring but points to a header line. UndoToggle
  // must notice the mismatch and leave even the caption alone.
  state.Undo.Text = "CharString /x 8B0E";
  state.Undo.Line = 5;  // a header line
  state.Undo.Caption = "&Undo CharString change";
  UndoToggle(ctx);
  EXPECT_EQ(state.Undo.Caption, "&Undo CharString change");
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(font.LineText(5), "/FontInfo 8 dict dup begin");
}

}  // namespace
}  // namespace vorn::test
