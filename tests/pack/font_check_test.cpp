// The font check on small fonts: Font info's text, Check font bounding
// box (nesting, unused subroutines and their removal, the suggestion and
// the insertion), Remove junk subroutines (duplicates, bare returns,
// forwarders, a call it cannot redirect, Esc) and RearrangeCalls. Every
// change of the subroutines must leave each glyph drawing as before.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "glyph/interpreter.h"
#include "pack/bbox_check.h"
#include "pack/font_info.h"
#include "pack/junk_subroutines.h"
#include "pack/rearrange_calls.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/conversion_fixture.h"
#include "tests/support/model_consistency.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// The contours every charstring draws, in order.
std::vector<OutlineSummary> Drawings(const FontModel& font) {
  // One interpreter serves the whole font, so it is reset before each charstring to keep the state
  // of one glyph out of the next. The results stand in charstring order, and a blank glyph still
  // takes its place, so equal indexes in two lists mean the same glyph.
  Interpreter machine(font);
  std::vector<OutlineSummary> all;
  for (int i = 0; i < font.CharStringCount; ++i) {
    machine.Reset();
    SummarySink sink;
    machine.RunOutline(font.CharStringBodies[static_cast<std::size_t>(i)], role::Shown, sink);
    NormalizeContours(sink.summary.Contours);
    all.push_back(sink.summary);
  }
  return all;
}

// The first list must be taken before the font is changed. Glyphs are paired by index, not by
// name, so a test that drops a charstring has to do so before it takes that list. An empty string
// from CompareOutlines means no difference.
void ExpectSameDrawings(const std::vector<OutlineSummary>& before, const FontModel& font) {
  const std::vector<OutlineSummary> after = Drawings(font);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(CompareOutlines(after[i], before[i], Rounding{}), "") << font.LineText(font.CharStringsLine + 1 + static_cast<int>(i));
  }
}

// The decoded text ends with a blank after the last command, which is why the expected strings
// below do too.
std::string Text(const std::string& body) { return DecodeCharString(body); }

// --- Font info -------------------------------------------------------------------

TEST(FontInfo, ListsSubrsWithoutReturnDuplicatesAndTheFiles) {
  std::vector<std::string> subrs;
  // The first number differs in each body, so that no two are equal except the ones planted below.
  for (int k = 0; k < 41; ++k) subrs.push_back(std::to_string(k) + " 0 rmoveto return");
  // Three equal bodies make one group, 3=17=40, with two copies to spare. 40 is the last
  // subroutine, so a search that stopped one short would miss it.
  subrs[3] = subrs[17] = subrs[40] = "5 5 rlineto return";
  subrs[9] = "1 1 rlineto";  // no return
  subrs[20] = "";            // empty: no return either
  FontModel font = BuildFont(subrs, {{"/A", "0 500 hsbw endchar"}, {"/B", "0 600 hsbw 1 callsubr endchar"}});
  font.FontFolder = "/fonts";
  font.FontFileName = "test.pfb";
  font.FontChanged = 2;
  ScriptedHost host;
  FontInfoMetrics metrics;
  metrics.Held = true;
  metrics.KernPairs = 12;
  metrics.MetricsChanged = 1;
  metrics.MetricFolder = "/fonts";
  metrics.MetricFileName = "test.pfm";
  const std::string text = FontInfoText(font, metrics, host);

  long long subrBytes = 0;
  for (const std::string& b : font.SubrBodies) subrBytes += static_cast<long long>(b.size());
  // The first body of a group does not count as waste, so the text reports twice this size. Each
  // small number and each command here takes one byte: 4 bytes for the body, 8 bytes for the two
  // spare copies.
  const std::size_t dup = Body("5 5 rlineto return").size();
  const std::size_t chars = font.CharStringBodies[0].size() + font.CharStringBodies[1].size();
  EXPECT_EQ(text, "Subrs array size: 41 entries, " + std::to_string(subrBytes) +
                      " bytes occupied in VM\n"
                      "! No 'return' in subr(s): 9, 20\n"
                      "! Duplicated subrs: 3=17=40\n"
                      "CharStrings dict size: 2 entries, " +
                      std::to_string(chars) +
                      " bytes occupied in VM\n"
                      "Changes in PFB: 2\n\n"
                      "KernPairs: 12\n"
                      "Changes in PFM: 1\n\n" +
                      std::to_string(2 * dup) +
                      " bytes in 2 duplicated subrs\n\n"
                      "Outline font file: /fonts/test.pfb\n"
                      "Font metric file: /fonts/test.pfm");
  // The status line counts through the subroutines during the check and is empty again at the end.
  EXPECT_EQ(host.status, "");
  EXPECT_EQ(host.statusHistory.front(), "Checking subrs... 0 / 41");

  // Without metric data, changes or duplicates the text is shorter.
  FontModel plain = BuildFont({"return"}, {{"/A", "0 500 hsbw endchar"}});
  // The path of the metric file is left empty here, yet its line still appears, while the lines
  // for kerning pairs and changes drop out.
  plain.FontFolder = "/f";
  plain.FontFileName = "p.pfb";
  EXPECT_EQ(FontInfoText(plain, {}, host),
            "Subrs array size: 1 entries, 1 bytes occupied in VM\n"
            "CharStrings dict size: 1 entries, " +
                std::to_string(plain.CharStringBodies[0].size()) +
                " bytes occupied in VM\n\n"
                "Outline font file: /f/p.pfb\n"
                "Font metric file: ");
  FontModel none;
  EXPECT_EQ(FontInfoText(none, {}, host), "");
}

