// The metrics subsystem's limits, in one place.
#pragma once

#include <cstddef>

namespace vorn::metrics_limits {

// Kern amounts and track kerning values are signed WORDs in the image.
inline constexpr int WordMin = -32768;
inline constexpr int WordMax = 32767;

// The status line reports the progress of a kern pair import every so many
// lines.
inline constexpr int ProgressLines = 40;

// PFM files: shorter ones cannot hold the header, the extended metrics and
// the device name; longer ones are refused.
inline constexpr std::size_t PfmMinFileSize = 198;
inline constexpr std::size_t PfmMaxFileSize = 60000;
// The kern pair and track tables count their entries in a WORD.
inline constexpr std::size_t MaxKernTableEntries = 65535;
// The status line's diagnostics during reading and width recomputing stay
// up this long.
inline constexpr int PfmStatusWaitMs = 2000;

}  // namespace vorn::metrics_limits
