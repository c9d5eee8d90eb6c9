/*
 * Runs the editor's cut, copy, paste, delete, duplicate and insert commands against a small font
 * held in memory. Each command works on the list that view.active names: the font listing, the
 * encoding slots or the kern pairs. Entries travel as text records, one per line, that begin with
 * their kind, such as "CharString" or "KernPair". Cut and copy write them to the clipboard, delete
 * writes to a separate buffer for each list, and paste reads the clipboard back. The tests compare
 * the text, the selection, the change counters and the beeps, and ModelConsistent checks that the
 * font's line numbers still agree with its listing.
 */
#include <gtest/gtest.h>

#include "app/edit_clipboard.h"
#include "tests/app/edit_fixture.h"
#include "tests/support/comma_locale.h"

namespace vorn::test {
namespace {

class ListingClipboardTest : public EditFixture {
 protected:
  // Subroutines 1 .. n-1 after the template's 0, each "k return".
  void MakeSubroutines(int n) {
    // Counting starts at 1 because subroutine 0 is already there, so n is the total:
    // MakeSubroutines(10) adds nine and leaves 0 to 9.
    for (int k = 1; k < n; ++k) AddSubroutine(std::to_string(k) + " return");
  }
  // The line is looked up at each call, since adding or removing entries moves the lines.
  void SelectSubr(int number) { view.SelectLine(font.FindSubrLine(number)); }
};

TEST_F(ListingClipboardTest, CuttingACharstringPutsItsRecordOnTheClipboardAndTakesItOut) {
  AddCharString("/A", "0 600 hsbw endchar");
  const int line = font.CharStringsLine + 1;  // /period
  // Taken before the cut, because the body leaves the font together with its line.
  const std::string periodHex = ToHex(*font.BodyOfLine(line));
  view.SelectLine(line);
  CutCommand(ctx);
  EXPECT_EQ(clipboard.Text(), "CharString /period " + periodHex + "\r\n");
  EXPECT_EQ(CharStringNames(), (std::vector<std::string>{"/.notdef", "/A"}));
  EXPECT_EQ(Code(font.CharStringsLine + 2), "0 600 hsbw endchar ");
  // The dictionary size in the line follows the entries: three before the cut, two after it.
  EXPECT_EQ(font.LineText(font.CharStringsLine), "2 index /CharStrings 2 dict dup begin");
  EXPECT_EQ(font.FontChanged, 1);
  // The selection keeps its line number, which now holds the entry that followed. Paste inserts
  // ahead of the selected line, and so puts /period back where it was.
  EXPECT_EQ(listing.CurrentLine, line);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/.notdef");
  EXPECT_TRUE(ModelConsistent(font));

  // And pasted back at the same place.
  PasteCommand(ctx);
  EXPECT_EQ(CharStringNames(), (std::vector<std::string>{"/period", "/.notdef", "/A"}));
  EXPECT_EQ(ToHex(*font.BodyOfLine(line)), periodHex);
  EXPECT_EQ(listing.CurrentLine, line);
  EXPECT_EQ(font.FontChanged, 2);
  EXPECT_TRUE(ModelConsistent(font));
}

// Charstrings call subroutines by number, so taking out one in the middle would give every later
// one a wrong number. It keeps its line with an empty body, and only the last one can really go.
TEST_F(ListingClipboardTest, CuttingASubroutineOtherThanTheLastOnlyEmptiesIt) {
  MakeSubroutines(10);
  SelectSubr(5);
  CutCommand(ctx);
  EXPECT_EQ(SubrLines().size(), 10u);
  EXPECT_TRUE(font.SubrBodies[5].empty());
  // A byte from 32 to 246 stands for its value less 139: 90 hex is 144 and gives 5, and 0B is
  // return.
  EXPECT_EQ(clipboard.Text(), "Subroutine 5 900B\r\n");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "5");