// --- Check font bounding box -------------------------------------------------------

// Subroutines 0 .. 4 standard, 5 .. 15 a chain (each calls the next), 16
// "return" never called, 17 a longer one never called, 18 empty, 19 called.
FontModel NestingFont() {
  // The chain is what makes the depth: entering at 5 passes through 11 subroutines down to 15,
  // entering at 6 through 10. That puts /deep just over the limit and /fine just on it.
  std::vector<std::string> subrs = StandardSubrs;
  for (int k = 5; k < 15; ++k) subrs.push_back(std::to_string(k + 1) + " callsubr return");
  subrs.push_back("10 10 rlineto return");  // 15
  subrs.push_back("return");                // 16
  subrs.push_back("7 7 rlineto return");    // 17
  subrs.push_back("");                      // 18
  subrs.push_back("8 8 rlineto return");    // 19
  FontModel font = BuildFont(subrs, {
                                        // 11 deep: 5 -> 6 -> ... -> 15
                                        {"/deep", "0 500 hsbw 100 -20 rmoveto 5 callsubr 300 400 rlineto endchar"},
                                        // 10 deep: 6 -> ... -> 15
                                        {"/fine", "0 500 hsbw -30 10 rmoveto 6 callsubr endchar"},
                                        {"/space", "0 250 hsbw 3 4 callsubr endchar"},
                                        {"/dot", "0 300 hsbw 0 0 rmoveto 19 callsubr endchar"},
                                    });
  // The box fits what the glyphs draw. /deep starts at 100 -20, moves by 10 10 in subroutine 15 to
  // 110 -10, then by 300 400 to 410 390. /fine starts at -30 10 and gives the left side. Changing
  // any of these numbers means changing this line as well.
  font.InsertTextLine(1, "/FontMatrix [0.001 0 0 0.001 0 0] readonly def");
  font.InsertTextLine(2, "/FontBBox {-30 -20 410 390} readonly def");
  // ParseFontBBox takes no line number, so the model must know the line before the call.
  font.FontBBoxLine = 2;
  font.ParseFontBBox();
  return font;
}

