// The built program, run from outside as the editor runs it: its command
// line, exit codes, standard error and answer file, case by case. The
// environment is made from scratch: no display, no Qt platform.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vorn::test::ReadFileBytes;
using vorn::test::TempDir;

const std::string Program = std::string(VORN_BIN_DIR) + "/dlgprx32";
// Two lines that each hold a single byte of value 1. This keeps a cancelled dialog apart from a
// name query for a missing file, which answers with two empty lines.
const std::string Cancel = "\x01\r\n\x01\r\n";

struct Outcome {
  // Stays at -1 when the program could not be started, a value that no finished run can give.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads until the end of the stream, which comes once every write end of the pipe is closed. An
// interrupted read is repeated, while any other error ends the loop and keeps what has arrived. It
// also closes the descriptor, so the caller must not use it again.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return text;
}

// Runs the program with argv[0] = self and the arguments, in folder.
Outcome RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& folder, const std::string& self = Program) {
  int outPipe[2];
  int errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  // These actions run in the child in the order they are added, before the program starts.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  // The child has no use for the read ends, which belong to the parent.
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  // Sets the child's working folder alone, so relative file arguments resolve there while the test
  // process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  // Owns the strings that argv points into, so it must not be changed once the pointers are taken.
  // The null at the end of argv and envp marks their length for the child.
  std::vector<std::string> words{self};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Copied because envp needs pointers to writable characters and the parameter is const.
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  // The file to run is always Program; self reaches the child as argv[0] alone. That lets a test
  // pass a bare name without any search for it.
  const int started = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  Outcome outcome;
  // Works because the parent has closed its own write ends just above. Otherwise the end of the
  // stream would never come and Drain would wait forever.
  outcome.out = Drain(outPipe[0]);
  outcome.err = Drain(errPipe[0]);
  if (started != 0) return outcome;
  int status = 0;
  // Repeats a wait that was interrupted by a signal, so the child's status is not lost.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A run ended by a signal is given as 128 plus its number, as shells do. An abort, signal 6 on
  // Linux, gives 134 and cannot be mistaken for the expected 0 or 1.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

class ProgramTest : public testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments, const std::string& self = Program) {
    // Runtime and home folder both point into the temporary folder, so the user's real ones are
    // not involved. The working folder is files_, which relative arguments start from.
    return RunProgram(arguments, {"XDG_RUNTIME_DIR=" + runtime_.path(), "HOME=" + runtime_.path(), "PATH=/usr/bin:/bin"},
                      files_.path(), self);
  }
  std::string AnswerPath() const { return runtime_.File("vorn/~DLGPRX.TMP"); }
  bool AnswerExists() const {
    struct stat info {};
    // lstat looks at the entry itself, so even a dangling link counts as an existing answer.
    return ::lstat(AnswerPath().c_str(), &info) == 0;
  }
  std::string Answer() const { return ReadFileBytes(AnswerPath()); }

  TempDir runtime_;
  TempDir files_;
};

TEST_F(ProgramTest, WithoutArgumentsWritesUsageAndExitsWithOne) {
  const Outcome run = Run({});
  // The text is the same as for the help options, but a start without arguments counts as an
  // error, where asking for help exits with 0.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind(Program + " ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("Vorn(TM)"), std::string::npos);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
  EXPECT_FALSE(AnswerExists());

  // The path as it was started, not as it was found.
  EXPECT_EQ(Run({}, "dlgprx32").err.rfind("dlgprx32 ", 0), 0u);
}

TEST_F(ProgramTest, HelpOptionsWriteUsageAndExitWithZero) {
  // A run without arguments supplies the expected text. Both runs must have the same argv[0],
  // since the text begins with it.
  const std::string usage = Run({}).err;
  for (const char* option : {"-?", "-help", "-HELP", "--help"}) {
    SCOPED_TRACE(option);
    const Outcome run = Run({option});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, usage);
    EXPECT_FALSE(AnswerExists());
  }
}

