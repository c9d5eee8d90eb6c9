/*
 * Turns axis positions into one weight per corner of the design space, either from the positions
 * as stored or after moving them to a single corner.
 */
#include "glyph/mm_weights.h"

#include <algorithm>

#include "core/font_model.h"

namespace vorn {

namespace {
constexpr int MaxAxes = 4;
}

std::vector<float> BlendWeights(int axisCount, const std::array<int16_t, 4>& positions) {
  // Keeps i inside the four positions; zero axes yield a single weight of 1.
  axisCount = std::clamp(axisCount, 0, MaxAxes);
  std::vector<float> weights(std::size_t{1} << axisCount);
  for (std::size_t k = 0; k < weights.size(); ++k) {
    double w = 1;
    for (int i = 0; i < axisCount; ++i) {
      const double a = positions[static_cast<std::size_t>(i)] / 100.0;
      // Positions 25 and 60 give 0.3, 0.1, 0.45, 0.15, which sum to 1.
      w *= (k >> i) & 1 ? a : 1 - a;
    }
    weights[k] = static_cast<float>(w);
  }
  return weights;
}

void RecomputeWeights(FontModel& font) {
  if (font.MasterCount == 0 || font.AxisCount == 0) return;
  font.WeightVector = BlendWeights(font.AxisCount, font.AxisPositions);
}

std::optional<std::string> ShowMasterAlone(FontModel& font, int k) {
  // Rejected before any position is written, so nullopt leaves the font unchanged.
  if (k < 1 || k > font.MasterCount || font.AxisCount == 0) return std::nullopt;
  std::string status;
  for (int i = 0; i < std::clamp(font.AxisCount, 0, MaxAxes); ++i) {
    auto& position = font.AxisPositions[static_cast<std::size_t>(i)];
    // With two axes, k = 3 gives "0 100 " and weight 1 at index 2.
    position = ((k - 1) >> i) & 1 ? 100 : 0;
    status += std::to_string(position) + " ";
  }
  RecomputeWeights(font);
  return status;
}

}  // namespace vorn
