// The glyph view through a recording canvas: the drawing order, the guides,
// every view option, the markers, filling, subroutine and other lines, the
// code cursor and the cursor report, and the zoom entry points.
#include "glyph/glyph_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "glyph/recording_canvas.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/glyph/glyph_view_fixture.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

namespace st = view_style;
using Kind = CanvasOp::Kind;

// The pen colour is what tells the kinds of line apart in the record: guides have their own
// colours in view_style, the plain outline has palette colour 0.
bool IsLine(const CanvasOp& op, Colour pen) { return op.kind == Kind::Line && op.Pen == pen; }

// Adds nothing to the fixture but a suite name. Its tests start from the reset view, 2400 units
// wide, unless they change the transform.
class GlyphViewTest : public GlyphViewFixture {};

// --- the drawing order and the guides ----------------------------------------------

TEST_F(GlyphViewTest, DrawsGuidesInOrderBeforeTheGlyph) {
  options.Background = 1;
  options.Grid = 1;
  options.Guideline = 1;
  options.BoundingBox = 1;
  font.FontBBox = {-50, -200, 900, 1000};
  ShowGlyph("/box");

  const auto& ops = canvas.Ops;
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front().kind, Kind::Clear);
  EXPECT_EQ(ops.front().Fill, view.Background);
  const int white = canvas.IndexOf([](const CanvasOp& op) { return op.kind == Kind::FilledRectangle; });
  const int firstGrid = canvas.IndexOf([](const CanvasOp& op) { return IsLine(op, st::GridLine); });
  int lastGrid = -1;
  // Looks for the last operation drawn the grid's way and not for the last grid line, because the
  // axes and the origin cross share that raster operation and must also come before the guideline.
  for (int i = 0; i < static_cast<int>(ops.size()); ++i)
    if (ops[static_cast<std::size_t>(i)].Op == RasterOp::MergePenNot) lastGrid = i;
  const int guideline = canvas.IndexOf([](const CanvasOp& op) { return IsLine(op, st::Guideline); });
  const int bbox = canvas.IndexOf([](const CanvasOp& op) { return op.kind == Kind::Rectangle && op.Pen == st::FontBBox; });
  const int glyph = canvas.IndexOf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); });
  // The clear is operation 0. From here the chain is white background, grid, guideline, bounding
  // box, glyph; a guide drawn later than its place would cover what should lie above it.
  EXPECT_LT(0, white);
  EXPECT_LT(white, firstGrid);
  EXPECT_LT(lastGrid, guideline);
  EXPECT_LT(guideline, bbox);
  EXPECT_LT(bbox, glyph);

  const CanvasOp& w = ops[static_cast<std::size_t>(white)];
  EXPECT_EQ(w.Fill, st::WhiteBackground);
  // The working area: x from -500 to 2000 and y from 1500 down to -500. The grid lines and the
  // hint bands in the tests below span the same area.
  EXPECT_EQ(std::vector<double>({w.X1, w.Y1, w.X2, w.Y2}), std::vector<double>({-500, 1500, 2000, -500}));
  const CanvasOp& b = ops[static_cast<std::size_t>(bbox)];
  EXPECT_EQ(std::vector<double>({b.X1, b.Y1, b.X2, b.Y2}), std::vector<double>({-50, -200, 900, 1000}));
  // The raster operation is back to plain drawing after the grid.
  EXPECT_EQ(ops[static_cast<std::size_t>(guideline)].Op, RasterOp::CopyPen);
  EXPECT_EQ(ops[static_cast<std::size_t>(glyph)].Op, RasterOp::CopyPen);
}

TEST_F(GlyphViewTest, WithoutGuidesOnlyTheClearAndTheGlyphAreDrawn) {
  ShowGlyph("/box");
  EXPECT_EQ(canvas.Count(Kind::Clear), 1);
  EXPECT_EQ(canvas.Count(Kind::Line), 3);  // two lines and the closepath
  // The total leaves room for nothing else: one clear and three lines.
  EXPECT_EQ(canvas.Ops.size(), 4u);
}

