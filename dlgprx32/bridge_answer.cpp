#include "dlgprx32/bridge_answer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/atomic_file.h"
#include "core/paths.h"

namespace vorn::bridge {

namespace {

constexpr char CancelMark = '\x01';

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The last component of an absolute path; the root is its own name.
std::string LastComponent(const std::string& absolute) {
  const auto slash = absolute.rfind('/');
  if (slash == std::string::npos) return absolute;
  if (absolute.size() == 1) return absolute;
  return absolute.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

Answer CancelAnswer() { return Answer{std::string(1, CancelMark), std::string(1, CancelMark)}; }

std::string AbsolutePath(std::string_view path) {
  std::string whole = (!path.empty() && path.front() == '/') ? std::string(path) : JoinPath(CurrentFolder(), path);
  std::string result;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string_view part(whole.data() + start, end - start);
    if (!part.empty() && part != ".") {
      result += '/';
      result += part;
    }
    start = end + 1;
  }
  return result.empty() ? "/" : result;
}

Answer NameQueryAnswer(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return Answer{};
  std::string absolute = AbsolutePath(path);
  std::string name = LastComponent(absolute);
  return Answer{std::move(absolute), std::move(name)};
}

Answer AnswerAfterOpen(const std::string& chosen) {
  if (chosen.empty()) return CancelAnswer();
  // Non-blocking, so that a FIFO chosen by mistake cannot hang the bridge.
  FileDescriptor fd(::open(chosen.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return CancelAnswer();
  fd.Close();
  return NameQueryAnswer(chosen);
}

Answer AnswerAfterSave(const std::string& chosen) {
  if (chosen.empty()) return CancelAnswer();
  // A FIFO or a device is not even opened: opening some devices for writing
  // already does something.
  if (!ReplaceableTarget(chosen)) return CancelAnswer();
  // No O_TRUNC: an existing file keeps its content until the editor writes it.
  FileDescriptor fd(::open(chosen.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  struct stat info {};
  if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return CancelAnswer();
  if (!fd.Close()) return CancelAnswer();
  return NameQueryAnswer(chosen);
}

std::string FormatAnswer(const Answer& answer) {
  return answer.ShortPath + "\r\n" + answer.LongName + "\r\n";
}

bool WriteAnswerFile(const Answer& answer, std::string* error) {
  // O_NONBLOCK keeps a FIFO at the name from blocking the open; it is then
  // refused as not a plain file.
  FileDescriptor fd =
      OpenPrivateFile(AnswerFileName, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0600, error);
  if (!fd) return false;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (error) *error = std::string(AnswerFileName) + " is not a plain file";
    return false;
  }
  if (!WriteAll(fd.Get(), FormatAnswer(answer))) {
    if (error) *error = std::string(AnswerFileName) + ": " + std::strerror(errno);
    return false;
  }
  if (!fd.Close()) {
    if (error) *error = std::string(AnswerFileName) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace vorn::bridge
