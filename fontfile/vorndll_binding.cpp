#include "fontfile/vorndll_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/host.h"
#include "core/paths.h"
#include "fontfile/fontfile_messages.h"

namespace vorn {

namespace {

std::string LastDlError() {
  const char* text = dlerror();
  return text ? std::string(text) : std::string("unknown error");
}

std::string LibraryIn(const std::string& folder) {
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + VornDll::LibraryName : folder + "/" + VornDll::LibraryName;
}

}  // namespace

// The library stays mapped until the program ends, as an import would:
// unmapping it as a reading ends buys nothing and costs a short run (one
// vorn-cli process a font) its share of the time. A later load of the same
// file takes the same mapping again.
VornDll::~VornDll() = default;

std::string VornDll::ProgramBinaryFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string exe(path.data(), static_cast<std::size_t>(length));
  const auto slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

void VornDll::Unbind() {
  SETRDND = nullptr;
  GETRDND = nullptr;
  REALSEEK = nullptr;
  READTEXTLINE = nullptr;
  READEELINE = nullptr;
  READCHLINE = nullptr;
  ATTACHBUF = nullptr;
  DETACHBUF = nullptr;
}

bool VornDll::LoadFrom(const std::string& path, std::string* error) {
  if (handle_) return true;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = LastDlError();
    return false;
  }
  bool ok = true;
  std::string missing;
  const auto bind = [&](auto& slot, const char* name) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
      if (ok) missing = LastDlError();
      ok = false;
      return;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
  bind(SETRDND, "SETRDND");
  bind(GETRDND, "GETRDND");
  bind(REALSEEK, "REALSEEK");
  bind(READTEXTLINE, "READTEXTLINE");
  bind(READEELINE, "READEELINE");
  bind(READCHLINE, "READCHLINE");
  if (ok) {
    // Optional: the two come together or not at all.
    auto* attach = dlsym(handle, "ATTACHBUF");
    auto* detach = dlsym(handle, "DETACHBUF");
    if (attach && detach) {
      ATTACHBUF = reinterpret_cast<AttachBufFn>(attach);
      DETACHBUF = reinterpret_cast<DetachBufFn>(detach);
    }
    dlerror();
  }
  if (!ok) {
    Unbind();
    dlclose(handle);
    if (error) *error = missing;
    return false;
  }
  handle_ = handle;
  return true;
}

bool VornDll::Load(Host& host) {
  if (handle_) return true;
  std::string firstError;
  const std::string besideProgram = LibraryIn(ProgramBinaryFolder());
  if (!besideProgram.empty()) {
    // Loaded straight away: only a failure asks whether the file is there.
    if (LoadFrom(besideProgram, &firstError)) return true;
    if (access(besideProgram.c_str(), F_OK) != 0) firstError = besideProgram + ": no such file";
  }
  // An installed program: PREFIX/lib/vorn beside PREFIX/bin.
  if (const std::string installed = LibraryIn(InstalledLibraryFolder());
      !installed.empty() && installed != besideProgram && access(installed.c_str(), F_OK) == 0) {
    std::string error;
    if (LoadFrom(installed, &error)) return true;
    firstError = error;
  }
  if (const char* binDir = std::getenv("VORN_BIN_DIR"); binDir && *binDir) {
    const std::string fromEnv = LibraryIn(binDir);
    std::string error;
    if (fromEnv != besideProgram && access(fromEnv.c_str(), F_OK) == 0) {
      if (LoadFrom(fromEnv, &error)) return true;
      if (firstError.empty() || firstError.find("no such file") != std::string::npos) firstError = error;
    }
  }
  if (firstError.empty()) firstError = std::string(LibraryName) + " not found beside the program";
  host.MessageBox(std::string(fontfile_msg::CannotLoadLibrary) + firstError, mb::Ok | mb::IconExclamation);
  return false;
}

}  // namespace vorn
