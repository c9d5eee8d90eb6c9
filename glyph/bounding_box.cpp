/*
 * Turns the extremes gathered by BoundingBoxSink into a whole-unit box, each one converted
 * separately against the start value of its kind.
 */
#include "glyph/bounding_box.h"

#include <algorithm>
#include <limits>

#include "glyph/whole_units.h"

namespace vorn {

namespace {

int16_t ToUnits(double v, double start) {
  if (v == start) return 0;
  // Clamping comes before the cast, so 40000 gives 32767 instead of wrapping.
  return static_cast<int16_t>(std::clamp<int32_t>(WholeUnits(v), std::numeric_limits<int16_t>::min(),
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
