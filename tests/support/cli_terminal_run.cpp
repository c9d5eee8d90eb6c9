/*
 * Starts vorn-cli in a forked child whose stderr, and on request stdout, is the slave end of a
 * pseudo-terminal, while the parent reads the master end. For CliStdout::Pipe, stdout goes to a
 * file in the home folder, which is read and removed once the child has been reaped. A run that
 * cannot get a terminal or a child returns with status still -1.
 */
#include "tests/support/cli_terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace vorn::test {

namespace {

std::string BinDir() {
  const char* env = std::getenv("VORN_BIN_DIR");
  return env && *env ? env : VORN_BIN_DIR;
}

// Everything until the last writer is gone (EIO on the master side).
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return bytes;
    }
  }
}

}  // namespace

CliRun RunCliOnTerminal(const std::string& home, const std::vector<std::string>& args, CliStdout where,
                        int columns) {
  CliRun run;
  const std::string program = BinDir() + "/vorn-cli";
  const std::string outFile = home + "/.cli-stdout";

  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  termios mode{};
  cfmakeraw(&mode);  // bytes as written: no LF to CR LF
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, &mode, &size) != 0) return run;

  std::vector<std::string> argvStore{program};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  // The pointers lead into argvStore's strings, so argvStore must not change from here until
  // execv.
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    if (where == CliStdout::Pipe) {
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
    } else {
      dup2(slave, STDOUT_FILENO);
    }
    dup2(slave, STDERR_FILENO);
    setenv("VORN_HOME", home.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent's own slave end counts as a writer: left open, it would keep Drain from ever seeing
  // the end.
  close(slave);
  if (pid < 0) {
    close(master);
    return run;
  }
  // Drained before waitpid, since a child that fills the terminal's buffer blocks until someone
  // reads and would never exit.
  run.err = Drain(master);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (where == CliStdout::Pipe) {
    run.out = ReadFileBytes(outFile);
    unlink(outFile.c_str());
  }
  return run;
}

}  // namespace vorn::test
