// The clipboard outline import: hand-made blocks whose record is known word
// for word, blocks generated from real glyphs whose imported code must draw
// the same points, damaged blocks that must give a message and no record,
// the trace in the glyph view, and the paste that inserts the record.
#include "app/outline_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "app/edit_clipboard.h"
#include "core/charstring_codec.h"
#include "fontfile/new_font.h"
#include "glyph/glyph_view.h"
#include "glyph/interpreter.h"
#include "glyph/recording_canvas.h"
#include "pack/hint_blocks.h"
#include "tests/app/edit_fixture.h"
#include "tests/support/outline_block_writer.h"
#include "tests/support/read_font.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// Takes ints because values such as 0xEF in braces would be a narrowing conversion to a signed
// char. Appending one char at a time keeps zero bytes, which a C string would end at.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(static_cast<unsigned char>(b));
  return s;
}

// 18 header bytes, the 01 01 pair and a name of one letter: "A" at byte 22.
std::string HeaderAndName() { return std::string(18, '\x40') + Bytes({1, 1, 1}) + "A"; }

// The square of the worked example: a move of 100, lines up 200 and right
// 300, wx 500, s 0; one hstem (0, 50) and one vstem (100, 40).
std::string SquareOutline() {
  // Numbers are in charstring form. One byte v from 32 to 246 means v - 139, so EF is 100. A first
  // byte v from 247 to 250 with a second byte w means (v - 247) * 256 + w + 108, so F7 5C is 92 +
  // 108 = 200 and F8 88 is 256 + 136 + 108 = 500.
  return Bytes({0x08, 0, 0, 0,                  // start, three raw numbers
                0x00, 0xEF, 0x8B,               // move 100 0
                0x01, 0x8B, 0xF7, 0x5C,         // line 0 200
                0x11, 0xF7, 0xC0, 0x8B,         // line 300 0
                0x02, 0xF8, 0x88, 0x00});       // end: wx 500, s 0
}
std::string SquareHints(std::initializer_list<int> distribution) {
  // After the 03 come the horizontal stems, a count of 1 and 8B BD for 0 and 50, then the vertical
  // ones, a count of 1 and EF B3 for 100 and 40. The distribution follows: a pair count in
  // charstring form (8B is 0, 8D is 2), then that many pairs.
  return Bytes({0x03, 0x01, 0x8B, 0xBD, 0x01, 0xEF, 0xB3}) + Bytes(distribution);
}

class OutlineImportTest : public ::testing::Test {
 protected:
  ForeignOutline Import(const std::string& block, bool selected = true) {
    // With a null view nothing is drawn, so these tests look only at the returned texts and the
    // host's status.
    return ImportForeignOutline(block, font, host, nullptr, {}, selected);
  }
  OutlineImportTest() { CreateNewFont(font, host, 0); }
  ScriptedHost host;
  FontModel font;
};

TEST_F(OutlineImportTest, TheWorkedExampleGivesItsRecordWordForWord) {
  // Stems are counted from the side bearing as well: the vertical stem at 100 is written as 100 -
  // 100 = 0, while the horizontal one keeps its 0.
  const ForeignOutline out = Import(HeaderAndName() + SquareOutline() + SquareHints({0x8B}));
  EXPECT_EQ(out.Fault, "");
  // The first reading finds the left edge at 100; the second puts the side
  // bearing there, so the first move has dx 0 and becomes a vmoveto; with
  // distribution count 0 the vertical stems come first.
  EXPECT_EQ(out.Record,
            "UnboundChr /A 100 500 hsbw 0 40 vstem 0 50 hstem 0 vmoveto 200 vlineto 300 hlineto closepath endchar");
  EXPECT_EQ(out.ByteTrace.back(), "Name: A (22)");
}

struct DistributionCase {
  const char* label;
  // The pair count comes first, then the pairs: 1 and an index for a horizontal stem, 2 and an
  // index for a vertical one, 255 and a command number to begin a new group after that command.
  std::vector<int> distribution;
  const char* text;
};

