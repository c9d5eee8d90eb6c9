/*
 * Reads a whole file into memory once fstat has shown it to be a regular file. The path overload
 * only opens the file and passes the descriptor on; the other checks the type, sizes the buffer
 * and reads until end of file or one byte past the limit. The check is made on the open
 * descriptor, so the name cannot change in between.
 */
#include "core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/paths.h"

namespace vorn {

PlainFileRead ReadPlainFile(const std::string& path, std::size_t limit, FileLinks links) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  constexpr int flags = O_RDONLY | O_NONBLOCK;
  const FileDescriptor fd =
      links == FileLinks::Follow ? FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC)) : OpenNoFollow(path, flags);
  if (!fd) {
    PlainFileRead result;
    result.Error = errno;
    return result;
  }
  return ReadPlainFile(fd, limit);
}

PlainFileRead ReadPlainFile(const FileDescriptor& file, std::size_t limit) {
  PlainFileRead result;
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    result.Error = errno;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.Error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return result;
  }
  // Capping at NoSizeLimit keeps the + 1 from wrapping to zero.
  const std::size_t wanted = std::min(limit, NoSizeLimit) + 1;
  // Files of /proc tell no size: a first block for them.
  constexpr std::size_t unknownSize = 4096;
  const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
  // The spare byte lets an unchanged file finish without growing the buffer: 100 bytes get a
  // buffer of 101, and the next read returns 0.
  result.Bytes.resize(std::min(wanted, size > 0 ? size + 1 : unknownSize));
  std::size_t got = 0;
  for (;;) {
    if (got == result.Bytes.size()) {
      // The file grew since fstat: read on up to the limit.
      if (result.Bytes.size() >= wanted) break;
      // Doubles up to wanted; comparing with half of it avoids overflow.
      result.Bytes.resize(result.Bytes.size() > wanted / 2 ? wanted : result.Bytes.size() * 2);
    }
    const ssize_t n = ::read(file.Get(), result.Bytes.data() + got, result.Bytes.size() - got);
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
