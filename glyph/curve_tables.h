// The flattening tables: for N = the Flatness setting, t^3, t^2 and t at
// t = i / N, so that each flattened point costs three multiplications and
// additions per axis.
#pragma once

#include <vector>

#include "glyph/glyph_sink.h"

namespace vorn {

namespace glyph_limits {
inline constexpr int MinFlatness = 1;
inline constexpr int MaxFlatness = 100;
inline constexpr int DefaultFlatness = 8;
}  // namespace glyph_limits

class CurveTables {
 public:
  explicit CurveTables(int flatness = glyph_limits::DefaultFlatness) { Build(flatness); }

  // Rebuilds the tables; a value outside 1..100 takes the default.
  void Build(int flatness);
  int Segments() const { return n_; }

  // point(i) of the curve p0 p1 p2 p3, i = 0 .. Segments().
  GlyphPoint Point(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3, int i) const {
    const double cx = 3 * (p1.X - p0.X), cy = 3 * (p1.Y - p0.Y);
    const double bx = 3 * (p2.X - p1.X) - cx, by = 3 * (p2.Y - p1.Y) - cy;
    const double ax = p3.X - p0.X - bx - cx, ay = p3.Y - p0.Y - by - cy;
    return {ax * t3_[i] + bx * t2_[i] + cx * t1_[i] + p0.X, ay * t3_[i] + by * t2_[i] + cy * t1_[i] + p0.Y};
  }

  // Every point(i), i = 0 .. Segments(), into out (cleared first).
  void Flatten(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3, std::vector<GlyphPoint>& out) const;

  // The index of the flattened segment that carries a curve's direction
  // arrow: N / 2 rounded.
  int ArrowSegment() const { return arrowSegment_; }
  // Where a straight segment's arrow tip lies: its start plus the
  // displacement times this fraction, (N / 2 + 1) / N.
  double ArrowFraction() const { return arrowFraction_; }

 private:
  int n_ = 0;
  int arrowSegment_ = 0;
  double arrowFraction_ = 1;
  std::vector<double> t3_, t2_, t1_;
};

}  // namespace vorn
