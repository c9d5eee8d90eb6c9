// Reading a whole input file that must be a plain file: a FIFO, a device or
// a folder put at the name is refused at once instead of blocking the
// program or feeding it endless bytes.
#pragma once

#include <cstddef>
#include <string>

namespace vorn {

struct PlainFileRead {
  bool Ok = false;
  // errno of the failure: the open's, EISDIR for a folder, EINVAL for any
  // other file that is not a plain file, EIO for a read error.
  int Error = 0;
  // Up to limit + 1 bytes, so that a caller can tell a file beyond its limit.
  std::string Bytes;
};

// Opens path (links followed) without blocking and reads at most limit + 1
// bytes of it.
PlainFileRead ReadPlainFile(const std::string& path, std::size_t limit);

}  // namespace vorn
