#include "core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/paths.h"

namespace vorn {

PlainFileRead ReadPlainFile(const std::string& path, std::size_t limit) {
  PlainFileRead result;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    result.Error = errno;
    return result;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    result.Error = errno;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.Error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return result;
  }
  const std::size_t wanted = limit + 1;
  result.Bytes.resize(std::min(wanted, static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1));
  std::size_t got = 0;
  for (;;) {
    if (got == result.Bytes.size()) {
      // The file grew since fstat: read on up to the limit.
      if (result.Bytes.size() >= wanted) break;
      result.Bytes.resize(std::min(wanted, result.Bytes.size() * 2));
    }
    const ssize_t n = ::read(fd.Get(), result.Bytes.data() + got, result.Bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.Error = EIO;
      result.Bytes.clear();
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  result.Bytes.resize(got);
  result.Ok = true;
  return result;
}

}  // namespace vorn
