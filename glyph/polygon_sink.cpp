/*
 * Collects flattened outlines as one integer point list plus one count per closed subpath.
 * ClosePath counts the points added since the previous close.
 */
#include "glyph/polygon_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

int32_t ToPixelUnits(double v) {
  const double r = std::nearbyint(v);
  return static_cast<int32_t>(
      std::clamp<double>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void PolygonSink::Append(GlyphPoint p) { Polygons.Points.push_back({ToPixelUnits(p.X), ToPixelUnits(-p.Y)}); }

void PolygonSink::CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  for (int i = 0; i < curves_.Segments(); ++i) {
    const GlyphPoint q = curves_.Point(p0, p1, p2, p3, i);
    // The test is strict: a point 2 across and 1 up sums to 3 and is dropped. p3 is appended
    // whatever its distance.
    if (std::abs(q.X - p0.X) + std::abs(q.Y - p0.Y) > NearStart) Append(q);
  }
  Append(p3);
}

void PolygonSink::ClosePath(GlyphPoint, GlyphPoint start, bool) {
  Append(start);
  Polygons.Counts.push_back(static_cast<int>(Polygons.Points.size() - polygonStart_));
  polygonStart_ = Polygons.Points.size();
}

}  // namespace vorn