TEST_F(GlyphViewTest, GridLineCountsFollowTheFrequency) {
  struct Case {
    int frequencyX, frequencyY;
    int right, left, up, down;
  };
  options.Grid = 1;
  // The counts are the distances from the origin to the edges of the working area divided by the
  // frequency, rounded down. For 300 and 250: 2000 / 300 gives 6 and 500 / 300 gives 1; 1500 / 250
  // gives 6 and 500 / 250 gives 2. A line that falls on the edge counts, as 2000 / 1000 = 2 shows.
  for (const Case c : {Case{10, 10, 200, 50, 150, 50}, Case{100, 100, 20, 5, 15, 5}, Case{300, 250, 6, 1, 6, 2},
                       Case{1000, 2000, 2, 0, 0, 0}}) {
    options.GridFrequencyX = c.frequencyX;
    options.GridFrequencyY = c.frequencyY;
    ShowGlyph("/box");
    const auto grid = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::GridLine); });
    int right = 0, left = 0, up = 0, down = 0;
    for (const CanvasOp& op : grid) {
      EXPECT_EQ(op.Op, RasterOp::MergePenNot);
      // Equal x values mean a vertical line. One at 0 would be counted as left, or as down for a
      // horizontal one, so the expected counts also show that the origin gets an axis in its own
      // colour and no grid line.
      if (op.X1 == op.X2) {
        EXPECT_EQ(op.Y1, 1500);
        EXPECT_EQ(op.Y2, -500);
        (op.X1 > 0 ? right : left) += 1;
      } else {
        EXPECT_EQ(op.X1, -500);
        EXPECT_EQ(op.X2, 2000);
        (op.Y1 > 0 ? up : down) += 1;
      }
    }
    EXPECT_EQ(right, c.right) << c.frequencyX;
    EXPECT_EQ(left, c.left) << c.frequencyX;
    EXPECT_EQ(up, c.up) << c.frequencyY;
    EXPECT_EQ(down, c.down) << c.frequencyY;
    // The two axes and the origin cross, still under the grid's operation.
    const auto axes = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::GridAxis); });
    // The vertical axis comes first, then the horizontal one.
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].X1, 0);
    EXPECT_EQ(axes[1].Y1, 0);
    const auto cross = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::OriginCross); });
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].X1, -10);
    EXPECT_EQ(cross[0].X2, 11);
    EXPECT_EQ(cross[1].Y1, -10);
    EXPECT_EQ(cross[1].Y2, 11);
  }
}

TEST_F(GlyphViewTest, GuidelineRunsFromMinus1000ToTheRightEdge) {
  options.Guideline = 1;
  options.GuidelineY = -200;
  ShowGlyph("/box");
  const auto lines = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::Guideline); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].X1, -1000);
  // The right end follows the view while the left end is fixed: with the left edge at -600 and a
  // width of 2400 it is 1800.
  EXPECT_EQ(lines[0].X2, view.Transform().ViewLeft + view.Transform().ViewWidth);
  EXPECT_EQ(lines[0].Y1, -200);
  EXPECT_EQ(lines[0].Y2, -200);
}

// --- options --------------------------------------------------------------------------

// A glyph with a line, a curve, a hint replacement and an explicit close.
const std::vector<std::string> MixSubrs = {"return", "0 50 hstem return"};
// The path starts at (100,100) and goes to (300,100); the curve has its control points at
// (300,200) and (400,300) and ends at (500,300). Othersubr 3 hands back the subroutine number 1,
// so callsubr runs the hstem in MixSubrs[1] while the current point is still (500,300).
const char* const Mix =
    "0 500 hsbw 100 100 rmoveto 200 0 rlineto 0 100 100 100 100 0 rrcurveto 1 1 3 callothersubr pop callsubr "
    "closepath endchar";

