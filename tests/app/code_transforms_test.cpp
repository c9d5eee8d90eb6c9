// The code transformations on small fonts: Bind and its guards, the three
// expansions, one call expanded, the jump, subroutinizing, pasted unbound
// records and Decompose's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/code_transforms.h"
#include "app/edit_clipboard.h"
#include "pack/bind.h"
#include "pack/standard_subrs.h"
#include "tests/app/edit_fixture.h"

namespace vorn::test {
namespace {

// Base of the tests below. They work at two levels: the commands take ctx and show their result in
// view, host, clipboard or listing, while functions such as Bind, ExpandCalls and
// DecomposeCharString are called directly on font and host and return their text. Code read back
// from the font ends with a blank, since decoding writes one after each word.
class CodeTransforms : public EditFixture {
 protected:
  // The cases number their subroutines from 0: the new font's own goes.
  CodeTransforms() {
    while (font.SubrCount > 0) font.RemoveSubroutine(font.SubrCount - 1);
    // Emptying the font must not count as a change, because tests compare FontChanged with exact
    // numbers.
    font.FontChanged = 0;
  }
  // Subroutines 0, 1, ... with these texts (a text "" leaves one empty).
  void Subrs(const std::vector<std::string>& texts) {
    // An empty text goes straight to the font, which makes a subroutine without any code; the
    // others are encoded by the fixture's AddSubroutine. Numbers follow the order of the list and
    // continue after the subroutines already there.
    for (const std::string& text : texts) {
      if (text.empty()) {
        ASSERT_TRUE(font.AddSubroutine(""));
        continue;
      }
      AddSubroutine(text);
    }
  }
  // These take the numbers 0 to 4 when the font is empty, so a test's own subroutines then start
  // at 5.
  void StandardSubrs() {
    std::vector<std::string> texts;
    for (std::string_view text : StandardSubrTexts) texts.emplace_back(text);
    Subrs(texts);
  }
  // Fills up to subroutine number n - 1 with subroutines no code equals.
  void FillSubrsTo(int n) {
    while (font.SubrCount < n) AddSubroutine(std::to_string(1000 + font.SubrCount) + " 7 rlineto 3 hlineto return");
  }
  int Ordinal(int line) const { return line - font.CharStringsLine - 1; }
};

// --- Bind ---------------------------------------------------------------------------

struct BindCase {
  // Becomes part of the test's name, so it may hold just letters, digits and underscores, and must
  // differ from case to case.
  const char* Name;
  int FirstSubr;  // the subroutines get numbers from here on
  std::vector<std::string> SubrTexts;
  std::string Text;
  std::string Bound;
};

// Adds the table's parameter to the fixture, so that each case runs on a fresh font.
class BindCases : public CodeTransforms, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindCases, BindsAsExpected) {
  const BindCase& c = GetParam();
  // The filler comes first to push the case's subroutines up to their numbers: FirstSubr 12
  // creates 0 to 11, so the case's first one is 12. With 0 nothing is added.
  FillSubrsTo(c.FirstSubr);
  Subrs(c.SubrTexts);
  EXPECT_EQ(Bind(font, c.Text, host), c.Bound);
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.MessageTexts());
}

