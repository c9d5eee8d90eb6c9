/*
 * Ties the character mapping to the image: codes stand as /.notdef until UpdateWinCharsetVector
 * recomputes them from the font and the image's character set, and Drop leaves the mapping alone.
 */
#include "metrics/metric_data.h"

#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn {

MetricData::MetricData() { WinCharsetVector.fill("/.notdef"); }

std::optional<std::uint8_t> MetricData::CharSet() const {
  if (PfmImage.size() <= pfm_offset::CharSet) return std::nullopt;
  return static_cast<std::uint8_t>(PfmImage[pfm_offset::CharSet]);
}

void MetricData::UpdateWinCharsetVector(const FontModel& font) { WinCharsetVector = WinCharsetVectorFor(font, CharSet()); }

void MetricData::Drop() {
  PfmImage.clear();
  KernPairList.clear();
  TrackKernList.clear();
}

}  // namespace vorn
