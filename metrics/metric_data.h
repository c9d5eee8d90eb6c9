// The metric data of the open font, held beside the FontModel: the PFM
// image, the Windows character mapping, the change counter, where the
// metric file lives, and the kern lists the metrics editor edits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "metrics/kern_pair.h"

namespace vorn {

class FontModel;

namespace pfm_offset {
// dfCharSet: 0 ANSI, 2 symbol, others by their Windows numbers.
inline constexpr std::size_t CharSet = 85;
inline constexpr std::size_t FirstChar = 95;
inline constexpr std::size_t LastChar = 96;
// DWORD offsets of the tables.
inline constexpr std::size_t ExtentTable = 123;
inline constexpr std::size_t PairKernTable = 131;
inline constexpr std::size_t TrackKernTable = 135;
// etmKernPairs and etmKernTracks: the WORD counts of the extended metrics.
inline constexpr std::size_t EtmKernPairs = 195;
inline constexpr std::size_t EtmKernTracks = 197;
}  // namespace pfm_offset

class MetricData {
 public:
  MetricData();

  // The metric data laid out byte for byte like a PFM file; empty while the
  // font has none.
  std::string PfmImage;
  // Which glyph, with its leading slash, stands at each Windows character
  // code of the metric data (widths, kern pairs).
  std::array<std::string, 256> WinCharsetVector;
  // Edits of the metric data since it was read, created or saved.
  int MetricsChanged = 0;
  // Where the PFM file lives; an empty name: none was read or saved yet.
  std::string MetricFolder;
  std::string MetricFileName;
  // The editable form of the image's kern tables: the pairs in image order,
  // and one text per track kerning entry.
  KernPairItems KernPairList;
  std::vector<std::string> TrackKernList;

  // Whether metric data is held (a PfmImage).
  bool Held() const { return !PfmImage.empty(); }
  // The image's dfCharSet byte while metric data is held.
  std::optional<std::uint8_t> CharSet() const;

  // Recomputes WinCharsetVector from the font's encoding and the metric
  // data's character set; after a font, its encoding or its metric data was
  // loaded or replaced.
  void UpdateWinCharsetVector(const FontModel& font);

  // Drops the image and the kern lists, as reading another font does; the
  // file's folder and name and the counter are the reading's to set.
  void Drop();
};

}  // namespace vorn