// A body is matched without its closing return, longer bodies before shorter ones. With equal
// lengths, subroutine 1 takes "3 4 rlineto 5 6 rlineto" first, and what is left no longer matches
// subroutine 0. In the later-pass case "1 1 rlineto" becomes "0 callsubr", which completes the
// body of subroutine 1. For whole words, "0 20 rlineto" must not match inside "10 20 rlineto". In
// the last case "300 callsubr" takes three bytes against two for "5 rlineto", so binding would
// gain nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, BindCases,
    ::testing::Values(
        BindCase{"BothOccurrencesOfSubr12", 12, {"10 20 rlineto 30 40 rlineto return"},
                 "0 500 hsbw 10 20 rlineto 30 40 rlineto 5 5 rmoveto 10 20 rlineto 30 40 rlineto endchar",
                 "0 500 hsbw 12 callsubr 5 5 rmoveto 12 callsubr endchar "},
        BindCase{"LongerFirstThenShorterWhereItStillOccurs", 0,
                 {"10 20 rlineto return", "10 20 rlineto 30 40 rlineto return"},
                 "10 20 rlineto 30 40 rlineto 10 20 rlineto endchar", "1 callsubr 0 callsubr endchar "},
        BindCase{"EqualLengthsBindTheHighestNumber", 0, {"1 2 rlineto 3 4 rlineto return", "3 4 rlineto 5 6 rlineto return"},
                 "1 2 rlineto 3 4 rlineto 5 6 rlineto endchar", "1 2 rlineto 1 callsubr endchar "},
        BindCase{"ACallOneBindingMadeIsBoundByALaterPass", 0, {"1 1 rlineto return", "0 callsubr 2 2 rlineto return"},
                 "1 1 rlineto 2 2 rlineto endchar", "1 callsubr endchar "},
        BindCase{"WholeWordsOnly", 0, {"0 20 rlineto 0 20 rlineto return"}, "10 20 rlineto 0 20 rlineto endchar",
                 "10 20 rlineto 0 20 rlineto endchar "},
        BindCase{"TextFormsOfTheCodeDoNotMatter", 0, {"10 20 rlineto 30 40 rlineto return"},
                 "  10   20 rlineto +30 40 rlineto   endchar", "0 callsubr endchar "},
        BindCase{"NoSubroutineLeavesTheText", 0, {"1 2 rlineto return"}, "5 5 rmoveto endchar", "5 5 rmoveto endchar "},
        // The guard: a bare callsubr would be found in every call it makes.
        BindCase{"BareCallsubrIsNoCandidate", 0, {"callsubr return", "5 5 rlineto 5 5 rlineto return"},
                 "3 callsubr 5 5 rlineto 5 5 rlineto endchar", "3 callsubr 1 callsubr endchar "},
        BindCase{"ASubroutineCallingItselfIsNoCandidate", 0, {"0 callsubr return"}, "0 callsubr endchar",
                 "0 callsubr endchar "},
        // Two forwarders to each other bind one into the other for ever; the
        // pass limit ends it and the shortest text met is the result.
        BindCase{"ForwarderRingEnds", 0, {"1 callsubr return", "0 callsubr return"}, "7 7 rlineto 0 callsubr endchar",
                 "7 7 rlineto 0 callsubr endchar "},
        BindCase{"ALongerResultKeepsTheText", 300, {"5 rlineto return"}, "5 rlineto endchar", "5 rlineto endchar "}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CodeTransforms, BindShowsItsProgressDuringTheFirstPass) {
  Subrs({"10 20 rlineto return", "10 20 rlineto 30 40 rlineto return"});
  Bind(font, "10 20 rlineto 30 40 rlineto endchar", host);
  // At least two, as further status texts may follow; the first two count the subroutines tried,
  // starting from 0 of 2.
  ASSERT_GE(host.statusHistory.size(), 2u);
  EXPECT_EQ(host.statusHistory[0], "Binding...  0 / 2");
  EXPECT_EQ(host.statusHistory[1], "Binding...  1 / 2");
  EXPECT_GE(host.eventsCalls, 2);
}

TEST_F(CodeTransforms, TextThatDoesNotEncodeComesBackAsItIs) {
  Subrs({"10 20 rlineto return"});
  // The unknown word stops the encoding, so the text is returned untouched, without even the
  // closing blank that decoded text has.
  EXPECT_EQ(Bind(font, "10 20 frobnicate", host), "10 20 frobnicate");
  EXPECT_FALSE(host.messages.empty());
}

// --- the expansions ---------------------------------------------------------------------

