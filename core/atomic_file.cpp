#include "core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/plain_file.h"

namespace vorn {

namespace {

// The file a target path stands for: a symbolic link is resolved so that
// the rename replaces the linked file, not the link.
std::string ResolveTarget(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
  std::vector<char> buffer(PATH_MAX + 1, '\0');
  // A link that leads nowhere fails here and keeps its own name, but Create has already refused
  // such a link through ReplaceableTarget.
  if (realpath(target.c_str(), buffer.data()) == nullptr) return target;
  return std::string(buffer.data());
}

}  // namespace

bool ReplaceableTarget(const std::string& path) {
  struct stat info {};
  // Anything that keeps lstat from finding the name (a missing folder, no
  // permission) is left to the creation, which reports it.
  if (::lstat(path.c_str(), &info) != 0) return true;
  // stat overwrites the link's data in info, so the last test judges the file at the end of the
  // chain.
  if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode);
}

void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  // SA_SIGINFO has to be tested first: with it set, the handler sits in sa_sigaction and
  // sa_handler means nothing.
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

mode_t NewFileMode() {
  // /proc gives the umask without changing it (umask() itself is
  // process-wide and would race with other threads creating files).
  if (const PlainFileRead status = ReadPlainFile("/proc/self/status", NoSizeLimit); status.Ok) {
    const std::string& text = status.Bytes;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (text.compare(start, 6, "Umask:") == 0) {
        const unsigned long mask = std::strtoul(text.substr(start + 6, end - start - 6).c_str(), nullptr, 8);
        return static_cast<mode_t>(0666 & ~mask);
      }
      start = end + 1;
    }
  }
  const mode_t mask = umask(022);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool AtomicFile::Create(const std::string& target) {
  Discard();
  IgnoreFileSizeSignal();
  if (!ReplaceableTarget(target)) {
    finalPath_.clear();
    errno = EINVAL;
    return false;
  }
  finalPath_ = ResolveTarget(target);
  std::string folder, name;
  SplitPath(finalPath_, folder, name);
  if (name.empty()) {
    errno = EISDIR;
    return false;
  }
  // The temporary file shares the target's folder because rename cannot cross file systems. A
  // target named a.pfb gives ".a.pfb." and six characters that mkostemp fills in.
  std::string pattern = JoinPath(folder.empty() ? std::string(".") : folder, "." + name + ".XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkostemp opens with O_CREAT | O_EXCL: a name someone else made is never used.
  const int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Both members are set only after success, so Discard never unlinks an unused pattern.
  fd_ = fd;
  tempPath_ = buffer.data();
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  while (!bytes.empty()) {
    // write may take fewer bytes than offered; the loop then goes on with the rest.
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit(mode_t mode) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // mkostemp creates the file with mode 0600, and fchmod sets the wanted bits without applying the
  // umask.
  bool ok = fchmod(fd_, mode) == 0;
  ok = ok && fsync(fd_) == 0;
  const int closed = ::close(fd_);
  // Cleared even when close failed, so that Discard does not close a number another thread may
  // have been given meanwhile.
  fd_ = -1;
  ok = ok && closed == 0;
  // Something may have been made at the name since Create.
  if (ok && !ReplaceableTarget(finalPath_)) {
    ok = false;
    errno = EINVAL;
  }
  if (ok && std::rename(tempPath_.c_str(), finalPath_.c_str()) == 0) {
    tempPath_.clear();
    // The rename itself is durable only once the folder is flushed.
    std::string folder, name;
    SplitPath(finalPath_, folder, name);
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or flush the folder is not reported, since the target has already been
    // replaced.
    if (dirFd >= 0) {
      fsync(dirFd);
      ::close(dirFd);
    }
    return true;
  }
  // Discard calls close and unlink, which may overwrite the errno the caller needs.
  const int error = errno;
  Discard();
  errno = error;
  return false;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  // Read before the rename, while the old file is still there; stat follows links just as Create
  // does.
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
  AtomicFile out;
  return out.Create(path) && out.Write(bytes) && out.Commit(mode);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  // Checking the open descriptor instead of the path ensures that the file examined is the one
  // read.
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  AtomicFile out;
  if (!out.Create(to)) {
    ::close(in);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!out.Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Without a Commit, the destructor of out deletes the partial copy.
  if (!ok) return false;
  return out.Commit(info.st_mode & 07777);
}

}  // namespace vorn
