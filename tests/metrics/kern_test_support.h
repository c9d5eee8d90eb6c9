// Metric data for the kern tests: the Windows ANSI names at their codes and,
// when asked, an image holding only the kern tables at their offsets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"

namespace vorn::test {

inline MetricData AnsiMetricData() {
  MetricData data;
  for (std::size_t k = 0; k < 256; ++k) data.WinCharsetVector[k] = WinAnsiNames[k];
  return data;
}

inline void PutWord(std::string& image, std::size_t at, int value) {
  if (image.size() < at + 2) image.resize(at + 2, '\0');
  image[at] = static_cast<char>(value & 255);
  image[at + 1] = static_cast<char>((value >> 8) & 255);
}
inline void PutDword(std::string& image, std::size_t at, unsigned value) {
  PutWord(image, at, static_cast<int>(value & 0xFFFF));
  PutWord(image, at + 2, static_cast<int>(value >> 16));
}
inline int WordAt(const std::string& image, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(image[at]) | static_cast<uint8_t>(image[at + 1]) << 8);
}

struct Pair {
  int first, second, amount;
};
// An image of 220 header bytes, the pair table, then the track table.
inline std::string KernImage(const std::vector<Pair>& pairs, const std::vector<TrackKernEntry>& tracks) {
  std::string image(220, '\0');
  if (!pairs.empty()) {
    PutDword(image, pfm_offset::PairKernTable, static_cast<unsigned>(image.size()));
    const std::size_t at = image.size();
    PutWord(image, at, static_cast<int>(pairs.size()));
    for (const Pair& p : pairs) {
      image += static_cast<char>(p.first);
      image += static_cast<char>(p.second);
      PutWord(image, image.size(), p.amount);
    }
  }
  if (!tracks.empty()) {
    PutDword(image, pfm_offset::TrackKernTable, static_cast<unsigned>(image.size()));
    PutWord(image, image.size(), static_cast<int>(tracks.size()));
    for (const TrackKernEntry& t : tracks)
      for (int v : t) PutWord(image, image.size(), v);
  }
  return image;
}

inline std::vector<std::string> Texts(const MetricData& data) {
  std::vector<std::string> texts;
  for (const KernPairItem& item : data.KernPairList) texts.push_back(item.Text);
  return texts;
}

}  // namespace vorn::test
