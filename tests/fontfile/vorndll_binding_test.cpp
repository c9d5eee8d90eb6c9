// Binding the reading library by name at run time.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "fontfile/vorndll_binding.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// The macro is fixed when the test is compiled, so unsetting the environment variable of the same
// name in the last test leaves this path unchanged.
std::string BinDir() { return VORN_BIN_DIR; }

TEST(VornDllBinding, BindsTheSixRoutinesFromTheProgramsFolder) {
  ScriptedHost host;
  VornDll library;
  ASSERT_TRUE(library.Load(host)) << testing::PrintToString(host.MessageTexts());
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(library.Loaded());
  // Calls through two of the bound pointers, which a null check alone would not exercise: -1 goes
  // in and comes back as its low 16 bits, 65535.
  library.SETRDND(-1);
  EXPECT_EQ(library.GETRDND(), 65535);
  EXPECT_NE(library.READTEXTLINE, nullptr);
  EXPECT_NE(library.READEELINE, nullptr);
  EXPECT_NE(library.READCHLINE, nullptr);
  EXPECT_NE(library.REALSEEK, nullptr);
  EXPECT_NE(library.ATTACHBUF, nullptr);
  EXPECT_NE(library.DETACHBUF, nullptr);
  EXPECT_TRUE(library.Load(host));  // once loaded, loading again does nothing
}

TEST(VornDllBinding, MissingLibraryOrRoutineIsAnErrorNotACrash) {
  VornDll library;
  std::string error;
  EXPECT_FALSE(library.LoadFrom("/nonexistent/libvorndll.so", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(library.Loaded());
  error.clear();
  // The math library opens but has no SETRDND, so this load fails at the symbol lookup, not at the
  // file. The error must name the routine, and READCHLINE must still be null afterwards.
  EXPECT_FALSE(library.LoadFrom("libm.so.6", &error));
  EXPECT_NE(error.find("SETRDND"), std::string::npos) << error;
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.READCHLINE, nullptr);
}

TEST(VornDllBinding, LibraryExportsOnlyItsRoutines) {
  // RTLD_NOW makes an unresolved reference fail here instead of at a later call; RTLD_LOCAL keeps
  // the library's symbols out of the lookups of others.
  void* handle = dlopen((BinDir() + "/libvorndll.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const char* name : {"SETRDND", "GETRDND", "REALSEEK", "READTEXTLINE", "READEELINE", "READCHLINE", "WEP",
                           "ATTACHBUF", "DETACHBUF"})
    EXPECT_NE(dlsym(handle, name), nullptr) << name;
  for (const char* name : {"ReadLine", "Decrypt", "eexecState", "perThread", "TakeByte"}) EXPECT_EQ(dlsym(handle, name), nullptr) << name;
  dlclose(handle);
}

TEST(VornDllBinding, ProgramWithoutTheLibraryBesideItSaysSo) {
  const std::string cli = BinDir() + "/vorn-cli";
  if (!std::filesystem::exists(cli)) GTEST_SKIP() << "vorn-cli not built";
  const std::string font = SystemFont("NimbusSans-Regular.pfb");
  if (font.empty()) GTEST_SKIP() << "NimbusSans-Regular.pfb not installed";
  TempDir dir;
  std::filesystem::copy_file(cli, dir.File("vorn-cli"));
  std::filesystem::permissions(dir.File("vorn-cli"), std::filesystem::perms::owner_all);
  // The child must find no library anywhere: no VORN_BIN_DIR, and a
  // settings folder of its own.
  const auto save = [](const char* name) { return getenv(name) ? std::optional<std::string>(getenv(name)) : std::nullopt; };
  // An unset variable is saved as nullopt and unset again, so it does not come back as an empty
  // one.
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  };
  const auto binDir = save("VORN_BIN_DIR");
  const auto home = save("VORN_HOME");
  // RunProgram hands this process's own environment to the child, so the changes are made here and
  // undone straight after the run, before later tests can see them.
  unsetenv("VORN_BIN_DIR");
  setenv("VORN_HOME", dir.path().c_str(), 1);
  std::string output;
  const int status = RunProgram({dir.File("vorn-cli"), "dump", font}, &output);
  restore("VORN_BIN_DIR", binDir);
  restore("VORN_HOME", home);
  // Status 1 is the program's own exit; a child that never started or died by a signal would give
  // -1.
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("Cannot load libvorndll.so: "), std::string::npos) << output;
}

}  // namespace
}  // namespace vorn::test
