// The mouse on the glyph view: clicks, the drag threshold, the Ctrl
// guideline, the Alt pan, the Ctrl+Alt code-box resize, the rubber-band
// zoom, the right button and the double click.
#include <gtest/gtest.h>

#include <string>

#include "glyph/glyph_view.h"
#include "tests/glyph/glyph_view_fixture.h"

namespace vorn::test {
namespace {

using Kind = CanvasOp::Kind;

// Lets the tests speak in font units: At turns a point into a pixel, and Press, Move and Release
// hand it to the view with the shared settings and host. What the view does is then read from the
// transform, the options, the owner's counters, the status text and the canvas record.
class GlyphViewMouseTest : public GlyphViewFixture {
 protected:
  GlyphViewMouseTest() {
    // One font unit a pixel; the client's top left corner at (0, 750).
    ViewTransform& t = view.Transform();
    t.ViewWidth = 1000;
    t.ViewHeight = 750;
    t.ViewLeft = 0;
    t.ViewTop = 750;
    view.Layout(1000, 750);
    // With a line set, a redisplay really draws and so clears the canvas record.
    owner.line = font.FindCharStringLine("/box");
  }
  // Font y grows upwards and pixel y downwards: At(300, 420) is the pixel (300, 330).
  static PixelPoint At(int x, int y) { return {x, 750 - y}; }

