// Replacing a file without ever losing the old one: the new content goes to
// a fresh file beside the target, is flushed to disk and only then renamed
// over the target. Until Commit succeeds the target is untouched.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorn {

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Discard(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates a uniquely named temporary file (O_EXCL) in the folder of the
  // file target names; a symbolic link as target is followed, so that the
  // file it points to is the one replaced. False (errno set) on failure.
  bool Create(const std::string& target);

  // Appends bytes; false on a write error (disk full, I/O error).
  bool Write(std::string_view bytes);

  // Flushes the data to disk, gives the file its permission bits, closes it
  // and renames it over the target. False on any failure; the temporary
  // file is then removed and the target stays as it was.
  bool Commit(mode_t mode);

  // Removes the temporary file, if one is open and not committed.
  void Discard();

  // The file that Commit replaces (the target with links resolved).
  const std::string& FinalPath() const { return finalPath_; }
  const std::string& TemporaryPath() const { return tempPath_; }

 private:
  int fd_ = -1;
  std::string finalPath_;
  std::string tempPath_;
};

// The permission bits a newly created file gets (0666 less the umask).
mode_t NewFileMode();

// Replaces the file at path with bytes through an AtomicFile, keeping the old
// file's permission bits (a new file gets NewFileMode()).
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Copies the file from to the file to through an AtomicFile, keeping from's
// permission bits; an existing file at to is replaced, even a read-only one.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace vorn
