/*
 * Runs a helper program for one job at a time and turns the text file it leaves behind into two
 * strings, a short path and a long name. RunBridge deletes any old answer, starts the helper,
 * polls until it has ended and then lets BridgeCollect read the file, so the order is delete,
 * start, wait, read. The two strings hold the last query's result until the next one clears them.
 * Copying goes through the same helper but falls back to a local copy when it cannot be started.
 */
#include "app/bridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/app_title.h"
#include "core/atomic_file.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/plain_file.h"

namespace vorn {

namespace {

constexpr std::string_view kAnswerFileName = "~DLGPRX.TMP";
constexpr std::size_t kAnswerLimit = 4096;  // two paths; more is no answer of ours

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

// The next line of text from at: up to CR LF, LF or the end.
std::string NextLine(const std::string& text, std::size_t& at) {
  if (at >= text.size()) return {};
  std::size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  std::string line = text.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // This may step one past the end of the text, which the size check above turns into an empty
  // line on the next call. With "a\r\nb" the calls give "a", "b" and then "".
  at = end + 1;
  return line;
}

bool HeldByAnother(int error) { return error == EBUSY || error == ETXTBSY || error == EAGAIN; }

}  // namespace

Bridge::Bridge(ProcessRunner& runner, Host& host, std::string programPath, bool onWin31)
    : runner_(runner), host_(host), programPath_(std::move(programPath)), onWin31_(onWin31) {}

std::string Bridge::AnswerFilePath() {
  const std::string folder = PrivateTempFolder();
  return folder.empty() ? std::string() : JoinPath(folder, kAnswerFileName);
}

void Bridge::BridgePrepare() {
  const std::string path = AnswerFilePath();
  if (!path.empty()) ::unlink(path.c_str());
}

int Bridge::BridgeCollect() {
  shortPath_.clear();
  longName_.clear();
  const std::string path = AnswerFilePath();
  if (path.empty()) return 0;

  for (int waited = 0; !Exists(path); waited += bridge_wait::Poll) {
    // Gives up after 60 polls of 50 ms without a file.
    if (waited >= bridge_wait::AnswerLimit) return 0;
    host_.DoEvents();
    host_.Wait(bridge_wait::Poll);
  }
  host_.Wait(bridge_wait::Settle);

  std::string text;
  for (int tries = 0;; ++tries) {
    std::string error;
    FileDescriptor file = OpenPrivateFile(kAnswerFileName, O_RDONLY, 0600, &error);
    // Kept at once, because later calls may overwrite errno.
    const int openError = errno;
    if (file) {
      text = ReadPlainFile(file, kAnswerLimit).Bytes;
      break;
    }
    // Tries 0 to 19 beep and wait 300 ms each, about 6 seconds in all; the next failure shows the
    // message and leaves the answer empty.
    if (HeldByAnother(openError) && tries < bridge_wait::LockedTries) {
      host_.Beep();
      host_.Wait(bridge_wait::LockedRetry);
      continue;
    }
    host_.MessageBox(error.empty() ? std::strerror(openError) : error, mb::Ok | mb::IconExclamation, AppTitle);
    break;
  }
  ::unlink(path.c_str());

  if (text.size() <= kAnswerLimit) {
    std::size_t at = 0;
    shortPath_ = NextLine(text, at);
    longName_ = NextLine(text, at);
  }
  // A first line of the single byte 1 is reported as length 0, just like no answer.
  if (shortPath_ == "\x01") {
    shortPath_.clear();
    longName_.clear();
  }
  return static_cast<int>(shortPath_.size());
}

int Bridge::RunBridge(const std::vector<std::string>& arguments, bool dialog) {
  shortPath_.clear();
  longName_.clear();
  if (onWin31_) return 0;
  // An answer left from an earlier job would otherwise be taken for this one's.
  BridgePrepare();
  if (!runner_.Start(programPath_, arguments, dialog)) return 0;
  if (dialog) runner_.SetCallerEnabled(false);
  // Never read the answer while the bridge may still be writing it.
  while (runner_.Running()) {
    host_.DoEvents();
    host_.Wait(bridge_wait::Poll);
  }
  if (dialog) runner_.SetCallerEnabled(true);
  const bool copyJob = !arguments.empty() && arguments.front() == bridge_option::Copy;
  if (copyJob) return 0;
  return BridgeCollect();
}

bool Bridge::FileMissing(const std::string& path) {
  if (onWin31_) {
    struct stat info {};
    const bool missing = ::stat(path.c_str(), &info) != 0 || info.st_size < 1;
    shortPath_ = path;
    return missing;
  }
  RunBridge({path}, false);
  // A one-character answer counts as missing too.
  return shortPath_.size() < 2;
}

bool Bridge::Copy(const std::string& from, const std::string& to) {
  bool started = false;
  if (!onWin31_) {
    BridgePrepare();
    started = runner_.Start(programPath_, {bridge_option::Copy, from, to}, false);
    while (started && runner_.Running()) {
      host_.DoEvents();
      host_.Wait(bridge_wait::Poll);
    }
  }
  // Without the bridge the copy is made here, through a temporary file and
  // never over anything but a plain file.
  if (!started) CopyFileReplacing(from, to);
  return Exists(to);
}

std::string TempFileName() {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return {};
  // mkstemp replaces the six X in place, so pattern then holds the final name.
  std::string pattern = JoinPath(folder, "VORXXXXXX");
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  ::unlink(pattern.c_str());
  return pattern;
}

}  // namespace vorn
