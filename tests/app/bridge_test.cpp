// The editor's side of the bridge protocol with a fake bridge process, and
// once with the real dlgprx32 of the build.
#include "app/bridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/app/fake_bridge.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using test::FakeRunner;
using test::ScopedEnv;
using test::ScriptedHost;
using test::TempDir;
using test::WriteBridgeAnswer;

// Fixture for the tests with a fake process: host_ counts waits instead of sleeping, and runner_
// runs its onStart callback inside the start, so an answer or a copied file is there before the
// bridge first polls. A test sets up runner_ first, calls bridge_, then reads back what both fakes
// recorded.
class BridgeTest : public testing::Test {
 protected:
  BridgeTest() : env_("XDG_RUNTIME_DIR", runtime_.path().c_str()), bridge_(runner_, host_, "/opt/vorn/dlgprx32") {}
  // symlink_status does not follow links, so even a dangling link left at the answer path counts
  // as a file still there.
  bool AnswerFileExists() const { return fs::exists(fs::symlink_status(Bridge::AnswerFilePath())); }

  // The order of these members matters: they are built from top to bottom, so the folder exists
  // before env_ takes its path, and runner_ and host_ exist before bridge_ receives them.
  TempDir runtime_;
  TempDir files_;
  ScopedEnv env_;
  ScriptedHost host_;
  FakeRunner runner_;
  Bridge bridge_;
};

TEST_F(BridgeTest, AnswerFileLivesInThePrivateFolder) {
  EXPECT_EQ(Bridge::AnswerFilePath(), runtime_.File("vorn/~DLGPRX.TMP"));
}

TEST_F(BridgeTest, NameQueryReadsBothLinesAndDeletesTheAnswer) {
  runner_.onStart = [&](const std::vector<std::string>& args) {
    WriteBridgeAnswer(args.at(0) + "\r\nSome Long Font.pfb\r\n");
  };
  // The result is the length of the first answer line without its line end: "/fonts/" has 7
  // characters and "Some Long Font.pfb" 18, so 25.
  EXPECT_EQ(bridge_.RunBridge({"/fonts/Some Long Font.pfb"}, false), 25);
  EXPECT_EQ(bridge_.BridgeShortPath(), "/fonts/Some Long Font.pfb");
  EXPECT_EQ(bridge_.BridgeLongName(), "Some Long Font.pfb");
  EXPECT_FALSE(AnswerFileExists());
  ASSERT_EQ(runner_.starts.size(), 1u);
  EXPECT_EQ(runner_.starts[0].program, "/opt/vorn/dlgprx32");
  // The path is one argument as it is: no quotes, no shell.
  EXPECT_EQ(runner_.starts[0].arguments, std::vector<std::string>{"/fonts/Some Long Font.pfb"});
  EXPECT_FALSE(runner_.starts[0].dialog);
  // Without the dialog flag the caller's window is left alone; a dialog run records false and then
  // true here.
  EXPECT_TRUE(runner_.enabledHistory.empty());
}

// Three different answers must all end as 0 with both names empty: a line holding just the byte 1,
// two empty lines, and a file without bytes. The answer file is deleted in each case too, so it
// cannot be taken for the answer of a later run.
TEST_F(BridgeTest, AnswersThatMeanNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cancel", "\x01\r\n\x01\r\n"},
      {"missing file", "\r\n\r\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.onStart = [&](const std::vector<std::string>&) { WriteBridgeAnswer(c.bytes); };
    EXPECT_EQ(bridge_.RunBridge({bridge_option::Open, "/fonts"}, true), 0);
    EXPECT_EQ(bridge_.BridgeShortPath(), "");
    EXPECT_EQ(bridge_.BridgeLongName(), "");
    EXPECT_FALSE(AnswerFileExists());
  }
}

