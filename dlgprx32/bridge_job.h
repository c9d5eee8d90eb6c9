// The dialog bridge's command line and its one job per run. Everything here
// is Qt-free; the dialog itself is handed in, so that a name query or a copy
// never needs a display.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::bridge {

enum class Job {
  NameQuery,         // no job option
  Copy,              // -c
  OpenDialog,        // -o
  SaveFontDialog,    // -s
  SaveMetricDialog,  // -m
};

bool IsDialogJob(Job job);

// The arguments after the program's name, read in any order.
struct CommandLine {
  Job job = Job::NameQuery;  // the last job option counts
  std::optional<std::string> File;    // the first argument that is not an option
  std::optional<std::string> Target;  // the next one: the copy job's target
  // What the options write to the standard error stream, in their order:
  // the usage text for -? and -help, the message for an unknown option.
  std::string Notices;
};

// An option starts with "-" and its second character selects it. The other
// prefix "/" of the original command line is not an option here, because
// every absolute path starts with it.
CommandLine ParseCommandLine(std::string_view programPath, const std::vector<std::string>& arguments);

// The program's path as it was started, the companion sentence and a line feed.
std::string UsageText(std::string_view programPath);
std::string UnknownOptionText(std::string_view option);

// Whether a dialog could be shown at all: a display (X11 or Wayland) or an
// explicitly chosen Qt platform.
bool DisplayAvailable();

// Shows the dialog of a dialog job with its starting point (the file
// argument, empty without one) and returns the chosen file's path, or
// nothing after Cancel.
using DialogRunner = std::function<std::optional<std::string>(Job job, const std::string& startingPoint)>;

// One run of the program: reads the arguments, writes the notices to err,
// does the job and returns the exit code (1 without any argument, else 0).
// showDialog is called only for a dialog job.
int RunBridge(std::string_view programPath, const std::vector<std::string>& arguments,
              const DialogRunner& showDialog, std::ostream& err);

}  // namespace vorn::bridge
