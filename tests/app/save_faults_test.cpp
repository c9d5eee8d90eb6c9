// Every writer of the program under the faults a save meets: a full disk (a
// small file-size limit), a read-only folder, a target that is a link to a
// file, a link to nothing, a folder or a FIFO. Each save runs in a child
// process (the limit, the lost write permission and a hang stay there); the
// old file must be kept unless the new one is complete, a failure must show
// the program's message, nothing may be left behind and nothing may hang.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dmf_settings.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "dotmatrix/dmf_file.h"
#include "fontfile/code_text_file.h"
#include "fontfile/new_font.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/ps_sample.h"
#include "metrics/create_metric_data.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A child that has not finished by then is taken as hanging.
constexpr int HangSeconds = 20;
// The file-size limit of the full disk: smaller than any file a writer makes.
constexpr rlim_t FullDiskBytes = 8;
// Who a read-only folder belongs to when the tests run as root (root may
// write anywhere).
constexpr uid_t Nobody = 65534;

const std::string kDmfText =
    "[Settings]\r\nDMFPixelGridWidth = 100\r\nDMFDotType = 0\r\n\r\n/A\r\n\"  ##  \"\r\n\"##  ##\"\r\n\"######\"\r\n"
    "\r\n/B\r\n\"#### \"\r\n\"#####\"\r\n";

// One writer: the name it writes, the file that stands there before, and
// the save (true when it says it saved).
struct Writer {
  const char* name;
  const char* fileName;
  std::string oldBytes;
  std::function<bool(const std::string& path, Host& host)> save;
};

std::vector<Writer> Writers() {
  const auto newFont = [](Host& host) {
    FontModel font;
    CreateNewFont(font, host, 0);
    return font;
  };
  const std::string oldFont = std::string("\x80\x01", 2) + std::string(200, 'o');
  std::vector<Writer> writers;
  writers.push_back({"font", "FONT.PFB", oldFont, [=](const std::string& path, Host& host) {
                       FontModel font = newFont(host);
                       WriterSettings settings;
                       settings.CreateBackup = 0;
                       PfbWriterOptions options;
                       options.SubrPatternText = 0;
                       options.CharStringPatternText = 0;
                       return WriteFont(font, settings, host, path, options);
                     }});
  writers.push_back({"metric data", "FONT.PFM", std::string(300, 'm'), [=](const std::string& path, Host& host) {
                       FontModel font = newFont(host);
                       MetricData data;
                       if (!CreateMetricData(data, font, host)) return false;
                       data.UpdateWinCharsetVector(font);
                       PfmWriteSettings settings;
                       settings.CreateBackup = 0;
                       return WritePfm(data, font, host, path, settings);
                     }});
  writers.push_back({"dot matrix file", "FONT.DMF", std::string(300, 'd'), [](const std::string& path, Host& host) {
                       return SaveDmfFile(ReadDmfText(kDmfText), path, host);
                     }});
  writers.push_back({"dot matrix settings", "FONT.DMF", kDmfText, [](const std::string& path, Host& host) {
                       DmfParameters parameters;
                       parameters.DotType = DmfDotType::Ellipse;
                       return WriteDmfSettings(parameters, path, true, host);
                     }});
  writers.push_back({"settings", "VORN(TM).INI", "[View]\r\nGrid=1\r\n[Other]\r\nKept=" + std::string(200, 'k') + "\r\n",
                     [](const std::string& path, Host& host) { return SaveSettings(Settings{}, path, host); }});
  writers.push_back({"code text export", "VORNTM1.TXT", std::string(300, 't'), [=](const std::string& path, Host& host) {
                       return WriteCodeTextFile(newFont(host), path, host);
                     }});
  writers.push_back({"encoding export", "FONT.ENC", std::string(300, 'e'), [=](const std::string& path, Host& host) {
                       return ExportEncoding(newFont(host), path, host);
                     }});
  writers.push_back({"charstrings list export", "FONT.CSL", std::string(300, 'c'),
                     [=](const std::string& path, Host& host) { return ExportCharStringsList(newFont(host), path, host); }});
  writers.push_back({"PostScript sample", "VORNSAMP.PS", std::string(300, 'p'), [=](const std::string& path, Host& host) {
                       FontModel font = newFont(host);
                       return WriteSample(font, host, path);
                     }});
  return writers;
}

enum class Fault { None, FullDisk, ReadOnlyFolder, LinkToFile, LinkToNothing, Folder, Fifo };

struct FaultCase {
  const char* name;
  Fault fault;
};
const FaultCase kFaults[] = {
    {"full disk", Fault::FullDisk},        {"read-only folder", Fault::ReadOnlyFolder},
    {"link to a file", Fault::LinkToFile}, {"link to nothing", Fault::LinkToNothing},
    {"folder", Fault::Folder},             {"FIFO", Fault::Fifo},
};