class OutlineDistributionTest : public OutlineImportTest, public ::testing::WithParamInterface<DistributionCase> {};

TEST_P(OutlineDistributionTest, GroupsLandWhereTheirPairsPutThem) {
  // The same stem bytes as in SquareHints, which takes an initializer list and so cannot be given
  // the parameter's vector.
  std::string hints = Bytes({0x03, 0x01, 0x8B, 0xBD, 0x01, 0xEF, 0xB3});
  for (int b : GetParam().distribution) hints += static_cast<char>(static_cast<unsigned char>(b));
  const ForeignOutline out = Import(HeaderAndName() + SquareOutline() + hints);
  EXPECT_EQ(out.Fault, "");
  EXPECT_EQ(out.CommandText, GetParam().text);
}

// In the second case 8E is 142 - 139 = 3 pairs. (1, 0) puts horizontal stem 0 into the initial
// group, (255, 1) opens a group after command 1, the move, and (2, 0) puts vertical stem 0 into
// it. The square has three commands, so 255 3 means after the last line, and 255 0 means before
// the move. A stem that no pair names is left out, as the vertical one is in the empty-group case.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineDistributionTest,
    ::testing::Values(
        DistributionCase{"AllStemsVerticalFirst", {0x8B},
                         "100 500 hsbw 0 40 vstem 0 50 hstem 0 vmoveto 200 vlineto 300 hlineto closepath endchar"},
        DistributionCase{"InitialGroupThenReplacementAfterCommand1", {0x8E, 1, 0, 255, 1, 2, 0},
                         "100 500 hsbw 0 50 hstem 0 vmoveto newhints 0 40 vstem endhints 200 vlineto 300 hlineto "
                         "closepath endchar"},
        DistributionCase{"GroupAfterTheLastCommandComesAfterItsClosepath", {0x8D, 255, 3, 2, 0},
                         "100 500 hsbw 0 vmoveto 200 vlineto 300 hlineto closepath newhints 0 40 vstem endhints "
                         "endchar"},
        DistributionCase{"AnEmptyLaterGroupIsAnEmptyBlock", {0x8D, 1, 0, 255, 2},
                         "100 500 hsbw 0 50 hstem 0 vmoveto 200 vlineto newhints endhints 300 hlineto closepath "
                         "endchar"},
        DistributionCase{"NoInitialGroup", {0x8B + 2, 255, 0, 1, 0},
                         "100 500 hsbw newhints 0 50 hstem endhints 0 vmoveto 200 vlineto 300 hlineto closepath "
                         "endchar"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OutlineImportTest, WithoutTheNamePairTheLengthIsReadAtByte21) {
  // 41 42 stands where the 01 01 pair would be, so the reader has to use the fixed place: 18 + 2
  // bytes, then the length 2 as byte 21 and the name from byte 22.
  const std::string block = std::string(18, '\x40') + Bytes({0x41, 0x42, 2}) + "Bq" + SquareOutline();
  const ForeignOutline out = Import(block);
  EXPECT_EQ(out.Name, "Bq");
  EXPECT_EQ(out.ByteTrace.back(), "Name: Bq (22)");
}

TEST_F(OutlineImportTest, AnEightLetterNameDoesNotStartTheOutlineAtItsLength) {
  // The length byte of an eight-letter name is 08, which is no start record.
  const std::string block = std::string(18, '\x40') + Bytes({1, 1, 8}) + "question" + SquareOutline();
  // The search for the start record has to begin behind the name. From the length byte on, the
  // letters q, u and e would pass for the start record's three numbers.
  const ForeignOutline out = Import(block);
  EXPECT_EQ(out.Fault, "");
  EXPECT_EQ(out.Record, "UnboundChr /question 100 500 hsbw 0 vmoveto 200 vlineto 300 hlineto closepath endchar");
}

TEST_F(OutlineImportTest, CurvesAndTheLinesAfterThemAsThePartGivesThem) {
  // A curve (a..f) = (100, 100, -100, 0, 0, 100) from the origin: dx1 0,
  // dy1 100, dx2 0, dy2 100, dx3 100, dy3 -100: no short form. Then a line
  // (200, 0) after it has the curve's (100, -100) taken off: 100 100.
  const std::string block = HeaderAndName() +
                            Bytes({0x08, 0, 0, 0, 0x00, 0x8B, 0x8B, 0x03, 0xEF, 0xEF, 0x27, 0x8B, 0x8B, 0xEF, 0x01,
                                   0xF7, 0x5C, 0x8B, 0x02, 0xF8, 0x88, 0x00});
  // The first control point is (a + c, b + d) = (0, 100) from the start, the next step is (e, f) =
  // (0, 100) and the last is (-c - e, -d - f) = (100, -100). The steps add up to (a, b), the
  // curve's end. For the line, 200 - 100 = 100 and 0 - (-100) = 100.
  const ForeignOutline out = Import(block);
  EXPECT_EQ(out.CommandText, "0 500 hsbw 0 vmoveto 0 100 0 100 100 -100 rrcurveto 100 100 rlineto closepath endchar");
}

TEST_F(OutlineImportTest, ShortCurveFormsAndTheAlwaysRLine) {
  // dx1 = a + c = 0 and dy3 = -d - f = 0: vhcurveto; then dy1 = 0, dx3 = 0:
  // hvcurveto; a 04 record is an rlineto even with dy 0.
  const std::string block =
      HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x00, 0x8B, 0x8B,
                               // vh: a 0, b 50, c 0, d -50, e 50, f 50 -> 0 50+(-50)=0?  see below
                               0x03, 0x8B + 50, 0x8B + 100, 0x8B - 50, 0x8B - 50, 0x8B, 0x8B + 50,
                               0x04, 0x8B + 10, 0x8B, 0x02, 0xF8, 0x88, 0x00});
  // a 50, b 100, c -50, d -50, e 0, f 50: dx1 0, dy1 50, dx2 0, dy2 50,
  // dx3 50, dy3 0 -> vhcurveto 50 0 50 50; the line has (50, 0) taken off.
  const ForeignOutline out = Import(block);
  // The line's 10 0 becomes 10 - 50 = -40 and 0 - 0 = 0. It stays an rlineto although an hlineto
  // could hold it.
  EXPECT_EQ(out.CommandText, "0 500 hsbw 0 vmoveto 50 0 50 50 vhcurveto -40 0 rlineto closepath endchar");
}