TEST_F(GlyphViewTest, PointMarkersHaveTheirSizesAndColours) {
  struct Case {
    // A pointer to the option's member, so that one loop can switch on each option by itself.
    bool GlyphViewOptions::*option;
    const char* name;
    double halfSide;
    Colour colour;
    int count;
  };
  const Case cases[] = {
      {&GlyphViewOptions::PenDownPoints, "pen down", 4, PaletteColour(3), 1},
      {&GlyphViewOptions::AnchorPoints, "anchor", 2, PaletteColour(1), 4},
      {&GlyphViewOptions::ControlPoints, "control", 1, PaletteColour(2), 2},
      {&GlyphViewOptions::HintReplacement, "hint replacement", 5, PaletteColour(2), 1},
      {&GlyphViewOptions::CharacterWidth, "side bearing", 5, PaletteColour(0), 1},
  };
  Use(MixSubrs, {{"/mix", Mix}});
  for (const Case& c : cases) {
    // All options go back to their defaults first; otherwise the squares of the earlier cases
    // would be counted too.
    options = {};
    options.*c.option = true;
    ShowGlyph("/mix");
    const auto squares = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Square; });
    EXPECT_EQ(static_cast<int>(squares.size()), c.count) << c.name;
    for (const CanvasOp& op : squares) {
      // A Square operation carries its half side in X2, not a second corner.
      EXPECT_EQ(op.X2, c.halfSide) << c.name;
      EXPECT_EQ(op.Fill, c.colour) << c.name;
    }
  }
}

TEST_F(GlyphViewTest, MarkersSitOnTheirPoints) {
  Use(MixSubrs, {{"/mix", Mix}});
  options.PenDownPoints = 1;
  options.ControlPoints = 1;
  options.HintReplacement = 1;
  ShowGlyph("/mix");
  // Collected in drawing order, so the comparison fixes the order as well as the places: the
  // curve's second control point comes before its first.
  std::vector<std::pair<double, double>> at;
  for (const CanvasOp& op : canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Square; }))
    at.emplace_back(op.X1, op.Y1);
  // Pen down at the start, the two control points, the hint replacement.
  EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{100, 100}, {400, 300}, {300, 200}, {500, 300}}));
  // The handles: P3 back to P2, then P0 to P1, in light green.
  const auto handles = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::BezierHandle); });
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(std::vector<double>({handles[0].X1, handles[0].Y1, handles[0].X2, handles[0].Y2}),
            std::vector<double>({500, 300, 400, 300}));
  EXPECT_EQ(std::vector<double>({handles[1].X1, handles[1].Y1, handles[1].X2, handles[1].Y2}),
            std::vector<double>({300, 100, 300, 200}));
}

TEST_F(GlyphViewTest, CoordinatesArePrintedBelowAndLeftOfEachMarkedPoint) {
  options.AnchorPoints = 1;
  options.Coordinates = 1;
  ShowGlyph("/box");
  const auto texts = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Text; });
  // The moveto, the two line ends; the subpath start repeats the moveto.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "100 100");
  EXPECT_EQ(texts[1].Text, "300 100");
  EXPECT_EQ(texts[2].Text, "300 300");
  // TextWidthPixels answers in pixels; divided by the pixels per unit it becomes the distance in
  // font units by which the label starts left of its point. The label also sits 5 units lower, 100
  // - 5 = 95.
  const double offset = canvas.TextWidthPixels(st::CoordinatesOffsetText) / view.Transform().PixelsPerUnitX();
  EXPECT_DOUBLE_EQ(texts[0].X1, 100 - offset);
  EXPECT_DOUBLE_EQ(texts[0].Y1, 95);
  EXPECT_EQ(texts[0].Fill, st::ViewText);
}

TEST(CoordinatesLabelTest, RoundsHalvesUp) {
  // The results are those of adding a half and rounding down: -2.5 + 0.5 gives -2, where rounding
  // away from zero would give -3.
  EXPECT_EQ(CoordinatesLabel(10.5, -2.5), "11 -2");
  // A small negative value must come out as "0", without a minus sign.
  EXPECT_EQ(CoordinatesLabel(-0.49, 99.49), "0 99");
  EXPECT_EQ(CoordinatesLabel(-10.5, 3), "-10 3");
}

