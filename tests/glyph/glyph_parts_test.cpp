// The pieces around the machine: the flattening tables, the fill run's
// polygon rule, the outline text's numbers and the multiple-master weights.
#include <gtest/gtest.h>

#include "core/font_model.h"
#include "glyph/curve_tables.h"
#include "glyph/mm_weights.h"
#include "glyph/outline_text_sink.h"
#include "glyph/polygon_sink.h"

namespace vorn::test {
namespace {

TEST(CurveTablesTest, FlattenFromTheStartToTheEndPoint) {
  const CurveTables tables(8);
  const GlyphPoint p0{0, 0}, p1{0, 100}, p2{100, 100}, p3{100, 0};
  std::vector<GlyphPoint> points;
  tables.Flatten(p0, p1, p2, p3, points);
  // Eight segments have nine ends, the start and the end point included.
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points.front(), p0);
  EXPECT_EQ(points.back(), p3);
  // Point 4 lies at t = 4/8, where the weights are 1/8, 3/8, 3/8 and 1/8: X is (3 * 100 + 100) / 8
  // = 50 and Y is (3 * 100 + 3 * 100) / 8 = 75.
  EXPECT_DOUBLE_EQ(points[4].X, 50);
  EXPECT_DOUBLE_EQ(points[4].Y, 75);
  EXPECT_EQ(tables.ArrowSegment(), 4);
  // Counted from 0, segment 4 runs from t = 4/8 to 5/8, and the fraction is its far end.
  EXPECT_DOUBLE_EQ(tables.ArrowFraction(), 5.0 / 8);
}

TEST(CurveTablesTest, FlatnessOutsideItsRangeTakesTheDefault) {
  // Flatness from 1 to 100 is the segment count itself; 0, 101 and -3 lie outside and give 8. The
  // arrow segments fit half the count with ties going to the even number: 0.5 gives 0, while 1.5
  // and 2.5 both give 2.
  struct Case {
    int flatness, segments, arrowSegment;
  };
  for (const Case c : {Case{1, 1, 0}, Case{3, 3, 2}, Case{5, 5, 2}, Case{100, 100, 50}, Case{0, 8, 4}, Case{101, 8, 4},
                       Case{-3, 8, 4}}) {
    const CurveTables tables(c.flatness);
    EXPECT_EQ(tables.Segments(), c.segments) << c.flatness;
    EXPECT_EQ(tables.ArrowSegment(), c.arrowSegment) << c.flatness;
  }
}

TEST(PolygonSinkTest, CurvePointsNearTheStartAreLeftOut) {
  const CurveTables tables(4);
  PolygonSink sink(tables);
  sink.BeginSubpath({0, 0});
  // At t = 1/4 the curve is 2.27 units from its start: left out.
  sink.CurveTo({0, 0}, {1, 0}, {2, 0}, {100, 0});
  sink.LineTo({100, 0}, {100, 50});
  sink.ClosePath({100, 50}, {0, 0}, false);
  // At t = 1/2 the curve is at 13.625 and at t = 3/4 at 43.17, which become the whole points 14
  // and 43. Y changes its sign, so 50 turns into -50, and closing adds the start point again.
  EXPECT_EQ(sink.Polygons.Points,
            (std::vector<FillPoint>{{0, 0}, {14, 0}, {43, 0}, {100, 0}, {100, -50}, {0, 0}}));
  // One count for each subpath, with the repeated start point included.
  EXPECT_EQ(sink.Polygons.Counts, std::vector<int>{6});
}

TEST(OutlineTextTest, NumbersAreWholeWhereWholeElseUpToThreeDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  // The edge cases: 1.0004 loses its zeros and the decimal point with them, -0.0001 must not print
  // as "-0", and 2147483648 is one more than a 32-bit int can hold.
  for (const Case c : {Case{2, "2"}, Case{-17, "-17"}, Case{1.5, "1.5"}, Case{-0.3333333, "-0.333"},
                       Case{1.0004, "1"}, Case{-0.0001, "0"}, Case{333.6667, "333.667"}, Case{0.125, "0.125"},
                       Case{2147483648.0, "2147483648"}}) {
    std::string out;
    AppendUnits(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(OutlineTextTest, OneEventALine) {
  OutlineTextSink sink;
  sink.BeginSubpath({1, 2});
  sink.LineTo({1, 2}, {3, 4.5});
  sink.CurveTo({3, 4.5}, {5, 6}, {7, 8}, {9, 10});
  sink.ClosePath({9, 10}, {1, 2}, false);
  // The point each segment comes from is passed to the sink but not printed, since the line before
  // already ends there.
  EXPECT_EQ(sink.Text, "moveto 1 2\nlineto 3 4.5\ncurveto 5 6 7 8 9 10\nclosepath\n");
}

TEST(OutlineTextTest, ALineOfNoLengthAddsNoPoint) {
  OutlineTextSink sink;
  sink.BeginSubpath({1, 2});
  sink.LineTo({1, 2}, {1, 2});
  sink.LineTo({1, 2}, {3, 2});
  sink.LineTo({3, 2}, {3, 2});
  sink.ClosePath({3, 2}, {1, 2}, true);
  EXPECT_EQ(sink.Text, "moveto 1 2\nlineto 3 2\nclosepath\n");
}

// The last line of a closed subpath that ends on the start point is the
// closing segment: closepath says it (FreeType has no point there either).
// A line onto the start that the subpath goes on from, or a curve ending
// there, stays.
TEST(OutlineTextTest, ALastLineOntoTheStartIsTheClosingSegment) {
  // Each draw is a lambda without captures, which converts to the plain function pointer kept in
  // the table.
  struct Case {
    const char* what;
    void (*draw)(OutlineTextSink&);
    const char* text;
  };
  const Case cases[] = {
      {"closepath after the line back",
       [](OutlineTextSink& s) {
         s.BeginSubpath({1, 2});
         s.LineTo({1, 2}, {5, 2});
         s.LineTo({5, 2}, {5, 6});
         // Whether this line is printed depends on the event after it. Here that is the close, so
         // the line is dropped.
         s.LineTo({5, 6}, {1, 2});
         s.ClosePath({1, 2}, {1, 2}, true);
       },
       "moveto 1 2\nlineto 5 2\nlineto 5 6\nclosepath\n"},
      {"closed by the next moveto, in fractions",
       [](OutlineTextSink& s) {
         s.BeginSubpath({0.5, 0});
         s.LineTo({0.5, 0}, {3, 0});
         s.LineTo({3, 0}, {3, 3});
         s.LineTo({3, 3}, {0.5, 0});
         s.ClosePath({0.5, 0}, {0.5, 0}, false);
         // A second subpath follows to show that nothing of the dropped line carries over: its own
         // last line, to 8 7, does not end on 7 7 and is printed.
         s.BeginSubpath({7, 7});
         s.LineTo({7, 7}, {8, 7});
         s.ClosePath({8, 7}, {7, 7}, false);
       },
       "moveto 0.5 0\nlineto 3 0\nlineto 3 3\nclosepath\nmoveto 7 7\nlineto 8 7\nclosepath\n"},
      {"the subpath goes on from the start",
       [](OutlineTextSink& s) {
         s.BeginSubpath({1, 0});
         s.LineTo({1, 0}, {2, 0});
         s.LineTo({2, 0}, {2, 1});
         s.LineTo({2, 1}, {1, 0});
         // This further line makes the one before it an ordinary segment, so "lineto 1 0" has to
         // appear, and in its place.
         s.LineTo({1, 0}, {0, 1});
         s.ClosePath({0, 1}, {1, 0}, true);
       },
       "moveto 1 0\nlineto 2 0\nlineto 2 1\nlineto 1 0\nlineto 0 1\nclosepath\n"},
      {"a curve after the line back",
       [](OutlineTextSink& s) {
         s.BeginSubpath({1, 0});
         s.LineTo({1, 0}, {2, 0});
         s.LineTo({2, 0}, {1, 0});
         // The curve follows the line back and ends on the start as well. Neither may be dropped:
         // only a line that comes last is the closing segment.
         s.CurveTo({1, 0}, {1, 1}, {2, 2}, {1, 0});
         s.ClosePath({1, 0}, {1, 0}, true);
       },
       "moveto 1 0\nlineto 2 0\nlineto 1 0\ncurveto 1 1 2 2 1 0\nclosepath\n"},
      {"a line back to the previous subpath's start",
       [](OutlineTextSink& s) {
         s.BeginSubpath({0, 0});
         s.LineTo({0, 0}, {4, 0});
         s.ClosePath({4, 0}, {0, 0}, true);
         s.BeginSubpath({4, 0});
         // The line ends on 0 0, where the previous subpath began, but the present one began at 4
         // 0. Comparing with the older start would treat it wrongly as a return.
         s.LineTo({4, 0}, {0, 0});
         s.LineTo({0, 0}, {0, 4});
         s.ClosePath({0, 4}, {4, 0}, true);
       },
       "moveto 0 0\nlineto 4 0\nclosepath\nmoveto 4 0\nlineto 0 0\nlineto 0 4\nclosepath\n"},
  };
  for (const Case& c : cases) {
    OutlineTextSink sink;
    c.draw(sink);
    EXPECT_EQ(sink.Text, c.text) << c.what;
  }
}

TEST(BlendWeightsTest, EachMasterIsAProductOverTheAxes) {
  const auto one = BlendWeights(1, {25, 0, 0, 0});
  ASSERT_EQ(one.size(), 2u);
  EXPECT_FLOAT_EQ(one[0], 0.75f);
  EXPECT_FLOAT_EQ(one[1], 0.25f);
  const auto two = BlendWeights(2, {25, 50, 0, 0});
  ASSERT_EQ(two.size(), 4u);
  // The first axis changes fastest: index 1 differs from 0 on axis one, index 2 on axis two. At 25
  // and 50 percent, index 0 is 0.75 * 0.5 = 0.375 and index 1 is 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(two[0], 0.375f);
  EXPECT_FLOAT_EQ(two[1], 0.125f);
  EXPECT_FLOAT_EQ(two[2], 0.375f);
  EXPECT_FLOAT_EQ(two[3], 0.125f);
  // Each axis doubles the number of masters, so four axes give 16.
  EXPECT_EQ(BlendWeights(4, {10, 20, 30, 40}).size(), 16u);
}

TEST(BlendWeightsTest, ShowingOneMasterAloneSetsItsPositions) {
  FontModel font;
  font.MasterCount = 4;
  font.AxisCount = 2;
  font.AxisPositions = {30, 30, 0, 0};
  // Masters are numbered from 1. Number 3 has index 2, binary 10, so the first axis stands at 0
  // and the second at 100. A blank follows each position, the last one too.
  EXPECT_EQ(ShowMasterAlone(font, 3), "0 100 ");
  EXPECT_EQ(font.WeightVector, (std::vector<float>{0, 0, 1, 0}));
  // Numbers above MasterCount and below 1 give nullopt, and so does a font with no masters set up,
  // even for number 1.
  EXPECT_EQ(ShowMasterAlone(font, 5), std::nullopt);
  EXPECT_EQ(ShowMasterAlone(font, 0), std::nullopt);
  FontModel plain;
  EXPECT_EQ(ShowMasterAlone(plain, 1), std::nullopt);
}

}  // namespace
}  // namespace vorn::test