TEST_F(OutlineImportTest, UnknownRecordsAreSkippedAndAWrongHintByteIsOnlyReported) {
  // The end record takes the last four bytes, 02 F8 88 00, so cutting at size - 4 puts the unknown
  // records right before it. The skipped bytes 02 and 03 would be an end and a curve if they were
  // read as records.
  const std::string outline = SquareOutline();
  // An unknown 05 record (a number, one byte skipped) and an F9 one (a
  // two-byte number, one byte skipped) before the end record.
  std::string block = HeaderAndName() + outline.substr(0, outline.size() - 4) + Bytes({0x05, 0x02, 0xF9, 0x00, 0x03}) +
                      outline.substr(outline.size() - 4);
  // The 07 stands where the hints' 03 belongs. Reading goes on behind it: no horizontal stems, no
  // vertical stems and a distribution count of 0, so the glyph comes out without hints.
  block += Bytes({0x07, 0x00, 0x00, 0x8B});
  const ForeignOutline out = Import(block);
  EXPECT_EQ(out.Fault, "");
  EXPECT_EQ(out.CommandText, "100 500 hsbw 0 vmoveto 200 vlineto 300 hlineto closepath endchar");
  EXPECT_NE(std::find(out.LineTrace.begin(), out.LineTrace.end(), "07, not 03"), out.LineTrace.end());
  EXPECT_NE(std::find(out.ByteTrace.begin(), out.ByteTrace.end(), "F9 00 03"), out.ByteTrace.end());
}

