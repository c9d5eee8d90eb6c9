// The save check that runs before another font is opened and before the
// program closes: the questions, or the combined Save window when both the
// font and the metric data changed.
#pragma once

#include <functional>

namespace vorn {

class FontModel;
class Host;
class MetricData;
struct Settings;

// Combined Save window mode bits and its answers besides Yes, No, Cancel.
namespace save_window {
inline constexpr int FontChanged = 1;
inline constexpr int MetricsChanged = 2;
inline constexpr int MetricDataExists = 4;
inline constexpr int FromSaveCheck = 8;  // enables "&Don't save"
inline constexpr int SaveFontOnly = 8;   // answer
inline constexpr int SaveMetricsOnly = 9;  // answer
}  // namespace save_window

// What the save check does through the rest of the program. The writers
// report success by resetting their change counter; an unset callback does
// nothing (and so the pending open or close is abandoned).
struct SaveCheckActions {
  // Writes the font to FontFolder / FontFileName.
  std::function<void()> SaveFont;
  // "&Export Encoding..." for a font that has no file; true when written.
  std::function<bool()> ExportEncoding;
  // Writes the metric data to MetricFolder / MetricFileName.
  std::function<void()> SaveMetricFile;
  // Writes a new PFM for metric data that has no file yet.
  std::function<void()> CreateMetricFile;
  // The combined Save window with the mode bits; returns 6, 8, 9, 7 or 2.
  std::function<int(int mode)> ShowSaveWindow;
};

// Runs the check and returns the last answer: Cancel (2) means the caller
// stops; 0 when nothing needed saving.
int RunSaveCheck(FontModel& font, MetricData& metrics, const Settings& settings, Host& host,
                 const SaveCheckActions& actions);

}  // namespace vorn
