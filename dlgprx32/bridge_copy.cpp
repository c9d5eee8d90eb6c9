#include "dlgprx32/bridge_copy.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/atomic_file.h"
#include "core/paths.h"

namespace vorn::bridge {

namespace {

mode_t NewFileBits() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool CopyBytes(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got) - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += static_cast<std::size_t>(put);
    }
  }
}

}  // namespace

bool CopyFileSafely(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;

  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat sourceInfo {};
  if (!source || ::fstat(source.Get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return false;

  mode_t bits = NewFileBits();
  struct stat targetInfo {};
  if (::lstat(to.c_str(), &targetInfo) == 0) {
    // A link is never followed, and a read-only target is not replaced.
    if (S_ISLNK(targetInfo.st_mode) || !S_ISREG(targetInfo.st_mode)) return false;
    if ((targetInfo.st_mode & S_IWUSR) == 0) return false;
    bits = targetInfo.st_mode & 0777;
  } else if (errno != ENOENT) {
    return false;
  }

  std::string folder;
  std::string name;
  SplitPath(to, folder, name);
  if (name.empty()) return false;
  std::string temporary = JoinPath(folder.empty() ? std::string(".") : folder, "." + name + ".XXXXXX");
  // Past the file-size limit the write fails, and the temporary file goes,
  // instead of the signal ending the bridge beside it.
  IgnoreFileSizeSignal();
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out) return false;

  bool ok = CopyBytes(source.Get(), out.Get()) && ::fchmod(out.Get(), bits) == 0 && ::fsync(out.Get()) == 0;
  ok = out.Close() && ok;
  // rename replaces a link that appeared at to in the meantime; it never writes through it.
  if (ok) ok = ::rename(temporary.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace vorn::bridge
