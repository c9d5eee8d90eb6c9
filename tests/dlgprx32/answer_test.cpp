#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dlgprx32/bridge_answer.h"
#include "dlgprx32/bridge_job.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vorn::bridge {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;

// A cancelled dialog writes the character with code 1 on both lines, which keeps it distinct from
// the two empty lines for a file that was not found.
const std::string Cancel = "\x01\r\n\x01\r\n";

// A private temporary folder of the test's own, and a folder for files.
class BridgeAnswerTest : public testing::Test {
 protected:
  std::string AnswerPath() const { return runtime_.File("vorn/" + std::string(AnswerFileName)); }
  // lstat also sees a link whose target is missing, so a stray link would count as an answer too.
  bool AnswerExists() const {
    struct stat info {};
    return ::lstat(AnswerPath().c_str(), &info) == 0;
  }
  std::string Answer() const { return ReadFileBytes(AnswerPath()); }

  TempDir runtime_;
  TempDir files_;
  // Has to follow runtime_, whose path it uses while the fixture is being built.
  ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST(FormatAnswer, TwoLinesEndedByCrLf) {
  EXPECT_EQ(FormatAnswer({"/a/b c.pfb", "b c.pfb"}), "/a/b c.pfb\r\nb c.pfb\r\n");
  EXPECT_EQ(FormatAnswer({}), "\r\n\r\n");
  EXPECT_EQ(FormatAnswer(CancelAnswer()), Cancel);
}

// Double slashes, "." and a final slash go, but ".." stays: if /a is a link, /a/../b need not be
// /b, and finding out would mean resolving it.
TEST(AbsolutePath, CleansWithoutResolving) {
  EXPECT_EQ(AbsolutePath("/a//b/./c/"), "/a/b/c");
  EXPECT_EQ(AbsolutePath("/a/../b"), "/a/../b");
  EXPECT_EQ(AbsolutePath("/"), "/");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(AbsolutePath("x.pfb"), AbsolutePath(std::string(cwd) + "/x.pfb"));
  EXPECT_EQ(AbsolutePath("./x.pfb"), AbsolutePath(std::string(cwd) + "/x.pfb"));
}

TEST_F(BridgeAnswerTest, NameQueryGivesAbsolutePathAndName) {
  fs::create_directories(files_.File("Long Folder Name"));
  files_.Write("Long Folder Name/Some Long Font.pfb", "x");
  const std::string path = files_.File("Long Folder Name/Some Long Font.pfb");
  EXPECT_EQ(NameQueryAnswer(path), (bridge::Answer{path, "Some Long Font.pfb"}));
  // A folder is a valid subject as well; its trailing slash is dropped first, or the name would be
  // empty.
  EXPECT_EQ(NameQueryAnswer(files_.File("Long Folder Name/")),
            (bridge::Answer{files_.File("Long Folder Name"), "Long Folder Name"}));
  // A missing file gives two empty fields, not the cancel answer.
  EXPECT_EQ(NameQueryAnswer(files_.File("missing.pfb")), bridge::Answer{});
  EXPECT_EQ(NameQueryAnswer(""), bridge::Answer{});
}

TEST_F(BridgeAnswerTest, AfterOpenTheFileMustOpenAsAPlainFile) {
  files_.Write("a.pfb", "x");
  EXPECT_EQ(AnswerAfterOpen(files_.File("a.pfb")), (bridge::Answer{files_.File("a.pfb"), "a.pfb"}));
  EXPECT_EQ(AnswerAfterOpen(files_.File("missing.pfb")), CancelAnswer());
  EXPECT_EQ(AnswerAfterOpen(files_.path()), CancelAnswer());
  EXPECT_EQ(AnswerAfterOpen(""), CancelAnswer());
  // Testing whether a file opens must not create it.
  EXPECT_FALSE(fs::exists(files_.File("missing.pfb")));
}

// The caller may count on the file being there after a save dialog. The existing file's content
// must survive, so it cannot be opened with truncation.
TEST_F(BridgeAnswerTest, AfterSaveAMissingFileIsCreatedEmptyAndAnExistingOneKept) {
  const std::string fresh = files_.File("New Font.pfb");
  EXPECT_EQ(AnswerAfterSave(fresh), (bridge::Answer{fresh, "New Font.pfb"}));
  ASSERT_TRUE(fs::is_regular_file(fresh));
  EXPECT_EQ(fs::file_size(fresh), 0u);

  files_.Write("old.pfb", "content");
  EXPECT_EQ(AnswerAfterSave(files_.File("old.pfb")), (bridge::Answer{files_.File("old.pfb"), "old.pfb"}));
  EXPECT_EQ(files_.Read("old.pfb"), "content");

  // Where no file can be created, for want of the parent folder or because the path is itself a
  // folder, the save counts as cancelled.
  EXPECT_EQ(AnswerAfterSave(files_.File("no folder/x.pfb")), CancelAnswer());
  EXPECT_EQ(AnswerAfterSave(files_.path()), CancelAnswer());
}

// Opening a FIFO for writing normally waits for a reader, so a careless open would hang here
// instead of failing.
TEST_F(BridgeAnswerTest, AfterSaveAFifoIsNoAnswerAndStaysAsItWas) {
  const std::string fifo = files_.File("fifo.pfb");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(AnswerAfterSave(fifo), CancelAnswer());
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(BridgeAnswerTest, AnswerFileIsCreatedAnewWithCrLf) {
  fs::create_directories(runtime_.File("vorn"));
  // The old answer is longer than the new one, so any bytes left over from it would show in the
  // comparison.
  runtime_.Write("vorn/" + std::string(AnswerFileName), "a much longer old answer\r\nthat must go\r\n");
  ASSERT_TRUE(WriteAnswerFile({"/x/y.pfb", "y.pfb"}));
  EXPECT_EQ(Answer(), "/x/y.pfb\r\ny.pfb\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(runtime_.File("vorn").c_str(), &info), 0);
  // The folder was made above with default permissions, so the write must have tightened it to
  // 0700.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Covers two kinds of link: one to an existing file, which could be overwritten, and one to a
// missing file, which an open with O_CREAT could bring into being.
TEST_F(BridgeAnswerTest, AnswerFileNeverFollowsALink) {
  fs::create_directories(runtime_.File("vorn"));
  files_.Write("victim", "keep");
  fs::create_symlink(files_.File("victim"), AnswerPath());
  std::string error;
  EXPECT_FALSE(WriteAnswerFile({"/x", "x"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(files_.Read("victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(AnswerPath()));

  fs::remove(AnswerPath());
  fs::create_symlink(files_.File("created"), AnswerPath());
  EXPECT_FALSE(WriteAnswerFile({"/x", "x"}));
  EXPECT_FALSE(fs::exists(files_.File("created")));
}

// Here the folder is the link and the file name is new, so checking the last component alone would
// not catch it.
TEST_F(BridgeAnswerTest, AnswerFileRefusedInALinkedFolder) {
  fs::create_directories(files_.File("elsewhere"));
  fs::create_symlink(files_.File("elsewhere"), runtime_.File("vorn"));
  EXPECT_FALSE(WriteAnswerFile({"/x", "x"}));
  EXPECT_FALSE(fs::exists(files_.File("elsewhere/" + std::string(AnswerFileName))));
}

TEST_F(BridgeAnswerTest, AnswerFileRefusesAFifo) {
  fs::create_directories(runtime_.File("vorn"));
  ASSERT_EQ(::mkfifo(AnswerPath().c_str(), 0600), 0);
  EXPECT_FALSE(WriteAnswerFile({"/x", "x"}));  // and does not hang
}

// RunBridge with a dialog that records how it was called and answers as told.
class RunBridgeTest : public BridgeAnswerTest {
 protected:
  // Runs the bridge once. The messages replace those of the run before, while calls_ keeps growing
  // for the whole test.
  int Run(const std::vector<std::string>& arguments) {
    std::ostringstream err;
    const int code = RunBridge("dlgprx32", arguments,
                               [this](Job job, const std::string& start) -> std::optional<std::string> {
                                 // The return value is what the user is said to have chosen; an
                                 // empty choice_ stands for Cancel.
                                 calls_.push_back({job, start});
                                 return choice_;
                               },
                               err);
    err_ = err.str();
    return code;
  }

  struct Call {
    Job job;
    std::string start;
  };
  std::vector<Call> calls_;
  // Empty unless a test sets it, so dialogs are cancelled by default.
  std::optional<std::string> choice_;
  std::string err_;
};

TEST_F(RunBridgeTest, NoArgumentsIsUsageAndExitCodeOne) {
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(err_, UsageText("dlgprx32"));
  EXPECT_FALSE(AnswerExists());
}

TEST_F(RunBridgeTest, NameQueryWritesTheAnswerWithoutADialog) {
  files_.Write("a.pfb", "x");
  EXPECT_EQ(Run({files_.File("a.pfb")}), 0);
  EXPECT_EQ(Answer(), files_.File("a.pfb") + "\r\na.pfb\r\n");
  EXPECT_TRUE(calls_.empty());
  // A missing file is still exit code 0, and its empty answer replaces the one from the first run.
  EXPECT_EQ(Run({files_.File("gone.pfb")}), 0);
  EXPECT_EQ(Answer(), "\r\n\r\n");
}

// The message goes to the error stream, but the exit code stays 0 and no answer file appears.
TEST_F(RunBridgeTest, UnknownOptionAloneDoesNothingElse) {
  EXPECT_EQ(Run({"-x"}), 0);
  EXPECT_EQ(err_, "unknown option -x\n");
  EXPECT_FALSE(AnswerExists());
}

TEST_F(RunBridgeTest, DialogGetsItsStartingPoint) {
  Run({"-o", files_.path()});
  Run({"-s"});
  // The path may come before the options, and with two dialog options the last one wins: -o then
  // -m opens the metric dialog, once.
  Run({files_.File("x.pfm"), "-o", "-m"});
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].job, Job::OpenDialog);
  EXPECT_EQ(calls_[0].start, files_.path());
  EXPECT_EQ(calls_[1].job, Job::SaveFontDialog);
  EXPECT_EQ(calls_[1].start, "");
  EXPECT_EQ(calls_[2].job, Job::SaveMetricDialog);
  EXPECT_EQ(calls_[2].start, files_.File("x.pfm"));
}

TEST_F(RunBridgeTest, CancelInEveryDialogAnswersCodeOne) {
  for (const char* option : {"-o", "-s", "-m"}) {
    SCOPED_TRACE(option);
    // Cancelling is no failure, so the exit code is 0 and the answer file tells the caller.
    ASSERT_EQ(Run({option, files_.path()}), 0);
    EXPECT_EQ(Answer(), Cancel);
  }
}

// The dialog only returns a path; the empty file comes from the step after it.
TEST_F(RunBridgeTest, ConfirmedSaveLeavesAnEmptyFileAndAnswersIt) {
  choice_ = files_.File("Brand New.pfb");
  EXPECT_EQ(Run({"-s", files_.File("Brand New.pfb")}), 0);
  EXPECT_EQ(Answer(), files_.File("Brand New.pfb") + "\r\nBrand New.pfb\r\n");
  EXPECT_TRUE(fs::is_regular_file(files_.File("Brand New.pfb")));
  EXPECT_EQ(fs::file_size(files_.File("Brand New.pfb")), 0u);
}

// The same job runs twice, first with a choice that does not exist and then with one that does, so
// the second answer must also replace the cancel left by the first.
TEST_F(RunBridgeTest, OpenOfAnUnopenableFileCountsAsCancel) {
  choice_ = files_.File("not there.pfb");
  Run({"-o", files_.path()});
  EXPECT_EQ(Answer(), Cancel);
  files_.Write("there.pfb", "x");
  choice_ = files_.File("there.pfb");
  Run({"-o", files_.path()});
  EXPECT_EQ(Answer(), files_.File("there.pfb") + "\r\nthere.pfb\r\n");
}

TEST_F(RunBridgeTest, CopyWritesNoAnswer) {
  files_.Write("a", "bytes");
  EXPECT_EQ(Run({"-c", files_.File("a"), files_.File("b")}), 0);
  EXPECT_EQ(files_.Read("b"), "bytes");
  EXPECT_FALSE(AnswerExists());
  // A copy with one path exits with 0 all the same, so the exit code does not show that nothing
  // was copied.
  EXPECT_EQ(Run({"-c", files_.File("a")}), 0);  // no target: nothing
  EXPECT_FALSE(AnswerExists());
}

TEST(DisplayAvailable, FollowsTheEnvironment) {
  ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
  ScopedEnv display("DISPLAY", nullptr);
  // An empty value must count the same as no display.
  ScopedEnv wayland("WAYLAND_DISPLAY", "");
  EXPECT_FALSE(DisplayAvailable());
  {
    ScopedEnv x("DISPLAY", ":0");
    EXPECT_TRUE(DisplayAvailable());
  }
  {
    // Qt's offscreen platform needs no display server, so dialogs can run although neither display
    // variable names one.
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(DisplayAvailable());
  }
}

}  // namespace
}  // namespace vorn::bridge
