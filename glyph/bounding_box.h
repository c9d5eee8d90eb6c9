// The character bounding box of an analysis run: only on-curve points enter
// it (each subpath's start point, line end points and curve end points);
// control points and curve extrema do not.
#pragma once

#include <cstdint>

#include "glyph/glyph_sink.h"

namespace vorn {

struct GlyphBox {
  int16_t XMin = 0;
  int16_t YMax = 0;
  int16_t XMax = 0;
  int16_t YMin = 0;
  friend bool operator==(const GlyphBox&, const GlyphBox&) = default;
};

class BoundingBoxSink : public GlyphSink {
 public:
  static constexpr double StartMin = 15000;
  static constexpr double StartMax = -15000;

  // Back to the start values: minima 15000, maxima -15000.
  void Reset() {
    XMin = YMin = StartMin;
    XMax = YMax = StartMax;
  }

  void BeginSubpath(GlyphPoint start) override { Include(start); }
  void LineTo(GlyphPoint, GlyphPoint to) override { Include(to); }
  void CurveTo(GlyphPoint, GlyphPoint, GlyphPoint, GlyphPoint p3) override { Include(p3); }

  void Include(GlyphPoint p) {
    if (p.X < XMin) XMin = p.X;
    if (p.X > XMax) XMax = p.X;
    if (p.Y < YMin) YMin = p.Y;
    if (p.Y > YMax) YMax = p.Y;
  }

  // The box in whole units (an exact half upwards); an extreme still at its
  // start value becomes 0.
  GlyphBox Result() const;

  double XMin = StartMin;
  double XMax = StartMax;
  double YMin = StartMin;
  double YMax = StartMax;
};

}  // namespace vorn
