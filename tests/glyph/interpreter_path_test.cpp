// The path the runs produce: moves, lines, curves, closes, flex, hints,
// markers, seac, subroutine calls and their faults, the polygons of the fill
// run and the bounding box of the analysis run.
#include <gtest/gtest.h>

#include "core/charstring_codec.h"
#include "glyph/glyph_messages.h"
#include "glyph/outline_text_sink.h"
#include "tests/glyph/machine_fixture.h"

namespace vorn::test {
namespace {

namespace msg = glyph_messages;
using Events = std::vector<std::string>;

// The charstrings below call these by index. 1 starts a flex, 2 records one of its points and 0
// ends it; 4 hands its operand to othersubr 3, pops it back and calls the subroutine of that
// number, for which 5 supplies two stems.
const std::vector<std::string> FlexSubrs = {
    "3 0 callothersubr pop pop setcurrentpoint return",
    "0 1 callothersubr return",
    "0 2 callothersubr return",
    "return",
    "1 3 callothersubr pop callsubr return",
    "0 40 hstem 300 40 hstem return",
};

// The closepath returns the pen to 120 100, but the current point stays at 170 150, so "10 0
// rmoveto" lands on 180 150 and not on 130 100.
TEST_F(MachineTest, ClosepathKeepsTheCurrentPointForTheNextMove) {
  Font({}, {{"/A", "20 500 hsbw 100 100 rmoveto 50 0 rlineto 0 50 rlineto closepath 10 0 rmoveto 20 hlineto "
                   "30 vlineto 5 vmoveto 7 hmoveto 1 1 rlineto endchar"}});
  const RecordingSink sink = Show("/A");
  // A "closepath" event comes from the command itself; a "close" comes from a move or endchar that
  // finds the subpath still open, and precedes that move. The two moves in a row, to 200 185 and
  // 207 185, open no subpath in between.
  EXPECT_EQ(sink.Only({"width", "move", "begin", "line", "close", "closepath"}),
            (Events{"width 0 0 20 0 500", "move 120 100", "begin 120 100", "line 170 100", "line 170 150",
                    "closepath 120 100", "move 180 150", "begin 180 150", "line 200 150", "line 200 180",
                    "close 180 150", "move 200 185", "move 207 185", "begin 207 185", "line 208 186",
                    "close 207 185"}));
  EXPECT_EQ(host.status, "");
}

// Drawing on after a close without a moveto: the new subpath begins at the
// closed one's start, while the offsets stay relative to the current point
// (FreeType draws these glyphs so).
TEST_F(MachineTest, DrawingOnAfterACloseStartsAtTheClosedSubpathsStart) {
  Font({}, {{"/L", "10 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath 50 50 rlineto 10 0 rlineto "
                   "closepath 30 hlineto endchar"},
            {"/C", "10 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath 10 0 10 10 0 10 rrcurveto "
                   "5 0 rlineto endchar"}});
  // After the first closepath the current point is still 110 100, so "50 50 rlineto" ends at 160
  // 150 although its subpath begins at 10 0. The same holds after the second: 170 150 plus 30
  // gives 200 150.
  EXPECT_EQ(Show("/L").Only({"begin", "line", "closepath", "close"}),
            (Events{"begin 10 0", "line 110 0", "line 110 100", "closepath 10 0", "begin 10 0", "line 160 150",
                    "line 170 150", "closepath 10 0", "begin 10 0", "line 200 150", "close 10 0"}));
  // The curve's control points are likewise counted from 110 100: 120 100, then 130 110, then 130
  // 120.
  EXPECT_EQ(Show("/C").Only({"begin", "curve", "line"}),
            (Events{"begin 10 0", "line 110 0", "line 110 100", "begin 10 0", "curve 120 100 130 110 130 120",
                    "line 135 120"}));
  // A moveto in between starts the next subpath where it moves to.
  Font({}, {{"/M", "10 500 hsbw 0 0 rmoveto 100 0 rlineto closepath 5 5 rmoveto 1 0 rlineto endchar"}});
  EXPECT_EQ(Show("/M").Only({"begin"}), (Events{"begin 10 0", "begin 115 5"}));
}

// Each curve starts where the last ended. From 10 10, vhcurveto leaves vertically to 10 30, goes
// on by 30 40 to 40 70 and arrives horizontally at 90 70. hvcurveto mirrors this: out to 91 70,
// through 93 73, and up to 93 77.
TEST_F(MachineTest, CurveShorthandsPlaceTheirControlPoints) {
  Font({}, {{"/S", "0 500 hsbw 10 10 rmoveto 20 30 40 50 vhcurveto 1 2 3 4 hvcurveto 1 2 3 4 5 6 rrcurveto endchar"}});
  const RecordingSink sink = Show("/S");
  EXPECT_EQ(sink.Only({"curve"}),
            (Events{"curve 10 30 40 70 90 70", "curve 91 70 93 73 93 77", "curve 94 79 97 83 102 89"}));
}

TEST_F(MachineTest, MarkersFollowEachSegment) {
  Font({}, {{"/M", "0 500 hsbw 10 20 rmoveto 100 0 rlineto 0 0 50 50 50 0 rrcurveto closepath endchar"}});
  const RecordingSink sink = Show("/M", true);
  // The curve's arrow runs from flattened point 4 to point 5 of 8.
  const CurveTables& curves = Machine().Curves();
  // These must match the charstring: the line ends at 110 20, and the curve's offsets 0 0, 50 50
  // and 50 0 give the other three points.
  const GlyphPoint p0{110, 20}, p1{110, 20}, p2{160, 70}, p3{210, 70};
  std::string arrow = "arrow";
  // The expected arrow is computed from the machine's own curve tables and written with
  // AppendUnits, since events are compared as text. A change to the flattening therefore moves
  // both sides together.
  for (int i : {curves.ArrowSegment(), curves.ArrowSegment() + 1}) {
    const GlyphPoint q = curves.Point(p0, p1, p2, p3, i);
    arrow += ' ';
    AppendUnits(arrow, q.X);
    arrow += ' ';
    AppendUnits(arrow, q.Y);
  }
  // On straight segments the arrow tip lies five eighths of the way along: 10 + 0.625 * 100 =
  // 72.5, and for the closing line from 210 70 to 10 20 it is 85 38.75. The second control point
  // is reported before the first, and a control point that coincides with the start still gets its
  // handle. The anchor at 10 20 appears twice, once for the move and once when drawing begins.
  EXPECT_EQ(sink.Only({"move", "begin", "line", "curve", "closepath", "marker", "handle", "arrow"}),
            (Events{"move 10 20", "marker anchor 10 20", "begin 10 20", "marker pendown 10 20", "marker anchor 10 20",
                    "line 110 20", "arrow 10 20 72.5 20", "marker anchor 110 20", "handle 210 70 160 70",
                    "marker control 160 70", "handle 110 20 110 20", "marker control 110 20",
                    "curve 110 20 160 70 210 70", arrow, "marker anchor 210 70", "closepath 10 20",
                    "arrow 210 70 85 38.75"}));
}

// Vertical stems are shifted by the side bearing of 50, so "10 20 vstem" gives 60 20. Horizontal
// stems keep their values because hsbw sets no vertical offset. The three-stem forms report each
// position and width pair as its own event.
TEST_F(MachineTest, HintZonesSitAtTheSideBearing) {
  Font({}, {{"/H", "50 500 hsbw 10 20 vstem 30 40 hstem 1 2 3 4 5 6 vstem3 7 8 9 10 11 12 hstem3 endchar"}});
  EXPECT_EQ(Show("/H").Only({"vstem", "hstem"}),
            (Events{"vstem 60 20", "hstem 30 40", "vstem 51 2", "vstem 53 4", "vstem 55 6", "hstem 7 8", "hstem 9 10",
                    "hstem 11 12"}));
}

// The first setcurrentpoint names the point already reached and stays silent. The second reports
// the old and the new point, and drawing goes on from 50 60.
TEST_F(MachineTest, SetcurrentpointReportsOnlyAChange) {
  Font({}, {{"/P", "0 500 hsbw 10 10 rmoveto 10 10 setcurrentpoint 50 60 setcurrentpoint 5 0 rlineto endchar"}});
  EXPECT_EQ(Show("/P").Only({"scp", "begin", "line"}), (Events{"scp 10 10 50 60", "begin 50 60", "line 55 60"}));
}

TEST_F(MachineTest, FlexDrawsTwoCurvesAndNeitherMovesNorCloses) {
  // The seven moves inside the flex collect points instead of moving the pen. The first is the
  // reference point, 300 0, which is not drawn; the next six, from 450 20 to 100 0, form the two
  // curves.
  Font(FlexSubrs, {{"/O", "0 700 hsbw 100 0 rmoveto 400 0 rlineto 1 callsubr -200 0 rmoveto 2 callsubr "
                          "150 20 rmoveto 2 callsubr -100 10 rmoveto 2 callsubr -50 0 rmoveto 2 callsubr "
                          "-50 0 rmoveto 2 callsubr -100 -10 rmoveto 2 callsubr -50 -20 rmoveto 2 callsubr "
                          "50 100 0 0 callsubr closepath endchar"}});
  const RecordingSink sink = Show("/O");
  // The missing events matter as much as the listed ones: no move for the collected points, and no
  // scp, because the closing setcurrentpoint names 100 0, where the second curve already ended.
  EXPECT_EQ(sink.Only({"move", "begin", "line", "curve", "close", "closepath", "scp"}),
            (Events{"move 100 0", "begin 100 0", "line 500 0", "curve 450 20 350 30 300 30",
                    "curve 250 30 150 20 100 0", "closepath 100 0"}));
  EXPECT_EQ(host.status, "");
  EXPECT_EQ(Machine().State().FlexCount, 0);
  EXPECT_TRUE(Machine().State().Other.Empty());
}

TEST_F(MachineTest, AFlexPointWithoutAFlexIsAnError) {
  // Othersubr 2 adds a flex point, but no othersubr 1 has started a flex.
  Font(FlexSubrs, {{"/E", "0 500 hsbw 0 2 callothersubr endchar"}});
  Show("/E");
  // Looks through the status history, because a later diagnostic may have replaced the current
  // status.
  EXPECT_TRUE(StatusSeen(std::string(msg::FlexError)));
}

// The first charstring ends inside a flex. If that state survived, the moves of the second would
// be collected as flex points and neither subpath would begin where expected.
TEST_F(MachineTest, AnUnfinishedFlexDoesNotCarryIntoTheNextCharstring) {
  Font(FlexSubrs, {{"/F", "0 500 hsbw 1 callsubr endchar"},
                   {"/G", "0 500 hsbw 0 0 rmoveto 10 0 rlineto 100 0 rmoveto 10 0 rlineto endchar"}});
  Show("/F");
  EXPECT_EQ(Show("/G").Only({"begin", "close"}), (Events{"begin 0 0", "close 0 0", "begin 110 0", "close 110 0"}));
}

TEST_F(MachineTest, HintReplacementMarksThePointAndRunsTheHintSubroutine) {
  // The 5 is the hint subroutine's number and 4 is the one called. Subroutine 4 passes the 5
  // through othersubr 3 and gets the same number back, so subroutine 5 runs and reports its two
  // stems.
  Font(FlexSubrs, {{"/H", "20 600 hsbw 10 0 rmoveto 5 4 callsubr 100 0 rlineto endchar"}});
  const RecordingSink sink = Show("/H", true);
  // The point is marked at 30 0, side bearing 20 plus the move of 10. The hints change between the
  // move and the first line, so the pendown marker follows them.
  EXPECT_EQ(sink.Only({"marker", "hstem"}),
            (Events{"marker anchor 30 0", "marker hintreplacement 30 0", "hstem 0 40", "hstem 300 40",
                    "marker pendown 30 0", "marker anchor 30 0", "marker anchor 130 0"}));
  EXPECT_TRUE(Machine().State().Other.Empty());
  EXPECT_EQ(host.status, "");
}

// Colour 0 opens the run, 4 covers the subroutine's part and 0 comes back after its return. With
// the view off there is no switch at all, just the opening colour.
TEST_F(MachineTest, SubroutinesAreRedOnlyWithTheSubroutinesView) {
  Font({"10 10 rmoveto 20 0 rlineto return"}, {{"/C", "0 500 hsbw 0 callsubr endchar"}});
  EXPECT_EQ(Show("/C").Only({"colour"}), (Events{"colour 0", "colour 4", "colour 0"}));
  options.Subroutines = 0;
  EXPECT_EQ(Show("/C").Only({"colour"}), (Events{"colour 0"}));
}

TEST_F(MachineTest, AnEmptySubroutineIsReported) {
  // Subroutine 0 exists with an empty body, which is a different case from an index outside the
  // array.
  Font({""}, {{"/C", "0 500 hsbw 0 callsubr endchar"}});
  Show("/C");
  EXPECT_TRUE(StatusSeen(" Empty subroutine 0 called"));
}

struct RangeCase {
  const char* name;
  int run;  // 0 outline, 1 fill, 2 analysis
  const char* message;
  int style;
  const char* title;
};

class RangeCheck : public MachineTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeCheck, EachRunHasItsMessageAndGoesOn) {
  // With one subroutine, -1 and 1 are the indices just outside the valid range on either side. The
  // drawing after the calls shows whether the run went on.
  Font({"return"}, {{"/N", "0 500 hsbw -1 callsubr 1 callsubr 0 0 rmoveto 10 0 rlineto endchar"}});
  const RangeCase& c = GetParam();
  RecordingSink sink;
  if (c.run == 2) {
    // A box reads left, top, right, bottom. The analysis run is reached through the bounding box,
    // the other two through ShowCharstring.
    const GlyphBox box = Display().CharBoundingBox(Ordinal("/N"));
    EXPECT_EQ(box, (GlyphBox{0, 0, 10, 0}));
  } else {
    options.CharStrFilled = c.run;
    Display().ShowCharstring(Ordinal("/N"), true, sink);
    if (c.run == 0) {
      EXPECT_EQ(sink.Only({"line"}), Events{"line 10 0"});
    }
    if (c.run == 1) {
      ASSERT_TRUE(sink.filled.has_value());
      // One polygon of three points: 0 0, 10 0 and the start again, added when endchar closes it.
      EXPECT_EQ(sink.filled->Counts, std::vector<int>{3});
    }
  }
  // Must be an ASSERT, since the lines below index both messages.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, std::string(c.message) + "-1 called");
  EXPECT_EQ(host.messages[1].text, std::string(c.message) + "1 called");
  EXPECT_EQ(host.messages[0].style, c.style);
  EXPECT_EQ(host.messages[0].title, c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RangeCheck,
    ::testing::Values(RangeCase{"outline", 0, "rangecheck: Subroutine ", mb::IconExclamation, "Error"},
                      RangeCase{"fill", 1, "Subroutine ", mb::IconExclamation, "Error"},
                      RangeCase{"analysis", 2, "rangecheck: Subr ", mb::Ok, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineTest, UnknownBytesAreReportedAndSkipped) {
  Font({}, {{"/U", "endchar"}});
  // The text given to Font is a placeholder; the raw bytes are put in afterwards. They are the
  // number 0, an unknown command, an unknown two-byte escape and endchar.
  font.CharStringBodies[0] = std::string("\x8b\x00\x0c\x03\x0e", 5);
  const RecordingSink sink = Show("/U");
  EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"Unknown token (0)", "Unknown escape token (3)"}));
  EXPECT_EQ(sink.code, "0 ??? ??? endchar ");
}

TEST_F(MachineTest, ASubroutineThatCallsItselfEndsWithAMessage) {
  // Subroutine 0 calls itself twice. A depth check that merely skipped the deepest call would let
  // every level go on to its second call, so the number of calls would double per level.
  // Subroutine 1 moves before each call to itself.
  Font({"0 callsubr 0 callsubr return", "5 5 rmoveto 1 callsubr return"},
       {{"/R", "0 500 hsbw 0 callsubr endchar"}, {"/T", "0 500 hsbw 1 callsubr endchar"}});
  for (const char* name : {"/R", "/T"}) {
    // Both charstrings use the same host, so the first one's message must not satisfy the check
    // for the second.
    host.statusHistory.clear();
    Show(name);
    EXPECT_TRUE(StatusSeen(msg::NestingLimit(Interpreter::MaxCallDepth))) << name;
    // The nesting count has to unwind even when the run is cut off, or the next run would start
    // part of the way to the limit.
    EXPECT_EQ(Machine().State().Nesting, 0);
  }
}

TEST_F(MachineTest, AShallowButBushyCallTreeEndsWithAMessage) {
  // Subroutine k calls k + 1 four times: 4^8 calls, none deeper than 9.
  std::vector<std::string> subrs;
  // Subroutines 0 to 7 each hold four calls to the next one; subroutine 0 reads "1 callsubr" four
  // times and then return.
  for (int k = 0; k < 8; ++k) {
    std::string body;
    for (int i = 0; i < 4; ++i) body += std::to_string(k + 1) + " callsubr ";
    subrs.push_back(body + "return");
  }
  // Subroutine 8 ends the tree. Without it the innermost calls would be range errors instead of
  // calls that count.
  subrs.push_back("return");
  Font(subrs, {{"/B", "0 500 hsbw 0 callsubr endchar"}});
  Show("/B");
  // Run in full, the tree makes 1 + 4 + 16 and so on up to 65536 calls, 87381 together. A
  // MaxCallsPerRun raised beyond that would no longer be reached here.
  EXPECT_TRUE(StatusSeen(msg::TooManyCalls(Interpreter::MaxCallsPerRun)));
  EXPECT_FALSE(StatusSeen(msg::NestingLimit(Interpreter::MaxCallDepth)));
  EXPECT_EQ(Machine().State().Nesting, 0);
}

TEST_F(MachineTest, ASeacChainThatReachesItselfEndsWithAMessage) {
  // 88 is X in StandardEncoding: X's base character is X again.
  Font({}, {{"/X", "0 500 hsbw 0 0 0 88 65 seac"}, {"/A", "0 500 hsbw 0 0 rmoveto 10 0 rlineto endchar"}});
  Show("/X");
  // The parts of a composite count towards the same depth limit as subroutine calls.
  EXPECT_TRUE(StatusSeen(msg::NestingLimit(Interpreter::MaxCallDepth)));
}

// The composites share a side bearing of 20, an accent side bearing of 30 and an accent offset of
// 200, which puts the accent's origin at 20 + 200 - 30 = 190. /Agrave has an accent code above
// 255; /Abreve has a negative base code and lifts the accent by 50. /.notdef is there for the
// codes that cannot be looked up.
class SeacTest : public MachineTest {
 protected:
  void SetUp() override {
    Font({}, {{"/.notdef", "0 300 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto endchar"},
              {"/A", "20 610 hsbw 0 0 rmoveto 500 0 rlineto 0 600 rlineto closepath endchar"},
              {"/acute", "30 333 hsbw 0 700 rmoveto 100 100 rlineto closepath endchar"},
              {"/Aacute", "20 600 hsbw 30 200 0 65 194 seac"},
              {"/Agrave", "20 600 hsbw 30 200 0 65 300 seac"},
              {"/Abreve", "20 600 hsbw 30 200 50 -5 194 seac"}});
  }
};

// The composite advances by its own width (600), as PostScript and FreeType
// take it, not by its base character's (610).
TEST_F(SeacTest, DrawsBaseAndAccentWithTheCompositesOwnWidth) {
  const RecordingSink sink = Show("/Aacute");
  // Three width events appear, for the composite, the base and the accent, and the first must win.
  // The accent's origin is 190 and its own side bearing of 30 brings its start to 220. Colours 5
  // and 6 mark base and accent, each followed by a return to 0.
  EXPECT_EQ(sink.Only({"colour", "width", "begin", "line", "closepath", "close"}),
            (Events{"colour 0", "width 0 0 20 0 600", "colour 5", "width 0 0 20 0 610", "begin 20 0", "line 520 0",
                    "line 520 600", "closepath 20 0", "colour 0", "colour 6", "width 190 0 220 0 333",
                    "begin 220 700", "line 320 800", "closepath 220 700", "colour 0"}));
  EXPECT_EQ(shown.AdvanceWidth, 600);
  EXPECT_EQ(shown.SideBearing, 20);
  CharStringDisplay& m = Display();
  EXPECT_EQ(m.AccentOwner(), Ordinal("/Aacute"));
  EXPECT_EQ(m.LastSeac().BaseIndex, Ordinal("/A"));
  EXPECT_EQ(m.LastSeac().AccentIndex, Ordinal("/acute"));
  EXPECT_EQ(m.LastSeac().CompositeSideBearing, 20);
  EXPECT_EQ(m.LastSeac().Adx, 200);
  // A clean composite passes the endchar check and offers the accent nudge.
  EXPECT_EQ(host.status, msg::NudgeAccent);
  // The code text holds the composite's own commands; those of the two parts are not mixed in.
  EXPECT_EQ(sink.code, DecodeCharString(font.CharStringBodies[static_cast<std::size_t>(Ordinal("/Aacute"))]));
}

TEST_F(SeacTest, ACodeOutsideTheTableFallsBackToNotdef) {
  const RecordingSink sink = Show("/Agrave");
  EXPECT_TRUE(StatusSeen(" Char #300 requested (accent char)"));
  // The replacement is drawn where the accent would stand. /.notdef has side bearing 0, so it
  // starts at the accent's origin, 190 0.
  EXPECT_EQ(sink.Only({"begin", "line", "close"}),
            (Events{"begin 20 0", "line 520 0", "line 520 600", "begin 190 0", "line 290 0", "line 290 100",
                    "close 190 0"}));
  EXPECT_NE(host.status, msg::NudgeAccent);  // a diagnostic stays in place

  const RecordingSink breve = Show("/Abreve");
  EXPECT_TRUE(StatusSeen(" Char #-5 requested (base char)"));
  // Here the base is the one replaced and starts at 0 0. The accent keeps its place at x 220, and
  // y is 700 plus the offset of 50.
  EXPECT_EQ(breve.Only({"begin"}), (Events{"begin 0 0", "begin 220 750"}));
}

TEST_F(SeacTest, TheBoundingBoxCoversBothParts) {
  // The left, right and bottom edges come from the base, 20 to 520 and 0. The top of 800 comes
  // from the accent, whose line ends at 320 800.
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/Aacute")), (GlyphBox{20, 800, 520, 0}));
  // The value is the composite's again, although the accent, which runs last, sets a side bearing
  // of 30 of its own.
  EXPECT_EQ(Machine().State().SideBearing, 20);
}

TEST_F(SeacTest, TheFillRunNegatesYAndGivesEachPartItsPolygons) {
  options.CharStrFilled = 1;
  const RecordingSink sink = Show("/Aacute");
  ASSERT_TRUE(sink.filled.has_value());
  // Counts splits the flat point list: the first 4 points belong to the base, the next 3 to the
  // accent. Each polygon repeats its start point at the end.
  EXPECT_EQ(sink.filled->Counts, (std::vector<int>{4, 3}));
  EXPECT_EQ(sink.filled->Points,
            (std::vector<FillPoint>{{20, 0}, {520, 0}, {520, -600}, {20, 0}, {220, -700}, {320, -800}, {220, -700}}));
  // The fill run writes no code text.
  EXPECT_EQ(sink.code, "");
}

TEST_F(MachineTest, TwoSubpathsWithoutClosepathMakeTwoPolygons) {
  Font({}, {{"/I", "0 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto 200 0 rmoveto 100 0 rlineto 0 100 rlineto "
                   "endchar"}});
  options.CharStrFilled = 1;
  const RecordingSink sink = Show("/I");
  ASSERT_TRUE(sink.filled.has_value());
  // The second move closes the first polygon and endchar closes the second, so each has three
  // drawn points plus its repeated start. The second starts at 100 + 200 = 300 with y 100, stored
  // as -100.
  EXPECT_EQ(sink.filled->Counts, (std::vector<int>{4, 4}));
  EXPECT_EQ(sink.filled->Points, (std::vector<FillPoint>{{0, 0},
                                                          {100, 0},
                                                          {100, -100},
                                                          {0, 0},
                                                          {300, -100},
                                                          {400, -100},
                                                          {400, -200},
                                                          {300, -100}}));
}

TEST_F(MachineTest, TheBoxOfAnOHoldsOnlyItsOnCurvePoints) {
  // The curves meet at 250 0, 500 250, 250 500 and 0 250, while their control points reach out to
  // -60 and 560. A box that included control points would be larger on all four sides.
  Font({}, {{"/o", "0 500 hsbw 250 0 rmoveto 200 -60 110 160 -60 150 rrcurveto 60 200 -160 110 -150 -60 rrcurveto "
                   "-200 60 -110 -160 60 -150 rrcurveto -60 -200 160 -110 150 60 rrcurveto closepath endchar"},
             {"/space", "0 250 hsbw endchar"}});
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/o")), (GlyphBox{0, 500, 500, 0}));
  // Extremes still at their start values become 0.
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/space")), (GlyphBox{0, 0, 0, 0}));
  EXPECT_EQ(Display().CharBoundingBox(0, "/o"), (GlyphBox{0, 500, 500, 0}));
  // A glyph missing by name gives an empty box and a message with the name and number; a number
  // past the end, as in the 99 below, also gives an empty box.
  EXPECT_EQ(Display().CharBoundingBox(7, "/nothere", true), (GlyphBox{}));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"CharStr not found: '/nothere', 7"});
  EXPECT_EQ(Display().CharBoundingBox(99), (GlyphBox{}));
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(MachineTest, NestingIsMeasuredAndCalledSubroutinesMarked) {
  std::vector<std::string> subrs;
  // Subroutines 0 to 10 each call the next and 11 draws, so the chain is 12 deep. Subroutine 12
  // lies outside it.
  for (int i = 0; i < 11; ++i) subrs.push_back(std::to_string(i + 1) + " callsubr return");
  subrs.push_back("0 0 rmoveto 10 0 rlineto return");
  subrs.push_back("return");  // never called
  Font(subrs, {{"/D", "0 500 hsbw 0 callsubr endchar"}});
  EXPECT_EQ(Display().CharBoundingBox(0), (GlyphBox{0, 0, 10, 0}));
  EXPECT_EQ(host.status, " Subroutines nested 12 deep");

  Interpreter& m = Machine();
  // The analysis is now run directly on the machine that served the bounding box, so it is reset
  // first.
  m.Reset();
  std::vector<bool> called;
  const RunResult run = m.RunAnalysis(font.CharStringBodies[0], analysis_mode::Nesting, nullptr, 0, &called);
  std::string calls;
  // A called subroutine becomes a space and an uncalled one a 1. The expected text therefore also
  // checks the vector's length: twelve called and the thirteenth not.
  for (const bool c : called) calls += c ? ' ' : '1';
  EXPECT_EQ(calls, std::string(12, ' ') + "1");
  EXPECT_EQ(run.MaxNesting, 12);
}

