// The reading library's routines, bound by name at run time from
// libvorndll.so beside the program, as the program binds its reading
// library. The contract of every routine is in vorndll/vorndll.h.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

class Host;

class VornDll {
 public:
  using SetRdndFn = void (*)(int16_t);
  using GetRdndFn = int32_t (*)();
  using RealSeekFn = int32_t (*)(int16_t);
  using ReadLineFn = int16_t (*)(int16_t, unsigned char*);
  using ReadChLineFn = int32_t (*)(int16_t, int16_t, unsigned char*);
  using AttachBufFn = int16_t (*)(int16_t, const unsigned char*, int32_t, int64_t*);
  using DetachBufFn = void (*)(int16_t);

  static constexpr const char* LibraryName = "libvorndll.so";

  VornDll() = default;
  ~VornDll();
  VornDll(const VornDll&) = delete;
  VornDll& operator=(const VornDll&) = delete;

  // Loads the library from the running program's folder, else from an
  // installed program's library folder (InstalledLibraryFolder), else from the
  // folder $VORN_BIN_DIR names (test programs run from elsewhere), and binds
  // the six routines (and the shared-image pair when it has them). Once loaded, further calls do nothing. On failure the
  // message "Cannot load libvorndll.so: " + the reason goes through host
  // and the result is false.
  bool Load(Host& host);
  // The same from one given file; the reason, when it fails, in *error.
  bool LoadFrom(const std::string& path, std::string* error);
  bool Loaded() const { return handle_ != nullptr; }

  // The bound routines; valid only while Loaded().
  SetRdndFn SETRDND = nullptr;
  GetRdndFn GETRDND = nullptr;
  RealSeekFn REALSEEK = nullptr;
  ReadLineFn READTEXTLINE = nullptr;
  ReadLineFn READEELINE = nullptr;
  ReadChLineFn READCHLINE = nullptr;
  // The shared-image pair; both null when the library has none (an older
  // build), and then every handle is read from its descriptor.
  AttachBufFn ATTACHBUF = nullptr;
  DetachBufFn DETACHBUF = nullptr;

  // The program's folder: the folder of /proc/self/exe; empty when unknown.
  static std::string ProgramBinaryFolder();

 private:
  void Unbind();

  void* handle_ = nullptr;
};

}  // namespace vorn
