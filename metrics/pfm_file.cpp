#include "metrics/pfm_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <optional>
#include <unordered_map>

#include "core/app_title.h"
#include "core/atomic_file.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/plain_file.h"
#include "fontfile/fontfile_messages.h"
#include "glyph/interpreter.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"
#include "metrics/metrics_limits.h"
#include "metrics/metrics_messages.h"
#include "metrics/pfm_layout.h"

namespace vorn {

namespace {

namespace L = pfm_layout;

// Thrown inside the reader for every fault that makes the file unreadable.
struct PfmUnreadable {
  std::string_view reason;
};

[[noreturn]] void Unknown() { throw PfmUnreadable{metrics_msg::UnknownPfmFormat}; }

// This and the helpers after it turn the empty results of the layout functions into the
// PfmUnreadable exception, so Normalise can follow offsets from the file without testing each one.
uint32_t WordOf(std::string_view f, std::size_t at) {
  const auto word = PfmWord(f, at);
  if (!word) Unknown();
  return *word;
}
uint32_t DwordOf(std::string_view f, std::size_t at) {
  const auto dword = PfmDword(f, at);
  if (!dword) Unknown();
  return *dword;
}
std::string_view BytesAt(std::string_view f, std::size_t at, std::size_t count) {
  if (at > f.size() || f.size() - at < count) Unknown();
  return f.substr(at, count);
}
// A name from offset up to its NUL; an empty name or none is unreadable.
std::string NameAt(std::string_view f, std::size_t at) {
  const auto text = PfmText(f, at);
  if (!text || text->empty()) Unknown();
  return *text;
}
void PutWordOf(std::string& s, std::size_t at, uint32_t value) {
  if (!PutPfmWord(s, at, value)) Unknown();
}
void PutDwordOf(std::string& s, std::size_t at, uint32_t value) {
  if (!PutPfmDword(s, at, value)) Unknown();
}
// The low byte comes first and bits above the lower 16 are dropped: 300 gives the bytes 44 and 1.
std::string WordBytes(uint32_t value) {
  std::string bytes(2, '\0');
  PutPfmWord(bytes, 0, value);
  return bytes;
}

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
                      return up(a) == up(b);
                    });
}

// The fix rule: whether a fault is to be fixed.
bool ShouldFix(const MetricData& data, const PfmReadSettings& settings, Host& host, const std::string& message) {
  if (settings.FixAnswer == 1) return true;
  if (settings.FixAnswer != 2) return false;
  const std::string title = std::string(AppTitle) + std::string(metrics_msg::ErrorInTitle) + data.MetricFileName;
  return host.MessageBox(message + std::string(metrics_msg::FixQuestion), mb::YesNo | mb::IconQuestion, title) ==
         answer::Yes;
}

