// Adding kern pairs to the pair list from a file: a section of the kern pair
// list file ADDKP.KPL chosen by language, or the kern pairs and track
// kerning of an AFM file, with the line kinds both share (OVERWRITE, AF,
// AS, CF, CS and general pair lines).
#pragma once

#include <string>
#include <string_view>

#include "metrics/metric_data.h"

namespace vorn {

class FontModel;
class Host;

struct KernSource {
  std::string Path;
  // The name the messages show: "ADDKP.KPL", or the AFM's file name.
  std::string ShownName;
  bool FromAfm = false;
};

// ADDKP.KPL from the program folder or the data folder; the name as shown,
// with an empty path when no folder holds it.
KernSource KernPairListSource();
// The AFM beside the metric data: the font's display name without its last
// four characters and ".AFM", in MetricFolder (the font's folder when the
// metric data was never saved); ".afm" when only that file exists.
KernSource AfmSourceFor(const FontModel& font, const MetricData& data);

struct KernAddResult {
  bool Opened = false;
  // The language's section (kern pair file) or a StartKernPairs or
  // StartTrackKern line (AFM) was met.
  bool SectionFound = false;
  int PairsAdded = 0;
  int TracksAdded = 0;
  // Existing pairs given a new amount under OVERWRITE ON.
  int PairsChanged = 0;
  // Whether the lists changed, so that the image's kern tables are stored.
  bool Changed() const { return PairsAdded + TracksAdded + PairsChanged != 0; }
};

// Reads the file and adds its pairs (and, from an AFM, its track entries) to
// the lists by the names of WinCharsetVector; the status line shows the
// progress and the outcome. language picks the kern pair file's section.
// A file that cannot be opened gets the message and changes nothing.
KernAddResult AddKernPairs(MetricData& data, Host& host, const KernSource& source, std::string_view language);

}  // namespace vorn