// What the child said: whether it saved and the messages it showed.
struct Outcome {
  bool finished = false;  // exited on its own, in time
  bool saved = false;
  std::vector<std::string> messages;
  std::string trouble;  // how the child ended otherwise
};

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Runs the save in a child under the fault; the answer comes through a pipe:
// "1" or "0", then each message after a NUL.
Outcome SaveInChild(const Writer& writer, const std::string& path, Fault fault) {
  int ends[2];
  if (::pipe(ends) != 0) return {false, false, {}, "no pipe"};
  const pid_t child = ::fork();
  if (child < 0) return {false, false, {}, "no child"};
  if (child == 0) {
    ::close(ends[0]);
    ::alarm(HangSeconds);
    if (fault == Fault::FullDisk) {
      // As the program runs: a write past the limit fails instead of ending it.
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = FullDiskBytes;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
    }
    if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0) {
      if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(91);
    }
    ScriptedHost host;
    const bool saved = writer.save(path, host);
    std::string answer = saved ? "1" : "0";
    for (const std::string& text : host.MessageTexts()) answer += '\0' + text;
    WriteAll(ends[1], answer);
    ::close(ends[1]);
    ::_exit(0);
  }
  ::close(ends[1]);
  Outcome outcome;
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(HangSeconds + 10);
  for (;;) {
    pollfd p{ends[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      ::kill(child, SIGKILL);
      outcome.trouble = "the save hung";
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!outcome.trouble.empty()) return outcome;
  if (WIFSIGNALED(status)) {
    outcome.trouble = "the save ended by signal " + std::to_string(WTERMSIG(status)) +
                      (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    return outcome;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) {
    outcome.trouble = "the child failed with status " + std::to_string(WEXITSTATUS(status));
    return outcome;
  }
  outcome.finished = true;
  outcome.saved = answer[0] == '1';
  std::size_t at = answer.find('\0');
  while (at != std::string::npos) {
    const std::size_t next = answer.find('\0', at + 1);
    outcome.messages.push_back(answer.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
  }
  return outcome;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What the writer makes of its old file with nothing in the way, as it
// would stand at target (a writer may name its own file in it).
std::string CleanSave(const Writer& writer, const std::string& target) {
  TempDir dir;
  dir.Write(writer.fileName, writer.oldBytes);
  const std::string path = dir.File(writer.fileName);
  const Outcome outcome = SaveInChild(writer, path, Fault::None);
  if (!outcome.finished || !outcome.saved) return {};
  std::string bytes = dir.Read(writer.fileName);
  for (std::size_t at = bytes.find(path); at != std::string::npos; at = bytes.find(path, at + target.size()))
    bytes.replace(at, path.size(), target);
  return bytes;
}

class SaveFaultsTest : public ::testing::Test {};

TEST_F(SaveFaultsTest, EveryWriterSavesWithNothingInTheWayAndTheSameTwice) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    const std::string first = CleanSave(writer, "/x");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, writer.oldBytes);
    EXPECT_EQ(CleanSave(writer, "/x"), first);
  }
}

TEST_F(SaveFaultsTest, AFaultKeepsTheOldFileShowsTheMessageLeavesNothingBehindAndNeverHangs) {
  for (const Writer& writer : Writers()) {
    for (const FaultCase& fault : kFaults) {
      SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
      TempDir dir;
      const std::string path = dir.File(writer.fileName);
      // The folder of the save; a read-only one lies inside the test's own.
      std::string folder = dir.path();
      std::string target = path;
      std::string real;  // the file a link leads to
      switch (fault.fault) {
        case Fault::None:
        case Fault::FullDisk:
          dir.Write(writer.fileName, writer.oldBytes);
          break;
        case Fault::ReadOnlyFolder: {
          folder = dir.File("locked");
          ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
          target = folder + "/" + writer.fileName;
          {
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            WriteAll(fd, writer.oldBytes);
            ::close(fd);
          }
          if (::geteuid() == 0) {
            // The test's folder must let the other user through.
            ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
            ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::chown(target.c_str(), Nobody, Nobody), 0);
          }
          ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
          break;
        }
        case Fault::LinkToFile:
          dir.Write("real", writer.oldBytes);
          real = dir.File("real");
          fs::create_symlink("real", path);
          break;
        case Fault::LinkToNothing:
          fs::create_symlink("gone", path);
          break;
        case Fault::Folder:
          fs::create_directory(path);
          break;
        case Fault::Fifo:
          ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
          break;
      }
      const std::string newBytes = CleanSave(writer, target);
      ASSERT_FALSE(newBytes.empty());
      const auto kind = fs::symlink_status(target).type();
      const std::vector<std::string> before = Entries(folder);

      const Outcome outcome = SaveInChild(writer, target, fault.fault);
      ASSERT_TRUE(outcome.finished) << outcome.trouble;

      // What stands at the name is what stood there, or the complete new file.
      EXPECT_EQ(fs::symlink_status(target).type(), kind);
      EXPECT_EQ(Entries(folder), before);
      const std::string& holder = fault.fault == Fault::LinkToFile ? real : target;
      if (kind == fs::file_type::regular || fault.fault == Fault::LinkToFile) {
        const std::string now = ReadFileBytes(holder);
        if (outcome.saved) {
          EXPECT_EQ(now, newBytes);
        } else {
          EXPECT_EQ(now, writer.oldBytes);
        }
      }
      if (!outcome.saved) {
        EXPECT_FALSE(outcome.messages.empty()) << "a failed save said nothing";
        if (!outcome.messages.empty()) {
          EXPECT_NE(outcome.messages.back().find(target), std::string::npos)
              << "the message does not name the file: " << outcome.messages.back();
        }
      }
      switch (fault.fault) {
        case Fault::FullDisk:
        case Fault::LinkToNothing:
        case Fault::Folder:
        case Fault::Fifo:
          EXPECT_FALSE(outcome.saved);
          break;
        case Fault::LinkToFile:
          // The link stays and leads to the same file.
          if (fs::is_symlink(path)) {
            EXPECT_EQ(fs::read_symlink(path), "real");
          }
          break;
        default:
          break;
      }
      if (fault.fault == Fault::Folder) {
        EXPECT_TRUE(fs::is_empty(path));
      }
      if (fault.fault == Fault::ReadOnlyFolder) ::chmod(folder.c_str(), 0755);
    }
  }
}

}  // namespace
}  // namespace vorn::test
