// Where the program's files live on this system.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The program folder: $VORN_HOME, else $XDG_CONFIG_HOME/vorn, else
// ~/.config/vorn. Holds the settings file and files the program writes there.
std::string ProgramFolder();
// Creates the program folder when it does not exist yet.
bool EnsureProgramFolder();

// A file shipped beside the program (VORNSMPE.PS, ADDKP.KPL, SORT.CSL, the
// help page): the program folder first, then the installed data folder
// (InstalledDataFolder), then, for a program that runs from its build tree
// only, the source tree's data folder. Empty when none holds it.
std::string FindDataFile(std::string_view name);

// The folder of the running program's file (/proc/self/exe, links
// resolved); empty when unknown.
std::string ExecutableFolder();
// Where an installed program's shared files and private libraries are,
// found from the program's own folder (PREFIX/bin -> PREFIX/share/vorn,
// PREFIX/lib/vorn), so that an installed tree works wherever it is put.
std::string InstalledDataFolder();
std::string InstalledLibraryFolder();
// Whether the running program is one of the build tree's (its bin folder):
// only such a program reads the source tree's data folder.
bool RunsFromBuildTree();

// The private per-user temporary folder ($XDG_RUNTIME_DIR/vorn, else
// <tmp>/vorn-<uid>, mode 0700), created when missing. Empty, with the reason
// in error, when it is a link or someone else's.
std::string PrivateTempFolder(std::string* error = nullptr);

// folder + "/" + name, without doubling the separator. An empty folder gives
// the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);
// Splits at the last "/": folder (without the separator, except that the
// root stays "/") and name. Without a "/" the folder is empty.
void SplitPath(std::string_view path, std::string& folder, std::string& name);

// An open file descriptor that closes itself.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool Valid() const { return fd_ >= 0; }
  explicit operator bool() const { return Valid(); }
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // False when close() reports an error (a write that did not reach the disk).
  bool Close();

 private:
  int fd_ = -1;
};

// open() with O_NOFOLLOW | O_CLOEXEC added to flags: a symbolic link as the
// last component is refused instead of followed.
FileDescriptor OpenNoFollow(const std::string& path, int flags, unsigned mode = 0600);
// Opens name (a plain file name, no "/") inside the private temporary folder
// the same way. Invalid, with the reason in error, when the folder is refused,
// the name is not a plain name, or open() fails.
FileDescriptor OpenPrivateFile(std::string_view name, int flags, unsigned mode = 0600,
                               std::string* error = nullptr);

}  // namespace vorn
