/*
 * Runs the vorn-cli program as a child process and gives back its exit code with all it printed.
 * The settings folder doubles as the place for two capture files, which the child writes, and
 * which are read and deleted after it has ended.
 */
#include "tests/support/cli_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace vorn::test {

namespace {

// The environment variable wins over the path compiled in as a macro of the same name; an empty
// value counts as unset.
std::string BinDir() {
  const char* env = std::getenv("VORN_BIN_DIR");
  return env && *env ? env : VORN_BIN_DIR;
}

}  // namespace

CliRun RunCli(const std::string& home, const std::vector<std::string>& args) {
  CliRun run;
  const std::string program = BinDir() + "/vorn-cli";
  const std::string outFile = home + "/.cli-stdout";
  const std::string errFile = home + "/.cli-stderr";

  std::vector<std::string> env;
  // An inherited VORN_HOME is dropped first, so the child sees one entry and not two that
  // disagree.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("VORN_HOME=", 0) != 0) env.push_back(entry);
  }
  env.push_back("VORN_HOME=" + home);
  std::vector<char*> envp;
  // These pointers, like those of argv below, point into the strings, so neither string list may
  // change before the spawn.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argvStore{program};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(outFile);
  run.err = ReadFileBytes(errFile);
  unlink(outFile.c_str());
  unlink(errFile.c_str());
  return run;
}

}  // namespace vorn::test
