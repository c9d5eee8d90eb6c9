/*
 * Fills tables of t, t squared and t cubed for N equal steps, from which Flatten evaluates a curve
 * at each stored step.
 */
#include "glyph/curve_tables.h"

#include <algorithm>
#include <cmath>

namespace vorn {

void CurveTables::Build(int flatness) {
  if (flatness < glyph_limits::MinFlatness || flatness > glyph_limits::MaxFlatness)
    flatness = glyph_limits::DefaultFlatness;
  n_ = flatness;
  // Both ends count as points, so N segments need N + 1 entries.
  t3_.resize(static_cast<std::size_t>(n_) + 1);
  t2_.resize(t3_.size());
  t1_.resize(t3_.size());
  for (int i = 0; i <= n_; ++i) {
    const double t = static_cast<double>(i) / n_;
    t1_[static_cast<std::size_t>(i)] = t;
    t2_[static_cast<std::size_t>(i)] = t * t;
    t3_[static_cast<std::size_t>(i)] = t * t * t;
  }
  // Rounded to the even neighbour, as the program rounds; never past the last segment.
  arrowSegment_ = std::clamp(static_cast<int>(std::nearbyint(n_ / 2.0)), 0, n_ - 1);
  // For N = 5 the arrow segment is 2 (2.5 goes to the even side) and this fraction is 3.5 / 5 =
  // 0.7.
  arrowFraction_ = (n_ / 2.0 + 1) / n_;
}

void CurveTables::Flatten(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3,
                          std::vector<GlyphPoint>& out) const {
  out.clear();
  out.reserve(static_cast<std::size_t>(n_) + 1);
  for (int i = 0; i <= n_; ++i) out.push_back(Point(p0, p1, p2, p3, i));
}

}  // namespace vorn
