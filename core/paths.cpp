/*
 * Works out folder and file names from environment variables, the password database and
 * /proc/self/exe, and opens files in a per-user temporary folder. Nothing is cached, so a changed
 * variable takes effect at the next call. FindDataFile tries the folders the other functions
 * supply, in a fixed order, and takes the first regular file. OpenPrivateFile has
 * PrivateTempFolder create and check the folder before OpenNoFollow opens anything in it. Lookups
 * report failure as an empty string, openings as an invalid descriptor.
 */
#include "core/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorn {

namespace {

// An unset variable and an empty one both give an empty string, so callers fall through to their
// next choice for either.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

// Without trailing separators, so that joined names never read "//".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // A lone separator survives: "/a//" becomes "/a", but "//" becomes "/".
  return path;
}

// stat follows links, so a link to a regular file counts; a folder of that name does not.
bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string SystemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

std::string ProgramFolder() {
  if (std::string home = Environment("VORN_HOME"); !home.empty()) return WithoutTrailingSlash(home);
  // The XDG base directory rules say a relative XDG_CONFIG_HOME is to be ignored.
  if (std::string config = Environment("XDG_CONFIG_HOME"); !config.empty() && config.front() == '/')
    return JoinPath(WithoutTrailingSlash(config), "vorn");
  return JoinPath(WithoutTrailingSlash(HomeFolder()), ".config/vorn");
}

bool EnsureProgramFolder() {
  const std::string folder = ProgramFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories returns false for a folder that already exists, so the result is taken from
  // this test instead.
  return std::filesystem::is_directory(folder, ec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  return exe.parent_path().string();
}

namespace {

// A folder given relative to the program's folder, without "bin/.." in it.
std::string BesideExecutable(std::string_view relative) {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {};
  // Normalizing works on the text alone: "/opt/bin" with "../share" gives "/opt/share". A trailing
  // ".." would leave a separator at the end, hence the trimming.
  return WithoutTrailingSlash((std::filesystem::path(folder) / relative).lexically_normal().string());
}

}  // namespace

std::string InstalledDataFolder() { return BesideExecutable(VORN_DATA_FROM_BIN); }
std::string InstalledLibraryFolder() { return BesideExecutable(VORN_LIBRARY_FROM_BIN); }

bool RunsFromBuildTree() {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return false;
  std::error_code ec;
  // Compares the folders themselves, not their spelling; an error, such as a missing build folder,
  // gives false.
  return std::filesystem::equivalent(folder, VORN_BUILD_BIN_DIR, ec);
}

std::string FindDataFile(std::string_view name) {
  if (name.empty()) return {};
  for (const std::string& folder : {ProgramFolder(), InstalledDataFolder()}) {
    // JoinPath with an empty folder returns the bare name, which would search the current folder.
    if (folder.empty()) continue;
    std::string candidate = JoinPath(folder, name);
    if (IsRegularFile(candidate)) return candidate;
  }
  // An installed program never reads the source tree, even while it is there.
  if (!RunsFromBuildTree()) return {};
  std::string candidate = JoinPath(VORN_SOURCE_DATA_DIR, name);
  return IsRegularFile(candidate) ? candidate : std::string();
}

std::string PrivateTempFolder(std::string* error) {
  auto refuse = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::string();
  };

  std::string folder;
  if (std::string runtime = Environment("XDG_RUNTIME_DIR"); !runtime.empty() && runtime.front() == '/') {
    folder = JoinPath(WithoutTrailingSlash(runtime), "vorn");
  } else {
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    // The user id keeps users apart in a shared folder: id 1000 under /tmp gives "/tmp/vorn-1000".
    folder = JoinPath(WithoutTrailingSlash(temp), "vorn-" + std::to_string(geteuid()));
  }

  // lstat, never stat: in a shared folder someone else may have planted a
  // link or a folder of their own under our name.
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT) return refuse(SystemError(folder, errno));
    // EEXIST is accepted because another process may create the folder after the first lstat; the
    // second lstat then fills info for the checks below, whoever made it.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return refuse(SystemError(folder, errno));
    if (lstat(folder.c_str(), &info) != 0) return refuse(SystemError(folder, errno));
  }
  if (S_ISLNK(info.st_mode)) return refuse(folder + " is a symbolic link");
  if (!S_ISDIR(info.st_mode)) return refuse(folder + " is not a folder");
  if (info.st_uid != geteuid()) return refuse(folder + " is not owned by you");
  // The mask includes the setuid, setgid and sticky bits, so 02700 is reset to 0700 as well.
  if ((info.st_mode & 07777) != 0700 && chmod(folder.c_str(), 0700) != 0) return refuse(SystemError(folder, errno));
  if (error) error->clear();
  return folder;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/') path += '/';
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  path += name;
  return path;
}

void SplitPath(std::string_view path, std::string& folder, std::string& name) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    folder.clear();
    name = std::string(path);
    return;
  }
  // Repeated separators before the name belong to no folder's name: kept,
  // one would be lost at every split and join.
  std::size_t folderEnd = slash;
  while (folderEnd > 0 && path[folderEnd - 1] == '/') --folderEnd;
  // "/a//b" splits into "/a" and "b", "/b" into "/" and "b", and "a/" into "a" and an empty name.
  folder = std::string(path.substr(0, folderEnd == 0 ? 1 : folderEnd));
  name = std::string(path.substr(slash + 1));
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before the other's is taken over; Release leaves the
    // other at -1, so only one object closes it.
    Close();
    fd_ = other.Release();
  }
  return *this;
}

bool FileDescriptor::Close() {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  // Forgotten even when close fails: Linux has released the number by then, and a second close
  // could hit a file opened since.
  fd_ = -1;
  return result == 0;
}

FileDescriptor OpenNoFollow(const std::string& path, int flags, unsigned mode) {
  return FileDescriptor(::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
}

FileDescriptor OpenPrivateFile(std::string_view name, int flags, unsigned mode, std::string* error) {
  // Any of these names could lead out of the private folder or name the folder itself.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    if (error) *error = "not a plain file name: " + std::string(name);
    return FileDescriptor();
  }
  const std::string folder = PrivateTempFolder(error);
  if (folder.empty()) return FileDescriptor();
  const std::string path = JoinPath(folder, name);
  FileDescriptor fd = OpenNoFollow(path, flags, mode);
  if (!fd && error) *error = SystemError(path, errno);
  return fd;
}

}  // namespace vorn