TEST_F(CodeTransforms, ExpoundInlinesCallsAndResolvesHintReplacement) {
  StandardSubrs();
  Subrs({"10 10 rmoveto 20 0 rlineto return", "0 100 hstem return"});  // 5, 6
  // "6 1 3 callothersubr pop callsubr" is the written-out form of hint replacement with subroutine
  // 6, which the standard subroutine 4 performs when called as "6 4 callsubr".
  const int line = AddCharString("/x", "0 500 hsbw 6 1 3 callothersubr pop callsubr 5 callsubr endchar");
  view.SelectLine(line);
  ExpandCallsCommand(ctx, ExpandMode::Expound);
  // Subroutine 5 is inlined without its return, but the hints stay behind a call: placed inline
  // they would add to the current hints instead of replacing them.
  EXPECT_EQ(view.code, "0 500 hsbw 6 4 callsubr 10 10 rmoveto 20 0 rlineto endchar");
  EXPECT_EQ(host.status, "");

  ExpandCallsCommand(ctx, ExpandMode::CopyUnbound);
  // The record carries the hints themselves between newhints and endhints, so it does not depend
  // on this font's subroutine numbers and can be pasted where they differ.
  EXPECT_EQ(clipboard.Text(), "UnboundChr /x 0 500 hsbw newhints 0 100 hstem endhints 10 10 rmoveto 20 0 rlineto endchar\r\n");

  // Alt+Z binds the expansion to the subroutines again.
  view.code = "something else";
  ExpandCallsCommand(ctx, ExpandMode::Rebind);
  // The text comes from the selected line, not from the box, as "something else" has left no
  // trace. "10 10 rmoveto 20 0 rlineto" is bound to subroutine 5 again.
  EXPECT_EQ(view.code, "0 500 hsbw 6 4 callsubr 5 callsubr endchar ");
}

TEST_F(CodeTransforms, ExpandingFlexInlinesTheFlexSubroutines) {
  StandardSubrs();
  // A complete flex: subroutine 1 opens it, seven moves are each followed by subroutine 2, and
  // subroutine 0 closes it.
  const int line = AddCharString(
      "/f", "0 500 hsbw 0 0 rmoveto 1 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr "
            "10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 50 60 0 "
            "callsubr closepath endchar");
  const auto result = ExpandCalls(font, host, line, ExpandMode::Expound);
  ASSERT_TRUE(result);
  // No call may remain, unlike in Decompose, which keeps the flex calls. Subroutine 1 turns into
  // "0 1 callothersubr" and subroutine 0 into the "3 0 callothersubr" sequence.
  EXPECT_EQ(result->Text.find("callsubr"), std::string::npos) << result->Text;
  EXPECT_NE(result->Text.find("0 1 callothersubr"), std::string::npos) << result->Text;
  EXPECT_NE(result->Text.find("50 60 3 0 callothersubr pop pop setcurrentpoint closepath endchar"), std::string::npos)
      << result->Text;
}

TEST_F(CodeTransforms, ASubroutineKeepsItsEndcharBeforeItsReturn) {
  // Subroutines 1 and 2 both call 0 and differ in the endchar. The return of the inlined
  // subroutine has to go, or the code would end after "1 1 rmoveto", while the outer return has to
  // stay.
  Subrs({"1 1 rmoveto return", "0 callsubr 2 2 rlineto endchar return", "0 callsubr 3 3 rlineto return"});
  const auto ended = ExpandCalls(font, host, font.FindSubrLine(1), ExpandMode::Expound);
  const auto plain = ExpandCalls(font, host, font.FindSubrLine(2), ExpandMode::Expound);
  ASSERT_TRUE(ended && plain);
  EXPECT_EQ(ended->Text, "1 1 rmoveto 2 2 rlineto endchar return");
  EXPECT_EQ(plain->Text, "1 1 rmoveto 3 3 rlineto return");
  const auto record = ExpandCalls(font, host, font.FindSubrLine(2), ExpandMode::CopyUnbound);
  ASSERT_TRUE(record);
  // A subroutine's record begins with its number where a charstring's has its name.
  EXPECT_EQ(record->Text, "UnboundSub 2 1 1 rmoveto 3 3 rlineto return\r\n");
}