TEST_F(GlyphViewTest, DirectionArrowsPointAlongTheSegments) {
  options.PathDirection = 1;
  ShowGlyph("/box");
  const auto strokes = canvas.Select([](const CanvasOp& op) { return IsLine(op, st::DirectionArrow); });
  ASSERT_EQ(strokes.size(), 6u);  // two lines and the close, two strokes each
  // The first line goes from (100, 100) by (200, 0): its tip at 5/8 of it
  // (Flatness 8); the strokes start 14 back and 7 either side.
  EXPECT_EQ(strokes[0].X2, 225);
  // The tip is at 100 + 200 * 5 / 8 = 225, and 14 back from it is 211.
  EXPECT_EQ(strokes[0].Y2, 100);
  EXPECT_EQ(strokes[0].X1, 211);
  EXPECT_EQ(strokes[1].X1, 211);
  // Either stroke may come first: this one starts at 93 or 107, and the sum of 200 then puts the
  // other on the opposite side.
  EXPECT_EQ(std::abs(strokes[0].Y1 - 100), 7);
  EXPECT_EQ(strokes[0].Y1 + strokes[1].Y1, 200);
}

TEST_F(GlyphViewTest, CharacterWidthDrawsTheWidthBox) {
  options.CharacterWidth = 1;
  // The side bearing is 40 and the width 620, two different values, so that the box (from the
  // origin to 620) and the square (at 40) cannot be mistaken for one another.
  Use({}, {{"/w", "40 620 hsbw 0 0 rmoveto 10 0 rlineto endchar"}});
  ShowGlyph("/w");
  const auto boxes = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Rectangle; });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(std::vector<double>({boxes[0].X1, boxes[0].Y1, boxes[0].X2, boxes[0].Y2}),
            std::vector<double>({0, 0, 620, 1000}));
  const auto squares = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Square; });
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_EQ(squares[0].X1, 40);
  EXPECT_EQ(squares[0].Y1, 0);
}

TEST_F(GlyphViewTest, AWidthBoxThatCannotBeDrawnWidensTheViewAndDrawsAgain) {
  options.CharacterWidth = 1;
  // A width of 100000 is far beyond the 2400 units of the reset view.
  Use({}, {{"/wide", "0 100000 hsbw 0 0 rmoveto 10 0 rlineto endchar"}});
  ShowGlyph("/wide");
  EXPECT_EQ(view.Transform().ViewWidth, 16000);
  // Two clears show two runs. The first is given up at hsbw, before its box is drawn, and the view
  // is widened; the second runs through, which is why there is just one rectangle.
  EXPECT_EQ(canvas.Count(Kind::Clear), 2);
  EXPECT_EQ(canvas.Count(Kind::Rectangle), 1);
  // The line and its close at endchar, drawn once: the first run stopped at hsbw.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 2);
}

TEST_F(GlyphViewTest, HintZonesAreXorBandsAcrossTheWorkingArea) {
  options.Hinting = 1;
  Use({}, {{"/h", "10 500 hsbw 20 30 hstem 40 50 vstem endchar"}});
  ShowGlyph("/h");
  const auto bands = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::FilledRectangle; });
  ASSERT_EQ(bands.size(), 2u);
  // The hstem band starts at 20 and is 30 high, so it ends at 50, and it crosses the whole width
  // of the working area.
  EXPECT_EQ(std::vector<double>({bands[0].X1, bands[0].Y1, bands[0].X2, bands[0].Y2}),
            std::vector<double>({-500, 20, 2000, 50}));
  // A vstem counts from the side bearing: 10 + 40 = 50 for the left side, and 50 more gives 100.
  EXPECT_EQ(std::vector<double>({bands[1].X1, bands[1].Y1, bands[1].X2, bands[1].Y2}),
            std::vector<double>({50, 1500, 100, -500}));
  for (const CanvasOp& b : bands) {
    EXPECT_EQ(b.Op, RasterOp::XorPen);
    EXPECT_EQ(b.Fill, PaletteColour(1));
    EXPECT_EQ(b.Pen, Rgb(0, 24, 24));
  }
  options.Hinting = 0;
  ShowGlyph("/h");
  // ShowGlyph starts a new record, so the bands of the first drawing are not counted here.
  EXPECT_EQ(canvas.Count(Kind::FilledRectangle), 0);
}