// The steps of reading; throws PfmUnreadable.
std::string Normalise(MetricData& data, const std::string* fontName, std::string_view file,
                      const PfmReadSettings& settings, Host& host, int& status) {
  if (file.size() > metrics_limits::PfmMaxFileSize) throw PfmUnreadable{metrics_msg::PfmTooLarge};
  if (file.size() < metrics_limits::PfmMinFileSize) Unknown();
  // A working copy whose header offsets are set to the standard places one by one. Each part is
  // fetched from the offset the file gave, and the parts are joined only at the end. A later
  // normalisation overwrites the status of an earlier one, so the last one is reported.
  std::string f(file);

  // Device name.
  std::size_t o = DwordOf(f, L::Device);
  // An offset of zero stands for the standard place, and the comparison below refuses the file if
  // the device text is not there. Zero offsets of the names and the extended metrics are handled
  // in the same way.
  if (o == 0) {
    o = L::DeviceName;
    status = pfm_status::DeviceOffsetZero;
  }
  if (BytesAt(f, o, L::DeviceText.size()) != L::DeviceText) Unknown();
  if (o != L::DeviceName) status = pfm_status::DeviceOffsetMoved;
  PutDwordOf(f, L::Device, L::DeviceName);

  // Face name.
  o = DwordOf(f, L::Face);
  if (o == 0) {
    o = L::FaceName;
    status = pfm_status::FaceOffsetZero;
  }
  const std::string face = NameAt(f, o);
  if (o != L::FaceName) status = pfm_status::FaceOffsetMoved;
  PutDwordOf(f, L::Face, L::FaceName);
  // The place where the next part will start in the finished image; it moves on as parts are
  // added. A face name of 5 letters takes 6 bytes, its NUL included.
  std::size_t expected = L::FaceName + face.size() + 1;

  // PostScript name.
  o = DwordOf(f, L::DriverInfo);
  if (o == 0) {
    o = expected;
    status = pfm_status::DriverInfoZero;
  }
  std::string psName = NameAt(f, o);
  if (o != expected) status = pfm_status::DriverInfoMoved;
  // What the fixes add to the image: a table where the file's own standard
  // layout puts it is in place, though the fixes move it in the image.
  std::size_t grown = 0;
  PutDwordOf(f, L::DriverInfo, static_cast<uint32_t>(expected));
  if (fontName && psName != *fontName) {
    const bool fix = ShouldFix(data, settings, host, std::string(metrics_msg::PsNameMismatch));
    if (fix) {
      // May be a negative difference held in an unsigned type, which still works because the later
      // subtraction wraps back: a name of 12 letters replaced by one of 10 makes expected - grown
      // 2 more than expected, where the file's own layout puts the table.
      grown = fontName->size() - psName.size();
      psName = *fontName;
      status = pfm_status::PsNameCorrected;
    }
    host.Beep();
    host.SetStatus(" " + std::string(metrics_msg::PsNameMismatch) + (fix ? std::string(metrics_msg::Autocorrected) : ""));
    host.DoEvents();
    host.Wait(metrics_limits::PfmStatusWaitMs);
  }
  expected += psName.size() + 1;

  // Extended text metrics.
  o = DwordOf(f, L::ExtMetricsOffset);
  if (o == 0) {
    o = L::ExtMetrics;
    status = pfm_status::ExtMetricsZero;
  }
  std::string etm(BytesAt(f, o, L::ExtMetricsBytes));
  // A size of zero is filled in only when the block stands in its standard place and nothing has
  // been normalised before; otherwise the next check refuses it.
  if (WordOf(etm, 0) == 0 && o == L::ExtMetrics && status == pfm_status::Standard) {
    PutWordOf(etm, 0, L::ExtMetricsBytes);
    status = pfm_status::EtmSizeZero;
  }
  if (WordOf(etm, 0) != L::ExtMetricsBytes) Unknown();
  if (o != L::ExtMetrics) status = pfm_status::ExtMetricsMoved;
  PutDwordOf(f, L::ExtMetricsOffset, L::ExtMetrics);
  // Turns an offset in the image into one inside etm, which is a separate copy: etmKernPairs at
  // 195 is byte 48, as the block starts at 147.
  const auto etmField = [](std::size_t absolute) { return absolute - L::ExtMetrics; };

  // Last character.
  const int firstChar = static_cast<uint8_t>(f[L::FirstChar]);
  const int oldLastChar = static_cast<uint8_t>(f[L::LastChar]);
  int lastChar = oldLastChar;
  // The number is tested first, so a file that ends at 255 raises no question. oldLastChar stays
  // as read, because the file's width table is only that long.
  if (lastChar < 255 && ShouldFix(data, settings, host, metrics_msg::LastCharMessage(lastChar))) {
    lastChar = 255;
    f[L::LastChar] = static_cast<char>(255);
    status = pfm_status::LastCharRaised;
  }
  // A first code above the last leaves no width table to read.
  if (oldLastChar < firstChar) Unknown();

  // Widths.
  std::string widths;
  o = DwordOf(f, L::ExtentTable);
  if (o != 0) {
    if (o != expected - grown) status = pfm_status::TableMoved;
    // The file holds one WORD for each code from firstChar to oldLastChar, and raised codes get a
    // width of zero. From 32 to 126 that is 190 bytes read, and a last code of 255 adds 258 zero
    // bytes.
    widths = BytesAt(f, o, 2 * static_cast<std::size_t>(oldLastChar - firstChar + 1));
    widths.append(2 * static_cast<std::size_t>(lastChar - oldLastChar), '\0');
  } else {
    status = pfm_status::NoWidthTable;
    widths.assign(2 * static_cast<std::size_t>(lastChar - firstChar + 1), '\0');
  }
  PutDwordOf(f, L::ExtentTable, static_cast<uint32_t>(expected));
  expected += widths.size();
  grown += 2 * static_cast<std::size_t>(lastChar - oldLastChar);

  // Kern pairs.
  std::string pairs;
  o = DwordOf(f, L::PairKernTable);
  if (o != 0) {
    if (o != expected - grown) status = pfm_status::TableMoved;
    // Two counts exist: k from the extended metrics and the WORD in front of the pairs. k wins
    // when it is not zero.
    std::size_t k = WordOf(etm, etmField(L::EtmKernPairs));
    std::size_t entries = o + 2;
    if (k != 0) {
      const uint32_t count = WordOf(f, o);
      if (count == 0) {
        // A zero count WORD is taken as present but not filled in, so the pairs still start after
        // it.
        status = pfm_status::KernCountZero;
      } else if (count != k) {
        // A count that differs is read as no count at all: the WORD belongs to the first pair, so
        // the pairs start at o. The image gains the 2 bytes of the missing count, which grown
        // records for the track table's place.
        status = pfm_status::KernCountMissing;
        entries = o;
        grown += 2;
      }
    } else if (const auto count = PfmWord(f, o); count && *count != 0 && f.size() - o - 2 >= 4 * std::size_t{*count}) {
      // A table whose count the extended metrics lack: its pairs are kept.
      k = *count;
      PutWordOf(etm, etmField(L::EtmKernPairs), static_cast<uint32_t>(k));
      status = pfm_status::TableMoved;
    }
    if (k != 0) {
      pairs = WordBytes(static_cast<uint32_t>(k)) + std::string(BytesAt(f, entries, L::KernPairBytes * k));
      PutDwordOf(f, L::PairKernTable, static_cast<uint32_t>(expected));
    } else {
      // An empty table is no table in the standard layout.
      status = pfm_status::TableMoved;
      PutDwordOf(f, L::PairKernTable, 0);
    }
    expected += pairs.size();
  }

  // Track kerning.
  std::string tracks;
  o = DwordOf(f, L::TrackKernTable);
  if (o != 0) {
    if (o != expected - grown) status = pfm_status::TableMoved;
    std::size_t t = WordOf(etm, etmField(L::EtmKernTracks));
    const uint32_t count = WordOf(f, o);
    if (t == 0 && count != 0 && f.size() - o - 2 >= L::TrackEntryBytes * count) {
      // As for the pairs: a table the extended metrics do not count.
      t = count;
      PutWordOf(etm, etmField(L::EtmKernTracks), count);
      status = pfm_status::TableMoved;
    }
    if (t != 0) {
      tracks = std::string(BytesAt(f, o, 2 + L::TrackEntryBytes * t));
      if (count != t) {
        // The count WORD is the one the lists and the writer go by.
        PutWordOf(tracks, 0, static_cast<uint32_t>(t));
        status = pfm_status::TableMoved;
      }
      PutDwordOf(f, L::TrackKernTable, static_cast<uint32_t>(expected));
    } else {
      status = pfm_status::TableMoved;
      PutDwordOf(f, L::TrackKernTable, 0);
    }
  }

  std::string image;
  try {
    image.reserve(expected + tracks.size());
    image.append(f, 0, L::HeaderBytes);
    image += etm;
    image += L::DeviceText;
    image += face;
    image += '\0';
    image += psName;
    image += '\0';
    image += widths;
    image += pairs;
    image += tracks;
  } catch (const std::bad_alloc&) {
    throw PfmUnreadable{metrics_msg::PfmTooLarge};
  }
  return image;
}

