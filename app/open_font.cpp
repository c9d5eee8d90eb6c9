/*
 * Turns the name picked for opening into a font file, then finds, creates or reads the metric data
 * that goes with it. ResolveOpenTarget comes before the font is read and LoadMetricData after it,
 * because loading works from the folder and name that resolving settled. The two share
 * MetricFolder and MetricFileName: when a metric file was picked, resolving fills them and loading
 * skips its own search. A MetricFileName still set from another font would suppress that search in
 * the same way.
 */
#include "app/open_font.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/fontfile_messages.h"
#include "metrics/metric_data.h"

namespace vorn {

namespace {

// Extension tests ignore case: names are kept as the file system has them.
bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const auto tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

// The name with its last letter replaced by the letter offset places from
// the letter before it (".PFM" -4 gives ".PFB", ".pfb" +7 gives ".pfm").
std::string ShiftLastLetter(std::string name, int offset) {
  // The new letter takes its case from the letter before it, so ".pfM" with -4 gives ".pfb". A
  // name of fewer than two characters has no such letter and stays as it is.
  if (name.size() >= 2) name.back() = static_cast<char>(name[name.size() - 2] + offset);
  return name;
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/') path += '/';
  return path + std::string(name);
}

std::string ParentFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  // The ".." is resolved in the text alone, without touching the disk: "/a/b" gives "/a", "a"
  // gives "." and "/" stays "/".
  const fs::path parent = (fs::path(folder.empty() ? "." : folder) / "..").lexically_normal();
  std::string text = parent.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? std::string(".") : text;
}

bool IsFile(const std::string& path) {
  // stat follows links, so a link to a regular file counts, while a folder with the wanted name
  // does not.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

OpenTarget ResolveOpenTarget(FontModel& font, MetricData& metrics, Host& host) {
  if (HasExtension(font.FontFileName, ".PFM")) {
    const std::string fontName = ShiftLastLetter(font.FontFileName, -4);
    const std::string metricFolder = font.FontFolder;
    std::string fontFolder;
    // The metric file's own folder is tried first, so a font there wins over one of the same name
    // in the parent.
    for (const std::string& folder : {metricFolder, ParentFolder(metricFolder)}) {
      if (IsFile(JoinFolder(folder, fontName))) {
        fontFolder = folder;
        break;
      }
    }
    if (fontFolder.empty()) {
      host.MessageBox(fontName + std::string(fontfile_msg::NotFound));
      return OpenTarget::Nothing;
    }
    // Both objects are changed only once the font has been found; the Nothing return above leaves
    // them as they were.
    metrics.MetricFolder = metricFolder;
    metrics.MetricFileName = font.FontFileName;
    font.FontFolder = fontFolder;
    font.FontFileName = fontName;
  }
  // The dialog bridge's long name is the file name here.
  font.DisplayName = font.FontFileName;
  return HasExtension(font.FontFileName, ".DMF") ? OpenTarget::DotMatrix : OpenTarget::Font;
}

std::vector<std::string> MetricFileNamesFor(const std::string& fontFileName) {
  if (fontFileName.empty()) return {};
  if (HasExtension(fontFileName, ".PFB") || HasExtension(fontFileName, ".PFA"))
    return {ShiftLastLetter(fontFileName, 7)};
  // Other names (".t1", none): the letter shift would give nonsense
  // (".t1" becomes ".t{"), so the extension is replaced instead.
  const std::size_t dot = fontFileName.rfind('.');
  // With the dot at position 0, as in ".t1", the whole name is the stem and the result is
  // ".t1.pfm".
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? fontFileName.substr(0, dot) : fontFileName;
  const std::string_view letters =
      hasExtension ? std::string_view(fontFileName).substr(dot + 1) : std::string_view(fontFileName);
  const bool anyUpper = std::any_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const bool anyLower = std::any_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // Capitals without any small letter put ".PFM" first: "A.T1" gives "A.PFM", then "A.pfm". An
  // extension without letters, such as "123", gets ".pfm" first.
  if (anyUpper && !anyLower) return {stem + ".PFM", stem + ".pfm"};
  return {stem + ".pfm", stem + ".PFM"};
}

bool LoadMetricData(const FontModel& font, MetricData& metrics, Host& host, const MetricSteps& steps) {
  bool statusUsed = false;
  if (metrics.MetricFileName.empty()) {
    const std::vector<std::string> metricNames = MetricFileNamesFor(font.FontFileName);
    for (const std::string& folder : {font.FontFolder, JoinFolder(font.FontFolder, "PFM")}) {
      for (const std::string& metricName : metricNames) {
        if (IsFile(JoinFolder(folder, metricName))) {
          metrics.MetricFolder = folder;
          metrics.MetricFileName = metricName;
          break;
        }
      }
      // The break above leaves only the loop over names; this one keeps the "PFM" subfolder from
      // replacing a match in FontFolder.
      if (!metrics.MetricFileName.empty()) break;
    }
    if (metrics.MetricFileName.empty() && steps.CreateMetricData) {
      steps.CreateMetricData(metrics, font, host);
      statusUsed = true;
    }
  }
  if (!metrics.MetricFileName.empty()) {
    host.SetStatus(std::string(fontfile_msg::Opening) + metrics.MetricFileName);
    statusUsed = true;
    // A failed read drops the image but keeps MetricFileName and MetricFolder.
    if (steps.ReadPfm && !steps.ReadPfm(metrics, JoinFolder(metrics.MetricFolder, metrics.MetricFileName), host))
      metrics.PfmImage.clear();
  }
  metrics.UpdateWinCharsetVector(font);
  // Reset last, so that nothing done while loading counts as a change by the user.
  metrics.MetricsChanged = 0;
  return statusUsed;
}

}  // namespace vorn