TEST(CheckFontBoundingBox, ListsDeepNestingAndUnusedSubroutinesAndRemovesThemOnYes) {
  FontModel font = NestingFont();
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  // The host hands out the queued answers to questions; with none queued it answers No.
  host.answers.push_back(answer::Yes);
  Interpreter machine(font);
  std::vector<int> selected;
  const BoundingBoxCheck check = CheckFontBoundingBox(
      font, machine, host, [&](int line, const std::vector<ListingChange>&) { selected.push_back(line); });
  ASSERT_EQ(host.messages.size(), 1u);
  // Both findings share one message. 16 and 18 are unused as well but hold no drawing, so they are
  // not listed, and neither are the standard subroutines 0 to 2, which no glyph here calls.
  EXPECT_EQ(host.messages[0].text,
            "Subroutine calls nested too deep in character(s):\n/deep\n\n"
            "Non-empty subroutine(s) never called:\n\n17\n\nDo you want to remove unused subroutine(s)?");
  // The second button, No, is the default, so pressing Enter does not remove anything.
  EXPECT_EQ(host.messages[0].style, mb::YesNo | mb::IconQuestion | mb::DefButton2);
  EXPECT_TRUE(check.SubrsRemoved);
  // Unused ones in the middle stay as bare returns (the empty 18 too).
  EXPECT_EQ(font.SubrCount, 20);
  // The byte 0x0b is the Type 1 return command, so a stray call to one of these would come
  // straight back.
  EXPECT_EQ(font.SubrBodies[16], "\x0b");
  EXPECT_EQ(font.SubrBodies[17], "\x0b");
  EXPECT_EQ(font.SubrBodies[18], "\x0b");
  // The whole removal counts as one change, however many bodies it touched.
  EXPECT_EQ(font.FontChanged, 1);
  ExpectSameDrawings(before, font);
  // The box: the on-curve points of /deep and /fine, the space adds nothing.
  EXPECT_EQ(check.NewBBox, "/FontBBox{-30 -20 410 390}readonly def");
  EXPECT_FALSE(check.Differs);
  // The existing line agrees with the computed box, so there is no line to point the user to.
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(host.status, check.NewBBox);
}

TEST(CheckFontBoundingBox, NoChangesWithoutYesAndNothingBelowFourIsDeleted) {
  // There is neither a box line nor a matrix line in this font, so the question about unused
  // subroutines is the one message to expect.
  FontModel font = BuildFont({"", "", "", "", "", "9 9 rlineto return"}, {{"/A", "0 500 hsbw 0 0 rmoveto 5 5 rlineto endchar"}});
  ScriptedHost host;  // answers No
  Interpreter machine(font);
  CheckFontBoundingBox(font, machine, host, {});
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(font.SubrCount, 6);
  EXPECT_EQ(font.FontChanged, 0);
  // The same font is checked again, which works because the refused run left it as it was.
  host.answers.push_back(answer::Yes);
  CheckFontBoundingBox(font, machine, host, {});
  // 5 was blanked and went; 4 .. 0 are empty but stay from 4 down... 4 goes
  // too (it is checked), 0 .. 3 never.
  EXPECT_EQ(font.SubrCount, 4);
}

TEST(CheckFontBoundingBox, TrailingUnusedSubroutinesGoOnYes) {
  FontModel font = NestingFont();
  // /dot is given a body without its call, so the run of unused subroutines now reaches the end of
  // the array.
  font.CharStringBodies[3] = Body("0 300 hsbw endchar");  // 19 is no longer called
  ScriptedHost host;
  host.answers.push_back(answer::Yes);
  Interpreter machine(font);
  CheckFontBoundingBox(font, machine, host, {});
  EXPECT_EQ(host.messages[0].text,
            "Subroutine calls nested too deep in character(s):\n/deep\n\n"
            "Non-empty subroutine(s) never called:\n\n17, 19\n\nDo you want to remove unused subroutine(s)?");
  // 19 .. 16 are bare returns or empty from the end: they go.
  EXPECT_EQ(font.SubrCount, 16);
}

TEST(CheckFontBoundingBox, OnlyDeepNestingIsAnInformation) {
  FontModel font = NestingFont();
  // 17 was the one unused subroutine with a drawing in it. As a bare return it is no longer worth
  // a question, which leaves the nesting report with a plain OK button.
  font.SubrBodies[17] = Body("return");
  ScriptedHost host;
  Interpreter machine(font);
  CheckFontBoundingBox(font, machine, host, {});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].style, mb::Ok | mb::IconInformation);
  EXPECT_EQ(host.messages[0].text, "Subroutine calls nested too deep in character(s):\n/deep\n\n");
}

// One font setup and what the check should do with it. An Answer of 0 queues nothing, for the
// cases where no question about the box is expected.
struct BoxCase {
  const char* Existing;   // the /FontBBox line, or nullptr
  bool Matrix;            // a /FontMatrix line
  int Answer;             // to the insertion question
  bool Suggested;         // a line gets the suggestion
  bool Inserted;
};