TEST_F(ProgramTest, UnknownOptionIsReportedAndTheRunGoesOn) {
  Outcome run = Run({"-x"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "unknown option -x\n");
  EXPECT_EQ(run.out, "");
  // The job is still the name query, but without a file argument there is nothing to answer.
  EXPECT_FALSE(AnswerExists());

  files_.Write("a.pfb", "x");
  // Options are case sensitive, so -S does not select the save dialog. Both unknown options are
  // reported and the name query still answers, with the full path on one line and the bare name on
  // the next.
  run = Run({"-S", files_.File("a.pfb"), "-zz"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "unknown option -S\nunknown option -zz\n");
  EXPECT_EQ(Answer(), files_.File("a.pfb") + "\r\na.pfb\r\n");
}

TEST_F(ProgramTest, NameQueryOfAnExistingFile) {
  fs::create_directories(files_.File("Program Files/Fonts"));
  files_.Write("Program Files/Fonts/Some Long Font.pfb", "x");
  const Outcome run = Run({files_.File("Program Files/Fonts/Some Long Font.pfb")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Answer(), files_.File("Program Files/Fonts/Some Long Font.pfb") + "\r\nSome Long Font.pfb\r\n");

  // A relative name is answered with its absolute path.
  Run({"Program Files/./Fonts/Some Long Font.pfb"});
  // The "./" step inside the argument is gone from the answer, which makes it equal to the one for
  // the absolute path.
  EXPECT_EQ(Answer(), files_.File("Program Files/Fonts/Some Long Font.pfb") + "\r\nSome Long Font.pfb\r\n");
}

TEST_F(ProgramTest, NameQueryOfAMissingFileGivesTwoEmptyLines) {
  fs::create_directories(runtime_.File("vorn"));
  // Longer than the four bytes of the new answer, so any remains of the old one would show.
  runtime_.Write("vorn/~DLGPRX.TMP", "an old answer that is longer\r\nx\r\n");
  EXPECT_EQ(Run({files_.File("missing.pfb")}).exitCode, 0);
  EXPECT_EQ(Answer(), "\r\n\r\n");
  // An empty argument still counts as a file argument, unlike none at all, so it gets an answer
  // instead of the usage text.
  Run({""});
  EXPECT_EQ(Answer(), "\r\n\r\n");
}

TEST_F(ProgramTest, AnswerFileLivesInThePrivateFolder) {
  files_.Write("a.pfb", "x");
  Run({files_.File("a.pfb")});
  struct stat info {};
  ASSERT_EQ(::lstat(runtime_.File("vorn").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The folder did not exist before the run, so these are the bits the program gave it: access for
  // the owner alone.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::lstat(AnswerPath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(ProgramTest, LinkPlantedAtTheAnswerFileIsNotFollowed) {
  fs::create_directories(runtime_.File("vorn"));
  files_.Write("victim", "keep");
  fs::create_symlink(files_.File("victim"), AnswerPath());
  files_.Write("a.pfb", "x");
  // An answer that cannot be written does not change the exit code, so the caller has to look at
  // the file.
  EXPECT_EQ(Run({files_.File("a.pfb")}).exitCode, 0);
  EXPECT_EQ(files_.Read("victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(AnswerPath()));

  fs::remove(AnswerPath());
  // This link leads to nothing, so following it would show as a newly created file instead of a
  // changed one.
  fs::create_symlink(files_.File("planted"), AnswerPath());
  Run({files_.File("a.pfb")});
  EXPECT_FALSE(fs::exists(files_.File("planted")));
}

TEST_F(ProgramTest, LinkedPrivateFolderIsRefused) {
  fs::create_directories(files_.File("elsewhere"));
  fs::create_symlink(files_.File("elsewhere"), runtime_.File("vorn"));
  files_.Write("a.pfb", "x");
  EXPECT_EQ(Run({files_.File("a.pfb")}).exitCode, 0);
  // Here the folder is the link and the answer file's own path is ordinary, so checking the last
  // path component alone would not be enough.
  EXPECT_TRUE(fs::is_empty(files_.File("elsewhere")));
}

TEST_F(ProgramTest, CopyReplacesTheTargetAndWritesNoAnswer) {
  files_.Write("A", "new bytes");
  files_.Write("B", "old");
  Outcome run = Run({"-c", files_.File("A"), files_.File("B")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(files_.Read("B"), "new bytes");
  EXPECT_EQ(files_.Read("A"), "new bytes");
  EXPECT_FALSE(AnswerExists());

  run = Run({files_.File("A"), files_.File("Long Target Name.pfb"), "-c"});
  EXPECT_EQ(files_.Read("Long Target Name.pfb"), "new bytes");
  EXPECT_FALSE(AnswerExists());
}

TEST_F(ProgramTest, CopyNeedsBothFilesAndNeverFollowsALink) {
  files_.Write("A", "new bytes");
  // With just one file there is no target, and the run ends quietly with 0.
  EXPECT_EQ(Run({"-c", files_.File("A")}).exitCode, 0);
  files_.Write("victim", "keep");
  fs::create_symlink(files_.File("victim"), files_.File("B"));
  EXPECT_EQ(Run({"-c", files_.File("A"), files_.File("B")}).exitCode, 0);  // a failed copy is not reported
  EXPECT_EQ(files_.Read("victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(files_.File("B")));
  EXPECT_EQ(Run({"-c", files_.File("missing"), files_.File("C")}).exitCode, 0);
  EXPECT_FALSE(fs::exists(files_.File("C")));
  EXPECT_FALSE(AnswerExists());
}

TEST_F(ProgramTest, DialogJobWithoutADisplayAnswersAsCancel) {
  for (const char* option : {"-o", "-s", "-m"}) {
    SCOPED_TRACE(option);
    // The environment names no display, so the dialog cannot be shown. The caller still gets a
    // complete answer in the same form as after Cancel, and the reason goes to standard error.
    const Outcome run = Run({option, files_.path()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("display"), std::string::npos);
    EXPECT_EQ(Answer(), Cancel);
  }
}

}  // namespace