// The charstring line of each name; a name defined twice gives its last line.
std::unordered_map<std::string, int> CharStringIndex(const FontModel& font) {
  std::unordered_map<std::string, int> index;
  const int last = std::min(font.LastCharStringLine, font.LineCount() - 1);
  for (int line = font.CharStringsLine + 1; line <= last; ++line)
    if (font.BodyOfLine(line)) index[font.LineText(line)] = line;
  return index;
}

}  // namespace

int ReadPfmBytes(MetricData& data, const std::string* fontName, std::string_view file,
                 const PfmReadSettings& settings, Host& host) {
  int status = pfm_status::Standard;
  try {
    std::string image = Normalise(data, fontName, file, settings, host, status);
    if (status == pfm_status::Standard && image != file) {
      // A standard file is exactly what the program would write. One that
      // only goes on past its last table (padding, an origin table) holds
      // everything the program keeps: it is read as not standard, the rest
      // dropped, rather than lost to the font.
      if (file.substr(0, image.size()) != image) Unknown();
      status = pfm_status::TableMoved;
      // An origin table among the dropped bytes is no longer there.
      if (PfmDword(image, L::OriginTable).value_or(0) >= image.size()) PutPfmDword(image, L::OriginTable, 0);
    }
    if (status < 0) {
      host.SetStatus(metrics_msg::NonstandardPfm(status));
      host.DoEvents();
      if (status != pfm_status::LastCharRaised) host.Wait(metrics_limits::PfmStatusWaitMs);
    }
    data.PfmImage = std::move(image);
    return status;
  } catch (const PfmUnreadable& fault) {
    data.PfmImage.clear();
    host.MessageBox(metrics_msg::FileIgnored(fault.reason, data.MetricFileName), mb::IconExclamation);
    return pfm_status::Ignored;
  }
}

