// Multiple-master weights: the WeightVector that the blend other-subroutines
// (14 to 18) use, recomputed from the axis positions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class FontModel;

// With a_i = position_i / 100, the weight of master k (k = 0 .. 2^axes - 1)
// is the product over the axes of a_i when bit i of k is set, else 1 - a_i.
std::vector<float> BlendWeights(int axisCount, const std::array<int16_t, 4>& positions);

// Recomputes the font's WeightVector from its AxisPositions (a font without
// multiple masters is left alone).
void RecomputeWeights(FontModel& font);

// Shows master k (1-based) alone: axis position i becomes 100 when bit i of
// k - 1 is set, else 0, and the weights are recomputed. Returns the status
// text (the positions, each followed by one blank); nullopt when k is not a
// master of the font.
std::optional<std::string> ShowMasterAlone(FontModel& font, int k);

}  // namespace vorn