TEST(CheckFontBoundingBox, SuggestsOrInsertsTheLineWhenAValueDiffersByMoreThanOne) {
  // The glyph below starts at -30 -20 and ends at 410 410. In the first case all four values are
  // off by exactly 1, which is still accepted; in the second a single value off by 2 is enough for
  // a suggestion.
  const BoxCase cases[] = {
      {"/FontBBox {-29 -21 411 409} readonly def", true, 0, false, false},  // within 1: nothing
      {"/FontBBox {-32 -20 410 410} readonly def", true, 0, true, false},   // llx off by 2
      {"  /FontBBox{0 0 0 0}readonly def", true, 0, true, false},           // leading blanks
      {nullptr, true, answer::Yes, false, true},
      {nullptr, true, answer::No, false, false},
      {nullptr, false, 0, false, false},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.Existing ? c.Existing : "none");
    // The call 3 4 callsubr keeps subroutine 4 in use. Otherwise it would be reported as never
    // called, and the box question would not be the single message.
    FontModel font = BuildFont(StandardSubrs, {{"/A", "0 500 hsbw 3 4 callsubr -30 -20 rmoveto 440 430 rlineto endchar"}});
    int line = 1;
    if (c.Matrix) font.InsertTextLine(line++, "/FontMatrix [0.001 0 0 0.001 0 0] readonly def");
    font.InsertTextLine(line, "/Private 8 dict dup begin");
    if (c.Existing) {
      font.InsertTextLine(line, c.Existing);
      font.FontBBoxLine = line;
      font.ParseFontBBox();
    }
    ScriptedHost host;
    if (c.Answer) host.answers.push_back(c.Answer);
    Interpreter machine(font);
    std::vector<int> selected;
    const BoundingBoxCheck check = CheckFontBoundingBox(
        font, machine, host, [&](int l, const std::vector<ListingChange>&) { selected.push_back(l); });
    EXPECT_EQ(check.NewBBox, "/FontBBox{-30 -20 410 410}readonly def");
    EXPECT_EQ(check.SuggestLine >= 0, c.Suggested);
    // A suggestion selects the line that holds the present box and leaves its text alone.
    if (c.Suggested) EXPECT_EQ(selected, std::vector<int>{line});
    EXPECT_EQ(check.Inserted, c.Inserted);
    if (!c.Existing && c.Matrix) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "Font bounding box definition not found.\n\nDo you want to insert /FontBBox line?");
      // The place for the new line is selected whether the answer is Yes or No.
      EXPECT_EQ(selected, std::vector<int>{2});
    }
    if (c.Inserted) {
      EXPECT_EQ(font.LineText(2), check.NewBBox);
      EXPECT_EQ(font.FontBBoxLine, 2);
      // The insertion must refresh the parsed values and the line number along with the text, or
      // later code would work with a box the font no longer states.
      EXPECT_EQ(font.FontBBox, (std::array<int16_t, 4>{-30, -20, 410, 410}));
      EXPECT_EQ(font.FontChanged, 1);
      EXPECT_EQ(check.LineChanges, (std::vector<ListingChange>{{2, 0, 1}}));
    } else {
      // Suggesting a line and refusing the insertion both leave the change count alone.
      EXPECT_EQ(font.FontChanged, 0);
    }
  }
}

TEST(CheckFontBoundingBox, AMultipleMasterFontGetsNoSuggestion) {
  FontModel font = BuildFont(StandardSubrs, {{"/A", "0 500 hsbw 0 0 rmoveto 440 430 rlineto endchar"}});
  font.InsertTextLine(1, "/FontBBox {0 0 0 0} readonly def");
  font.FontBBoxLine = 1;
  // The line says 0 0 0 0 and the glyph reaches 440 430, which would bring a suggestion in a font
  // with a single master. With two masters the computed box is still shown in the status line, but
  // no line is offered.
  font.MasterCount = 2;
  ScriptedHost host;
  Interpreter machine(font);
  const BoundingBoxCheck check = CheckFontBoundingBox(font, machine, host, {});
  EXPECT_EQ(check.SuggestLine, -1);
  EXPECT_EQ(host.status, "/FontBBox{0 0 440 430}readonly def");
}

// --- Remove junk subroutines ----------------------------------------------------------