// div yields reals and the points keep them: the outline and the width lie
// where the quotients put them, not where whole units would.
TEST_F(MachineTest, DivKeepsItsFractionInPointsAndWidth) {
  // div replaces the two top values by their quotient, so the 0 in "0 58110 1024 div rlineto"
  // stays as the x offset. The two thirds test accumulation: 1051 - 1/3 is shown as 1050.667, and
  // taking off another 2/3 must come out at 1050 again.
  Font({}, {{"/H", "50 1249 2 div hsbw 1001 2 div 0 rmoveto 1001 2 div 0 rlineto 0 58110 1024 div rlineto "
                   "-1 3 div 100 rlineto -2 3 div 100 rlineto closepath endchar"}});
  const RecordingSink sink = Show("/H");
  // The first point is 50 + 500.5 = 550.5, and adding 500.5 again gives 1051. The quotient 58110 /
  // 1024 = 56.748046875 is written with three decimals.
  EXPECT_EQ(sink.Only({"width", "begin", "line", "closepath"}),
            (Events{"width 0 0 50 0 624.5", "begin 550.5 0", "line 1051 0", "line 1051 56.748",
                    "line 1050.667 156.748", "line 1050 256.748", "closepath 550.5 0"}));
  EXPECT_EQ(shown.AdvanceWidth, 624.5);
  EXPECT_EQ(host.status, "");
  // The box is stored in whole units, an exact half upwards.
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/H")), (GlyphBox{551, 257, 1051, 0}));
}