TEST_F(CodeTransforms, ACompositeAsksForDecomposeFirst) {
  AddCharString("/a", "0 500 hsbw 0 0 rmoveto 100 0 rlineto closepath endchar");
  AddCharString("/acute", "0 300 hsbw 10 20 rmoveto 50 0 rlineto closepath endchar");
  // 97 and 194 are the standard encoding's codes for a and acute, which is how seac finds the two
  // glyphs added above.
  const int line = AddCharString("/aacute", "0 500 hsbw 0 100 200 97 194 seac");
  view.SelectLine(line);
  // Selecting the line makes the machine note whose accent it is showing; this checks the
  // precondition for the refusal below.
  ASSERT_EQ(machine.AccentOwner(), Ordinal(line));
  view.code = "untouched";
  ExpandCallsCommand(ctx, ExpandMode::Expound);
  EXPECT_EQ(host.status, " Use Decompose first (Alt+D)");
  EXPECT_EQ(view.code, "untouched");
}

TEST_F(CodeTransforms, AConversionErrorLeavesTheCodeBoxAndClearsTheAbort) {
  Subrs({"1 1 rmoveto return"});
  // The font has just subroutine 0, so the call of 7 cannot be resolved.
  const int line = AddCharString("/bad", "0 500 hsbw 7 callsubr endchar");
  view.SelectLine(line);
  host.messages.clear();  // the show's own report of the call
  view.code = "untouched";
  ExpandCallsCommand(ctx, ExpandMode::Expound);
  EXPECT_EQ(view.code, "untouched");
  ASSERT_EQ(host.messages.size(), 1u) << testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(host.messages[0].text.rfind("Cannot pack font program. (Error code 3)", 0), 0u) << host.messages[0].text;
  // The error raises an abort request on the way; if it stayed set, the next command would be
  // stopped before it began.
  EXPECT_FALSE(host.AbortRequested());
}

TEST_F(CodeTransforms, ExpandDoesNothingOutsideTheListing) {
  Subrs({"1 1 rmoveto return"});
  const int line = AddCharString("/x", "0 500 hsbw 0 callsubr endchar");
  view.SelectLine(line);
  // The charstring line is still selected, so the active list alone decides that the command does
  // nothing.
  view.active = ClipList::Encoding;
  view.code = "untouched";
  ExpandCallsCommand(ctx, ExpandMode::Expound);
  EXPECT_EQ(view.code, "untouched");
}

// --- Alt+X and Alt+J ------------------------------------------------------------------------

TEST_F(CodeTransforms, AltXReplacesTheCallUnderTheCursorBySubroutineCode) {
  // The five empty entries give the tested one the number 5. Its code goes on after the first
  // return, and that tail must not be inlined.
  Subrs({"", "", "", "", "", "10 10 rmoveto 20 0 rlineto return 99 hlineto return"});
  const int line = AddCharString("/x", "0 500 hsbw 5 callsubr endchar");
  view.SelectLine(line);
  // The cursor report on the callsubr (byte 6 of the body) finds subroutine 5.
  machine.CursorReport(Ordinal(line), 6, view);
  // 0 takes one byte, 500 two, hsbw one and 5 one, so callsubr is the sixth byte.
  ASSERT_EQ(machine.CursorSubr(), 5);
  view.code = "0 500 hsbw 5 callsubr endchar ";
  view.selStart = static_cast<int>(view.code.find("callsubr"));
  view.selLength = 0;
  ExpandOneCallCommand(ctx);
  EXPECT_EQ(view.code, "0 500 hsbw 10 10 rmoveto 20 0 rlineto endchar ");
  // The inserted code is left selected. "0 500 hsbw " is 11 characters long, so it starts where
  // the 5 stood; number and call were replaced together.
  EXPECT_EQ(view.selStart, 11);
  EXPECT_EQ(view.selLength, static_cast<int>(std::string("10 10 rmoveto 20 0 rlineto ").size()));

  // On a number that no callsubr follows nothing happens.
  view.code = "0 500 hsbw 5 rmoveto endchar ";
  // The machine still holds subroutine 5 from the cursor report, so it is the text in the box that
  // must prevent the replacement here.
  view.selStart = static_cast<int>(view.code.find("rmoveto"));
  ExpandOneCallCommand(ctx);
  EXPECT_EQ(view.code, "0 500 hsbw 5 rmoveto endchar ");

  // Alt+J selects the subroutine's line.
  JumpToSubrCommand(ctx);
  // The jump uses the subroutine the machine remembers, since the box no longer contains a
  // callsubr.
  EXPECT_EQ(listing.CurrentLine, font.FindSubrLine(5));
}