  SelectSubr(9);
  const int charStringsLine = font.CharStringsLine;
  CutCommand(ctx);
  EXPECT_EQ(SubrLines().size(), 9u);
  EXPECT_EQ(font.LineText(font.SubrsLine), "/Subrs 9 array");
  // The removed subroutine stood ahead of the charstrings, so their landmark moves up by one line.
  EXPECT_EQ(font.CharStringsLine, charStringsLine - 1);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, APastedSubroutineBecomesTheNewLastWhateverItsNumber) {
  MakeSubroutines(12);
  // 8C and 8D are 140 and 141, that is 1 and 2 after taking off 139. The 3 in the record is
  // ignored: the body is added as 12, and the old subroutine 3 stays as its callers expect it.
  clipboard.SetText("Subroutine 3 8C8D0B\r\n");
  SelectSubr(3);
  PasteCommand(ctx);
  EXPECT_EQ(SubrLines().size(), 13u);
  EXPECT_EQ(font.LineText(font.LastSubrLine), "12");
  EXPECT_EQ(DecodeCharString(font.SubrBodies[12]), "1 2 return ");
  EXPECT_EQ(DecodeCharString(font.SubrBodies[3]), "3 return ");
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, APastedCharstringOfAnExistingNameFollowsIt) {
  AddCharString("/A", "0 600 hsbw endchar");
  AddCharString("/B", "0 700 hsbw endchar");
  // F8 89 is a two-byte number: (248 - 247) * 256 + 137 + 108 = 501. That width tells the pasted
  // /A apart from the old one of 600.
  clipboard.SetText("CharString /A 8BF8890D0E\r\n");
  view.SelectLine(font.CharStringsLine + 1);
  PasteCommand(ctx);
  EXPECT_EQ(CharStringNames(), (std::vector<std::string>{"/period", "/.notdef", "/A", "/A", "/B"}));
  EXPECT_EQ(Code(font.CharStringsLine + 4), "0 501 hsbw endchar ");
  // Although the new entry went in after the old /A, the selection stays on /period, where the
  // paste was asked for.
  EXPECT_EQ(listing.CurrentLine, font.CharStringsLine + 1);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, AppendingCopiesCollectRecordsOnlyAfterACompleteRecord) {
  view.SelectLine(font.CharStringsLine + 1);
  CopyCommand(ctx, true);
  view.SelectLine(font.CharStringsLine + 2);
  CopyCommand(ctx, true);
  EXPECT_EQ(clipboard.Text(), "CharString /period 8BF8880D8B0A0E\r\nCharString /.notdef 8BF8880D0E\r\n");
  EXPECT_EQ(SplitRecords(clipboard.Text()).size(), 2u);

  // Text that is not a complete record cannot be added to, so an appending copy replaces it.
  clipboard.SetText("some text");
  CopyCommand(ctx, true);
  EXPECT_EQ(clipboard.Text(), "CharString /.notdef 8BF8880D0E\r\n");
  CopyCommand(ctx, false);
  EXPECT_EQ(clipboard.Text(), "CharString /.notdef 8BF8880D0E\r\n");
  EXPECT_EQ(font.FontChanged, 0);
  // Two copied charstrings paste as two.
  clipboard.SetText("CharString /x 8B0E\r\nCharString /y 8B0E\r\n");
  PasteCommand(ctx);
  EXPECT_EQ(font.CharStringCount, 4);
  // Two records count as two changes, one for each charstring.
  EXPECT_EQ(font.FontChanged, 2);
}

TEST_F(ListingClipboardTest, DeleteGoesToTheDeleteBufferAndLeavesTheClipboard) {
  clipboard.SetText("kept");
  view.SelectLine(12);
  const std::string text = font.LineText(12);
  const int subrsLine = font.SubrsLine;
  DeleteCommand(ctx);
  EXPECT_EQ(clipboard.Text(), "kept");
  // Entry 0 of the delete buffer belongs to the font listing; the encoding uses 1 and the kern
  // pairs use 2.
  EXPECT_EQ(state.DeleteBuffer[0], "Textline " + text + "\r\n");
  EXPECT_EQ(font.SubrsLine, subrsLine - 1);
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, LandmarkLinesAreNotDeleted) {
  for (int FontModel::*landmark : {&FontModel::VersionLine, &FontModel::FontNameLine, &FontModel::FullNameLine,
                                   &FontModel::EncodingLine, &FontModel::FontBBoxLine, &FontModel::SubrsLine,
                                   &FontModel::CharStringsLine, &FontModel::LastSubrLine}) {
    // The last subroutine itself may be cut, so for that landmark the line tested is the one after
    // it, which closes the array.
    const int line = font.*landmark + (landmark == &FontModel::LastSubrLine ? 1 : 0);
    const auto before = font.FontListing.size();
    CutCopyDelete(ctx, line, true, false, true);
    EXPECT_EQ(font.FontListing.size(), before) << font.LineText(line);
  }
  // One beep for each of the eight landmarks: a refused command tells the user and changes
  // nothing.
  EXPECT_EQ(host.beeps, 8);
  EXPECT_EQ(font.FontChanged, 0);
}

// No line is left at the old number, so the selection has to step back to stay inside the listing.
TEST_F(ListingClipboardTest, TheLastLineGoneSelectsTheOneBefore) {
  const int last = font.LineCount() - 1;
  view.SelectLine(last);
  DeleteCommand(ctx);
  EXPECT_EQ(listing.CurrentLine, last - 1);
}

TEST_F(ListingClipboardTest, AnEmptyClipboardPastesTheForeignOutlineRecord) {
  class ForeignClipboard : public MemoryClipboard {
   public:
    // A clipboard outline block: header, the name after 01 01, an outline
    // of no records and the end record (wx 300, s 0).
    std::string ForeignBlock() const override {
      // The explicit length of 19 is needed because the bytes contain zeros, where a plain C
      // string would end. The 08 ahead of the name is its length, and F7 C0 is the width: 0 * 256
      // + 192 + 108 = 300.
      return std::string(18, '@') + std::string("\x01\x01\x08imported\x08\0\0\0\x02\xF7\xC0\0", 19);
    }
  } foreign;
  // Shares everything with the fixture's context but the clipboard, so the result can be read from
  // the same font. The foreign block is used because this clipboard holds no text.
  EditContext foreignCtx{font, metrics, listing, settings, host, machine, foreign, view, state};
  // Pasting on the line after the last charstring adds the new one at the end, which makes it the
  // last.
  view.SelectLine(font.LastCharStringLine + 1);
  PasteCommand(foreignCtx);
  EXPECT_EQ(font.LineText(font.LastCharStringLine), "/imported");
  EXPECT_EQ(Code(font.LastCharStringLine), "0 300 hsbw closepath endchar ");
}

TEST_F(ListingClipboardTest, DuplicateSelectsTheCopyOfAnEntryAndKeepsACopiedTextLine) {
  view.SelectLine(font.CharStringsLine + 1);
  DuplicateCommand(ctx);
  EXPECT_EQ(CharStringNames(), (std::vector<std::string>{"/period", "/period", "/.notdef"}));
  EXPECT_EQ(listing.CurrentLine, font.CharStringsLine + 2);
  // Duplicating does not go through the clipboard, so whatever the user had copied before is kept.
  EXPECT_EQ(clipboard.Text(), "");

  view.SelectLine(font.SubrsLine + 1);
  DuplicateCommand(ctx);
  // A duplicated subroutine gets the next free number at the end of the array, like a pasted one.
  EXPECT_EQ(SubrLines(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(font.SubrBodies[1], font.SubrBodies[0]);
  EXPECT_EQ(listing.CurrentLine, font.LastSubrLine);

  view.SelectLine(12);
  const std::string text = font.LineText(12);
  DuplicateCommand(ctx);
  EXPECT_EQ(font.LineText(12), text);
  EXPECT_EQ(font.LineText(13), text);
  EXPECT_EQ(listing.CurrentLine, 13);
  EXPECT_EQ(font.FontChanged, 3);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, NoSecondLineOpensAnArrayAheadOfTheRealOne) {
  // A copy of the /Subrs or /CharStrings line ahead of it would open the
  // array twice in the saved font.
  const int lines = font.LineCount();
  // Both line numbers are read before the loop starts; they hold because neither command may
  // insert a line.
  for (int line : {font.SubrsLine, font.CharStringsLine}) {
    view.SelectLine(line);
    DuplicateCommand(ctx);
  }
  view.SelectLine(3);
  clipboard.SetText("Textline /CharStrings 5 dict dup begin\r\n");
  PasteCommand(ctx);
  EXPECT_EQ(font.LineCount(), lines);
  EXPECT_EQ(font.FontChanged, 0);

  // After the charstrings the key opens nothing.
  view.SelectLine(font.LastCharStringLine + 2);
  // The clipboard still holds the record refused above. Only the place has changed, and now the
  // same line is accepted.
  PasteCommand(ctx);
  EXPECT_EQ(font.LineCount(), lines + 1);
  EXPECT_TRUE(ModelConsistent(font));
}

TEST_F(ListingClipboardTest, InsertTextLineOnlyWhereTheLandmarksAllowIt) {
  struct Case {
    const char* what;
    int line;
    bool allowed;
  };
  // The insert goes ahead of the named line. That is why the /Subrs line itself is allowed, as the
  // new line lands before the array, while a line inside an array or between the two is not.
  const Case cases[] = {
      {"the header comment", 0, false},
      {"a header line", 3, true},
      {"the /Subrs line", font.SubrsLine, true},
      {"a subroutine", font.SubrsLine + 1, false},
      {"between the arrays", font.CharStringsLine - 1, false},
      {"a charstring", font.CharStringsLine + 1, false},
      {"the line after the charstrings", font.LastCharStringLine + 1, false},
      {"two lines after them", font.LastCharStringLine + 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLineInsertAllowed(font, c.line), c.allowed) << c.what;

  view.SelectLine(3);
  InsertTextLineCommand(ctx);
  EXPECT_EQ(font.LineText(3), "");
  EXPECT_EQ(listing.CurrentLine, 3);
  EXPECT_EQ(font.FontChanged, 1);
  // CharStringsLine is read again here, because the line inserted at 3 has moved it down by one.
  view.SelectLine(font.CharStringsLine + 1);
  InsertTextLineCommand(ctx);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_TRUE(ModelConsistent(font));
}

class EncodingClipboardTest : public EditFixture {
 protected:
  // Sends the commands to the encoding slots; view.slot then plays the part of the selected line.
  void SetUp() override { view.active = ClipList::Encoding; }
};

TEST_F(EncodingClipboardTest, CopyCutAndDeleteOfASlot) {
  view.slot = 65;
  CopyCommand(ctx, false);
  EXPECT_EQ(clipboard.Text(), "Encoding /A\r\n");
  view.slot = 66;
  CopyCommand(ctx, true);
  EXPECT_EQ(clipboard.Text(), "Encoding /A\r\nEncoding /B\r\n");
  EXPECT_EQ(font.FontChanged, 0);

  CutCommand(ctx);
  EXPECT_EQ(clipboard.Text(), "Encoding /B\r\n");
  EXPECT_EQ(font.EncodingVector[66], "/.notdef");
  // The undo text carries the slot number, which the clipboard record lacks: undo must put the
  // name back at 66, while a paste goes to whatever slot is selected.
  EXPECT_EQ(state.Undo.Text, "Encoding 66 /B");
  EXPECT_EQ(font.EncodingChanged, 1);

  view.slot = 67;
  DeleteCommand(ctx);
  EXPECT_EQ(state.DeleteBuffer[1], "Encoding /C\r\n");
  EXPECT_EQ(clipboard.Text(), "Encoding /B\r\n");
  EXPECT_EQ(font.EncodingVector[67], "/.notdef");
  EXPECT_EQ(font.FontChanged, 2);
}

TEST_F(EncodingClipboardTest, PasteFillsConsecutiveSlotsUntilARecordOfAnotherKind) {
  clipboard.SetText("Encoding /x\r\nEncoding /y\r\nTextline z\r\nEncoding /w\r\n");
  // 254 and 255 are the last two slots, so /x and /y just fit. The Textline record then ends the
  // paste with a beep, and /w behind it is not used.
  view.slot = 254;
  PasteCommand(ctx);
  EXPECT_EQ(font.EncodingVector[254], "/x");
  EXPECT_EQ(font.EncodingVector[255], "/y");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(font.FontChanged, 2);
}

TEST_F(EncodingClipboardTest, DuplicateCopiesTheNameIntoTheNextSlot) {
  view.slot = 65;
  DuplicateCommand(ctx);
  EXPECT_EQ(font.EncodingVector[66], "/A");
  EXPECT_EQ(view.slot, 66);
  // There is no slot after 255, so this duplicate does nothing and the counter stays at 1.
  view.slot = 255;
  DuplicateCommand(ctx);
  EXPECT_EQ(font.FontChanged, 1);
}

class KernClipboardTest : public EditFixture {
 protected:
  void SetUp() override {
    view.active = ClipList::KernPairs;
    metrics.PfmImage.assign(300, '\0');  // metric data is held, Windows ANSI
    metrics.UpdateWinCharsetVector(font);
    // The packed value holds the amount in the upper 16 bits, the first code in the next byte and
    // the second in the lowest: -80 * 65536 + 65 * 256 + 86 = -5226154 for the first pair.
    pairs = {{"/A /V -80", PackKernPair(-80, 65, 86)}, {"/T /o -40", PackKernPair(-40, 84, 111)}};
  }
  // A reference, so that filling pairs fills the metrics' own list, and the tests see each
  // command's effect through it.
  KernPairItems& pairs = metrics.KernPairList;
};

TEST_F(KernClipboardTest, PairsAreCopiedCutAndDeleted) {
  view.kernSelected = 0;
  CopyCommand(ctx, false);
  EXPECT_EQ(clipboard.Text(), "KernPair /A /V -80\r\n");
  view.kernSelected = 1;
  CutCommand(ctx);
  EXPECT_EQ(clipboard.Text(), "KernPair /T /o -40\r\n");
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(metrics.MetricsChanged, 1);
  // The cut pair was the last in the list, so the selection moves to the one before it.
  EXPECT_EQ(view.kernSelected, 0);
  DeleteCommand(ctx);
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(state.DeleteBuffer[2], "KernPair /A /V -80\r\n");
  // Kern pairs belong to the metrics; changing them must not mark the font as changed.
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(KernClipboardTest, PastedPairsNeedBothNamesEncoded) {
  view.kernSelected = 0;
  // The first record is good. The second has a name without a code and the third is incomplete, so
  // each gives a beep and is passed over. The fourth shows that a missing slash is added and that
  // 12.6 is rounded to 13.
  clipboard.SetText("KernPair /L /quoteright -120\r\nKernPair /A /notInTheEncoding -5\r\nKernPair /A\r\nKernPair y z 12.6\r\n");
  PasteCommand(ctx);
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1].Text, "/L /quoteright -120");
  // quoteright at its Windows code, not at its code in the font's encoding.
  EXPECT_EQ(pairs[1].Packed, PackKernPair(-120, 76, 146));
  EXPECT_EQ((pairs[1].Packed & 0xFF00) / 256, 76);
  EXPECT_EQ(pairs[1].Packed & 0xFF, 146);
  // The low half is masked off before the division. Without that, the positive codes would raise
  // the value and the division, which cuts toward zero, would give -119.
  EXPECT_EQ((pairs[1].Packed & static_cast<int32_t>(0xFFFF0000)) / 65536, -120);
  EXPECT_EQ(pairs[2].Text, "/y /z 13");
  EXPECT_EQ(host.beeps, 2);
  // The whole paste counts as one change, however many pairs it brings in.
  EXPECT_EQ(metrics.MetricsChanged, 1);
  // The good pairs go in after the selected one, at 1 and 2, and the selection ends on the last of
  // them; the old second pair is now at 3.
  EXPECT_EQ(view.kernSelected, 2);

  clipboard.SetText("KernPair /A /notInTheEncoding -5\r\n");
  PasteCommand(ctx);
  EXPECT_EQ(pairs.size(), 4u);
  EXPECT_EQ(host.beeps, 3);
}

// The window runs in the user's locale; a German one must not read 12.6 as 12.
TEST_F(KernClipboardTest, PastedAmountsReadTheirDecimalPointInEveryLocale) {
  CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << CommaDecimalLocale::Name << " is not available";
  view.kernSelected = 0;
  // Halves are rounded away from zero, so -7.5 becomes -8, and an exponent is understood: 1.5e1 is
  // 15.
  clipboard.SetText("KernPair y z 12.6\r\nKernPair L T -7.5\r\nKernPair T o 1.5e1\r\n");
  PasteCommand(ctx);
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[1].Text, "/y /z 13");
  EXPECT_EQ(pairs[2].Text, "/L /T -8");
  EXPECT_EQ(pairs[3].Text, "/T /o 15");
  EXPECT_EQ(pairs[1].Packed, PackKernPair(13, 121, 122));
}

TEST_F(KernClipboardTest, DuplicateInsertsThePairAgain) {
  view.kernSelected = 0;
  DuplicateCommand(ctx);
  ASSERT_EQ(pairs.size(), 3u);
  // The copy goes directly after the selected pair, ahead of /T /o.
  EXPECT_EQ(pairs[1].Text, "/A /V -80");
  EXPECT_EQ(pairs[1].Packed, pairs[0].Packed);
}

}  // namespace
}  // namespace vorn::test
