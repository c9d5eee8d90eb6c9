// Font info: the sizes of the Subrs array and the CharStrings dictionary
// with the bytes they occupy, the subroutines without a final return, the
// duplicated ones, the kern pairs, the unsaved changes and the file names.
#pragma once

#include <string>

namespace vorn {

class FontModel;
class Host;

// What the text says of the metric data (held beside the font, a layer up).
struct FontInfoMetrics {
  bool Held = false;
  int KernPairs = 0;  // the count the metric data stores (etmKernPairs)
  int MetricsChanged = 0;
  std::string MetricFolder;
  std::string MetricFileName;
};

// The text of the Font info message box; the status line shows the
// progress on the way and is empty at the end. Empty when no font is open.
std::string FontInfoText(const FontModel& font, const FontInfoMetrics& metrics, Host& host);

}  // namespace vorn
