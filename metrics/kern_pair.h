// One kern pair as the metrics editor's list holds it: its text and the pair
// packed into one number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// "/A /V -80" and the pair packed as amount x 65536 + first code x 256 +
// second code.
struct KernPairItem {
  std::string Text;
  int32_t Packed = 0;
};
using KernPairItems = std::vector<KernPairItem>;

int32_t PackKernPair(int amount, int firstCode, int secondCode);

}  // namespace vorn
