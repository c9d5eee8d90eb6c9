// Starting another program from a command-line setting (ExecuteRIP)
// without a shell: the text is split into the program and its arguments,
// the program is found as a path or on PATH, and it runs on its own; the
// editor waits only until it has started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Splits a command line into words: blanks and tabs separate them, a pair
// of double or single quotes groups the text between them into one word
// (the quotes are removed). Nothing else is special: no variables, no
// redirection, no globbing.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The executable file a program word names: the word itself when it holds
// a "/", else the first match on PATH. Empty when there is none.
std::string FindProgram(std::string_view word);

// Starts the program at path with the argument vector (argv[0] included)
// detached from this process, so that nothing has to wait for its end.
// False, with errno set, when it could not be started.
bool StartDetached(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace vorn