// 5 live, 6 live, 7 live, 8 forwards to 5, 9 empty, 10 a bare return, 11 a
// duplicate of 7, 12 forwards to 6, 13 live, 14 a hint-replacement
// subroutine equal to 13, 15 a duplicate of 5 called only through a
// computed number, 16 a one-byte closepath (no bare return).
FontModel JunkFont() {
  // The numbers in the comment above come from the order of this list, which starts at 5, so a
  // body put in the middle shifts the callers below and the expectations of several tests.
  std::vector<std::string> subrs = StandardSubrs;
  subrs.insert(subrs.end(), {"10 20 rlineto return", "30 40 rlineto return", "1 1 rlineto return", "5 callsubr return",
                             "", "return", "1 1 rlineto return", "6 callsubr return", "50 50 rlineto return",
                             "50 50 rlineto return", "10 20 rlineto return", "closepath"});
  return BuildFont(subrs, {
                              {"/a", "0 500 hsbw 0 0 rmoveto 5 callsubr 8 callsubr 9 callsubr 10 callsubr endchar"},
                              {"/b", "0 500 hsbw 0 0 rmoveto 11 callsubr 12 callsubr 13 callsubr 16 callsubr endchar"},
                              {"/c", "0 500 hsbw 0 0 rmoveto 14 4 callsubr 7 callsubr 14 1 3 callothersubr pop callsubr "
                                     "6 callsubr endchar"},
                              {"/d", "0 500 hsbw 0 0 rmoveto 30 2 div callsubr 7 callsubr endchar"},
                          });
}

TEST(RemoveJunk, RedirectsEveryJunkCallAndCompactsTheArray) {
  FontModel font = JunkFont();
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
  ExpectSameDrawings(before, font);
  const auto kind = [&](int k) { return result.Junk[static_cast<std::size_t>(k)].Kind; };
  // A forwarder is replaced by what it calls, and of two equal bodies the higher number gives way
  // to the lower.
  EXPECT_EQ(result.Junk[8].Target, 5);
  EXPECT_EQ(result.Junk[12].Target, 6);
  EXPECT_EQ(result.Junk[14].Target, 13);
  // Its body is a bare return like that of 10, but it has a fixed role in the standard set and so
  // is not junk.
  EXPECT_EQ(kind(3), JunkKind::Protected);  // the return subroutine
  EXPECT_EQ(kind(16), JunkKind::Live);      // one byte, but no return
  EXPECT_EQ(kind(11), JunkKind::Redirected);
  // 15's only caller computes its number: it stays where it is.
  EXPECT_EQ(result.LeftInPlace, std::vector<int>{15});
  // A step holds the two lines of the progress window with a bar between them. In 15=>5/17 the
  // last number is the size of the array at that time.
  EXPECT_NE(std::find(host.progressSteps.begin(), host.progressSteps.end(),
                      "Subr 15 was called unusual way, left in place.|Rearranging calls... 15=>5/17  Checking..."),
            host.progressSteps.end());
  // Junk: 8, 9, 10, 11, 12 and 14 (a duplicate of 13); 6 live ones and 15, 16 remain.
  // 16 and 13 move down into 8 and 9; 10 .. 14 stay holes (bare returns)
  // below 15, which stays: only 16's old place goes.
  EXPECT_EQ(result.Removed, 1);
  EXPECT_EQ(font.SubrCount, 16);
  EXPECT_EQ(host.status, "1 subroutines removed");
  // The body moves as it is: it had no return before and gets none.
  EXPECT_EQ(Text(font.SubrBodies[8]), "closepath ");
  EXPECT_EQ(Text(font.SubrBodies[9]), "50 50 rlineto return ");
  // 13 is a hole too, because its body has moved to 9 and its callers with it.
  for (const int hole : {10, 11, 12, 13, 14}) EXPECT_EQ(font.SubrBodies[static_cast<std::size_t>(hole)], "\x0b") << hole;
  // Many redirections and moves make up this run, yet it counts as one change.
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_TRUE(result.Changed);
  EXPECT_FALSE(host.progressVisible);
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_FALSE(host.Busy());
  // Standard subroutine 4 still carries the hint replacement.
  EXPECT_EQ(Text(font.SubrBodies[4]), "1 3 callothersubr pop callsubr return ");
}

TEST(RemoveJunk, WithoutAComputedCallEveryJunkSubroutineGoes) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check);
    FontModel font = JunkFont();
    // The glyph goes before the drawings are taken, since they are compared by index. With it goes
    // the computed call, so 15 can now be redirected to 5.
    font.RemoveCharString(3);  // no /d
    const std::vector<OutlineSummary> before = Drawings(font);
    ScriptedHost host;
    const JunkRemoval result = RemoveJunkSubroutines(font, host, check);
    ExpectSameDrawings(before, font);
    // 8 .. 12, 14 and 15 were junk; 13 and 16 fill two of the holes.
    EXPECT_EQ(result.Removed, 7);
    EXPECT_EQ(font.SubrCount, 10);
    EXPECT_TRUE(result.LeftInPlace.empty());
  }
}

