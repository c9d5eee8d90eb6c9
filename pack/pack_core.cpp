#include "pack/pack_core.h"

namespace vorn {

// Until the indexed core lands, the program runs the reference.
PackCoreResult RunPackCore(const PackCoreInput& input, Host& host, PackStatusFlag& status) {
  return RunPackCoreReference(input, host, status);
}

}  // namespace vorn