TEST_F(BridgeTest, WaitsForTheEndBeforeReadingAndDisablesTheCallerForDialogs) {
  // The fake reports itself as running for five polls. The sixth poll finds it ended, hence the 6
  // polls expected below.
  runner_.runningPolls = 5;
  int pollsAtAnswer = -1;
  runner_.onStart = [&](const std::vector<std::string>&) { WriteBridgeAnswer("/a/b.pfb\r\nb.pfb\r\n"); };
  // An old answer from an earlier run is gone before the start.
  WriteBridgeAnswer("/old\r\nold\r\n");
  FakeRunner* runner = &runner_;
  runner_.onStart = [&, runner](const std::vector<std::string>&) {
    EXPECT_FALSE(AnswerFileExists());
    // Records how often the bridge had polled when the program was started; 0 shows that polling
    // begins after the start.
    pollsAtAnswer = runner->polls;
    WriteBridgeAnswer("/a/b.pfb\r\nb.pfb\r\n");
  };
  EXPECT_EQ(bridge_.RunBridge({bridge_option::SaveFont, "/a/b.pfb"}, true), 8);
  EXPECT_EQ(pollsAtAnswer, 0);
  EXPECT_EQ(runner_.polls, 6);
  // Events must be handled at least once for each of the five polls that found the program
  // running, or the editor would freeze behind the dialog.
  EXPECT_GE(host_.eventsCalls, 5);
  // The caller is disabled once and enabled again once, in that order; a missing second entry
  // would leave the editor's window dead.
  EXPECT_EQ(runner_.enabledHistory, (std::vector<bool>{false, true}));
}

TEST_F(BridgeTest, NoAnswerWithinThreeSecondsCountsAsCancelled) {
  runner_.onStart = [](const std::vector<std::string>&) {};
  EXPECT_EQ(bridge_.RunBridge({"/x/y.pfb"}, false), 0);
  // Waited for the answer file three seconds in all (the host does not really wait).
  EXPECT_GE(host_.waitedMs, bridge_wait::AnswerLimit);
  // The upper bound leaves 500 ms of room for waiting in steps, yet fails if the limit is applied
  // twice.
  EXPECT_LT(host_.waitedMs, bridge_wait::AnswerLimit + 500);
  EXPECT_TRUE(host_.messages.empty());
}

// A failed start must be told apart from a slow answer: the result is the same 0, but no time may
// be spent waiting for a file that nobody will write.
TEST_F(BridgeTest, ProgramThatDoesNotStartGivesNoAnswerAtOnce) {
  runner_.startable = false;
  EXPECT_EQ(bridge_.RunBridge({"/x/y.pfb"}, false), 0);
  EXPECT_EQ(host_.waitedMs, 0);
}

// A first line of 10000 characters is refused as a whole, not cut to a shorter path that could
// name another file. The file is still removed.
TEST_F(BridgeTest, OverlongAnswerIsNoAnswer) {
  runner_.onStart = [](const std::vector<std::string>&) { WriteBridgeAnswer(std::string(10000, 'x') + "\r\n"); };
  EXPECT_EQ(bridge_.RunBridge({"/x/y.pfb"}, false), 0);
  EXPECT_FALSE(AnswerFileExists());
}

TEST_F(BridgeTest, CopyJobWritesNoAnswerAndIsNotCollected) {
  files_.Write("from", "bytes");
  runner_.onStart = [&](const std::vector<std::string>& args) {
    // ASSERT_EQ leaves just this callback when it fails, which keeps args[1] and args[2] from
    // being read out of range; the test itself goes on and is marked as failed.
    ASSERT_EQ(args.size(), 3u);
    fs::copy_file(args[1], args[2], fs::copy_options::overwrite_existing);
  };
  EXPECT_TRUE(bridge_.Copy(files_.File("from"), files_.File("to")));
  EXPECT_EQ(files_.Read("to"), "bytes");
  EXPECT_EQ(runner_.starts.at(0).arguments,
            (std::vector<std::string>{"-c", files_.File("from"), files_.File("to")}));
  // No three-second wait for an answer that never comes.
  EXPECT_LT(host_.waitedMs, bridge_wait::AnswerLimit);
}

// When the program cannot be started, Copy has to do the work itself and still report success,
// replacing a target that already has content.
TEST_F(BridgeTest, CopyWithoutTheProgramStillCopies) {
  runner_.startable = false;
  files_.Write("from", "bytes");
  files_.Write("to", "old");
  EXPECT_TRUE(bridge_.Copy(files_.File("from"), files_.File("to")));
  EXPECT_EQ(files_.Read("to"), "bytes");
}

