/*
 * These tests pin which names a file write may replace and what is left behind when it refuses or
 * fails. One table builds every kind of target in a fresh folder, and the query, the write and the
 * copy are each run over it, so all three must agree. Signal actions and size limits belong to a
 * whole process, so tests that change them do so in a forked child and read the result from its
 * exit status.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Sorted names of everything in the folder. Comparing them before and after a call reveals a
// forgotten temporary file.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Looks at the name itself and does not follow a link, so a link replaced by a plain file is
// noticed.
fs::file_type TypeOf(const std::string& path) { return fs::symlink_status(path).type(); }

// Every kind of thing that can stand at a name, made in dir as "target".
struct TargetCase {
  const char* kind;
  std::function<void(const TempDir&)> make;
  // The expected answer of the query and also the expected result of a write or a copy.
  bool replaceable;
};

// Links count as what they lead to, so a link to a plain file may be written through. A link to
// nothing is refused, although a name with nothing at it is accepted.
const std::vector<TargetCase>& TargetCases() {
  static const std::vector<TargetCase> cases = {
      {"nothing", [](const TempDir&) {}, true},
      {"plain file", [](const TempDir& d) { d.Write("target", "old"); }, true},
      {"FIFO", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.File("target").c_str(), 0644), 0); }, false},
      {"folder", [](const TempDir& d) { fs::create_directory(d.File("target")); }, false},
      {"link to a plain file",
       [](const TempDir& d) {
         d.Write("real", "old");
         // A relative link target is resolved from the folder of the link, so it names the file
         // just made beside it.
         fs::create_symlink("real", d.File("target"));
       },
       true},
      {"link to a FIFO",
       [](const TempDir& d) {
         ASSERT_EQ(::mkfifo(d.File("fifo").c_str(), 0644), 0);
         fs::create_symlink("fifo", d.File("target"));
       },
       false},
      {"link to a folder",
       [](const TempDir& d) {
         fs::create_directory(d.File("sub"));
         fs::create_symlink("sub", d.File("target"));
       },
       false},
      {"link to nothing", [](const TempDir& d) { fs::create_symlink("missing", d.File("target")); }, false},
  };
  return cases;
}

TEST(ReplaceableTargetTest, OnlyNothingOrAPlainFileMayBeReplaced) {
  for (const TargetCase& c : TargetCases()) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    c.make(dir);
    EXPECT_EQ(ReplaceableTarget(dir.File("target")), c.replaceable);
  }
  // Asked only: a device node is never written by a test.
  EXPECT_FALSE(ReplaceableTarget("/dev/null"));
  // Only the name is judged: nothing stands there, so the answer is yes even though the folder is
  // missing too.
  EXPECT_TRUE(ReplaceableTarget("/no/such/folder/file"));
}

TEST(ReplaceFileContentsTest, WritesOverAPlainFileOrThroughALinkAndRefusesAnythingElse) {
  for (const TargetCase& c : TargetCases()) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    c.make(dir);
    const fs::file_type before = TypeOf(dir.File("target"));
    const std::vector<std::string> entriesBefore = FolderEntries(dir.path());
    const bool written = ReplaceFileContents(dir.File("target"), "new");
    EXPECT_EQ(written, c.replaceable);
    // The name keeps its kind: a link stays a link, a FIFO a FIFO.
    if (before != fs::file_type::not_found) EXPECT_EQ(TypeOf(dir.File("target")), before);
    if (written) {
      EXPECT_EQ(ReadFileBytes(dir.File("target")), "new");
    } else {
      EXPECT_EQ(FolderEntries(dir.path()), entriesBefore);  // no temporary file left
    }
    // The file behind the link must carry the new text; the link alone keeping its kind would not
    // show that.
    if (fs::exists(dir.File("real"))) EXPECT_EQ(dir.Read("real"), written ? "new" : "old");
  }
}

TEST(ReplaceFileContentsTest, CopyRefusesTheSameTargets) {
  for (const TargetCase& c : TargetCases()) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    c.make(dir);
    dir.Write("source", "copied");
    EXPECT_EQ(CopyFileReplacing(dir.File("source"), dir.File("target")), c.replaceable);
  }
}

// Runs body in a child process whose file-size limit is limit bytes, with
// SIGXFSZ at its default action as in a freshly started program; the
// child's exit status, or -signal when a signal ended it.
int RunUnderFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  // The limit and the signal action change only in the child, so the test program goes on without
  // them.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    // 99 tells a limit that could not be set from the results of body. The child leaves through
    // _exit, so it runs none of the exit handlers it inherited from the test program.
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  // -1000 lies outside both exit statuses and negated signal numbers, so a failed fork or wait
  // cannot be mistaken for a result.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1000;
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(ReplaceFileContentsTest, TheFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  TempDir dir;
  dir.Write("target", "old");
  const std::string big(64 * 1024, 'x');
  // The text is 65536 bytes against a limit of 1000, so the write must break off part way. The old
  // content and a folder without leftovers then show that the target was not touched.
  const int status = RunUnderFileSizeLimit(1000, [&] { return ReplaceFileContents(dir.File("target"), big) ? 1 : 0; });
  EXPECT_EQ(status, 0) << "1: written anyway; negative: ended by a signal";
  EXPECT_EQ(dir.Read("target"), "old");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"target"});
}

TEST(IgnoreFileSizeSignalTest, LeavesAHandlerSomeoneInstalled) {
  const pid_t child = ::fork();
  // Exit 1 means that an installed handler was replaced, and 2 that the default action was not
  // turned into ignoring. Both steps share one child because signal actions are process-wide.
  if (child == 0) {
    struct sigaction handler {};
    handler.sa_handler = [](int) {};
    sigemptyset(&handler.sa_mask);
    ::sigaction(SIGXFSZ, &handler, nullptr);
    IgnoreFileSizeSignal();
    struct sigaction now {};
    ::sigaction(SIGXFSZ, nullptr, &now);
    if (now.sa_handler != handler.sa_handler) ::_exit(1);
    ::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
    ::sigaction(SIGXFSZ, nullptr, &now);
    ::_exit(now.sa_handler == SIG_IGN ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vorn::test
