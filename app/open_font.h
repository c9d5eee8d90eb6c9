// The open command's steps around the PFB reader: which file a name leads
// to (a metric file opens the font beside it, a dot-matrix file the
// dot-matrix editor), and the metric data of the font once it is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class FontModel;
class Host;
class MetricData;

// The metrics subsystem's procedures over the metric data: reading and
// creating it when a font is opened, and storing the kern lists. Each may
// be empty; then the font simply has no metric data.
struct MetricSteps {
  // Reads the PFM at path into the metric data; true when it succeeded.
  std::function<bool(MetricData& metrics, const std::string& path, Host& host)> ReadPfm;
  // Creates metric data from the font when it has no PFM file.
  std::function<void(MetricData& metrics, const FontModel& font, Host& host)> CreateMetricData;
  // Copies the kern lists into the image's kern tables.
  std::function<void(MetricData& metrics)> StoreKernTables;
};

enum class OpenTarget {
  Font,       // read FontFolder / FontFileName
  DotMatrix,  // a ".DMF" file: the dot-matrix editor opens it
  Nothing,    // a ".PFM" file without its font; the message was shown
};

// A ".PFM" name (any case) is a metric file: it becomes the metric file,
// and the font file is the name with its last letter replaced by the letter
// four places before the one ahead of it (".PFM" gives ".PFB"), in the
// metric file's folder or else in its parent folder; when neither holds it,
// that name + " not found" is shown. A ".DMF" name is a dot-matrix file.
OpenTarget ResolveOpenTarget(FontModel& font, MetricData& metrics, Host& host);

// The names a font file's metric file may have, in the order they are
// looked for. A ".pfb" or ".pfa" name (any case) has one: its last letter
// replaced by the letter seven places after the one ahead of it (".PFB"
// and ".PFA" give ".PFM", ".pfb" gives ".pfm"). Any other name has its
// extension replaced by ".pfm" and ".PFM" (added when it has none; a
// leading dot starts no extension), the case of its extension first.
std::vector<std::string> MetricFileNamesFor(const std::string& fontFileName);

// After a complete read. Without a known metric file, the font file's
// metric names (MetricFileNamesFor) are looked for in FontFolder, then in
// its "PFM" subfolder; the first found becomes the metric file, else metric
// data is created from the font. A known metric file is read, with "Opening " and
// its name in the status line. Then the WinCharsetVector follows the font
// and the metric data, and MetricsChanged is 0. Returns whether the status
// line was used, so the caller can put back what the reading left there.
bool LoadMetricData(const FontModel& font, MetricData& metrics, Host& host, const MetricSteps& steps);

}  // namespace vorn
