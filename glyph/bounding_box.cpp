#include "glyph/bounding_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

int16_t ToUnits(double v, double start) {
  if (v == start) return 0;
  const double r = std::nearbyint(v);
  return static_cast<int16_t>(std::clamp<double>(r, std::numeric_limits<int16_t>::min(),
                                                 std::numeric_limits<int16_t>::max()));
}

}  // namespace

GlyphBox BoundingBoxSink::Result() const {
  GlyphBox box;
  box.XMin = ToUnits(XMin, StartMin);
  box.YMin = ToUnits(YMin, StartMin);
  box.XMax = ToUnits(XMax, StartMax);
  box.YMax = ToUnits(YMax, StartMax);
  return box;
}

}  // namespace vorn