TEST_F(OutlineImportTest, TheTraceShowsRecordsAsTheyAreRead) {
  const ForeignOutline out = Import(HeaderAndName() + SquareOutline() + SquareHints({0x8B}));
  // Bytes in brackets are plain values shown in decimal; the others are shown in hex as they stand
  // in the block. The name comes last although it is read from the front.
  const std::vector<std::string> bytes = {"08 (0) (0) (0)", "00 EF 8B", "01 8B F7 5C", "11 F7 C0 8B", "02 F8 88 (0)",
                                          "03 (1) 8B BD (1) EF B3", "8B", "Name: A (22)"};
  EXPECT_EQ(out.ByteTrace, bytes);
  // The move shows as 0 vmoveto, so these lines come from the second reading, with the side
  // bearing already taken off. The hsbw line follows the path because the width stands only in the
  // end record. The stems appear twice: as read, at 100, and as written, at 0.
  const std::vector<std::string> lines = {"Start     (08)  0 0 0", "0 vmoveto (00)", "200 vlineto (01)",
                                          "300 hlineto (11)", "closepath (02)", " endchar (02)",
                                          "100 500 hsbw (02) 500 0", "hstem (03) 0 50", "vstem (03) 100 40",
                                          "0 40 vstem 0 50 hstem (03)"};
  EXPECT_EQ(out.LineTrace, lines);
}

TEST_F(OutlineImportTest, NoSelectedLineGivesNoRecord) {
  // Both texts empty is a result of its own: nothing was wrong with the block, there was just no
  // place to put a record.
  const ForeignOutline out = Import(HeaderAndName() + SquareOutline(), false);
  EXPECT_EQ(out.Record, "");
  EXPECT_EQ(out.Fault, "");
}

TEST_F(OutlineImportTest, EndWithoutMetricsWritesNoHsbw) {
  // The 0F record ends the outline without a width. Only the line is written, with no closepath
  // and no endchar either.
  const ForeignOutline out = Import(HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x01, 0x8B + 5, 0x8B + 5, 0x0F}));
  EXPECT_EQ(out.CommandText, "5 5 rlineto");
  EXPECT_EQ(out.LineTrace.back(), "End       (0F)");
}

// --- damaged blocks ---------------------------------------------------------------

struct DamagedCase {
  const char* label;
  std::string block;
  // The view owns no text, so what it points to has to live as long as the registered cases.
  std::string_view message;
};

class DamagedBlockTest : public OutlineImportTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedBlockTest, GivesItsMessageAndNoRecord) {
  const ForeignOutline out = Import(GetParam().block);
  EXPECT_EQ(out.Record, "");
  EXPECT_EQ(out.Fault, GetParam().message);
  // The message has to reach the status line too, not only the caller.
  EXPECT_EQ(host.Status(), GetParam().message);
}

