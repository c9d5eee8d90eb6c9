// The packer's core as the program runs it: the same records, in the same
// order, as RunPackCoreReference writes, found with indexes instead of scans.
#pragma once

#include "pack/pack_core_reference.h"

namespace vorn {

PackCoreResult RunPackCore(const PackCoreInput& input, Host& host, PackStatusFlag& status);

}  // namespace vorn
