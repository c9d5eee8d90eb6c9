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
  // file it points to is the one replaced and the link stays. False (errno
  // set) on failure, and when target is no ReplaceableTarget.
  bool Create(const std::string& target);

  // Appends bytes; false on a write error (disk full, I/O error).
  bool Write(std::string_view bytes);

  // Flushes the data to disk, gives the file its permission bits, closes it
  // and renames it over the target. False on any failure (also when the
  // target has meanwhile become something other than a plain file); the
  // temporary file is then removed and the target stays as it was.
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

// Whether a file may be written at path by a rename over it: nothing is
// there yet, or a regular file (directly or through symbolic links). A FIFO,
// a device, a socket or a folder, and a link that leads to nothing, are
// never replaced by a file.
bool ReplaceableTarget(const std::string& path);

// A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which ends
// the process and leaves its temporary file behind. Ignored, the write fails
// with EFBIG and the writer cleans up. Leaves a handler someone installed.
void IgnoreFileSizeSignal();

// The permission bits a newly created file gets (0666 less the umask).
mode_t NewFileMode();

// Replaces the file at path with bytes through an AtomicFile, keeping the old
// file's permission bits (a new file gets NewFileMode()).
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Copies the file from to the file to through an AtomicFile, keeping from's
// permission bits; an existing file at to is replaced, even a read-only one.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace vorn