TEST_F(GlyphViewTest, ClosepathViewColoursOnlyExplicitCloses) {
  // The two glyphs differ only in the closepath; /open is closed by endchar.
  Use({}, {{"/box", BoxGlyph}, {"/open", "0 500 hsbw 100 100 rmoveto 200 0 rlineto 0 200 rlineto endchar"}});
  struct Case {
    const char* glyph;
    int option;
    Colour close;
  };
  // The closing line is drawn in all three cases, and as the third one. Only its colour depends on
  // the option, and /open keeps the outline's colour even with the option on.
  for (const Case c : {Case{"/box", 1, PaletteColour(1)}, Case{"/box", 0, PaletteColour(0)},
                       Case{"/open", 1, PaletteColour(0)}}) {
    options.Closepath = c.option;
    ShowGlyph(c.glyph);
    const auto lines = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Line; });
    ASSERT_EQ(lines.size(), 3u) << c.glyph;
    EXPECT_EQ(lines[2].Pen, c.close) << c.glyph << " " << c.option;
    EXPECT_EQ(lines[2].X2, 100);
    EXPECT_EQ(lines[2].Y2, 100);
  }
}

TEST_F(GlyphViewTest, SetcurrentpointViewDrawsTheMoveSixPixelsWideInBrown) {
  // The operands are absolute: the point goes from (100,100) to (50,60), not by (50,60).
  Use({}, {{"/scp", "0 500 hsbw 100 100 rmoveto 50 60 setcurrentpoint 10 0 rlineto endchar"}});
  options.Setcurrentpoint = 1;
  ShowGlyph("/scp");
  const auto moves = canvas.Select([](const CanvasOp& op) { return IsLine(op, PaletteColour(6)); });
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].PenWidth, 6);
  EXPECT_EQ(std::vector<double>({moves[0].X1, moves[0].Y1, moves[0].X2, moves[0].Y2}),
            std::vector<double>({100, 100, 50, 60}));
  options.Setcurrentpoint = 0;
  ShowGlyph("/scp");
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(6)); }), 0);
}

TEST_F(GlyphViewTest, SubroutinesViewColoursSubroutinesAndHidesTheirText) {
  Use({"200 0 rlineto return"}, {{"/call", "0 500 hsbw 100 100 rmoveto 0 callsubr endchar"}});
  options.Subroutines = 1;
  ShowGlyph("/call");
  // One line, because only the rlineto runs inside the subroutine; the close at endchar belongs to
  // the calling glyph.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(4)); }), 1);
  // The commands of the subroutine are absent; the call itself stays in the text.
  EXPECT_EQ(owner.code, "0 500 hsbw 100 100 rmoveto 0 callsubr endchar ");

  options.Subroutines = 0;
  ShowGlyph("/call");
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(4)); }), 0);
  // With the option off the subroutine's line has the outline's colour too, so it is counted with
  // the close.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 2);
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(owner.code.rfind("Len=", 0), 0u);
  EXPECT_NE(owner.code.find(" >>> "), std::string::npos);
}

TEST_F(GlyphViewTest, SeacComponentsAreMagentaAndBrown) {
  // The seac below names its parts by their standard encoding codes, 65 for A and 194 for acute,
  // so the glyphs must have these names to be found.
  Use({}, {{"/A", "0 600 hsbw 0 0 rmoveto 100 0 rlineto endchar"},
           {"/acute", "0 300 hsbw 0 700 rmoveto 0 50 rlineto endchar"},
           {"/Aacute", "0 600 hsbw 0 100 0 65 194 seac"}});
  ShowGlyph("/Aacute");
  // Each component's line and its close at endchar.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(5)); }), 2);
  const auto accent = canvas.Select([](const CanvasOp& op) { return IsLine(op, PaletteColour(6)); });
  ASSERT_EQ(accent.size(), 2u);
  // The accent is moved by the seac's offset of (100, 0), so its start at (0,700) lands on
  // (100,700).
  EXPECT_EQ(accent[0].X1, 100);
  EXPECT_EQ(accent[0].Y1, 700);
  // The composite has no path of its own, so nothing is left in the plain outline colour.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 0);
}