// The cases follow the order of reading: name, start record, outline records, stems, distribution.
// F9 00 is (249 - 247) * 256 + 0 + 108 = 620 stems, and 8A is 138 - 139 = -1, which must be
// refused as a count and as an index alike. The stem table holds one stem of each kind, so index 1
// is already beyond it; the square has three commands, so a group after command 4 has no place to
// go.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBlockTest,
    ::testing::Values(
        DamagedCase{"Empty", "", app_msg::OutlineNoName},
        DamagedCase{"HeaderOnly", std::string(18, '\x40'), app_msg::OutlineNoName},
        DamagedCase{"NameBeyondTheBlock", std::string(18, '\x40') + Bytes({1, 1, 9}) + "abc", app_msg::OutlineNoName},
        DamagedCase{"NameWithABlank", std::string(18, '\x40') + Bytes({1, 1, 3}) + "a b" + SquareOutline(),
                    app_msg::OutlineNoName},
        DamagedCase{"NameWithALineEnd", std::string(18, '\x40') + Bytes({1, 1, 2}) + "a\n" + SquareOutline(),
                    app_msg::OutlineNoName},
        DamagedCase{"NegativeNameLength", std::string(18, '\x40') + Bytes({1, 1, 0x80}) + "abc",
                    app_msg::OutlineNoName},
        DamagedCase{"NoStartRecord", HeaderAndName() + Bytes({0x00, 0x8B, 0x8B}), app_msg::OutlineMissing},
        DamagedCase{"CutInsideAMove", HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x00, 0x8B}), app_msg::OutlineCut},
        DamagedCase{"CutInsideATwoByteNumber", HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x01, 0x8B, 0xF7}),
                    app_msg::OutlineCut},
        DamagedCase{"CutInsideACurve", HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x03, 0x8B, 0x8B, 0x8B}),
                    app_msg::OutlineCut},
        DamagedCase{"CutInsideTheStartRecord", HeaderAndName() + Bytes({0x08, 0}), app_msg::OutlineCut},
        DamagedCase{"CutBeforeTheSkippedByte", HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x05}), app_msg::OutlineCut},
        DamagedCase{"CutInsideTheEndRecord", HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x02, 0x8B}),
                    app_msg::OutlineCut},
        DamagedCase{"CutInsideTheStems", HeaderAndName() + SquareOutline() + Bytes({0x03, 0x02, 0x8B, 0x8B, 0x8B}),
                    app_msg::OutlineCut},
        DamagedCase{"CutInsideTheDistribution", HeaderAndName() + SquareOutline() + SquareHints({0x8D, 1, 0, 2}),
                    app_msg::OutlineCut},
        DamagedCase{"MoreThan401Stems", HeaderAndName() + SquareOutline() + Bytes({0x03, 0xF9, 0x00}),
                    app_msg::OutlineStemCount},  // 620 stems
        DamagedCase{"NegativeStemCount", HeaderAndName() + SquareOutline() + Bytes({0x03, 0x8A}),
                    app_msg::OutlineStemCount},
        DamagedCase{"AStemBeyondTheTable", HeaderAndName() + SquareOutline() + SquareHints({0x8D, 1, 0, 1, 1}),
                    app_msg::OutlineMissingStem},
        DamagedCase{"AVerticalStemBeyondTheTable", HeaderAndName() + SquareOutline() + SquareHints({0x8D, 2, 0, 2, 5}),
                    app_msg::OutlineMissingStem},
        DamagedCase{"ANegativeStemIndex", HeaderAndName() + SquareOutline() + SquareHints({0x8C, 1, 0x8A}),
                    app_msg::OutlineMissingStem},
        DamagedCase{"AnUnknownStemKind", HeaderAndName() + SquareOutline() + SquareHints({0x8C, 3, 0}),
                    app_msg::OutlineMissingStem},
        DamagedCase{"ANegativeDistributionCount", HeaderAndName() + SquareOutline() + SquareHints({0x8A}),
                    app_msg::OutlineMissingStem},
        DamagedCase{"AGroupAfterACommandNotThere", HeaderAndName() + SquareOutline() + SquareHints({0x8C, 255, 4}),
                    app_msg::OutlineMissingCommand}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OutlineImportTest, EveryCutOfAGoodBlockGivesARecordOrAMessage) {
  const std::string block = HeaderAndName() + SquareOutline() + SquareHints({0x8F, 1, 0, 255, 1, 2, 0, 255, 2});
  // Shows first that the whole block is good. Without it, an import that refused everything would
  // pass the loop below.
  ASSERT_NE(Import(block).Record, "");
  for (std::size_t size = 0; size <= block.size(); ++size) {
    const ForeignOutline out = Import(block.substr(0, size));
    // Comparing the two empty() results demands exactly one of record and message. A cut right
    // behind the end record still gives a record, since an outline needs no hints.
    EXPECT_NE(out.Record.empty(), out.Fault.empty()) << size;
  }
}

// --- generated from real glyphs -----------------------------------------------------

