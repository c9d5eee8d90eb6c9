/*
 * Spawns outside programs found on PATH, with stdin from /dev/null and both output streams going
 * to one capture file in a temporary folder, then waits for the exit and reads the file back. The
 * Ghostscript run is a fixed argument list handed to the same routine.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace vorn::test {

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  TempDir dir;
  const std::string capture = dir.File("output");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added, so stderr is duplicated from a stdout that already is the
  // capture file; sharing one file offset, the two streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (output) *output = ReadFileBytes(capture);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders = path;
  std::size_t start = 0;
  // For "/bin:/usr/bin" the first colon is at 4, so the second folder starts at 5 and, with no
  // colon after it, ends the search. Empty entries are skipped.
  while (start <= folders.size()) {
    const auto colon = folders.find(':', start);
    const std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

int RunGhostscript(const std::string& file, const std::string& folder, std::string* output) {
  return RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "--permit-file-read=" + folder + "/",
                     "-sDEVICE=nullpage", file},
                    output);
}

}  // namespace vorn::test
