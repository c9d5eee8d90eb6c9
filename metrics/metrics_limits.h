// The metrics subsystem's limits, in one place.
#pragma once

namespace vorn::metrics_limits {

// Kern amounts and track kerning values are signed WORDs in the image.
inline constexpr int WordMin = -32768;
inline constexpr int WordMax = 32767;

// The status line reports the progress of a kern pair import every so many
// lines.
inline constexpr int ProgressLines = 40;

}  // namespace vorn::metrics_limits