TEST_F(GlyphViewTest, FilledGlyphsUseTheChosenFillRuleAndHideTheCodeBox) {
  options.CharStrFilled = 1;
  for (const int alternate : {0, 1}) {
    options.AlternateFill = alternate;
    // A fresh owner, so that the hidden code box and the timer count of the first round cannot
    // satisfy the second. ShowGlyph sets the line again and calls the view directly, so the lost
    // show does not matter.
    owner = {};
    ShowGlyph("/box");
    const auto fills = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Polygons; });
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Rule, alternate ? FillRule::Alternate : FillRule::Winding);
    // One polygon of four points, although the path has three corners.
    EXPECT_EQ(fills[0].Counts, std::vector<int>({4}));
    // (100, 100) maps like the outline's points.
    EXPECT_EQ(fills[0].Points[0], view.Transform().ToPixel(100, 100));
    EXPECT_EQ(canvas.Count(Kind::Line), 0);
    EXPECT_FALSE(owner.codeBoxVisible);
    EXPECT_EQ(owner.timerStarts, 1);
  }
  // The timer fills the code box afterwards.
  view.TimerFillCodeBox(font, options, *display);
  EXPECT_TRUE(owner.codeBoxVisible);
  EXPECT_EQ(owner.code, DecodeCharString(font.CharStringBodies[0]));
}

TEST_F(GlyphViewTest, CharacterViewOffDrawsNoGlyphAndStartsTheTimer) {
  options.Character = 0;
  // The grid is on to show that switching off the glyph leaves the guides in place.
  options.Grid = 1;
  ShowGlyph("/box");
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 0);
  EXPECT_GT(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, st::GridLine); }), 0);
  EXPECT_EQ(owner.timerStarts, 1);
  // The code text is put off as well: it stays empty until the timer call below fills it in.
  EXPECT_EQ(owner.code, "");
  view.TimerFillCodeBox(font, options, *display);
  EXPECT_EQ(owner.code, DecodeCharString(font.CharStringBodies[0]));
}

// --- other kinds of line ---------------------------------------------------------------

TEST_F(GlyphViewTest, SubroutineLineDrawsItsPathWithoutTheBoundingBox) {
  // The second subroutine differs only in its missing return, the condition for the status
  // message.
  Use({"10 20 rmoveto 100 0 rlineto return", "10 20 rmoveto 100 0 rlineto"}, {{"/box", BoxGlyph}});
  options.BoundingBox = 1;
  options.Guideline = 1;
  font.FontBBox = {0, 0, 500, 500};
  ShowLine(font.FindSubrLine(0));
  // The option is on and the font has a bounding box, so it is the kind of line that keeps the
  // rectangle away; the guideline is still drawn.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return op.kind == Kind::Rectangle; }), 0);
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, st::Guideline); }), 1);
  const auto path = canvas.Select([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); });
  ASSERT_EQ(path.size(), 1u);  // a subroutine has no endchar to close it
  EXPECT_EQ(path[0].X1, 10);
  EXPECT_EQ(owner.code, "10 20 rmoveto 100 0 rlineto return ");
  EXPECT_NE(host.status, " Subr of no 'return'");

  ShowLine(font.FindSubrLine(1));
  EXPECT_EQ(host.status, " Subr of no 'return'");
}

TEST_F(GlyphViewTest, OtherLinesShowTheirTextInTheCodeBox) {
  ShowLine(0);
  EXPECT_EQ(owner.code, font.LineText(0));
  EXPECT_EQ(canvas.Count(Kind::Line), 0);
}

TEST_F(GlyphViewTest, AnUnusableViewIsResetBeforeDrawing) {
  // So far off that the glyph could not be seen; the left edge of -600 afterwards is that of a
  // reset view.
  view.Transform().ViewLeft = 1e9;
  ShowGlyph("/box");
  EXPECT_EQ(view.Transform().ViewLeft, -600);
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 3);
}