// The interpreter's outline of a glyph, points rounded: each subpath's start,
// line ends and curves' three points.
struct PathSink : GlyphSink {
  void BeginSubpath(GlyphPoint start) override { Segments.push_back({BlockSegment::Move, P(start), {}, {}}); }
  // The starting point is dropped because it is the end of the segment before; the segments hold
  // absolute points in the form the block writer takes.
  void LineTo(GlyphPoint, GlyphPoint to) override { Segments.push_back({BlockSegment::Line, P(to), {}, {}}); }
  void CurveTo(GlyphPoint, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override {
    Segments.push_back({BlockSegment::Curve, P(p1), P(p2), P(p3)});
  }
  void HStem(double y, double dy) override { HStems.push_back({R(y), R(dy)}); }
  void VStem(double x, double dx) override { VStems.push_back({R(x), R(dx)}); }
  // A block holds whole numbers only, so both outlines are rounded the same way before they are
  // compared; halves go away from zero.
  static int R(double v) { return static_cast<int>(std::lround(v)); }
  static BlockPoint P(GlyphPoint p) { return {R(p.X), R(p.Y)}; }
  std::vector<BlockSegment> Segments;
  std::vector<std::pair<int, int>> HStems, VStems;
};

bool SameSegments(const std::vector<BlockSegment>& a, const std::vector<BlockSegment>& b, std::string& why) {
  if (a.size() != b.size()) {
    why = "segment counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // P2 and P3 count for curves only, as moves and lines use P1 alone.
    const bool same = a[i].What == b[i].What && a[i].P1 == b[i].P1 &&
                      (a[i].What != BlockSegment::Curve || (a[i].P2 == b[i].P2 && a[i].P3 == b[i].P3));
    if (!same) {
      why = "segment " + std::to_string(i);
      return false;
    }
  }
  return true;
}

TEST(OutlineImportGenerated, RealGlyphsComeBackAsTheyWereDrawn) {
  const std::string path = SystemType1Font("NimbusSans-Regular.pfb");
  if (path.empty()) GTEST_SKIP() << "NimbusSans-Regular.pfb is not installed";
  FontModel real;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(path, real, host));