  void Press(int shift, PixelPoint p) { view.MousePress(MouseButton::Left, shift, p, settings, host); }
  // The first argument is true for these moves after a press; the test of the live coordinates
  // passes false.
  void Move(int shift, PixelPoint p) { view.MouseMove(true, shift, p, settings, host); }
  void Release(PixelPoint p, long long time = 100000) { view.MouseRelease(MouseButton::Left, p, settings, time); }
  // Goes by way of the midpoint, so the view sees two moves before the release.
  void Drag(int shift, PixelPoint from, PixelPoint to) {
    Press(shift, from);
    Move(shift, {(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    Move(shift, to);
    Release(to);
  }
};

TEST_F(GlyphViewMouseTest, APlainClickShowsThePointerRoundedDown) {
  // Half a unit of offset puts pixel 100 at 99.5, which must show as 99 and not 100.
  view.Transform().ViewLeft = -0.5;
  view.Layout(1000, 750);
  Press(0, At(100, 200));
  EXPECT_EQ(host.status, "99 200");
  Release(At(100, 200));
  EXPECT_EQ(owner.redisplays, 0);
}

TEST_F(GlyphViewMouseTest, AMoveOfFourUnitsOrLessStaysAClick) {
  struct Case {
    int dx, dy;
    bool drag;
  };
  // Each axis is measured on its own: (4, 4) stays a click although its diagonal is over 5, while
  // 5 along one axis is enough for a drag.
  for (const Case c : {Case{4, 4, false}, Case{-4, 0, false}, Case{5, 0, true}, Case{0, -5, true}}) {
    // The drag cases zoom at the release, so the scale must be put back or the next case would
    // measure its distances in another one.
    const ViewTransform before = view.Transform();
    owner.redisplays = 0;
    Press(0, At(300, 300));
    Move(0, At(300 + c.dx, 300 + c.dy));
    EXPECT_EQ(view.Dragging(), c.drag) << c.dx << " " << c.dy;
    Release(At(300 + c.dx, 300 + c.dy));
    EXPECT_EQ(view.Transform() != before, c.drag) << c.dx << " " << c.dy;
    view.Transform() = before;
    view.Layout(1000, 750);
  }
}

TEST_F(GlyphViewMouseTest, ARubberBandDragZoomsToTheRectangle) {
  Press(0, At(100, 600));
  Move(0, At(200, 500));
  // The status holds the start, the current corner, then width and height: 200 - 100 and 600 - 500
  // give 100 100.
  EXPECT_EQ(host.status, "100 600 200 500 100 100");
  Move(0, At(400, 300));
  EXPECT_EQ(host.status, "100 600 400 300 300 300");
  // Drawn dotted under NOTXOR, each old rectangle erased by drawing it again.
  const auto bands = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Rectangle; });
  // The first move draws one rectangle; the second draws it again to erase it and then draws the
  // new one, 1 + 2 = 3.
  ASSERT_EQ(bands.size(), 3u);
  for (const CanvasOp& op : bands) {
    EXPECT_EQ(op.Op, RasterOp::NotXorPen);
    EXPECT_EQ(op.Style, PenStyle::Dot);
    EXPECT_EQ(op.Pen, Rgb(0, 128, 255));
  }
  EXPECT_EQ(bands[1].X2, bands[0].X2);  // the erase repeats the first one
  // The release redisplays and so resets the canvas; the bands had to be selected before it.
  Release(At(400, 300));
  EXPECT_LT(view.Transform().ViewWidth, 1000);
  EXPECT_EQ(owner.redisplays, 1);
  EXPECT_FALSE(view.Dragging());
}

TEST_F(GlyphViewMouseTest, ShiftPressZoomsOut) {
  Press(mouse::Shift, At(500, 500));
  // The width doubles at the press itself, with its redisplay, and no drag begins: the move of 100
  // units that follows is far over the threshold.
  EXPECT_EQ(view.Transform().ViewWidth, 2000);
  EXPECT_EQ(owner.redisplays, 1);
  Move(mouse::Shift, At(600, 600));
  EXPECT_FALSE(view.Dragging());
}

TEST_F(GlyphViewMouseTest, CtrlClickSetsTheGuidelineButLeavesItHidden) {
  options.Guideline = true;
  Press(mouse::Ctrl, At(300, 420));
  EXPECT_FALSE(options.Guideline);  // the shown one is erased
  EXPECT_EQ(host.status, "420");
  const auto temporary = canvas.Select([](const CanvasOp& op) { return op.Op == RasterOp::NotXorPen; });
  // The redisplay that removes the old guideline resets the record, so the one line left is the
  // temporary one drawn after it.
  ASSERT_EQ(temporary.size(), 1u);
  EXPECT_EQ(temporary[0].Y1, 420);
  // Three units from the press is still a click, yet the height stored is that of the release, 423
  // and not 420.
  Release(At(301, 423));
  EXPECT_EQ(options.GuidelineY, 423);
  EXPECT_FALSE(options.Guideline);
  // One redisplay at the press, to remove the shown guideline, and one at the release.
  EXPECT_EQ(owner.redisplays, 2);
}

TEST_F(GlyphViewMouseTest, CtrlDragShowsTheGuidelineAtTheDrop) {
  Press(mouse::Ctrl, At(300, 100));
  Move(mouse::Ctrl, At(300, 150));
  EXPECT_TRUE(options.Guideline);
  EXPECT_EQ(host.status, "150");
  Move(mouse::Ctrl, At(300, 180));
  // Press, first step (erase + draw), second step (erase + draw).
  const auto lines = canvas.Select([](const CanvasOp& op) { return op.Op == RasterOp::NotXorPen; });
  // 1 + 2 + 2 lines. Numbers 1 and 3 are the erasing ones and must repeat the height before them,
  // since NOTXOR restores the pixels only when the same line is drawn twice.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].Y1, lines[0].Y1);
  EXPECT_EQ(lines[3].Y1, lines[2].Y1);
  Release(At(300, 180));
  EXPECT_EQ(options.GuidelineY, 180);
  EXPECT_TRUE(options.Guideline);
  EXPECT_EQ(owner.redisplays, 1);
  EXPECT_GT(owner.optionChanges, 0);
}

TEST_F(GlyphViewMouseTest, CtrlMoveShowsLiveCoordinatesWhileTheListingIsVisible) {
  view.MouseMove(false, mouse::Ctrl, At(12, 34), settings, host);
  EXPECT_EQ(host.status, "12 34");
  owner.listingVisible = false;
  view.MouseMove(false, mouse::Ctrl, At(56, 78), settings, host);
  // With the listing hidden the move leaves the old status text standing.
  EXPECT_EQ(host.status, "12 34");
}

TEST_F(GlyphViewMouseTest, AltPressMovesTheReferenceMarkerAndClearsTheStatus) {
  host.status = "something";
  Press(mouse::Alt, At(250, 350));
  EXPECT_EQ(host.status, "");
  EXPECT_EQ(view.ReferencePoint.X, 250);
  EXPECT_EQ(view.ReferencePoint.Y, 350);
}

TEST_F(GlyphViewMouseTest, AltDragScrollsEachStepAndPansAtTheDrop) {
  owner.controls = {{0, 0, 150, 700}};
  Press(mouse::Alt, At(500, 400));
  Move(mouse::Alt, At(510, 395));
  Move(mouse::Alt, At(530, 380));
  const auto scrolls = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::Scroll; });
  ASSERT_EQ(scrolls.size(), 2u);
  // Each scroll covers the step from the previous position, not from the press: 10 and 5 pixels
  // first, then 530 - 510 = 20 and 395 - 380 = 15.
  EXPECT_EQ(scrolls[0].Dx, 10);
  EXPECT_EQ(scrolls[0].Dy, 5);
  EXPECT_EQ(scrolls[1].Dx, 20);
  EXPECT_EQ(scrolls[1].Dy, 15);
  // What lay under the listing is not carried into view.
  const auto carried = canvas.Select([](const CanvasOp& op) { return op.kind == Kind::FillPixels; });
  ASSERT_EQ(carried.size(), 2u);
  // The control's rectangle moved by the second step alone, which is where the scroll has put its
  // pixels.
  EXPECT_EQ(carried[1].Pixels, (PixelRect{20, 15, 150, 700}));
  EXPECT_EQ(carried[1].Fill, view.Background);
  // The pan line: drawn under NOTXOR with its arrow, erased before each scroll.
  EXPECT_GT(canvas.CountIf([](const CanvasOp& op) { return op.kind == Kind::Line && op.Op == RasterOp::NotXorPen; }), 0);
  Release(At(530, 380));
  // The steps add up: 10 + 20 to the right lowers the left edge by 30, and 5 + 15 downwards raises
  // the top by 20.
  EXPECT_EQ(view.Transform().ViewLeft, -30);
  EXPECT_EQ(view.Transform().ViewTop, 750 + 20);
  EXPECT_EQ(owner.redisplays, 1);
}

TEST_F(GlyphViewMouseTest, CtrlAltDragResizesTheCodeBox) {
  owner.codeBox = {200, 10, 600, 80};
  // This is the box's lower right corner in pixels: 200 + 600 = 800 and 10 + 80 = 90, which is 750
  // - 660.
  Press(mouse::Ctrl | mouse::Alt, At(800, 660));
  Move(mouse::Ctrl | mouse::Alt, At(900, 600));
  // The corner went 100 pixels right and 60 down, so 600 becomes 700 and 80 becomes 140.
  EXPECT_EQ(owner.codeBox, (PixelRect{200, 10, 700, 140}));
  // Too narrow or too low is not taken, each side on its own.
  Move(mouse::Ctrl | mouse::Alt, At(250, 600));
  EXPECT_EQ(owner.codeBox, (PixelRect{200, 10, 700, 140}));
  Move(mouse::Ctrl | mouse::Alt, At(850, 745));
  // The corner at pixel (850, 5) gives a width of 650, which is taken, but lies above the box's
  // top at 10, so the height stays 140.
  EXPECT_EQ(owner.codeBox, (PixelRect{200, 10, 650, 140}));
  Release(At(850, 745));
  EXPECT_EQ(owner.redisplays, 1);
}

TEST_F(GlyphViewMouseTest, TheRightButtonTogglesTheFill) {
  view.MousePress(MouseButton::Right, 0, At(10, 10), settings, host);
  EXPECT_EQ(owner.filledToggles, 1);
}

TEST_F(GlyphViewMouseTest, DoubleClickOpensOnlyWellAfterAnotherButtonsRelease) {
  struct Case {
    int shift;
    long long rightReleased, doubleClick;
    bool opens;
  };
  // A right release 500 before the double click blocks it and one 1001 before does not, so the
  // limit lies between the two. Ctrl and Alt block it at any distance tried here; Shift does not.
  for (const Case c : {Case{0, 0, 5000, true}, Case{0, 4500, 5000, false}, Case{0, 3999, 5000, true},
                       Case{mouse::Ctrl, 0, 5000, false}, Case{mouse::Alt, 0, 5000, false},
                       Case{mouse::Shift, 0, 5000, true}}) {
    owner.opens = 0;
    view.MouseRelease(MouseButton::Right, At(1, 1), settings, c.rightReleased);
    view.DoubleClick(c.shift, c.doubleClick);
    EXPECT_EQ(owner.opens, c.opens ? 1 : 0) << c.shift << " " << c.rightReleased;
  }
}

TEST_F(GlyphViewMouseTest, NothingHappensWithoutAFont) {
  owner.fontLoaded = false;
  const ViewTransform before = view.Transform();
  Press(mouse::Shift, At(500, 500));
  view.MousePress(MouseButton::Right, 0, At(10, 10), settings, host);
  Drag(0, At(100, 100), At(300, 300));
  view.DoubleClick(0, 100000);
  EXPECT_EQ(view.Transform(), before);
  // None of the counters can be negative, so a sum of 0 means that each is 0.
  EXPECT_EQ(owner.filledToggles + owner.opens + owner.redisplays, 0);
  EXPECT_EQ(host.status, "");
}

}  // namespace
}  // namespace vorn::test