int ReadPfm(MetricData& data, const std::string* fontName, const std::string& path, const PfmReadSettings& settings,
            Host& host) {
  // One byte past the limit is enough to know the file is too large; a file
  // that cannot be read, or is no plain file, is an unknown format.
  const PlainFileRead file = ReadPlainFile(path, metrics_limits::PfmMaxFileSize);
  return ReadPfmBytes(data, fontName, file.Bytes, settings, host);
}

void UpdatePfmSize(MetricData& data) { PutPfmDword(data.PfmImage, L::Size, static_cast<uint32_t>(data.PfmImage.size())); }

// Cuts the image after the width table and appends both tables from the lists, so what the lists
// lack is lost from the image: load them first. The header offset and the extended metrics count
// of each table are set together, to zero when it has no entries.
void StoreKernTables(MetricData& data) {
  std::string& image = data.PfmImage;
  if (image.size() < L::DeviceName) return;
  const int firstChar = static_cast<uint8_t>(image[L::FirstChar]);
  const int lastChar = static_cast<uint8_t>(image[L::LastChar]);
  const std::size_t widthBytes = lastChar >= firstChar ? 2 * static_cast<std::size_t>(lastChar - firstChar + 1) : 0;
  const std::size_t p = *PfmDword(image, L::ExtentTable) + widthBytes;

  const std::size_t k = std::min(data.KernPairList.size(), metrics_limits::MaxKernTableEntries);
  if (k != 0) {
    image.resize(p + 2, '\0');
    PutPfmWord(image, p, static_cast<uint32_t>(k));
    for (std::size_t n = 0; n < k; ++n) {
      const int32_t packed = data.KernPairList[n].Packed;
      image += static_cast<char>(KernFirst(packed));
      image += static_cast<char>(KernSecond(packed));
      // The cast keeps a negative amount as its two's complement: -20 becomes 65516, stored as the
      // bytes 236 and 255.
      image += WordBytes(static_cast<uint16_t>(KernAmount(packed)));
    }
    PutPfmDword(image, L::PairKernTable, static_cast<uint32_t>(p));
  } else {
    image.resize(p, '\0');
    PutPfmDword(image, L::PairKernTable, 0);
  }
  PutPfmWord(image, L::EtmKernPairs, static_cast<uint32_t>(k));

  std::vector<TrackKernEntry> entries;
  for (const std::string& text : data.TrackKernList)
    if (const auto entry = ParseTrackKernText(text); entry && entries.size() < metrics_limits::MaxKernTableEntries)
      entries.push_back(*entry);
  if (!entries.empty()) {
    PutPfmDword(image, L::TrackKernTable, static_cast<uint32_t>(image.size()));
    image += WordBytes(static_cast<uint32_t>(entries.size()));
    for (const TrackKernEntry& entry : entries)
      for (const int value : entry) image += WordBytes(static_cast<uint16_t>(value));
  } else {
    PutPfmDword(image, L::TrackKernTable, 0);
  }
  PutPfmWord(image, L::EtmKernTracks, static_cast<uint32_t>(entries.size()));
  UpdatePfmSize(data);
}