// --- the code cursor ------------------------------------------------------------------

TEST(CodeCursorTest, PacksCaretAndByteIntoOneValue) {
  struct Case {
    CodeCursor cursor;
    int32_t memory;
  };
  // The caret fills the low 16 bits, up to 65535. The high half holds either the second field as
  // it is or the third one negated: 7 becomes -7, that is 0xFFF9. The sign tells them apart when
  // unpacking, and no case here sets both.
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{5, 3, 0}, (3 << 16) | 5}, Case{{12, 0, 7}, static_cast<int32_t>(0xFFF9000Cu)},
                        Case{{65535, 6000, 0}, (6000 << 16) | 65535}}) {
    EXPECT_EQ(c.cursor.Pack(), c.memory);
    EXPECT_EQ(CodeCursor::Unpack(c.memory), c.cursor);
  }
}

TEST_F(GlyphViewTest, CodeCursorMemoryMovesWithTheSelection) {
  Use({}, {{"/box", BoxGlyph}, {"/other", BoxGlyph}});
  const int box = font.FindCharStringLine("/box"), other = font.FindCharStringLine("/other");
  ShowLine(box);
  // Set by hand after the line is shown, as if the caret had been moved there; the memory is
  // written when the view goes on to another line.
  view.Cursor = {7, 0, 4};
  display->SetAccentOwner(3);
  ShowLine(other);
  // The shown line's cursor goes into the window's memory of that line.
  EXPECT_EQ(owner.CursorMemory(box), (CodeCursor{7, 0, 4}).Pack());
  EXPECT_EQ(view.PreviousLine(), box);
  // The other line has no memory yet, so its cursor starts out empty. Returning to the first line
  // below brings the stored one back.
  EXPECT_EQ(view.Cursor, CodeCursor{});
  EXPECT_EQ(display->AccentOwner(), -1);
  ShowLine(box);
  EXPECT_EQ(view.Cursor, (CodeCursor{7, 0, 4}));
  EXPECT_EQ(view.PreviousLine(), other);
}

TEST_F(GlyphViewTest, CursorReportHighlightsTheCommandUnderTheCaret) {
  options.SelectedLineThickness = 3;
  std::string text = DecodeCharString(font.CharStringBodies[0]);
  const int caret = static_cast<int>(text.find("rlineto"));
  // Encoding the text with the caret in it is how the byte of the command under the caret is
  // found; the view's cursor needs that byte besides the caret.
  const CharStringEncoding enc = EncodeCharString(text, caret, 1, host);
  ASSERT_GT(enc.CaretCommandByte, 0);
  ShowGlyph("/box");  // the line is shown once; its cursor is then set
  view.Cursor = {caret, 0, enc.CaretCommandByte};
  ShowGlyph("/box");

  // Colour 12 marks the highlighted command: the first rlineto, from (100,100) to (300,100), drawn
  // with the thickness of 3 set above.
  const auto highlighted = canvas.Select([](const CanvasOp& op) { return IsLine(op, PaletteColour(12)); });
  ASSERT_EQ(highlighted.size(), 1u);
  EXPECT_EQ(highlighted[0].PenWidth, 3);
  EXPECT_EQ(std::vector<double>({highlighted[0].X1, highlighted[0].Y1, highlighted[0].X2, highlighted[0].Y2}),
            std::vector<double>({100, 100, 300, 100}));
  // The report runs silently up to the command: the outline is not drawn twice.
  EXPECT_EQ(canvas.CountIf([](const CanvasOp& op) { return IsLine(op, PaletteColour(0)); }), 3);
  const auto notes = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Text; });
  ASSERT_EQ(notes.size(), 1u);
  // The operands that the first rlineto is about to use: the report stops before the command
  // consumes them.
  EXPECT_EQ(notes[0].Text, "Stack:  200  0  ");
  EXPECT_EQ(notes[0].Fill, st::ViewText);
  // The selection covers the word under the caret, and 7 is the length of "rlineto".
  EXPECT_EQ(owner.selection, std::make_pair(caret, 7));
}

