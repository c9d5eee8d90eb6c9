#include "app/dmf_settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/profile_file.h"
#include "core/atomic_file.h"
#include "core/host.h"
#include "core/paths.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/dmf_number.h"

namespace vorn {

namespace {

constexpr std::string_view CrLf = "\r\n";

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }
double Clamp(double value, double low, double high) { return std::clamp(value, low, high); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The current value, turned into text, serves as the default, so a missing key passes through the
// same parsing and cutting of decimals as a present one.
double RealKey(const ProfileFile& file, std::string_view key, double current, int decimals) {
  return ParseNumber(file.GetString(DmfSettingsSection, key, DmfNumberText(current)), decimals);
}

// The file's lines as a text reader sees them (ended by CR LF, LF or CR),
// each with its own line end, so that a copy changes only the key's line.
struct Line {
  std::string_view Text;
  std::string_view End;  // empty only for a last line without one
};
std::vector<Line> Lines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = content.size();
    std::size_t next = end;
    if (next < content.size()) next += (content[next] == '\r' && next + 1 < content.size() && content[next + 1] == '\n') ? 2 : 1;
    lines.push_back({content.substr(pos, end - pos), content.substr(end, next - end)});
    pos = next;
  }
  return lines;
}

long long FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// O_NONBLOCK: a FIFO at the name must not hang the program. A file that
// could not be written whole is removed again.
bool WriteFileNoFollow(const std::string& path, std::string_view bytes) {
  FileDescriptor fd = OpenNoFollow(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (!fd) return false;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == bytes.size() && ::fsync(fd.Get()) == 0) return true;
  ::unlink(path.c_str());
  return false;
}

// The file a link at path leads to, so that the temporary file lies beside
// it and the rename replaces it, not the link; path itself otherwise.
std::string LinkedFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::vector<char> buffer(PATH_MAX + 1, '\0');
  if (::realpath(path.c_str(), buffer.data()) == nullptr) return path;
  return std::string(buffer.data());
}

}  // namespace

DmfParameters ReadDmfSettings(const std::string& path) {
  DmfParameters p;
  const ProfileFile file(path);
  if (!file.Readable()) return p;
  const std::string_view s = DmfSettingsSection;
  p.PixelGridWidth = Clamp(file.GetInt(s, "DMFPixelGridWidth", p.PixelGridWidth), 10, 300);
  p.PixelGridHeight = Clamp(file.GetInt(s, "DMFPixelGridHeight", p.PixelGridHeight), 10, 300);
  p.DotWidth = Clamp(file.GetInt(s, "DMFDotWidth", p.DotWidth), 1, 300);
  p.DotHeight = Clamp(file.GetInt(s, "DMFDotHeight", p.DotHeight), 1, 300);
  p.TrackKernInPixels = Clamp(RealKey(file, "DMFTrackKernInPixels", p.TrackKernInPixels, 3), 0.0, 63.0);
  p.Baseline = Clamp(RealKey(file, "DMFBaseline", p.Baseline, 3), -10.0, 73.0);
  p.IncludeStandardSubroutines = file.GetInt(s, "DMFIncludeStandardSubroutines", 0) != 0;
  p.SlantUnitsPerPixel = Clamp(file.GetInt(s, "DMFSlantUnitsPerPixel", p.SlantUnitsPerPixel), -200, 200);
  p.SlantDot = Clamp(RealKey(file, "DMFSlantDot", p.SlantDot, 2), -10.0, 10.0);
  // Clamped before the cast, so a number out of range in the file cannot become a DmfDotType
  // outside 0..2.
  p.DotType = static_cast<DmfDotType>(Clamp(file.GetInt(s, "DMFDotType", 0), 0, 2));
  return p;
}

double ReadDmfBaseline(const std::string& path, double current) {
  const ProfileFile file(path);
  return Clamp(RealKey(file, "DMFBaseline", current, 3), -10.0, 73.0);
}

bool WriteDmfValue(std::string_view section, std::string_view key, std::string_view value, const std::string& path,
                   Host& host) {
  const std::optional<std::string> read = ReadDmfBytes(path);
  if (!read) {
    // Something at the name that could not be read (no permission, too
    // large, a folder): the profile writer would replace it with the
    // section alone, and the characters would be lost.
    if (DmfNameTaken(path)) {
      host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
      return false;
    }
  }
  if (!read || read->size() < 2) {
    ProfileFile file(path);
    return file.WriteString(section, key, value);
  }
  const std::string header = "[" + std::string(section) + "]";
  const std::string keyLine = std::string(key) + " = " + std::string(value);
  const std::vector<Line> lines = Lines(*read);
  // Lines written here end as the file's lines do.
  std::string_view end = CrLf;
  for (const Line& line : lines)
    if (!line.End.empty()) {
      end = line.End;
      break;
    }
  const std::string endedKeyLine = keyLine + std::string(end);

  std::string out;
  bool inside = false, written = false;
  double expected = 0;
  for (const Line& line : lines) {
    if (!written && inside) {
      if (StartsWith(line.Text, key)) {
        out += keyLine;
        out += line.End;
        written = true;
        continue;
      }
      if (!StartsWith(line.Text, "DMF")) {
        out += endedKeyLine;
        expected = static_cast<double>(keyLine.size()) + 2;
        written = true;
        inside = false;
      }
    } else if (!written && StartsWith(line.Text, header)) {
      inside = true;
    }
    out += line.Text;
    out += line.End;
  }
  if (!written) {
    if (!inside) {
      const std::string front = header + std::string(end) + endedKeyLine + std::string(end);
      out = front + out;
      expected = static_cast<double>(header.size() + keyLine.size()) + 4;
    } else {
      if (!lines.empty() && lines.back().End.empty()) out += end;
      out += endedKeyLine;
      expected = static_cast<double>(keyLine.size()) + 2;
    }
  }

  const std::string file = LinkedFile(path);
  std::string temp = file;
  temp.back() = 'T';
  if (temp == file || !WriteFileNoFollow(temp, out)) {
    host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
    return false;
  }
  const long long oldSize = FileSize(file), newSize = FileSize(temp);
  if (oldSize < 0 || newSize < 0 || std::fabs(static_cast<double>(newSize - oldSize)) >= expected + 5.5) {
    host.MessageBox(std::string(dmf_messages::Suspicious) + std::string(key));
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
    return false;
  }
  return true;
}

bool WriteDmfSettings(const DmfParameters& p, const std::string& path, bool force, Host& host) {
  if (!force && ::access(path.c_str(), R_OK) != 0) return false;
  // A folder, a FIFO or a link that leads to nothing is no file to write
  // (the open below would create a file where such a link points).
  if (!ReplaceableTarget(path)) {
    host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
    return false;
  }
  {
    // The file must take appending (it is created when missing).
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat info {};
    const bool plain = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (fd >= 0) ::close(fd);
    if (!plain) {
      host.MessageBox(std::string(dmf_messages::CannotWrite) + path, mb::IconExclamation);
      return false;
    }
  }
  const auto keys = DmfSettingValues(p);
  bool all = true;
  for (const auto& [key, value] : keys) all = WriteDmfValue(DmfSettingsSection, key, value, path, host) && all;
  return all;
}

}  // namespace vorn
