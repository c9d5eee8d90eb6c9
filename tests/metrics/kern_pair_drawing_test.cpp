// The drawing of the selected kern pair: the first glyph at the origin, the
// second after the first's advance width plus the amount, on a recording
// canvas.
#include "metrics/kern_pair_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "glyph/glyph_view.h"
#include "glyph/recording_canvas.h"
#include "glyph/view_options.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// A font of charstrings only, each given as command text.
FontModel FontOf(const std::vector<std::pair<std::string, std::string>>& glyphs) {
  FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: Test 001.000"});
  // Each line number is taken before its row is appended, so it names the row pushed next. The
  // rows are the header, /Subrs, ND, /CharStrings, one row per glyph and the closing end.
  font.SubrsLine = font.LineCount();
  font.FontListing.push_back({"/Subrs 0 array"});
  // With no subroutines there is no row after the /Subrs line, so the last one is that line
  // itself.
  font.LastSubrLine = font.SubrsLine;
  font.FontListing.push_back({"ND"});
  font.CharStringsLine = font.LineCount();
  font.FontListing.push_back({"2 index /CharStrings " + std::to_string(glyphs.size()) + " dict dup begin"});
  font.CharStringCount = static_cast<int>(glyphs.size());
  // The arrays must have their size before the loop stores into CharStringBodies by index.
  font.SizeCharStringArrays(font.CharStringCount);
  ScriptedHost host;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    font.FontListing.push_back({glyphs[i].first});
    std::string text = glyphs[i].second;
    // Body i belongs to the i-th row after the /CharStrings line, so names and bodies have to be
    // added in step.
    font.CharStringBodies[i] = EncodeCharString(text, 0, 0, host).Body;
  }
  // With two glyphs and the /CharStrings row at 3, the glyph rows are 4 and 5, and the last one is
  // 3 + 2 = 5.
  font.LastCharStringLine = font.CharStringsLine + font.CharStringCount;
  font.FontListing.push_back({"end"});
  return font;
}

class NullOwner : public GlyphViewOwner {};

class KernPairDrawingTest : public ::testing::Test {
 protected:
  // /A is 500 wide and runs from (100, 100) to (300, 100) and (300, 300); /V is 400 wide and runs
  // from (0, 0) to (50, 0) and (50, 70). The coordinates expected in the tests follow from these
  // numbers.
  KernPairDrawingTest() {
    font = FontOf({{"/A", "0 500 hsbw 100 100 rmoveto 200 0 rlineto 0 200 rlineto closepath endchar"},
                   {"/V", "0 400 hsbw 0 0 rmoveto 50 0 rlineto 0 70 rlineto closepath endchar"}});
    // Built in the body and not in the initializer list, because the font gets its glyphs only in
    // the statement before.
    display = std::make_unique<CharStringDisplay>(font, host);
    view.Transform().Reset(true);
    view.Layout(1000, 750);
  }

  // Clears the recording first, so that lines of an earlier call cannot satisfy HasLine. The
  // view's transform is kept between calls.
  std::string Draw(std::string_view text) {
    canvas.Reset();
    return DrawKernPair(view, font, options, *display, text);
  }
  // Whether a path line runs from (x1, y1) to (x2, y2) on what is shown:
  // after the last clearing of the view.
  bool HasLine(double x1, double y1, double x2, double y2) const {
    // Without a Clear in the recording, the search covers all of it.
    auto from = canvas.Ops.begin();
    for (auto it = canvas.Ops.begin(); it != canvas.Ops.end(); ++it)
      if (it->kind == CanvasOp::Kind::Clear) from = it;
    return std::any_of(from, canvas.Ops.end(), [&](const CanvasOp& op) {
      // Exact comparison works here because the glyph coordinates, widths and amounts are whole
      // numbers.
      return op.kind == CanvasOp::Kind::Line && op.X1 == x1 && op.Y1 == y1 && op.X2 == x2 && op.Y2 == y2;
    });
  }

  ScriptedHost host;
  FontModel font;
  std::unique_ptr<CharStringDisplay> display;
  GlyphViewOptions options;
  RecordingCanvas canvas;
  NullOwner owner;
  // Constructed from the canvas and the owner, so it must stay declared after both.
  GlyphView view{canvas, owner};
};