TEST_F(GlyphViewTest, CaretWordSelectionStopsAtTheTextsLastCharacter) {
  ShowGlyph("/box");
  // The caret lies far behind the end of the text, so the selection must be held at the last
  // character.
  view.Cursor = {1000, 2, 0};
  ShowGlyph("/box");
  const int last = static_cast<int>(owner.code.size()) - 1;
  EXPECT_EQ(owner.selection, std::make_pair(last, 0));  // the final blank
  options.Subroutines = 0;
  // Put back to values that no selection has, so that the check below can tell that none was made
  // with the subroutines view off.
  owner.selection = {-1, -1};
  ShowGlyph("/box");
  EXPECT_EQ(owner.selection, std::make_pair(-1, -1));
}

// --- zoom entry points --------------------------------------------------------------------

TEST_F(GlyphViewTest, ZoomEntryPointsChangeTheTransformAndRedisplayOnce) {
  struct Case {
    const char* what;
    void (*action)(GlyphView&);
    double width;
  };
  const Case cases[] = {
      {"zoom out", [](GlyphView& v) { v.ZoomOut(); }, 4800},
      {"reset", [](GlyphView& v) { v.ResetView(); }, 2400},
      {"zoom in", [](GlyphView& v) { v.ZoomIn(); }, 1000},
      {"rectangle", [](GlyphView& v) { v.ZoomToRectangle(0, 700, 600, 0); }, 1000},
  };
  // The free area that the view is to fit a zoomed rectangle into; the default one is empty.
  owner.freeArea = {200, 100, 800, 650};
  for (const Case& c : cases) {
    // Each action starts from the same view of 2400 units, or the widths would depend on the order
    // of the cases.
    view.Transform().Reset(false);
    view.Layout(1000, 750);
    owner.redisplays = 0;
    c.action(view);
    EXPECT_EQ(owner.redisplays, 1) << c.what;
    // A width of 2400 or more is compared exactly. The 1000 of the zooming-in cases is not an
    // expected result; it just selects the weaker check that the view became narrower.
    if (c.width >= 2400)
      EXPECT_EQ(view.Transform().ViewWidth, c.width) << c.what;
    else
      EXPECT_LT(view.Transform().ViewWidth, 2400) << c.what;
  }
}

TEST_F(GlyphViewTest, ResettingTheViewInTheMetricsEditorPutsTheLeftEdgeAtMinus1250) {
  for (const bool metrics : {true, false}) {
    owner.metricsEditor = metrics;
    // Moves the view away first, so that the reset has something to undo in both rounds.
    view.ZoomOut();
    view.ResetView();
    // Only the left edge depends on the metrics editor; the width is 2400 either way.
    EXPECT_EQ(view.Transform().ViewLeft, metrics ? -1250 : -600);
    EXPECT_EQ(view.Transform().ViewWidth, 2400);
  }
}

TEST_F(GlyphViewTest, ZoomToRectangleOutlinesTheFreeAreaAndTheRectangle) {
  owner.freeArea = {200, 100, 800, 650};
  // Taken before the zoom, because the boxes are placed by the old transform and the zoom changes
  // it.
  const UnitRect area = view.Transform().ToUnits(owner.freeArea);
  canvas.Reset();
  owner.line = -1;  // no redisplay, so the boxes stay visible in the record
  // The corners are given the wrong way round, right before left and bottom before top; the second
  // box below shows them put in order as (0,700) to (600,0).
  view.ZoomToRectangle(600, 0, 0, 700);
  const auto boxes = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Rectangle; });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Pen, PaletteColour(8));
  // The free area's outline is drawn 5 units inside its edges.
  EXPECT_DOUBLE_EQ(boxes[0].X1, area.Left + 5);
  EXPECT_DOUBLE_EQ(boxes[0].Y1, area.Top - 5);
  EXPECT_EQ(std::vector<double>({boxes[1].X1, boxes[1].Y1, boxes[1].X2, boxes[1].Y2}),
            std::vector<double>({0, 700, 600, 0}));
}

}  // namespace
}  // namespace vorn::test
