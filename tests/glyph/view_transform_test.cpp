// The view transform: layout, reset, zoom, pan and the pixel mapping.
#include "glyph/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// The transform as the editor starts it on a screen of the client's size.
ViewTransform Started(int width = 1000, int height = 750, bool metrics = false) {
  // SetScreen comes before Reset because Reset derives ViewHeight from the screen's proportions;
  // Layout then fits that height and the top edge to the client. With equal screen and client
  // sizes Layout leaves both as Reset set them.
  ViewTransform t;
  t.SetScreen(width, height);
  t.Reset(metrics);
  t.Layout(width, height);
  return t;
}

TEST(ViewTransformTest, StartsWithTheDefaultViewLaidOutForSquarePixels) {
  const ViewTransform t = Started();
  EXPECT_EQ(t.ViewWidth, 2400);
  EXPECT_EQ(t.ViewLeft, -600);
  EXPECT_DOUBLE_EQ(t.AspectFactor, 0.75);
  EXPECT_DOUBLE_EQ(t.ViewHeight, 1800);
  EXPECT_DOUBLE_EQ(t.ViewTop, 1400);
  // 1000 / 2400 and 750 / 1800 are the same scale, about 0.417 pixels a unit. The pixel values
  // expected in the mapping and pan tests rest on it.
  EXPECT_DOUBLE_EQ(t.PixelsPerUnitX(), t.PixelsPerUnitY());
}

// AspectFactor is the screen's height / width: a client of the screen's
// proportions keeps the top edge at 1400; another client scales it like
// its height.
TEST(ViewTransformTest, TheScreenProportionsGiveTheInitialHeight) {
  struct Case {
    int screenWidth, screenHeight, clientWidth, clientHeight;
    double top;
  };
  // In the fourth case the screen gives a height of 2400 * 1080 / 1920 = 1350, but the client
  // needs 1800, so the top edge rises to about 1866.7. In the fifth the height falls from 1800 to
  // 1200 and the top edge to about 933.3.
  for (const Case c : {Case{1000, 750, 1000, 750, 1400}, Case{1920, 1080, 1920, 1080, 1400},
                       Case{1280, 1024, 640, 512, 1400}, Case{1920, 1080, 1000, 750, 1400 * (1800 / 1350.0)},
                       Case{1000, 750, 1000, 500, 1400 * (1200 / 1800.0)}}) {
    ViewTransform t;
    t.SetScreen(c.screenWidth, c.screenHeight);
    t.Reset(false);
    EXPECT_DOUBLE_EQ(t.ViewHeight, 2400.0 * c.screenHeight / c.screenWidth);
    t.Layout(c.clientWidth, c.clientHeight);
    EXPECT_DOUBLE_EQ(t.ViewTop, c.top) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_DOUBLE_EQ(t.ViewHeight, 2400.0 * c.clientHeight / c.clientWidth);
  }
  // A screen size that is not positive keeps the factor.
  ViewTransform t;
  // One dimension out of range is enough to refuse the pair, so the factor still has its initial
  // value of 1 after both calls.
  t.SetScreen(0, 750);
  t.SetScreen(1000, -1);
  EXPECT_EQ(t.AspectFactor, 1);
}

TEST(ViewTransformTest, ResetInTheMetricsEditorPutsTheLeftEdgeAtMinus1250) {
  ViewTransform t = Started();
  // The zoom changes both the width and the left edge, so the checks after Reset show that it
  // restores them and does not merely leave them alone.
  t.ZoomOut();
  t.Reset(true);
  EXPECT_EQ(t.ViewLeft, -1250);
  EXPECT_EQ(t.ViewWidth, 2400);
  t.Reset(false);
  EXPECT_EQ(t.ViewLeft, -600);
}

TEST(ViewTransformTest, LayoutKeepsUnitsSquareAndTheTopEdgeInProportion) {
  struct Case {
    int width, height;
  };
  // For 500x900 the height becomes 2400 * 900 / 500 = 4320 and the top edge 1400 * 4320 / 1800 =
  // 3360. The width stays 2400 throughout: only the vertical extent follows the client.
  for (const Case c : {Case{1000, 500}, Case{640, 480}, Case{1920, 1000}, Case{500, 900}}) {
    ViewTransform t = Started();
    const double oldTop = t.ViewTop, oldHeight = t.ViewHeight;
    t.Layout(c.width, c.height);
    const double height = 2400.0 * c.height / c.width;
    EXPECT_DOUBLE_EQ(t.ViewHeight, height) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(t.ViewTop, oldTop * height / oldHeight) << c.width << "x" << c.height;
    EXPECT_NEAR(t.PixelsPerUnitX(), t.PixelsPerUnitY(), 1e-12);
  }
}

