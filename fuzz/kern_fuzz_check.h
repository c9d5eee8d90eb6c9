// What the kern pair import promises whatever the file holds: every pair of
// the list has its text from the names of its codes, the list index finds
// no pair twice that was added, and the track texts read back.
#pragma once

#include <set>

#include "fuzz/fuzz_support.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"

namespace vorn::fuzz {

inline void CheckKernLists(const MetricData& data, std::size_t pairsBefore) {
  std::set<int> added;
  for (std::size_t k = 0; k < data.KernPairList.size(); ++k) {
    const KernPairItem& item = data.KernPairList[k];
    const KernPairItem expected =
        MakeKernPairItem(data, KernFirst(item.Packed), KernSecond(item.Packed), KernAmount(item.Packed));
    if (item.Text != expected.Text || item.Packed != expected.Packed) Violation("a pair's text and value disagree");
    if (k >= pairsBefore && !added.insert(item.Packed & 65535).second) Violation("a pair added twice");
  }
  for (const std::string& track : data.TrackKernList)
    if (!ParseTrackKernText(track)) Violation("a track text that does not read back");
}

inline MetricData FuzzMetricData() {
  MetricData data;
  for (int code = 0; code < 256; ++code) data.WinCharsetVector[static_cast<std::size_t>(code)] = "/" + std::string(1, static_cast<char>('A' + code % 26)) + std::to_string(code / 26);
  data.WinCharsetVector[65] = "/A";
  data.WinCharsetVector[86] = "/V";
  data.WinCharsetVector[84] = "/T";
  data.WinCharsetVector[111] = "/o";
  data.KernPairList.push_back(MakeKernPairItem(data, 65, 86, -80));
  data.KernPairList.push_back(MakeKernPairItem(data, 84, 111, -40));
  return data;
}

}  // namespace vorn::fuzz