  int compared = 0;
  for (std::size_t i = 0; i < real.CharStringBodies.size(); ++i) {
    // Glyph i has its body in CharStringBodies[i] and its name on the i-th line behind
    // CharStringsLine; substr(1) takes off the slash.
    const int line = real.CharStringsLine + 1 + static_cast<int>(i);
    const std::string name = real.LineText(line).substr(1);
    Interpreter machine(real);
    PathSink original;
    const RunResult run = machine.RunOutline(real.CharStringBodies[i], role::Shown, original);
    // A glyph without a width, one composed of two others by seac and one with no path, such as a
    // space, have no outline of their own to send through a block.
    if (!run.WidthSet || run.Seac || original.Segments.empty()) continue;

    BlockOutline outline;
    outline.Name = name;
    outline.Width = PathSink::R(run.AdvanceWidth);
    // Half the glyphs keep their side bearing, the others take s = 0.
    outline.SideBearing = i % 2 == 0 ? 0 : PathSink::R(run.SideBearing);
    outline.Segments = original.Segments;
    outline.HStems = original.HStems;
    outline.VStems = original.VStems;
    // Every third glyph with stems of both kinds replaces its hints after
    // its first command: the horizontal stems first, then the vertical ones.
    const bool replaces = i % 3 == 1 && !outline.HStems.empty() && !outline.VStems.empty();
    // With two horizontal stems and one vertical one the pairs are (1, 0), (1, 1), (255, 1), (2,
    // 0). Both kinds have to be present so that neither group is empty.
    if (replaces) {
      for (std::size_t h = 0; h < outline.HStems.size(); ++h) outline.Distribution.push_back({1, static_cast<int>(h)});
      outline.Distribution.push_back({255, 1});
      for (std::size_t v = 0; v < outline.VStems.size(); ++v) outline.Distribution.push_back({2, static_cast<int>(v)});
    }
    BlockWriterOptions options;
    // The seed depends on the glyph's index alone, so a failing glyph gets the same seed on the
    // next run.
    options.Seed = static_cast<unsigned>(i + 1);
    options.NamePair = i % 3 != 0;
    options.UnknownRecords = i % 4 == 1;
    options.LineAsAlwaysR = i % 5 == 2;
    auto block = WriteOutlineBlock(outline, options);
    if (!block && !options.NamePair) {
      // Without the pair, no 01 01 may stand anywhere after byte 18.
      options.NamePair = true;
      block = WriteOutlineBlock(outline, options);
    }
    if (!block) continue;  // a delta beyond what the block can hold

    ScriptedHost importHost;
    const ForeignOutline out = ImportForeignOutline(*block, real, importHost, nullptr, {});
    ASSERT_EQ(out.Fault, "") << name;
    ASSERT_EQ(out.Name, name);
    std::string code = out.CommandText;
    if (replaces) {
      // The paste turns the replacement block into a subroutine call.
      ASSERT_NE(code.find(" newhints "), std::string::npos) << name;
      // Resolved against the same font that the interpreter is given below: the subroutine call in
      // the new text has a meaning only there.
      const HintBlockResolution resolved = ResolveHintBlocks(real, importHost, code);
      ASSERT_TRUE(resolved.Complete) << name;
      code = resolved.Text;
    }
    const CharStringEncoding encoded = EncodeCharString(code, 0, 0, importHost);
    ASSERT_TRUE(encoded.Ok) << name << ": " << out.CommandText;

    Interpreter again(real);
    PathSink imported;
    const RunResult importedRun = again.RunOutline(encoded.Body, role::Shown, imported);
    std::string why;
    // The points are absolute, so a side bearing split off wrongly or a curve's last step not
    // taken off a line would shift them and be seen here.
    EXPECT_TRUE(SameSegments(original.Segments, imported.Segments, why)) << name << ": " << why;
    EXPECT_EQ(importedRun.AdvanceWidth, outline.Width) << name;
    // The import writes vertical stems before horizontal ones, but the sink keeps a list for each
    // kind, so that order does not matter here.
    if (!replaces) {
      EXPECT_EQ(imported.HStems, original.HStems) << name;
      EXPECT_EQ(imported.VStems, original.VStems) << name;
    }
    if (outline.SideBearing == 0) {
      // The side bearing is the left edge of the on-curve points.
      const GlyphBox box = Interpreter(real).RunAnalysis(encoded.Body, analysis_mode::BoundingBox).Box;
      EXPECT_EQ(importedRun.SideBearing, box.XMin) << name;
    }
    ++compared;
  }
  // Several glyphs are left out on the way; this keeps the test from passing with hardly any of
  // them compared.
  EXPECT_GT(compared, static_cast<int>(real.CharStringBodies.size()) / 2);
}

// --- the trace in the glyph view ------------------------------------------------------

TEST_F(OutlineImportTest, TheViewShowsTheOutlineTheBoxAndTheTrace) {
  RecordingCanvas canvas;
  GlyphViewOwner owner;
  GlyphView view(canvas, owner);
  view.Layout(1000, 750);
  GlyphViewOptions options;
  // Both are switched on because the blue closing line and the hint zones checked below depend on
  // them.
  options.Closepath = true;
  options.Hinting = true;
  const ForeignOutline out =
      ImportForeignOutline(HeaderAndName() + SquareOutline() + SquareHints({0x8B}), font, host, &view, options);
  ASSERT_EQ(out.Fault, "");
  const auto texts = canvas.Select([](const CanvasOp& op) { return op.kind == CanvasOp::Kind::Text; });
  const auto has = [&](const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const CanvasOp& op) { return op.Text == text; });
  };
  EXPECT_TRUE(has("Name: A (22)"));
  EXPECT_TRUE(has("300 hlineto (11)"));
  // The right column starts 560 units right of the view's left edge.
  for (const CanvasOp& op : texts) {
    // The trace has two columns: the commands stand in the right one, the bytes they were read
    // from at the left edge.
    if (op.Text == "300 hlineto (11)") {
      EXPECT_DOUBLE_EQ(op.X1, view.Transform().ViewLeft + 560);
    }
    if (op.Text == "11 F7 C0 8B") {
      EXPECT_DOUBLE_EQ(op.X1, view.Transform().ViewLeft);
    }
  }
  // The first reading's box in light magenta.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) {
              // The first reading still has the move of 100 in it, so the box runs from 100 to 100
              // + 300 = 400.
              return op.kind == CanvasOp::Kind::Rectangle && op.Pen == PaletteColour(13) && op.X1 == 100 &&
                     op.X2 == 400;
            }),
            1);
  // Lines in magenta; the closing segment in blue with the Closepath view.
  EXPECT_GE(canvas.CountIf([](const CanvasOp& op) {
              // The path is drawn with the side bearing of 100 taken off, so the line up stands at
              // x 0 and not at 100.
              return op.kind == CanvasOp::Kind::Line && op.Pen == PaletteColour(5) && op.X1 == 0 && op.Y2 == 200;
            }),
            1);
  EXPECT_GE(canvas.CountIf([](const CanvasOp& op) {
              // From the last point, (300, 200), back to the start at (0, 0).
              return op.kind == CanvasOp::Kind::Line && op.Pen == PaletteColour(1) && op.X1 == 300 && op.Y1 == 200 &&
                     op.X2 == 0 && op.Y2 == 0;
            }),
            1);
  // Hint zones with the Hinting view.
  EXPECT_GE(canvas.Count(CanvasOp::Kind::FilledRectangle), 2);
}