TEST(ViewTransformTest, LayoutIsSkippedWhileMinimisedOrEmpty) {
  ViewTransform t = Started();
  const ViewTransform before = t;
  // The size alone would be valid and give a height of 800; the third argument is what makes
  // Layout ignore it.
  t.Layout(300, 100, true);
  EXPECT_EQ(t, before);
  // A client without width has no proportions to lay out for, so the last usable view must survive
  // unchanged.
  t.Layout(0, 0);
  EXPECT_EQ(t, before);
}

TEST(ViewTransformTest, MapsFontUnitsToPixelsAndBack) {
  const ViewTransform t = Started();
  struct Case {
    double x, y;
    PixelPoint pixel;
  };
  const double top = t.ViewTop;
  // For the origin, 600 units right of the left edge are 250 pixels, and 1400 units below the top
  // edge are 583.33, which ToPixel gives as 583.
  for (const Case& c : {Case{-600, top, {0, 0}}, Case{1800, top - 1800, {1000, 750}}, Case{0, 0, {250, 583}},
                        Case{1200, top - 900, {750, 375}}}) {
    EXPECT_EQ(t.ToPixel(c.x, c.y), c.pixel) << c.x << " " << c.y;
    // The way back starts from PixelX and PixelY, which keep the fraction. From the whole pixels
    // of ToPixel the result could be more than a unit off, as a pixel covers 2.4 units here.
    EXPECT_NEAR(t.UnitX(t.PixelX(c.x)), c.x, 1e-9);
    EXPECT_NEAR(t.UnitY(t.PixelY(c.y)), c.y, 1e-9);
  }
}

TEST(ViewTransformTest, FillPointsWithNegatedYMapLikeTheOutline) {
  const ViewTransform t = Started(1234, 567);
  for (const auto& [x, y] : {std::pair{0, 0}, {100, 700}, {-37, -211}, {1999, 1499}}) {
    // Fill points carry y with its sign turned, hence -y here and y below. The two paths may round
    // differently, so a difference of one pixel is accepted.
    const PixelPoint fill = t.FillPointToPixel(x, -y);
    const PixelPoint outline = t.ToPixel(x, y);
    EXPECT_NEAR(fill.X, outline.X, 1) << x;
    EXPECT_NEAR(fill.Y, outline.Y, 1) << y;
  }
}

TEST(ViewTransformTest, ZoomOutDoublesTheWidthAndMovesTheEdges) {
  ViewTransform t = Started();
  const double top = t.ViewTop;
  t.ZoomOut();
  EXPECT_EQ(t.ViewWidth, 4800);
  EXPECT_EQ(t.ViewHeight, 3600);
  // The shift uses the new size, not the old one: -600 - 1440 = -2040 on the left, and 1400 + 1080
  // = 2480 at the top.
  EXPECT_EQ(t.ViewLeft, std::trunc(-600 - 0.3 * 4800));
  EXPECT_EQ(t.ViewTop, std::trunc(top + 0.3 * 3600));
}

TEST(ViewTransformTest, ZoomingOutRepeatedlyStopsGrowingAt16000Units) {
  ViewTransform t = Started();
  // Doubling 9600 would give 19200, so the third step is held at 16000 and later ones stay there.
  const double widths[] = {4800, 9600, 16000, 16000, 16000};
  for (const double w : widths) {
    t.ZoomOut();
    EXPECT_EQ(t.ViewWidth, w);
  }
  // Edges first at -5000 and 4000, then moved by 0.3 of the new size.
  EXPECT_EQ(t.ViewLeft, -5000 - 0.3 * 16000);
  // The height at the limit is 16000 * 0.75 = 12000, so the top edge is 7600 and the left edge
  // -9800. Further zooms at the limit do not push the edges outwards.
  EXPECT_EQ(t.ViewTop, 4000 + 0.3 * 12000);
}

TEST(ViewTransformTest, ZoomOutTakesAGivenWidth) {
  ViewTransform t = Started();
  // A given width replaces the doubling: 3000, not 4800.
  t.ZoomOut(3000);
  EXPECT_EQ(t.ViewWidth, 3000);
  t.ZoomOut(16000);
  EXPECT_EQ(t.ViewWidth, 16000);
}