TEST_F(CodeTransforms, AltJWithoutACallUnderTheCursorStays) {
  const int line = AddCharString("/x", "0 500 hsbw endchar");
  view.SelectLine(line);
  // Selecting the line may have left a subroutine noted, so it is cleared to make sure there is no
  // target.
  machine.ForgetCursorSubr();
  JumpToSubrCommand(ctx);
  EXPECT_EQ(listing.CurrentLine, line);
}

// --- Subroutinize ---------------------------------------------------------------------------

TEST_F(CodeTransforms, SubroutinizeAddsANewSubroutineOrNamesTheEqualOne) {
  Subrs({"1 1 rmoveto return", "10 20 rlineto 30 40 rlineto return"});
  const int line = AddCharString("/x", "0 500 hsbw 10 20 rlineto 30 40 rlineto 7 7 rlineto endchar");
  view.SelectLine(line);
  view.code = "0 500 hsbw 10 20 rlineto 30 40 rlineto 7 7 rlineto endchar ";
  const auto select = [&](const std::string& part) {
    view.selStart = static_cast<int>(view.code.find(part));
    view.selLength = static_cast<int>(part.size());
  };
  // The blanks around the snippet must not matter: the comparison is by code, with a return added,
  // and so finds subroutine 1.
  select(" 10 20 rlineto 30 40 rlineto ");
  SubroutinizeCommand(ctx);
  EXPECT_EQ(host.status, "Subroutine exists at 1");
  EXPECT_EQ(font.SubrCount, 2);
  // The selection is dropped even though nothing was created.
  EXPECT_EQ(view.selLength, 0);

  select("30 40 rlineto 7 7 rlineto");
  SubroutinizeCommand(ctx);
  // The new number is the former count: 0 and 1 exist, so the snippet becomes 2, and its return is
  // added for it.
  EXPECT_EQ(host.status, "Subroutine 2 created");
  ASSERT_EQ(font.SubrCount, 3);
  EXPECT_EQ(DecodeCharString(font.SubrBodies[2]), "30 40 rlineto 7 7 rlineto return ");
  EXPECT_EQ(font.FontChanged, 1);
  // The shown charstring keeps its place in the listing.
  EXPECT_EQ(listing.CurrentLine, line + 1);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/x");

  select("7 rlineto");
  // One number with its command is too little to be worth a subroutine; the message is given and
  // the count stays at 3.
  SubroutinizeCommand(ctx);
  EXPECT_EQ(host.MessageTexts().back(), "Code snippet invalid or too small");
  EXPECT_EQ(font.SubrCount, 3);
}

// --- pasted unbound records ----------------------------------------------------------------------

