/*
 * Holds the logic behind the generation window without touching a widget. Text from a field is
 * parsed and clamped with that field's limits, and the resulting number is stored in or read from
 * the parameters by field. The same parameters feed the preview dots and the creation of a new
 * file. Choosing the file to open on is separate and works only on the folder and name passed in,
 * which it changes in place.
 */
#include "app/dmf_generation_form.h"

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/dmf_settings.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/text_util.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/dmf_number.h"

namespace vorn {

namespace {

// stat follows links, so a link to a regular file counts as one.
bool IsPlainFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Compares without regard to case, converting only a to z by hand so that the locale plays no
// part.
bool EndsWithDmf(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return tail == ".DMF";
}

}  // namespace

// The entries must stay in the order of the DmfField enum, because DmfFieldLimitsOf uses the enum
// value as the index. The ranges and decimals match those ReadDmfSettings applies, so a value
// accepted in the window survives being read back from the file.
const std::array<DmfFieldLimits, 8>& DmfFields() {
  static const std::array<DmfFieldLimits, 8> fields{{
      {DmfField::GridWidth, 10, 300, 0},
      {DmfField::GridHeight, 10, 300, 0},
      {DmfField::DotWidth, 1, 300, 0},
      {DmfField::DotHeight, 1, 300, 0},
      {DmfField::TrackKern, 0, 63, 3},
      {DmfField::Baseline, -10, 73, 3},
      {DmfField::SlantOffset, -200, 200, 0},
      {DmfField::SlantDot, -10, 10, 2},
  }};
  return fields;
}

const DmfFieldLimits& DmfFieldLimitsOf(DmfField field) {
  return DmfFields()[static_cast<std::size_t>(field)];
}

double DmfFieldValue(const DmfParameters& p, DmfField field) {
  switch (field) {
    case DmfField::GridWidth: return p.PixelGridWidth;
    case DmfField::GridHeight: return p.PixelGridHeight;
    case DmfField::DotWidth: return p.DotWidth;
    case DmfField::DotHeight: return p.DotHeight;
    case DmfField::TrackKern: return p.TrackKernInPixels;
    case DmfField::Baseline: return p.Baseline;
    case DmfField::SlantOffset: return p.SlantUnitsPerPixel;
    case DmfField::SlantDot: return p.SlantDot;
  }
  return 0;
}

void SetDmfFieldValue(DmfParameters& p, DmfField field, double value) {
  // lround takes halves away from zero: 12.5 becomes 13 and -12.5 becomes -13. Only the five
  // integer parameters use it; the track kern, baseline and dot slant keep their fraction. No
  // range is checked here, so the value should already be clamped.
  const int whole = static_cast<int>(std::lround(value));
  switch (field) {
    case DmfField::GridWidth: p.PixelGridWidth = whole; break;
    case DmfField::GridHeight: p.PixelGridHeight = whole; break;
    case DmfField::DotWidth: p.DotWidth = whole; break;
    case DmfField::DotHeight: p.DotHeight = whole; break;
    case DmfField::TrackKern: p.TrackKernInPixels = value; break;
    case DmfField::Baseline: p.Baseline = value; break;
    case DmfField::SlantOffset: p.SlantUnitsPerPixel = whole; break;
    case DmfField::SlantDot: p.SlantDot = value; break;
  }
}

std::string DmfFieldText(double value) { return DmfNumberText(value); }

// Out-of-range entries move to the nearest limit: "500" for the grid width gives 300, "5" gives
// 10.
double DmfEnteredValue(const DmfFieldLimits& limits, std::string_view text) {
  return std::clamp(ParseNumber(text, limits.Decimals), limits.Min, limits.Max);
}

double DmfSteppedValue(const DmfFieldLimits& limits, std::string_view text, int step) {
  // Parsing with no decimals drops the fraction before the step: a track kern of "2.75" stepped up
  // gives 3, and "63" stays at 63.
  return std::clamp(ParseNumber(text, 0) + step, limits.Min, limits.Max);
}

void ResolveDmfFile(std::string& folder, std::string& name, const std::string& defaultFolder) {
  if (name.empty() || !IsPlainFile(JoinPath(folder.empty() ? "." : folder, name))) {
    std::vector<std::string> found;
    if (!folder.empty()) {
      if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
          // Copied at once, since the next readdir may overwrite the entry.
          const std::string candidate = entry->d_name;
          if (EndsWithDmf(candidate) && IsPlainFile(JoinPath(folder, candidate))) found.push_back(candidate);
        }
        ::closedir(dir);
      }
    }
    if (found.empty()) {
      // Both are cleared together so that the defaults below replace the pair, and a stale name is
      // not joined to another folder.
      folder.clear();
      name.clear();
    } else {
      // readdir returns entries in no set order, so the smallest name is picked. The comparison is
      // by bytes: "B.DMF" comes before "a.dmf".
      name = *std::min_element(found.begin(), found.end());
    }
  }
  if (folder.empty()) folder = defaultFolder;
  if (name.empty()) name = std::string(DmfDefaultFileName);
}

bool CreateDmfFile(const DmfParameters& parameters, const std::string& path, Host& host) {
  if (!WriteDmfSettings(parameters, path, true, host)) return false;
  // There is no O_CREAT here: this relies on WriteDmfSettings, called with force, having created
  // the file.
  FileDescriptor fd = OpenNoFollow(path, O_WRONLY | O_APPEND);
  const std::string_view lines = "/space\r\n/.notdef\r\n";
  // A short write counts as a failure too; the settings already written stay in the file.
  if (!fd || ::write(fd.Get(), lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) {
    host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
    return false;
  }
  return true;
}

std::vector<DmfPreviewDot> DmfPreviewDots(const DmfParameters& p) {
  const double w = p.DotWidth, h = p.DotHeight;
  // An ellipse gets no slant, so its first and third corners span its upright bounding box.
  const double s = p.DotType == DmfDotType::Ellipse ? 0 : DmfDotSlant(p);
  std::vector<DmfPreviewDot> dots;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      // With a 20 by 30 grid and a slant offset of 5, the dot in the second column of the upper
      // row starts at x = 20 + 5 = 25, y = 30.
      const double x = column * p.PixelGridWidth + row * p.SlantUnitsPerPixel, y = row * p.PixelGridHeight;
      DmfPreviewDot dot;
      dot.Ellipse = p.DotType == DmfDotType::Ellipse;
      // Runs counterclockwise from the lower left; the slant shifts only the two upper corners.
      dot.Corners = {{{x, y}, {x + w, y}, {x + w + s, y + h}, {x + s, y + h}}};
      dots.push_back(dot);
    }
  return dots;
}

}  // namespace vorn
