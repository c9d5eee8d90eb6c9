/*
 * Checks how the program picks its folders, how it joins and splits paths, and how it guards its
 * private temporary folder. The folder tests set environment variables through scoped objects and
 * point them into a temporary directory, so the lookups run against known places. Joining and
 * splitting share one kind of table, since each has to undo the other. The private folder tests
 * prepare a good or a bad folder at the expected place and check whether it is accepted, and that
 * nothing behind a link is touched.
 */
#include "core/paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;

// The order is VORN_HOME as it stands, then "vorn" below XDG_CONFIG_HOME, then ".config/vorn"
// below HOME. Each block sets both variables, so the surroundings of the test run can't decide the
// result.
TEST(ProgramFolder, FollowsTheEnvironment) {
  TempDir dir;
  const std::string home = dir.File("home");
  ScopedEnv homeVar("HOME", home.c_str());
  {
    ScopedEnv vorn("VORN_HOME", (dir.path() + "/vornhome/").c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", "/elsewhere");
    // The trailing slash is dropped, so paths built from the folder have one separator.
    EXPECT_EQ(ProgramFolder(), dir.path() + "/vornhome");
  }
  {
    ScopedEnv vorn("VORN_HOME", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/config");
    EXPECT_EQ(ProgramFolder(), "/config/vorn");
  }
  {
    // An empty VORN_HOME counts as not set; otherwise the program folder would be an empty path.
    ScopedEnv vorn("VORN_HOME", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/config");  // ignored, as the XDG rules ask
    EXPECT_EQ(ProgramFolder(), home + "/.config/vorn");
  }
}

TEST(ProgramFolder, EnsureCreatesIt) {
  TempDir dir;
  // Neither "a" nor "a/b" exists yet, so the parent has to be created too. The second call below
  // shows that an existing folder is also a success.
  ScopedEnv vorn("VORN_HOME", dir.File("a/b").c_str());
  EXPECT_TRUE(EnsureProgramFolder());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b")));
  EXPECT_TRUE(EnsureProgramFolder());
}

TEST(FindDataFile, ProgramFolderComesFirst) {
  TempDir dir;
  ScopedEnv vorn("VORN_HOME", dir.path().c_str());
  dir.Write("VORNTEST-DATA.TXT", "mine");
  EXPECT_EQ(FindDataFile("VORNTEST-DATA.TXT"), dir.File("VORNTEST-DATA.TXT"));
  EXPECT_EQ(FindDataFile("VORNTEST-NOWHERE.TXT"), "");
  // An empty name must be caught, since joined to a folder it would name the folder itself. A real
  // folder is no data file either, as the last check shows.
  EXPECT_EQ(FindDataFile(""), "");
  std::filesystem::create_directory(dir.File("AFOLDER"));
  EXPECT_EQ(FindDataFile("AFOLDER"), "");
}

TEST(InstalledFolders, FoundFromTheProgramsOwnFolder) {
  const std::string bin = ExecutableFolder();
  ASSERT_FALSE(bin.empty());
  // The layout is worked out from the executable's place: its folder's parent is the prefix, with
  // "share" and "lib" beside it.
  const std::string prefix = std::filesystem::path(bin).parent_path().string();
  EXPECT_EQ(InstalledDataFolder(), prefix + "/share/vorn");
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // What follows "lib" is left open, as it can differ between systems.
  EXPECT_EQ(InstalledLibraryFolder().rfind(prefix + "/lib", 0), 0u) << InstalledLibraryFolder();
  // The tests run from the build tree, the one place that reads data/.
  EXPECT_TRUE(RunsFromBuildTree());
}

// Read in both directions: folder and name give path when joining, and path gives folder and name
// when splitting.
struct JoinCase {
  const char* folder;
  const char* name;
  const char* path;
};

TEST(JoinPath, NeverDoublesTheSeparator) {
  // An empty folder adds no separator, or a relative name would become an absolute path. An empty
  // name keeps the separator, so that splitting "/home/u/" gives "/home/u" and an empty name
  // again.
  const JoinCase cases[] = {
      {"/home/u", "a.pfb", "/home/u/a.pfb"}, {"/home/u/", "a.pfb", "/home/u/a.pfb"},
      {"/", "a.pfb", "/a.pfb"},              {"", "a.pfb", "a.pfb"},
      {"/home/u", "", "/home/u/"},           {"fonts", "/a.pfb", "fonts/a.pfb"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(SplitPath, SplitsAtTheLastSeparatorAndJoinsBack) {
  const JoinCase cases[] = {
      {"/home/u", "a.dmf", "/home/u/a.dmf"}, {"/", "a.dmf", "/a.dmf"}, {"", "a.dmf", "a.dmf"},
      {"", "", ""},                          {"fonts/sub", "x", "fonts/sub/x"}, {"/home/u", "", "/home/u/"},
  };
  for (const auto& c : cases) {
    // The old text shows that both results are written, also when they come out empty.
    std::string folder = "old", name = "old";
    SplitPath(c.path, folder, name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(JoinPath(folder, name), c.path);
  }
}

TEST(SplitPath, RepeatedSeparatorsBeforeTheNameSettleInOneSplit) {
  const JoinCase cases[] = {
      {"/home/u", "a.dmf", "/home/u///a.dmf"}, {"/", "a.dmf", "///a.dmf"}, {"fonts", "x", "fonts//x"},
  };
  for (const auto& c : cases) {
    std::string folder, name;
    SplitPath(c.path, folder, name);
    // Repeated separators go from the end of the folder, but the root keeps one: "///a.dmf" gives
    // "/", not an empty folder, which would make the path relative.
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    // A second split and join keeps the path (a stored path loses nothing
    // more on every load and save).
    const std::string joined = JoinPath(folder, name);
    SplitPath(joined, folder, name);
    EXPECT_EQ(JoinPath(folder, name), joined) << c.path;
  }
}

// The private folder, under a runtime folder of the test's own.
struct PrivateFolderFixture : ::testing::Test {
  // The order of these members matters: they are initialized from top to bottom, and the next two
  // use the path of this one.
  TempDir dir;
  ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
  std::string expected = dir.File("vorn");

  static unsigned Mode(const std::string& path) {
    struct stat info {};
    // lstat describes a link itself rather than its target. The mask drops the file type and keeps
    // the permission bits; 0 stands for a path that can't be examined.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
  }
};

TEST_F(PrivateFolderFixture, CreatesItWithMode0700) {
  std::string error = "old";
  EXPECT_EQ(PrivateTempFolder(&error), expected);
  // Success clears an old error text, so a caller can reuse one string over several calls.
  EXPECT_EQ(error, "");
  EXPECT_EQ(Mode(expected), 0700u);
  EXPECT_EQ(PrivateTempFolder(), expected);
}

TEST_F(PrivateFolderFixture, TightensAFolderOfOursThatOthersCouldRead) {
  ASSERT_EQ(mkdir(expected.c_str(), 0755), 0);
  // mkdir's mode is cut by the process's umask, so chmod is needed to get exactly 0755.
  ASSERT_EQ(chmod(expected.c_str(), 0755), 0);
  EXPECT_EQ(PrivateTempFolder(), expected);
  EXPECT_EQ(Mode(expected), 0700u);
}

TEST_F(PrivateFolderFixture, RefusesASymbolicLink) {
  TempDir elsewhere;
  ASSERT_EQ(symlink(elsewhere.path().c_str(), expected.c_str()), 0);
  std::string error;
  EXPECT_EQ(PrivateTempFolder(&error), "");
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  std::string openError;
  // Opening a file goes through the same folder check. Without it the file would be created in the
  // folder the link points to, which the next line rules out.
  EXPECT_FALSE(OpenPrivateFile("X.TMP", O_WRONLY | O_CREAT, 0600, &openError));
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("X.TMP")));
}

TEST_F(PrivateFolderFixture, RefusesAFile) {
  dir.Write("vorn", "");
  std::string error;
  EXPECT_EQ(PrivateTempFolder(&error), "");
  EXPECT_NE(error, "");
}

TEST_F(PrivateFolderFixture, RefusesSomeoneElsesFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  ASSERT_EQ(mkdir(expected.c_str(), 0700), 0);
  // The mode is already 0700, so the owner is the one thing left to refuse.
  ASSERT_EQ(chown(expected.c_str(), 12345, 12345), 0);
  std::string error;
  EXPECT_EQ(PrivateTempFolder(&error), "");
  EXPECT_NE(error.find("not owned"), std::string::npos) << error;
}

TEST(PrivateTempFolder, WithoutARuntimeFolderUsesTheSystemTemporaryFolder) {
  TempDir dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv tmp("TMPDIR", dir.path().c_str());
  // The system's temporary folder is shared between users, so the user id is part of the name:
  // "vorn-1000" for user 1000.
  EXPECT_EQ(PrivateTempFolder(), dir.File("vorn-" + std::to_string(geteuid())));
}

TEST_F(PrivateFolderFixture, OpensFilesButNotLinksInside) {
  std::string error;
  {
    // The descriptor lives just in this block, so the file is closed before it is read back.
    FileDescriptor fd = OpenPrivateFile("A.TMP", O_WRONLY | O_CREAT | O_TRUNC, 0600, &error);
    ASSERT_TRUE(fd) << error;
    ASSERT_EQ(write(fd.Get(), "abc", 3), 3);
  }
  EXPECT_EQ(ReadFileBytes(expected + "/A.TMP"), "abc");

  TempDir elsewhere;
  elsewhere.Write("victim", "keep");
  ASSERT_EQ(symlink(elsewhere.File("victim").c_str(), (expected + "/B.TMP").c_str()), 0);
  // The folder is good this time, but the entry in it is a link. O_TRUNC would empty the target if
  // the link were followed, so the unchanged "keep" proves that it wasn't.
  EXPECT_FALSE(OpenPrivateFile("B.TMP", O_WRONLY | O_TRUNC, 0600, &error));
  EXPECT_EQ(ReadFileBytes(elsewhere.File("victim")), "keep");

  // A name has to be a single entry of the folder. Empty names, ".." and anything with a separator
  // could lead elsewhere and are refused with an error text.
  for (const char* bad : {"", "..", "../A.TMP", "sub/A.TMP"}) {
    error.clear();
    EXPECT_FALSE(OpenPrivateFile(bad, O_RDONLY, 0600, &error)) << bad;
    EXPECT_NE(error, "") << bad;
  }
}

}  // namespace
}  // namespace vorn