TEST_F(CodeTransforms, PastedUnboundRecordsAreBoundWithTheirHintBlocksResolved) {
  StandardSubrs();
  Subrs({"10 10 rmoveto 20 0 rlineto return", "0 100 hstem return"});  // 5, 6
  const int anchor = AddCharString("/x", "0 500 hsbw endchar");
  view.SelectLine(anchor);
  // The first hint block equals subroutine 6 and becomes "6 4 callsubr". The second, "5 77 hstem",
  // has no equal, so it needs a subroutine of its own. The drawing code in between is bound to
  // subroutine 5.
  clipboard.SetText(
      "UnboundChr /y 0 500 hsbw newhints 0 100 hstem endhints 10 10 rmoveto 20 0 rlineto newhints 5 77 hstem "
      "endhints 1 1 rlineto endchar\r\n");
  const InsertResult result = PasteAtLine(ctx, anchor);
  // Counts pasted records; the subroutine created on the way is reported in the status instead.
  ASSERT_EQ(result.Inserted, 1);
  // The unknown hint block became a new subroutine 7, the lines after it moved.
  ASSERT_EQ(font.SubrCount, 8);
  EXPECT_EQ(DecodeCharString(font.SubrBodies[7]), "5 77 hstem return ");
  EXPECT_EQ(host.status, " 1 subroutine(s) added (7)");
  // Looked up by name, because the added subroutine has moved the charstring lines since the
  // anchor was taken.
  const int y = font.FindCharStringLine("/y");
  ASSERT_GT(y, 0);
  EXPECT_EQ(Code(y), "0 500 hsbw 6 4 callsubr 5 callsubr 7 4 callsubr 1 1 rlineto endchar ");
  EXPECT_EQ(listing.CurrentLine, y);
  EXPECT_TRUE(ModelConsistent(font));

  // A subroutine record likewise, as the new last subroutine.
  clipboard.SetText("UnboundSub 3 10 10 rmoveto 20 0 rlineto 1 1 rlineto return\r\n");
  PasteAtLine(ctx, font.LastSubrLine);
  ASSERT_EQ(font.SubrCount, 9);
  // The 3 in the record is not used as a position: the font had 8 subroutines, so this one becomes
  // number 8.
  EXPECT_EQ(DecodeCharString(font.SubrBodies[8]), "5 callsubr 1 1 rlineto return ");
}

// --- Decompose --------------------------------------------------------------------------------

TEST_F(CodeTransforms, DecomposeMovesTheAccentAndItsHintsIntoPlace) {
  StandardSubrs();
  AddCharString("/a", "0 500 hsbw 0 80 hstem 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar");
  AddCharString("/acute", "20 300 hsbw 5 30 hstem 10 40 vstem 10 20 rmoveto 50 0 rlineto closepath endchar");
  // The seac arguments are the accent's side bearing 20, its shift of 100 across (adx) and 200 up
  // (ady), then the codes of base and accent.
  const int line = AddCharString("/aacute", "0 500 hsbw 20 100 200 97 194 seac");
  view.SelectLine(line);
  ASSERT_EQ(machine.AccentOwner(), Ordinal(line));
  DecomposeCommand(ctx);
  // The accent's hints went into a new hint-replacement subroutine, hstem by
  // ady and vstem by adx.
  ASSERT_EQ(font.SubrCount, 6);
  // Positions move and widths stay: 5 + 200 = 205 for the hstem, 10 + 100 = 110 for the vstem.
  EXPECT_EQ(DecodeCharString(font.SubrBodies[5]), "205 30 hstem 110 40 vstem return ");
  // The base comes first with its own hints but without its endchar, which would end the glyph
  // before the accent is drawn. Runs of five blanks set the parts apart.
  EXPECT_EQ(view.code.rfind("0 500 hsbw     0 80 hstem 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath     ", 0), 0u)
      << view.code;
  // The accent's hints are switched on by hint replacement, so that they take the place of the
  // base's hints instead of joining them.
  EXPECT_NE(view.code.find("5 4 callsubr"), std::string::npos) << view.code;
  EXPECT_EQ(view.code.find("seac"), std::string::npos) << view.code;
  EXPECT_TRUE(view.code.ends_with("     endchar")) << view.code;
  // The preview drew the decomposed body; the composite keeps its own until "&Change".
  EXPECT_EQ(view.previews, 1);
  EXPECT_EQ(Code(font.FindCharStringLine("/aacute")), "0 500 hsbw 20 100 200 97 194 seac ");
}