TEST(RemoveJunk, EscStopsAndNothingStillCalledIsCutOff) {
  // The request to stop arrives at a later event call in each round, so the run is interrupted at
  // many different points. Whatever was done by then must leave a font that draws the same.
  for (int call = 1; call < 30; ++call) {
    SCOPED_TRACE(call);
    FontModel font = JunkFont();
    const std::vector<OutlineSummary> before = Drawings(font);
    ScriptedHost host;
    host.abortOnEventsCall = call;
    const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
    ExpectSameDrawings(before, font);
    EXPECT_FALSE(host.AbortRequested());
    EXPECT_EQ(host.status, std::to_string(result.Removed) + " subroutines removed");
    // A round whose event call is not reached runs to its end, hence the condition. Even a full
    // run on this font removes just one subroutine, so a stopped one may not remove more.
    if (result.Aborted) EXPECT_LE(result.Removed, 1);
    }
}

TEST(RemoveJunk, AddsAReturnSubroutineWhenThereIsNone) {
  // The empty subroutine 1 is called, and its callers need a bare return to go to, but none of the
  // three bodies is one.
  FontModel font = BuildFont({"1 2 rlineto return", "", "1 2 rlineto return"},
                             {{"/a", "0 500 hsbw 0 0 rmoveto 0 callsubr 1 callsubr 2 callsubr endchar"}});
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
  ExpectSameDrawings(before, font);
  // 3 (the new return) moves into 1, 2 and the old 3 go.
  EXPECT_EQ(font.SubrCount, 2);
  // The count includes the added subroutine: the array grew from 3 to 4 and then shrank to 2, so 2
  // are removed although the font is just one shorter than at the start.
  EXPECT_EQ(result.Removed, 2);
  EXPECT_EQ(font.SubrBodies[1], "\x0b");
}

TEST(RemoveJunk, MultipleMasterFontsKeepBareReturnsAtFiveAndSix) {
  std::vector<std::string> subrs = StandardSubrs;
  // Even as a bare return 4 must stay protected, in both rounds.
  subrs[4] = "return";
  subrs.insert(subrs.end(), {"return", "return", "return", "9 9 rlineto return"});
  for (const int masters : {0, 2}) {
    SCOPED_TRACE(masters);
    FontModel font = BuildFont(subrs, {{"/a", "0 500 hsbw 0 0 rmoveto 8 callsubr 7 callsubr endchar"}});
    font.MasterCount = masters;
    ScriptedHost host;
    const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
    EXPECT_EQ(result.Junk[4].Kind, JunkKind::Protected);
    EXPECT_EQ(result.Junk[5].Kind, masters ? JunkKind::Protected : JunkKind::BareReturn);
    EXPECT_EQ(result.Junk[6].Kind, masters ? JunkKind::Protected : JunkKind::BareReturn);
    // Without masters 5, 6 and 7 are junk and 8 moves down to 5, which leaves 6. With two masters
    // 5 and 6 stay, so 8 can move no further than 7, which leaves 8.
    EXPECT_EQ(font.SubrCount, masters ? 8 : 6);
  }
}