TEST(ViewTransformTest, ZoomInRectangleIsTheMiddleOfTheFreeArea) {
  const ViewTransform t = Started();
  const PixelRect free{240, 120, 720, 600};
  const UnitRect area = t.ToUnits(free);
  const UnitRect r = t.ZoomInRectangle(free);
  // The free area is divided into 24 parts each way. The rectangle spans parts 7 to 17 across and
  // 6 to 18 down, so it is centred, with 10/24 of the width and half the height.
  const double w = (area.Right - area.Left) / 24, h = (area.Top - area.Bottom) / 24;
  EXPECT_DOUBLE_EQ(r.Left, area.Left + 7 * w);
  EXPECT_DOUBLE_EQ(r.Top, area.Top - 6 * h);
  EXPECT_DOUBLE_EQ(r.Right, area.Left + 17 * w);
  EXPECT_DOUBLE_EQ(r.Bottom, area.Top - 18 * h);
}

TEST(ViewTransformTest, ZoomToRectangleFitsTheRectangleIntoTheFreeArea) {
  const PixelRect free{300, 100, 700, 650};
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
  };
  // Width limits the first case, since 800 / 700 exceeds 100 / 650; height limits the other two.
  // The reversed corners must give the same view as ordered ones, so the expectations below sort
  // them first.
  for (const Case& c : {Case{"wide", 0, 400, 800, 300}, Case{"tall", 100, 900, 200, -100},
                        Case{"reversed corners", 600, -50, 100, 700}}) {
    ViewTransform t = Started();
    ASSERT_TRUE(t.ZoomToRectangle(c.x1, c.y1, c.x2, c.y2, free)) << c.what;
    const double left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
    const double top = std::max(c.y1, c.y2), bottom = std::min(c.y1, c.y2);
    const double px = t.PixelsPerUnitX();
    // The limiting side fills the free area; the other fits inside it.
    const double wr = (right - left) * px / free.Width, hr = (top - bottom) * px / free.Height;
    // The view's width and left edge are cut to whole units, as checked below, so the fit is close
    // but not exact.
    EXPECT_NEAR(std::max(wr, hr), 1.0, 0.01) << c.what;
    // Centred horizontally in the free area, not under the listing.
    const double centreX = t.PixelX((left + right) / 2);
    EXPECT_NEAR(centreX, free.X + free.Width / 2.0, 2) << c.what;
    // Vertically centred too, apart from the 2 % margin at the top.
    const double centreY = t.PixelY((top + bottom) / 2);
    EXPECT_NEAR(centreY, free.Y + free.Height / 2.0 + 0.02 * t.ClientHeight(), 2) << c.what;
    EXPECT_EQ(t.ViewWidth, std::trunc(t.ViewWidth));
    EXPECT_EQ(t.ViewLeft, std::trunc(t.ViewLeft));
  }
}

TEST(ViewTransformTest, AZoomThatCannotBeDrawnWithZoomsOutInstead) {
  ViewTransform t = Started();
  // A thousandth of a unit is too small a rectangle to fill a client with. The call returns false
  // and leaves the ordinary zoom-out, 2400 doubled to 4800, so the view remains usable.
  EXPECT_FALSE(t.ZoomToRectangle(10, 10, 10.001, 10.001, {}));
  EXPECT_EQ(t.ViewWidth, 4800);
  EXPECT_TRUE(t.Usable());
}

TEST(ViewTransformTest, PanMovesTheDrawingWithThePointer) {
  ViewTransform t = Started();
  const PixelPoint before = t.ToPixel(100, 200);
  // Moving the drawing right lowers ViewLeft, and a negative dy moves it down, where pixel rows
  // grow. The shifts are whole pixels, 100 and 50, so rounding cannot disturb the differences.
  t.Pan(240, -120);
  EXPECT_EQ(t.ViewLeft, -600 - 240);
  const PixelPoint after = t.ToPixel(100, 200);
  EXPECT_EQ(after.X - before.X, 100);  // 240 units at 1000 / 2400 pixels a unit
  EXPECT_EQ(after.Y - before.Y, 50);
}

TEST(ViewTransformTest, DrawableMeansInsideTheDeviceCoordinateRange) {
  const ViewTransform t = Started();
  EXPECT_TRUE(t.Drawable(0, 0));
  // This point maps to about (12750, 13083) in pixels, while 100000 units land beyond 41000. Scale
  // and edges therefore decide what is drawable, not the font units alone.
  EXPECT_TRUE(t.Drawable(30000, -30000));
  EXPECT_FALSE(t.Drawable(100000, 0));
  EXPECT_FALSE(t.Drawable(0, -100000));
  // NaN fails every ordered comparison, so a range check has to be written such that it comes out
  // as not drawable.
  EXPECT_FALSE(t.Drawable(std::nan(""), 0));
}

}  // namespace
}  // namespace vorn