TEST_F(BridgeTest, FileMissingThroughTheNameQuery) {
  files_.Write("here.pfb", "x");
  // The fake answers from the real file system: path and file name for an existing file, two empty
  // lines for a missing one. FileMissing takes the empty first line as missing.
  runner_.onStart = [&](const std::vector<std::string>& args) {
    const bool there = fs::exists(args.at(0));
    WriteBridgeAnswer(there ? args[0] + "\r\n" + fs::path(args[0]).filename().string() + "\r\n" : "\r\n\r\n");
  };
  EXPECT_FALSE(bridge_.FileMissing(files_.File("here.pfb")));
  EXPECT_EQ(bridge_.BridgeShortPath(), files_.File("here.pfb"));
  EXPECT_TRUE(bridge_.FileMissing(files_.File("gone.pfb")));
}

TEST_F(BridgeTest, OnWin31TheBridgeIsNeverStarted) {
  // The last argument switches the bridge to answering without a process. FileMissing then looks
  // at the file itself, and a file of zero bytes counts as missing just like one that does not
  // exist.
  Bridge win31(runner_, host_, "/opt/vorn/dlgprx32", true);
  files_.Write("full.pfb", "x");
  files_.Write("empty.pfb", "");
  EXPECT_FALSE(win31.FileMissing(files_.File("full.pfb")));
  EXPECT_EQ(win31.BridgeShortPath(), files_.File("full.pfb"));
  EXPECT_TRUE(win31.FileMissing(files_.File("empty.pfb")));
  EXPECT_TRUE(win31.FileMissing(files_.File("none.pfb")));
  EXPECT_EQ(win31.RunBridge({bridge_option::Open, "/"}, true), 0);
  EXPECT_TRUE(runner_.starts.empty());
}

TEST_F(BridgeTest, TempFileNamesAreUniqueAndInThePrivateFolder) {
  const std::string a = TempFileName();
  const std::string b = TempFileName();
  EXPECT_NE(a, b);
  // rfind with position 0 can match at the start alone, so this tests the prefix and not some
  // later occurrence.
  EXPECT_EQ(a.rfind(runtime_.File("vorn/VOR"), 0), 0u) << a;
  EXPECT_FALSE(fs::exists(a));
}

// --- the real program ----------------------------------------------------------------

// Runs a program with posix_spawn, as QProcess does in the editor.
class SpawnRunner : public ProcessRunner {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments, bool) override {
    // All words are in place before their addresses are taken, because a growing vector may move
    // its strings and leave argv with dangling pointers. posix_spawn needs the closing null
    // pointer and returns 0 on success.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
  }
  bool Running() override {
    // waitpid reads 0 and negative numbers as groups of children, so without this test a call
    // after the end could collect some other child.
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    // The child has been collected or waitpid failed; clearing the number makes later calls return
    // false without asking again.
    pid_ = 0;
    return false;
  }

 private:
  pid_t pid_ = 0;
};

// The host really waits, as the editor's does.
class WaitingHost : public ScriptedHost {
 public:
  // The base class still counts the time, and the sleep gives the real program time to work: 20 ms
  // become 20000 microseconds. With counting alone, the time limit would run out almost at once.
  void Wait(int milliseconds) override {
    ScriptedHost::Wait(milliseconds);
    ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  }
};

TEST(RealBridgeTest, NameQueryAndCopyThroughTheBuiltProgram) {
  const std::string program = std::string(VORN_BIN_DIR) + "/dlgprx32";
  if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << program << " in this build";
  TempDir runtime;
  TempDir files;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
  ScopedEnv noDisplay("DISPLAY", nullptr);
  WaitingHost host;
  SpawnRunner runner;
  Bridge bridge(runner, host, program);

  // Blanks in both the folder and the file name show that a path reaches the real program as one
  // argument.
  fs::create_directories(files.File("Program Files"));
  files.Write("Program Files/Some Long Font.pfb", "font bytes");
  const std::string path = files.File("Program Files/Some Long Font.pfb");
  EXPECT_FALSE(bridge.FileMissing(path));
  EXPECT_EQ(bridge.BridgeShortPath(), path);
  EXPECT_EQ(bridge.BridgeLongName(), "Some Long Font.pfb");
  EXPECT_FALSE(fs::exists(Bridge::AnswerFilePath()));

  EXPECT_TRUE(bridge.FileMissing(files.File("Program Files/none.pfb")));
  // The second query must also clear the long name that the first one left behind.
  EXPECT_EQ(bridge.BridgeLongName(), "");

  EXPECT_TRUE(bridge.Copy(path, files.File("Program Files/Some Long Font.bak")));
  EXPECT_EQ(files.Read("Program Files/Some Long Font.bak"), "font bytes");
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace vorn