// The progress window: its caption, both lines empty at first, the
// redirection on the second line (with the check's word when it runs),
// the source-equals-destination text of two subroutines that forward to
// each other, and the window hidden at the end however the run ends.
TEST(RemoveJunk, ProgressWindowShowsEachRedirection) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;  // subroutines from 5 on
    const char* calls;               // what /a calls
    bool check;
    std::vector<std::string> steps;
  };
  // In the first two cases 6 gives way to 5 and then 7 moves into the free place 6, so the
  // compaction shows a redirection of its own. In the third, 6 and 7 call each other; /a keeps
  // clear of them, as running either would not end.
  const std::vector<Case> cases = {
      {"forwarder, checked",
       {"10 20 rlineto return", "5 callsubr return", "30 40 rlineto return"},
       "6 callsubr 7 callsubr",
       true,
       {"Remove junk subroutines", "|", "|Rearranging calls... 6=>5/8", "|Rearranging calls... 6=>5/8  Checking...",
        "|Rearranging calls... 7=>6/8", "|Rearranging calls... 7=>6/8  Checking..."}},
      {"forwarder, unchecked",
       {"10 20 rlineto return", "5 callsubr return", "30 40 rlineto return"},
       "6 callsubr 7 callsubr",
       false,
       {"Remove junk subroutines", "|", "|Rearranging calls... 6=>5/8", "|Rearranging calls... 7=>6/8"}},
      {"forwarders to each other",
       {"10 20 rlineto return", "7 callsubr return", "6 callsubr return"},
       "5 callsubr",
       false,
       {"Remove junk subroutines", "|", "|Rearranging calls... 6=>7/8", "|Debug: source = dest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> subrs = StandardSubrs;
    subrs.insert(subrs.end(), c.extra.begin(), c.extra.end());
    FontModel font = BuildFont(subrs, {{"/a", std::string("0 500 hsbw 0 0 rmoveto ") + c.calls + " endchar"}});
    // The pair that forward to each other cannot be resolved, so both stay and the array keeps its
    // 8 subroutines; in the other cases one goes.
    const bool mutual = c.extra[1] == "7 callsubr return";
    const std::vector<OutlineSummary> before = Drawings(font);
    ScriptedHost host;
    const JunkRemoval result = RemoveJunkSubroutines(font, host, c.check);
    ExpectSameDrawings(before, font);
    // The whole list is compared, so an extra, missing or reordered step fails as well.
    EXPECT_EQ(host.progressSteps, c.steps);
    EXPECT_FALSE(host.progressVisible);
    EXPECT_EQ(font.SubrCount, mutual ? 8 : 7);
    EXPECT_EQ(host.status, mutual ? "0 subroutines removed" : "1 subroutines removed");
    if (mutual) EXPECT_EQ(result.Junk[7].Target, 6);
  }
  // Esc at the first redirection: the window goes, Busy and the request are cleared.
  std::vector<std::string> subrs = StandardSubrs;
  subrs.insert(subrs.end(), {"10 20 rlineto return", "5 callsubr return", "30 40 rlineto return"});
  FontModel font = BuildFont(subrs, {{"/a", "0 500 hsbw 0 0 rmoveto 6 callsubr 7 callsubr endchar"}});
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  // The cleanup checked below has to happen on this early way out too, or the host would stay busy
  // and the next run would stop at once on the old request.
  host.abortOnEventsCall = 2;
  const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
  ExpectSameDrawings(before, font);
  EXPECT_TRUE(result.Aborted);
  EXPECT_FALSE(host.progressVisible);
  EXPECT_FALSE(host.Busy());
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_FALSE(host.hourglass);
}

TEST(RemoveJunk, ProgressBarGoesThroughBothHalves) {
  // Twenty twins of subroutine 5 after it: the first half of the bar is the
  // redirection over every subroutine, the second the compaction.
  std::vector<std::string> subrs = StandardSubrs;
  subrs.push_back("10 20 rlineto return");
  // The twins take the numbers 6 to 25 and the last body becomes 26. The glyph calls the original,
  // one twin and 26, so the run has calls to redirect and a live subroutine to move down.
  for (int i = 0; i < 20; ++i) subrs.push_back("10 20 rlineto return");
  subrs.push_back("30 40 rlineto return");
  FontModel font = BuildFont(subrs, {{"/a", "0 500 hsbw 0 0 rmoveto 5 callsubr 12 callsubr 26 callsubr endchar"}});
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  RemoveJunkSubroutines(font, host, false);
  ExpectSameDrawings(before, font);
  ASSERT_FALSE(host.progressBar.empty());
  EXPECT_EQ(host.progressBar.front(), 0.0);
  // The bar may stand still but not go back, also where the first half hands over to the second.
  for (std::size_t i = 1; i < host.progressBar.size(); ++i) EXPECT_GE(host.progressBar[i], host.progressBar[i - 1]);
  EXPECT_LE(host.progressBar.back(), 1.0);
  EXPECT_TRUE(std::any_of(host.progressBar.begin(), host.progressBar.end(), [](double f) { return f > 0 && f < 0.5; }));
  EXPECT_TRUE(std::any_of(host.progressBar.begin(), host.progressBar.end(), [](double f) { return f > 0.5; }));
}

TEST(RemoveJunk, ANoFontDoesNothing) {
  FontModel font;
  ScriptedHost host;
  const JunkRemoval result = RemoveJunkSubroutines(font, host, true);
  EXPECT_EQ(result.Removed, 0);
  // It returns before it writes any status, so not even a count of 0 is shown.
  EXPECT_TRUE(host.statusHistory.empty());
}

// --- RearrangeCalls ---------------------------------------------------------------------

TEST(RearrangeCalls, RedirectsEveryPatternAndChecksTheResult) {
  FontModel font = JunkFont();
  const std::vector<OutlineSummary> before = Drawings(font);
  ScriptedHost host;
  int replacements = 0;
  // 14 is called through subroutine 4 and as a plain hint call.
  ASSERT_TRUE(RearrangeCalls(font, 14, 13, host, replacements));
  EXPECT_EQ(replacements, 2);
  // The old number keeps its place in the array as a bare return. Shortening the array is not part
  // of this call.
  EXPECT_EQ(font.SubrBodies[14], "\x0b");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(Text(font.CharStringBodies[2]),
            "0 500 hsbw 0 0 rmoveto 13 4 callsubr 7 callsubr 13 1 3 callothersubr pop callsubr 6 callsubr endchar ");
  EXPECT_EQ(host.statusHistory.front(), "Rearranging calls...  14 => 13");
  EXPECT_EQ(host.status, "Rearranging calls...  14 => 13   Checking... ");
  ExpectSameDrawings(before, font);

  // 11 equals 7 and is called plainly; 7 -> 11 works as well.
  ASSERT_TRUE(RearrangeCalls(font, 7, 11, host, replacements));
  // The plain calls in /c and /d are the two replaced. The count is set anew by each call, or it
  // would be 4 by now.
  EXPECT_EQ(replacements, 2);
  ExpectSameDrawings(before, font);

  // 15's caller computes the number: undone, every body as it was.
  const FontModel kept = font;
  EXPECT_FALSE(RearrangeCalls(font, 15, 5, host, replacements));
  // No call names 15 literally, so nothing is replaced, and the computed call in /d still reaches
  // it. That makes the redirection fail as a whole.
  EXPECT_EQ(replacements, 0);
  EXPECT_EQ(font.SubrBodies, kept.SubrBodies);
  EXPECT_EQ(font.CharStringBodies, kept.CharStringBodies);
  EXPECT_EQ(font.FontChanged, 2);
  // Source and destination being the same is refused too, as the body would otherwise be blanked
  // under its own callers.
  EXPECT_FALSE(RearrangeCalls(font, 5, 5, host, replacements));
}

TEST(RearrangeCalls, SubroutineFourGetsTheStandardBodyBack) {
  std::vector<std::string> subrs = StandardSubrs;
  // 5 is a copy of subroutine 4, so hint replacement works through either number.
  subrs.push_back(StandardSubrs[4]);
  FontModel font = BuildFont(subrs, {{"/a", "0 500 hsbw 0 0 rmoveto 3 4 callsubr endchar"}});
  ScriptedHost host;
  int replacements = 0;
  ASSERT_TRUE(RearrangeCalls(font, 4, 5, host, replacements));
  // Unlike other sources, 4 is not left as a bare return, since its number has a fixed meaning in
  // fonts with hint replacement.
  EXPECT_EQ(font.SubrBodies[4], StandardSubr4Body());
  EXPECT_EQ(Text(font.CharStringBodies[0]), "0 500 hsbw 0 0 rmoveto 3 5 callsubr endchar ");
}

TEST(ForwarderTarget, IsTheNumberItCallsAndReturns) {
  EXPECT_EQ(ForwarderTarget(Body("7 callsubr return")), 7);
  // 1200 is above 1131, the largest number the two-byte form can hold, so this one is read from
  // the five-byte form.
  EXPECT_EQ(ForwarderTarget(Body("1200 callsubr return")), 1200);
  // The 5 would stay on the stack for the called subroutine, so calling 7 directly would not be
  // the same.
  EXPECT_EQ(ForwarderTarget(Body("5 7 callsubr return")), -1);
  // Without its return the body is not a plain forwarder, so it gets -1 like the bare return and
  // the empty body.
  EXPECT_EQ(ForwarderTarget(Body("7 callsubr")), -1);
  EXPECT_EQ(ForwarderTarget(Body("return")), -1);
  EXPECT_EQ(ForwarderTarget(""), -1);
}

}  // namespace
}  // namespace vorn::test