TEST_F(CodeTransforms, DecomposeOfAnAccentWithoutHintsDropsItsEmptyHintBlock) {
  StandardSubrs();
  AddCharString("/a", "0 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar");
  AddCharString("/acute", "20 300 hsbw 10 20 rmoveto 50 0 rlineto closepath endchar");
  const int line = AddCharString("/aacute", "0 500 hsbw 20 100 200 97 194 seac");
  // Called by ordinal, without selecting the line or touching the code box.
  const auto result = DecomposeCharString(font, host, Ordinal(line));
  ASSERT_TRUE(result);
  // An empty block must not be turned into an empty subroutine: the count stays at the five
  // standard ones, and no call is left in the text.
  EXPECT_EQ(font.SubrCount, 5);
  EXPECT_EQ(result->Text.find("newhints"), std::string::npos) << result->Text;
  EXPECT_EQ(result->Text.find("callsubr"), std::string::npos) << result->Text;
}

TEST_F(CodeTransforms, DecomposeKeepsTheStandardFlexSubroutinesAsCalls) {
  StandardSubrs();
  AddCharString("/a", "0 500 hsbw 0 0 rmoveto 1 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto "
                      "2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto 2 callsubr 10 0 rmoveto "
                      "2 callsubr 50 60 0 callsubr closepath endchar");
  AddCharString("/acute", "20 300 hsbw 10 20 rmoveto 50 0 rlineto closepath endchar");
  const int line = AddCharString("/aacute", "0 500 hsbw 20 100 200 97 194 seac");
  const auto result = DecomposeCharString(font, host, Ordinal(line));
  ASSERT_TRUE(result);
  // Calls of the standard flex subroutines are kept so that the result stays as short as the
  // base's own code; callothersubr in the text would mean that they had been inlined.
  EXPECT_NE(result->Text.find("0 0 rmoveto 1 callsubr 10 0 rmoveto 2 callsubr"), std::string::npos) << result->Text;
  EXPECT_NE(result->Text.find("50 60 0 callsubr"), std::string::npos) << result->Text;
  EXPECT_EQ(result->Text.find("callothersubr"), std::string::npos) << result->Text;
}

TEST_F(CodeTransforms, DecomposeWithoutHsbwSaysSo) {
  AddCharString("/a", "0 500 hsbw 0 0 rmoveto 100 0 rlineto closepath endchar");
  AddCharString("/acute", "20 300 hsbw 10 20 rmoveto 50 0 rlineto closepath endchar");
  // The composite opens with sbw while both of its parts use hsbw, so the composite itself causes
  // the failure. It ends with one message and no result.
  const int line = AddCharString("/aacute", "0 0 500 0 sbw 20 100 200 97 194 seac");
  EXPECT_FALSE(DecomposeCharString(font, host, Ordinal(line)));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"'hsbw' not found"});
}

TEST_F(CodeTransforms, DecomposeOfAPlainCharStringDoesNothing) {
  const int line = AddCharString("/a", "0 500 hsbw 0 0 rmoveto 100 0 rlineto closepath endchar");
  view.SelectLine(line);
  view.code = "untouched";
  DecomposeCommand(ctx);
  // Without a seac there is no accent to place, and both the command and the function beneath it
  // decline: the box keeps its text and the result is empty.
  EXPECT_EQ(view.code, "untouched");
  EXPECT_FALSE(DecomposeCharString(font, host, Ordinal(line)));
}

}  // namespace
}  // namespace vorn::test
