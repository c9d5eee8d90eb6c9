// Runs vorn-cli as a user would, with its own settings folder, and captures
// what it prints.
#pragma once

#include <string>
#include <vector>

namespace vorn::test {

struct CliRun {
  int status = -1;  // the exit code; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs build/bin/vorn-cli with args (no shell), VORN_HOME set to home.
CliRun RunCli(const std::string& home, const std::vector<std::string>& args);

}  // namespace vorn::test