TEST(KernPairText, NamesAndAmount) {
  const auto names = ParseKernPairText("/A /V -80");
  ASSERT_TRUE(names);
  EXPECT_EQ(names->First, "/A");
  EXPECT_EQ(names->Second, "/V");
  EXPECT_EQ(names->Amount, -80);
  // The amount and both names are required: "/A -80" has a number where the second name belongs,
  // and "/A /V x" has no number at the end.
  for (const char* bad : {"", "/A", "/A /V", "/A /V x", "/A -80"}) EXPECT_FALSE(ParseKernPairText(bad)) << bad;
}

TEST_F(KernPairDrawingTest, SecondGlyphFollowsTheFirstsWidthPlusTheAmount) {
  EXPECT_EQ(Draw("/A /V -80"), "-80");
  EXPECT_TRUE(HasLine(100, 100, 300, 100));
  // /V starts at 500 - 80 = 420, so its line from 0 to 50 runs from 420 to 470.
  EXPECT_TRUE(HasLine(420, 0, 470, 0));
  EXPECT_EQ(Draw("/V /A 35"), "35");
  EXPECT_TRUE(HasLine(0, 0, 50, 0));
  // With the order reversed /A starts at 400 + 35 = 435, and its line from 100 to 300 runs from
  // 535 to 735.
  EXPECT_TRUE(HasLine(400 + 35 + 100, 100, 400 + 35 + 300, 100));
}

TEST_F(KernPairDrawingTest, AmountsBeyondFourThousandAreDrawnAsZero) {
  for (const char* text : {"/A /V 4001", "/A /V -4001"}) {
    Draw(text);
    // Taken as 0, the amount leaves /V at the width of /A: 500 to 550.
    EXPECT_TRUE(HasLine(500, 0, 550, 0)) << text;
  }
  Draw("/A /V 4000");
  // The limit itself is still drawn as given: 500 + 4000 = 4500.
  EXPECT_TRUE(HasLine(4500, 0, 4550, 0));
}

TEST_F(KernPairDrawingTest, AWidthBoxThatWidensTheViewKeepsBothGlyphs) {
  options.CharacterWidth = true;
  // Zoomed in so far that the second width box lies beyond what can be drawn.
  view.ZoomToRectangle(0, 50, 50, 0);
  const double width = view.Transform().ViewWidth;
  Draw("/A /V 4000");
  // Proves that the width box did widen the view. HasLine looks only behind the last Clear, so
  // both glyphs must be on the drawing made after that.
  EXPECT_GT(view.Transform().ViewWidth, width);
  EXPECT_TRUE(HasLine(100, 100, 300, 100));
  EXPECT_TRUE(HasLine(4500, 0, 4550, 0));
}

TEST_F(KernPairDrawingTest, NameThatIsNoCharStringIsReported) {
  // The returned text is the message in place of the amount, and the glyph that was found is drawn
  // all the same.
  EXPECT_EQ(Draw("/A /Wacute -20"), "/Wacute not found");
  EXPECT_TRUE(HasLine(100, 100, 300, 100));
  EXPECT_EQ(Draw("/Q /V -20"), "/Q not found");
  // The second glyph still stands where a first of no width leaves it.
  EXPECT_TRUE(HasLine(-20, 0, 30, 0));
}

TEST_F(KernPairDrawingTest, FilledPairsAreShiftedToo) {
  options.CharStrFilled = true;
  // Collects the filled shapes in drawing order, so with one shape per glyph index 0 is the first
  // glyph and index 1 the second.
  const auto polygons = [this] {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : canvas.Ops)
      if (op.kind == CanvasOp::Kind::Polygons) found.push_back(op);
    return found;
  };
  // Two drawings are compared with each other, so the test needs no knowledge of the scale from
  // font units to pixels.
  Draw("/A /V 0");
  const auto at0 = polygons();
  Draw("/A /V 200");
  const auto at200 = polygons();
  ASSERT_EQ(at0.size(), 2u);
  ASSERT_EQ(at200.size(), 2u);
  EXPECT_EQ(at0[0].Points, at200[0].Points);
  ASSERT_EQ(at0[1].Points.size(), at200[1].Points.size());
  // The first point sets the shift in pixels; the other points must agree within one pixel, as
  // each is rounded on its own.
  const int shift = at200[1].Points[0].X - at0[1].Points[0].X;
  EXPECT_GT(shift, 0);
  for (std::size_t k = 0; k < at0[1].Points.size(); ++k) {
    EXPECT_NEAR(at200[1].Points[k].X - at0[1].Points[k].X, shift, 1);  // pixel rounding
    EXPECT_EQ(at200[1].Points[k].Y, at0[1].Points[k].Y);
  }
}

}  // namespace
}  // namespace vorn::test