// --- the paste ----------------------------------------------------------------------------

class BlockClipboard : public MemoryClipboard {
 public:
  // Adds a foreign block to the in-memory text clipboard, so a test can set either one or both.
  std::string ForeignBlock() const override { return Block; }
  std::string Block;
};

class OutlinePasteTest : public EditFixture {
 protected:
  BlockClipboard foreign;
  // The fixture's own objects with just the clipboard exchanged. It has to stay below foreign:
  // members are built in the order they are declared, and the context is given that clipboard.
  EditContext foreignCtx{font, metrics, listing, settings, host, machine, foreign, view, state};
};

TEST_F(OutlinePasteTest, AnEmptyClipboardWithABlockPastesTheImportedGlyph) {
  foreign.Block = HeaderAndName() + SquareOutline() + SquareHints({0x8B});
  // One line past the last glyph, where the new one is to go. Some line has to be selected, as the
  // import gives no record without one.
  view.SelectLine(font.LastCharStringLine + 1);
  const int before = font.CharStringCount;
  PasteCommand(foreignCtx);
  ASSERT_EQ(font.CharStringCount, before + 1);
  // The record is split up by the paste: its name becomes the listing line, and the rest becomes
  // the code, which reads back with a blank at the end.
  EXPECT_EQ(font.LineText(font.LastCharStringLine), "/A");
  EXPECT_EQ(Code(font.LastCharStringLine),
            "100 500 hsbw 0 40 vstem 0 50 hstem 0 vmoveto 200 vlineto 300 hlineto closepath endchar ");
  EXPECT_EQ(font.FontChanged, 1);
}

TEST_F(OutlinePasteTest, TextOnTheClipboardWinsOverABlock) {
  foreign.Block = HeaderAndName() + SquareOutline();
  foreign.SetText("Textline nothing here\r\n");
  view.SelectLine(font.LastCharStringLine + 1);
  const int before = font.CharStringCount;
  PasteCommand(foreignCtx);
  // The text holds no glyph, so the count stays as it is. Had the block been used, it would be
  // before + 1.
  EXPECT_EQ(font.CharStringCount, before);
}

TEST_F(OutlinePasteTest, ADamagedBlockPastesNothing) {
  foreign.Block = HeaderAndName() + Bytes({0x08, 0, 0, 0, 0x03, 0x8B});
  view.SelectLine(font.LastCharStringLine + 1);
  const int before = font.CharStringCount;
  PasteCommand(foreignCtx);
  EXPECT_EQ(font.CharStringCount, before);
  // The curve breaks off after one of its six numbers. The user sees why, and the font does not
  // count as changed.
  EXPECT_EQ(host.Status(), app_msg::OutlineCut);
  EXPECT_EQ(font.FontChanged, 0);
}

}  // namespace
}  // namespace vorn::test
