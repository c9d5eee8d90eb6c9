/*
 * Decides what the combined Save window shows and answers, working on a plain Window value. Open
 * fills the font and metric frames from the mode bits, and ApplyChoice then changes one frame and
 * derives the other's name and folder from it. SaveAnswer turns the check boxes into an answer
 * code, and Accept copies the frames out. The disk is consulted only through the FolderExists
 * callback, for which FolderExistsOnDisk is the real test.
 */
#include "app/save_window_rules.h"

#include <sys/stat.h>

#include <cctype>

#include "app/save_check.h"
#include "core/host.h"

namespace vorn::save_window_rules {

namespace {

// The casts matter because toupper is undefined for negative values, which bytes above 127 are
// where char is signed.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(end[i])) != std::toupper(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

// The name must not be empty; callers have already matched a four-character extension.
std::string ShiftLast(std::string_view name, int by) {
  std::string out(name);
  out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) + by);
  return out;
}

std::string Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace

// Bit 8 in Mode is a flag here, while the same number returned by SaveAnswer means font only.
bool Window::DontSaveEnabled() const { return (Mode & save_window::FromSaveCheck) != 0; }

int Window::SaveAnswer() const {
  const bool font = Font.Checked;
  // A metric box that is checked but disabled does not count, the same test as in SaveEnabled.
  const bool metric = Metric.Enabled && Metric.Checked;
  if (font && metric) return answer::Yes;
  if (font) return save_window::SaveFontOnly;
  if (metric) return save_window::SaveMetricsOnly;
  return answer::Cancel;
}

Window Open(int mode, std::string_view displayName, std::string_view pfbSavePath, std::string_view metricDisplayName,
            std::string_view pfmSavePath) {
  Window window;
  window.Mode = mode;
  window.Font.Checked = (mode & save_window::FontChanged) != 0;
  window.Font.Name = displayName;
  window.Font.Folder = pfbSavePath;
  window.Metric.Enabled = (mode & save_window::MetricDataExists) != 0;
  // The box needs both bits: mode 7 checks both frames, while mode 3 checks the font alone and
  // leaves the metric box disabled.
  window.Metric.Checked = window.Metric.Enabled && (mode & save_window::MetricsChanged) != 0;
  window.Metric.Name = metricDisplayName;
  window.Metric.Folder = pfmSavePath;
  return window;
}

Names MetricNameFor(std::string_view fontName) {
  // ".PFB" to ".PFM" is "B" raised by 11, which keeps a lower-case name lower case.
  if (EndsWithNoCase(fontName, ".PFB")) return {std::string(fontName), ShiftLast(fontName, 11)};
  // A ".pfa" name is saved as PFA under that name: it keeps it ("A" raised by 12).
  if (EndsWithNoCase(fontName, ".PFA")) return {std::string(fontName), ShiftLast(fontName, 12)};
  // Another extension is kept as part of the name, so "demo.otf" gives "demo.otf.PFB" and
  // "demo.otf.PFM".
  return {std::string(fontName) + ".PFB", std::string(fontName) + ".PFM"};
}

// "M" lowered by 11 is "B", so a metric name always leads to a PFB; a name that came from
// "demo.pfa" goes back to "demo.pfb".
Names FontNameFor(std::string_view metricName) {
  if (EndsWithNoCase(metricName, ".PFM")) return {ShiftLast(metricName, -11), std::string(metricName)};
  return {std::string(metricName) + ".PFB", std::string(metricName) + ".PFM"};
}

std::string MetricFolderFor(std::string_view fontFolder, const FolderExists& exists) {
  const std::string sub = Join(fontFolder, "PFM");
  // An unset callback counts as no subfolder.
  if (exists && exists(sub)) return sub;
  return std::string(fontFolder);
}

std::string FontFolderFor(std::string_view metricFolder) {
  if (EndsWithNoCase(metricFolder, "/PFM")) {
    // The four characters removed are "/PFM", so "/fonts/PFM" gives "/fonts". For "/PFM" itself
    // nothing is left, and the root stands in.
    std::string parent(metricFolder.substr(0, metricFolder.size() - 4));
    return parent.empty() ? std::string("/") : parent;
  }
  return std::string(metricFolder);
}

bool FolderExistsOnDisk(const std::string& folder) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void ApplyChoice(Window& window, Which which, const std::string& folder, const std::string& name,
                 const FolderExists& exists) {
  Frame& own = which == Which::Font ? window.Font : window.Metric;
  Frame& other = which == Which::Font ? window.Metric : window.Font;
  // Both comparisons must come before the assignments below, which would make them false. A field
  // left as it was keeps its companion untouched, even one chosen separately.
  const bool folderChanged = own.Folder != folder;
  const bool nameChanged = own.Name != name;
  own.Folder = folder;
  own.Name = name;
  if (folderChanged)
    other.Folder = which == Which::Font ? MetricFolderFor(folder, exists) : FontFolderFor(folder);
  if (nameChanged) {
    const Names names = which == Which::Font ? MetricNameFor(name) : FontNameFor(name);
    // Both names are written, the chosen one included, because it may have gained an extension:
    // "demo" in the font frame becomes "demo.PFB" beside "demo.PFM".
    window.Font.Name = names.Font;
    window.Metric.Name = names.Metric;
  }
}

bool FieldTakesKey(int virtualKey) {
  // Home 36, End 35, Left 37, Right 39.
  return virtualKey == 35 || virtualKey == 36 || virtualKey == 37 || virtualKey == 39;
}

int WindowLetterAnswer(const Window& window, int character) {
  // The mask keeps the argument within the range toupper accepts.
  const int upper = std::toupper(character & 0xFF);
  if (upper == 'A' && window.SaveEnabled()) return window.SaveAnswer();
  if (upper == 'D' && window.DontSaveEnabled()) return answer::No;
  return 0;
}

// The frames are copied whether checked or not. The short names must have been filled in
// beforehand, as neither Open nor ApplyChoice sets them.
Chosen Accept(const Window& window) {
  Chosen chosen;
  chosen.DisplayName = window.Font.Name;
  chosen.FontFileName = window.Font.ShortName;
  chosen.PFBSavePath = window.Font.Folder;
  chosen.MetricDisplayName = window.Metric.Name;
  chosen.MetricFileName = window.Metric.ShortName;
  chosen.PFMSavePath = window.Metric.Folder;
  return chosen;
}

}  // namespace vorn::save_window_rules