// sbw sbx sby wx wy: the side bearing point (sbx, sby) and the width wx, as
// hsbw sets them with sby 0; hints are relative to that point.
TEST_F(MachineTest, SbwSetsTheSideBearingPointAndTheWidth) {
  Font({}, {{"/B", "40 30 640 0 sbw 0 20 hstem 10 5 vstem 0 0 rmoveto 500 0 rlineto 0 500 rlineto closepath endchar"},
            {"/C", "40 -30 1281 2 div 0 sbw 0 0 rmoveto 100 0 rlineto endchar"}});
  const RecordingSink sink = Show("/B");
  // Both parts of the side bearing point shift the hints: "0 20 hstem" lands on 30 and "10 5
  // vstem" on 50. The empty move "0 0 rmoveto" then starts the outline at 40 30 itself.
  EXPECT_EQ(sink.Only({"width", "hstem", "vstem", "begin", "line", "closepath"}),
            (Events{"width 0 0 40 30 640", "hstem 30 20", "vstem 50 5", "begin 40 30", "line 540 30", "line 540 530",
                    "closepath 40 30"}));
  EXPECT_EQ(host.status, "");  // all four operands were taken
  EXPECT_EQ(shown.AdvanceWidth, 640);
  EXPECT_EQ(shown.SideBearing, 40);
  EXPECT_EQ(shown.SideBearingY, 30);
  EXPECT_EQ(Display().CharBoundingBox(Ordinal("/B")), (GlyphBox{40, 530, 540, 30}));

  EXPECT_EQ(Show("/C").Only({"begin", "line"}), (Events{"begin 40 -30", "line 140 -30"}));
  EXPECT_EQ(shown.AdvanceWidth, 640.5);

  // The width lookup accepts sbw as well as hsbw, and works out a div in front of either.
  EXPECT_EQ(Machine().HsbwWidth(Body("40 30 640 0 sbw endchar")), 640);
  EXPECT_EQ(Machine().HsbwWidth(Body("0 1249 2 div hsbw endchar")), 624.5);
}

// A composite whose side bearing point sbw puts off the baseline still draws
// its base from the origin and places the accent from there.
TEST_F(MachineTest, ASeacAfterSbwDrawsFromTheOrigin) {
  Font({}, {{"/A", "20 610 hsbw 0 0 rmoveto 500 0 rlineto endchar"},
            {"/acute", "30 333 hsbw 0 700 rmoveto 100 0 rlineto endchar"},
            {"/Aacute", "20 40 600 0 sbw 30 200 0 65 194 seac"}});
  // The composite's vertical side bearing of 40 reaches neither part: the base starts at 20 0, and
  // the accent at 20 + 200 - 30 + 30 = 220 with its own y of 700.
  EXPECT_EQ(Show("/Aacute").Only({"begin", "line"}),
            (Events{"begin 20 0", "line 520 0", "begin 220 700", "line 320 700"}));
  EXPECT_EQ(shown.AdvanceWidth, 600);
}

}  // namespace
}  // namespace vorn::test
