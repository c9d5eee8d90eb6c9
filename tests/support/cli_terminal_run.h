// Runs vorn-cli with its stderr on a pseudo-terminal, as in a terminal
// window, to see what only a terminal gets (the progress line).
#pragma once

#include <string>
#include <vector>

#include "tests/support/cli_run.h"

namespace vorn::test {

enum class CliStdout {
  Pipe,      // stdout captured apart: run.out
  Terminal,  // stdout on the same terminal: everything in run.err, in order
};

// As RunCli; run.err is what the terminal received. The terminal is 80
// columns wide unless columns says otherwise.
CliRun RunCliOnTerminal(const std::string& home, const std::vector<std::string>& args,
                        CliStdout where = CliStdout::Pipe, int columns = 80);

}  // namespace vorn::test
