// Reading a whole input file that must be a plain file: a FIFO, a device or
// a folder put at the name is refused at once instead of blocking the
// program or feeding it endless bytes.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace vorn {

class FileDescriptor;

struct PlainFileRead {
  bool Ok = false;
  // errno of the failure: the open's, EISDIR for a folder, EINVAL for any
  // other file that is not a plain file, EIO for a read error.
  int Error = 0;
  // Up to limit + 1 bytes, so that a caller can tell a file beyond its limit.
  std::string Bytes;
};

// A limit that reads the whole file, however long.
inline constexpr std::size_t NoSizeLimit = std::numeric_limits<std::size_t>::max() - 1;

// Whether a symbolic link as the name's last component is followed.
enum class FileLinks { Follow, Refuse };

// Opens path without blocking and reads at most limit + 1 bytes of it.
PlainFileRead ReadPlainFile(const std::string& path, std::size_t limit, FileLinks links = FileLinks::Follow);
// The same over a file the caller opened, from its current position.
PlainFileRead ReadPlainFile(const FileDescriptor& file, std::size_t limit);

}  // namespace vorn
