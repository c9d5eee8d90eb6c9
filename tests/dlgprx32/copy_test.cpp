/*
 * Runs CopyFileSafely on files in a fresh temporary folder and checks both what it returns and
 * what it leaves on disk. Successful copies must carry the exact bytes and keep an existing
 * target's permission bits. Refused or failed copies must return false and leave the target as it
 * was. Counting the folder's entries afterwards shows that no helper file stayed behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dlgprx32/bridge_copy.h"
#include "tests/support/temp_dir.h"

namespace vorn::bridge {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class CopyFileSafelyTest : public testing::Test {
 protected:
  // Nothing but the named files: no temporary file is left behind.
  std::size_t FileCount() const {
    // Counts direct entries without descending or following links, so a subfolder or a dangling
    // link counts as one.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++count;
    return count;
  }
  // The mask drops the file type and keeps the permission, set-id and sticky bits. If stat fails,
  // the zeroed struct makes the result 0.
  unsigned Bits(const std::string& name) const {
    struct stat info {};
    ::stat(dir_.File(name).c_str(), &info);
    return info.st_mode & 07777;
  }

  TempDir dir_;
};

TEST_F(CopyFileSafelyTest, CopiesToANewName) {
  // The length is given because the third byte is a zero, at which a plain literal would end after
  // two bytes. The other bytes would show any text conversion.
  const std::string bytes("\x80\x01\0binary\r\n", 11);
  dir_.Write("short.tmp", bytes);
  EXPECT_TRUE(CopyFileSafely(dir_.File("short.tmp"), dir_.File("A Long Font Name.pfb")));
  EXPECT_EQ(dir_.Read("A Long Font Name.pfb"), bytes);
  EXPECT_EQ(dir_.Read("short.tmp"), bytes);
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(CopyFileSafelyTest, ReplacesAnExistingTargetKeepingItsBits) {
  dir_.Write("a", "new");
  // Longer than the new content, so a copy that did not shorten the file would leave "new and
  // longer".
  dir_.Write("b", "old and longer");
  fs::permissions(dir_.File("b"), fs::perms(0640));
  EXPECT_TRUE(CopyFileSafely(dir_.File("a"), dir_.File("b")));
  EXPECT_EQ(dir_.Read("b"), "new");
  EXPECT_EQ(Bits("b"), 0640u);
  EXPECT_EQ(FileCount(), 2u);
}

// Emptying the target before reading the source would destroy the content here, since both are the
// same file.
TEST_F(CopyFileSafelyTest, CopyOntoItselfKeepsTheContent) {
  dir_.Write("a", "same");
  EXPECT_TRUE(CopyFileSafely(dir_.File("a"), dir_.File("a")));
  EXPECT_EQ(dir_.Read("a"), "same");
  EXPECT_EQ(FileCount(), 1u);
}

// One link leads to an existing file and the other to nothing. A plain open for writing would
// follow both, overwriting victim and creating nowhere. The links themselves must survive too,
// hence four entries: a, victim, b and c.
TEST_F(CopyFileSafelyTest, RefusesALinkAtTheTarget) {
  dir_.Write("a", "new");
  dir_.Write("victim", "keep");
  fs::create_symlink(dir_.File("victim"), dir_.File("b"));
  fs::create_symlink(dir_.File("nowhere"), dir_.File("c"));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("b")));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("c")));
  EXPECT_EQ(dir_.Read("victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(dir_.File("b")));
  EXPECT_FALSE(fs::exists(dir_.File("nowhere")));
  EXPECT_EQ(FileCount(), 4u);
}

// Renaming a new file over this one would need write permission on the folder alone, so the
// target's own mode has to be respected as well.
TEST_F(CopyFileSafelyTest, RefusesAReadOnlyTarget) {
  dir_.Write("a", "new");
  dir_.Write("b", "old");
  fs::permissions(dir_.File("b"), fs::perms(0444));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("b")));
  EXPECT_EQ(dir_.Read("b"), "old");
}

// Opening a pipe for writing normally blocks until a reader appears, so a copy that simply opened
// the target would hang here.
TEST_F(CopyFileSafelyTest, RefusesAFifoAtTheTarget) {
  dir_.Write("a", "new");
  ASSERT_EQ(::mkfifo(dir_.File("b").c_str(), 0644), 0);
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("b")));
  EXPECT_TRUE(fs::is_fifo(dir_.File("b")));
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(CopyFileSafelyTest, ACopyOverTheFileSizeLimitFailsAndLeavesNoTemporary) {
  dir_.Write("a", std::string(64 * 1024, 'x'));
  dir_.Write("b", "old");
  // In a child with SIGXFSZ at its default action, as the bridge starts.
  const pid_t child = ::fork();
  // The limit and the signal action belong to the whole process, so they are changed in a child
  // and the other tests keep theirs. The child ends with _exit to stay out of the test runner's
  // own exit work. Its code is 0 when the copy returned false, 1 when it returned true and 99 when
  // the limit could not be set.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    // Lowers just the soft limit, far below the 65536 bytes of the source, so writing fails
    // partway.
    small.rlim_cur = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(99);
    ::_exit(CopyFileSafely(dir_.File("a"), dir_.File("b")) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The default action of SIGXFSZ ends the process, so a normal exit shows that the copy survived
  // going over the limit.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir_.Read("b"), "old");
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(CopyFileSafelyTest, BadSourceOrTargetChangesNothing) {
  dir_.Write("a", "new");
  fs::create_directories(dir_.File("folder"));
  EXPECT_FALSE(CopyFileSafely(dir_.File("missing"), dir_.File("b")));
  EXPECT_FALSE(CopyFileSafely(dir_.File("folder"), dir_.File("b")));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("folder")));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), dir_.File("no such folder/b")));
  EXPECT_FALSE(CopyFileSafely(dir_.File("a"), ""));
  EXPECT_FALSE(CopyFileSafely("", dir_.File("b")));
  // Every bad source was aimed at b, so its absence shows that no empty target was created before
  // the source was checked.
  EXPECT_FALSE(fs::exists(dir_.File("b")));
  EXPECT_TRUE(fs::is_empty(dir_.File("folder")));
  EXPECT_EQ(FileCount(), 2u);
}

}  // namespace
}  // namespace vorn::bridge
