// The PFM file: reading one into the metric data's image (checked and
// brought into the standard layout), keeping the image's derived tables up
// to date (kern tables, widths, character set, size) and writing it back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

class FontModel;
class Host;
class MetricData;

// ReadPfm's results besides the negative codes of the normalisations.
namespace pfm_status {
inline constexpr int Ignored = 0;
inline constexpr int Standard = 1;
inline constexpr int DeviceOffsetZero = -1;
inline constexpr int DeviceOffsetMoved = -2;
inline constexpr int FaceOffsetZero = -3;
inline constexpr int FaceOffsetMoved = -4;
inline constexpr int DriverInfoZero = -5;
inline constexpr int DriverInfoMoved = -6;
inline constexpr int ExtMetricsZero = -7;
inline constexpr int EtmSizeZero = -8;
inline constexpr int ExtMetricsMoved = -9;
inline constexpr int NoWidthTable = -10;
inline constexpr int LastCharRaised = -11;
inline constexpr int TableMoved = -12;
inline constexpr int PsNameCorrected = -13;
inline constexpr int KernCountZero = -14;
inline constexpr int KernCountMissing = -15;
}  // namespace pfm_status

// How faults that can be fixed are handled (the FixAnswer setting): 2 asks,
// 1 fixes without asking, 0 leaves the fault.
struct PfmReadSettings {
  int FixAnswer = 1;
};

// Reads the PFM file at path into data.PfmImage and returns the status: 1
// for a file exactly in the standard layout, the code of the last
// normalisation applied (negative) for a file brought into it, 0 for a file
// ignored with its message (the image is then empty). fontName: the font's
// FontNameText that the PostScript name must equal; nullptr skips that
// check. Messages name the file by data.MetricFileName. The image only; the
// caller resets MetricsChanged and the lists.
int ReadPfm(MetricData& data, const std::string* fontName, const std::string& path, const PfmReadSettings& settings,
            Host& host);
// The same for the bytes of a file.
int ReadPfmBytes(MetricData& data, const std::string* fontName, std::string_view file,
                 const PfmReadSettings& settings, Host& host);

// Rebuilds the image's kern pair and track tables from the kern lists and
// sets dfSize. Track texts that do not hold five numbers are left out.
void StoreKernTables(MetricData& data);

// Rebuilds the width table from the font's charstrings (the advance width
// of each code's glyph in WinCharsetVector; a "/.notdef" code takes the
// width of "/bullet" when the font has one).
void RecomputeWidths(MetricData& data, const FontModel& font, Host& host);

// dfCharSet from the font's encoding: 2 (symbol) for a font-specific
// encoding, 0 for StandardEncoding or ISOLatin1Encoding. A change counts in
// MetricsChanged and brings WinCharsetVector along. True when it changed.
bool UpdateCharSet(MetricData& data, const FontModel& font);

// dfSize = the image's length.
void UpdatePfmSize(MetricData& data);

struct PfmWriteSettings {
  // Not 0: an existing target is first copied to its backup file
  // (MetricBackupFileName), and a target named like one is refused.
  int CreateBackup = 1;
  // Makes the backup copy (from, to); a plain copy when empty.
  std::function<bool(const std::string&, const std::string&)> CopyForBackup;
  // The name the read-only question is titled with.
  std::string DisplayName;
};

// Writes the metric data to path after bringing its kern tables, widths
// and size up to date. True when written: MetricsChanged is 0. False when
// refused, cancelled or failed (message shown): the file at path, the image,
// the lists and MetricsChanged are as they were. An image longer than the
// largest PFM the reader takes is refused with "PFM is too large". The file is replaced
// through a temporary file and a rename; a target that is no regular file
// is refused.
bool WritePfm(MetricData& data, const FontModel& font, Host& host, const std::string& path,
              const PfmWriteSettings& settings);

// The backup name of a metric file: ".PFM" becomes ".BKM" keeping each
// letter's case; another name gets ".BKM" in place of its extension, or
// appended when it has none.
std::string MetricBackupFileName(std::string_view fileName);

}  // namespace vorn