// Overwrites the width WORDs in place, so neither the image's length nor the tables behind them
// move. A code keeps its old width when its charstring is missing, or gives no width or a negative
// one.
void RecomputeWidths(MetricData& data, const FontModel& font, Host& host) {
  std::string& image = data.PfmImage;
  if (image.size() < L::DeviceName) return;
  data.UpdateWinCharsetVector(font);
  const int firstChar = static_cast<uint8_t>(image[L::FirstChar]);
  const int lastChar = static_cast<uint8_t>(image[L::LastChar]);
  const std::size_t table = *PfmDword(image, L::ExtentTable);

  const auto index = CharStringIndex(font);
  const auto bullet = index.find("/bullet");
  Interpreter machine(font);
  bool statusShown = false;
  for (int code = firstChar; code <= lastChar; ++code) {
    const std::size_t at = table + 2 * static_cast<std::size_t>(code - firstChar);
    const std::string& name = data.WinCharsetVector[static_cast<std::size_t>(code)];
    auto found = index.find(name);
    if (name == "/.notdef" && bullet != index.end()) found = bullet;
    if (found == index.end()) {
      host.SetStatus(metrics_msg::CharStringNotFound(name));
      host.DoEvents();
      statusShown = true;
      continue;
    }
    const std::string* body = font.BodyOfLine(found->second);
    const std::optional<double> width = body ? machine.HsbwWidth(*body) : std::nullopt;
    if (width && *width >= 0) {
      // Halves round away from zero, and widths above 32767 are held there: 499.5 gives 500, 40000
      // gives 32767.
      const long rounded = std::min(std::lround(*width), static_cast<long>(metrics_limits::WordMax));
      PutPfmWord(image, at, static_cast<uint32_t>(rounded));
    } else if (!width) {
      host.MessageBox(metrics_msg::HsbwExpected(name), mb::IconExclamation);
    }
  }
  // One wait after the loop, so a font lacking many charstrings does not hold the user up once for
  // each.
  if (statusShown) host.Wait(metrics_limits::PfmStatusWaitMs);
}

bool UpdateCharSet(MetricData& data, const FontModel& font) {
  if (data.PfmImage.size() <= L::CharSet) return false;
  const int kind = WriteEncoding(font, nullptr, false, false);
  const char charSet = kind == encoding_kind::Custom ? 2 : 0;
  if (data.PfmImage[L::CharSet] == charSet) return false;
  data.PfmImage[L::CharSet] = charSet;
  ++data.MetricsChanged;
  // Has to follow the new byte, which the mapping reads through CharSet.
  data.UpdateWinCharsetVector(font);
  return true;
}

