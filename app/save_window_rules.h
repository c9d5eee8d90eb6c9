// The combined Save window's rules, without its widgets: what the two frames
// show at opening, how the metric file's name and folder follow the font's
// (and back), which keys the fields take, and the window's answer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn::save_window_rules {

// The name of the one frame that short names are missing for: the target
// does not exist yet and is written through a temporary file and a copy.
inline constexpr std::string_view NoShortName = "?";
inline constexpr std::string_view NoChangesSuffix = "   (There were no changes.)";
inline constexpr std::string_view TitleSave = " - Save";  // after AppTitle

struct Frame {
  bool Checked = false;
  bool Enabled = true;  // the check box itself
  std::string Name;     // the display (long) name
  std::string Folder;
  std::string ShortName;  // the file name on disk; NoShortName when missing
  bool Exists = false;    // "(file exists)"
  // The frame's fields, ">>" and label follow the check box.
  bool FieldsEnabled() const { return Enabled && Checked; }
};

struct Window {
  int Mode = 0;
  Frame Font;
  Frame Metric;
  bool SaveEnabled() const { return Font.Checked || (Metric.Enabled && Metric.Checked); }
  bool DontSaveEnabled() const;
  // "S&ave": 6 both, 8 font only, 9 metric file only; 2 when nothing is checked.
  int SaveAnswer() const;
};

// The window at opening, before the targets are checked.
Window Open(int mode, std::string_view displayName, std::string_view pfbSavePath, std::string_view metricDisplayName,
            std::string_view pfmSavePath);

// The metric name that follows a font name, and the font name itself
// (".PFB" appended when it has neither that extension nor ".PFA").
struct Names {
  std::string Font;
  std::string Metric;
};
Names MetricNameFor(std::string_view fontName);
Names FontNameFor(std::string_view metricName);

// The metric folder for a font folder: its "PFM" subfolder when that
// exists, else the folder itself; and the font folder for a metric folder:
// its parent when it ends in "/PFM" (any case), else the same folder.
using FolderExists = std::function<bool(const std::string& folder)>;
std::string MetricFolderFor(std::string_view fontFolder, const FolderExists& exists);
std::string FontFolderFor(std::string_view metricFolder);
bool FolderExistsOnDisk(const std::string& folder);

enum class Which { Font, Metric };
// A ">>" result fills its frame; the companion rules run once for each field
// whose text changed, without triggering each other again.
void ApplyChoice(Window& window, Which which, const std::string& folder, const std::string& name,
                 const FolderExists& exists);

// Keys (virtual-key codes) a name or folder field acts on: Home, End, Left,
// Right. Everything else typed into them is dropped.
bool FieldTakesKey(int virtualKey);
// The window's own letters while no field has the focus: 'A' is "S&ave",
// 'D' is "&Don't save" (either case); 0 when the key is neither or its
// button is disabled.
int WindowLetterAnswer(const Window& window, int character);

// "S&ave" hands the frames to the current values.
struct Chosen {
  std::string DisplayName, FontFileName, PFBSavePath;
  std::string MetricDisplayName, MetricFileName, PFMSavePath;
};
Chosen Accept(const Window& window);

}  // namespace vorn::save_window_rules
