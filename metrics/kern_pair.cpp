#include "metrics/kern_pair.h"

namespace vorn {

int32_t PackKernPair(int amount, int firstCode, int secondCode) {
  // The amount takes the high word; computed unsigned so that negative
  // amounts shift without overflow.
  const uint32_t high = static_cast<uint32_t>(amount) << 16;
  return static_cast<int32_t>(high + static_cast<uint32_t>((firstCode & 255) * 256 + (secondCode & 255)));
}

}  // namespace vorn
