// Running the outside programs the tests use as judges (t1utils, Ghostscript).
#pragma once

#include <string>
#include <vector>

namespace vorn::test {

// Runs a program without a shell; its exit status (-1 when it could not
// run) and, in output, what it wrote on stdout and stderr.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);
// Whether a program is on PATH.
bool HaveProgram(const std::string& name);
// Runs a PostScript file in Ghostscript (no page output, reading only in
// folder); exit 0 and nothing but the program's own output means it ran
// without error.
int RunGhostscript(const std::string& file, const std::string& folder, std::string* output);

}  // namespace vorn::test
