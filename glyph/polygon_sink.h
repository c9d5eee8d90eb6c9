// The fill run's output: one closed polygon per subpath, y negated so that
// the view maps a point to pixels with one scale and one offset per axis.
#pragma once

#include "glyph/curve_tables.h"
#include "glyph/glyph_sink.h"

namespace vorn {

class PolygonSink : public GlyphSink {
 public:
  // Units (in the sum of absolute coordinate differences) within which a
  // flattened curve point next to the curve's start is left out.
  static constexpr double NearStart = 3;

  explicit PolygonSink(const CurveTables& curves) : curves_(curves) {}

  void BeginSubpath(GlyphPoint start) override { Append(start); }
  void LineTo(GlyphPoint, GlyphPoint to) override { Append(to); }
  void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override;
  // Closing ends the polygon on its start point.
  void ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) override;

  FillPolygons Polygons;

 private:
  void Append(GlyphPoint p);

  const CurveTables& curves_;
  std::size_t polygonStart_ = 0;
};

}  // namespace vorn