std::string MetricBackupFileName(std::string_view fileName) {
  std::string name(fileName);
  if (EndsWithIgnoringCase(name, ".PFM")) {
    // P to B and F to K; the same offsets turn "pfm" into "bkm".
    const std::size_t at = name.size() - 3;
    // "Abc.Pfm" becomes "Abc.Bkm": P is 80 and 80 - 14 is 66, B; f is 102 and 102 + 5 is 107, k.
    name[at] = static_cast<char>(name[at] - 14);
    name[at + 1] = static_cast<char>(name[at + 1] + 5);
    return name;
  }
  const auto dot = name.rfind('.');
  // A dot in front is part of the name: ".metrics" becomes ".metrics.BKM", while "Font.dat"
  // becomes "Font.BKM".
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name + ".BKM";
}

bool WritePfm(MetricData& data, const FontModel& font, Host& host, const std::string& path,
              const PfmWriteSettings& settings) {
  if (!data.Held()) return false;
  // Whatever stops the save leaves the metric data as it was.
  const std::string image = data.PfmImage;
  const KernPairItems pairList = data.KernPairList;
  const std::vector<std::string> trackList = data.TrackKernList;
  const int changed = data.MetricsChanged;
  const auto fail = [&] {
    data.PfmImage = image;
    data.KernPairList = pairList;
    data.TrackKernList = trackList;
    data.MetricsChanged = changed;
    data.UpdateWinCharsetVector(font);
    return false;
  };

  // The stored pairs survive a save from an untouched list.
  if (data.KernPairList.empty()) LoadKernLists(data, font, host);
  StoreKernTables(data);
  RecomputeWidths(data, font, host);
  UpdatePfmSize(data);
  // A file the reader would refuse is not written: so many kern pairs that
  // the image outgrew the largest PFM the program reads.
  if (data.PfmImage.size() > metrics_limits::PfmMaxFileSize) {
    host.MessageBox(metrics_msg::PfmTooLarge, mb::IconExclamation);
    return fail();
  }

  const std::string openError = std::string(fontfile_msg::ErrorOpeningFile) + path + std::string(fontfile_msg::ForWriting);
  if (settings.CreateBackup != 0 && EndsWithIgnoringCase(path, ".BKM")) {
    host.MessageBox(metrics_msg::CantSaveMetricsAsBackup, mb::IconExclamation);
    return fail();
  }
  // A FIFO, a device or a folder at the name is never replaced by a file.
  if (!ReplaceableTarget(path)) {
    host.MessageBox(openError, mb::IconExclamation);
    return fail();
  }
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  // Asked before the backup, so that Cancel leaves every file as it was. The
  // new file replaces the old one by a rename: the attribute is the mode the
  // new file gets.
  mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();
  if (exists && (info.st_mode & S_IWUSR) == 0) {
    const int reply = host.MessageBox(fontfile_msg::ReadOnlyQuestion, mb::YesNoCancel | mb::IconQuestion,
                                      settings.DisplayName);
    if (reply == answer::Yes)
      mode |= S_IWUSR;
    else if (reply != answer::No)
      return fail();
  }
  if (settings.CreateBackup != 0 && exists) {
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::string backup = JoinPath(folder, MetricBackupFileName(name));
    // A copy, not a move: the file stays in place until the new one is
    // complete. Errors are not the save's business.
    if (settings.CopyForBackup)
      settings.CopyForBackup(path, backup);
    else
      CopyFileReplacing(path, backup);
  }

  AtomicFile file;
  if (!file.Create(path)) {
    host.MessageBox(openError, mb::IconExclamation);
    return fail();
  }
  if (!file.Write(data.PfmImage) || !file.Commit(mode)) {
    host.MessageBox(std::string(fontfile_msg::ErrorAttemptingToWrite) + path + "'", mb::IconExclamation);
    return fail();
  }
  data.MetricsChanged = 0;
  return true;
}

}  // namespace vorn
