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
// A kern pair list or AFM file is read whole; no real one comes near this.
inline constexpr std::size_t KernFileMaxBytes = std::size_t{1} << 30;

// PFM files: shorter ones cannot hold the header, the extended metrics and
// the device name; longer ones are refused.
inline constexpr std::size_t PfmMinFileSize = 198;
inline constexpr std::size_t PfmMaxFileSize = 60000;
// The kern pair and track tables count their entries in a WORD.
inline constexpr std::size_t MaxKernTableEntries = 65535;
// The status line's diagnostics during reading and width recomputing stay
// up this long.
inline constexpr int PfmStatusWaitMs = 2000;

// Metric data: the copyright texts a font's header offers (at most so many,
// each so long: dfCopyright keeps a NUL), and the longest menu (face) name
// Windows takes.
inline constexpr std::size_t MaxCopyrightTexts = 10;
inline constexpr std::size_t CopyrightChars = 59;
inline constexpr std::size_t MenuNameChars = 31;

}  // namespace vorn::metrics_limits
