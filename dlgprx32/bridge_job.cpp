/*
 * Parses the command line into one job with up to two file names and carries it out. RunBridge
 * prints the collected notices first; then a name query or a dialog's result goes through an
 * Answer into the answer file, while a copy leaves no answer. The dialog itself is passed in as a
 * function, so the job logic here does not depend on how it is shown.
 */
#include "dlgprx32/bridge_job.h"

#include <cstdlib>

#include "dlgprx32/bridge_answer.h"
#include "dlgprx32/bridge_copy.h"
#include "dlgprx32/bridge_messages.h"

namespace vorn::bridge {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsOption(std::string_view argument) { return !argument.empty() && argument.front() == '-'; }

// A variable set to an empty text counts as missing.
bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool IsDialogJob(Job job) {
  return job == Job::OpenDialog || job == Job::SaveFontDialog || job == Job::SaveMetricDialog;
}

std::string UsageText(std::string_view programPath) {
  return std::string(programPath) + std::string(bridge_msg::UsageSentence);
}

std::string UnknownOptionText(std::string_view option) {
  std::string text(bridge_msg::UnknownOption);
  // The message must contain %s: without it find gives npos and replace throws.
  text.replace(text.find("%s"), 2, option);
  return text;
}

CommandLine ParseCommandLine(std::string_view programPath, const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (!IsOption(argument)) {
      // Plain arguments after the second are dropped; options may stand between the names.
      if (!line.File)
        line.File = argument;
      else if (!line.Target)
        line.Target = argument;
      continue;
    }
    const std::string_view name = std::string_view(argument).substr(1);
    // Options are case-sensitive, except help.
    if (name.size() == 1 && name[0] == 'c') {
      // The last job option wins: -c -o shows the Open dialog.
      line.job = Job::Copy;
    } else if (name.size() == 1 && name[0] == 'o') {
      line.job = Job::OpenDialog;
    } else if (name.size() == 1 && name[0] == 's') {
      line.job = Job::SaveFontDialog;
    } else if (name.size() == 1 && name[0] == 'm') {
      line.job = Job::SaveMetricDialog;
    } else if ((name.size() == 1 && name[0] == '?') || EqualsIgnoringCase(name, "help") ||
               EqualsIgnoringCase(name, "-help")) {
      // Help is only a notice, so a job given beside it still runs. --help is compared as -help,
      // its first dash already cut.
      line.Notices += UsageText(programPath);
    } else {
      line.Notices += UnknownOptionText(argument);
    }
  }
  return line;
}

bool DisplayAvailable() {
  return HasEnvironment("QT_QPA_PLATFORM") || HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
}

int RunBridge(std::string_view programPath, const std::vector<std::string>& arguments,
              const DialogRunner& showDialog, std::ostream& err) {
  if (arguments.empty()) {
    err << UsageText(programPath) << std::flush;
    return 1;
  }
  const CommandLine line = ParseCommandLine(programPath, arguments);
  err << line.Notices << std::flush;

  switch (line.job) {
    case Job::NameQuery:
      if (line.File) WriteAnswerFile(NameQueryAnswer(*line.File));
      break;
    case Job::Copy:
      // A failed copy is not reported: the editor sees the target as it was.
      if (line.File && line.Target) CopyFileSafely(*line.File, *line.Target);
      break;
    case Job::OpenDialog:
    case Job::SaveFontDialog:
    case Job::SaveMetricDialog: {
      const std::optional<std::string> chosen = showDialog(line.job, line.File.value_or(std::string()));
      // Without a choice the cancel answer stands, so a dialog job tries to write an answer either
      // way. Both save dialogs put the chosen file through the same check.
      Answer answer = CancelAnswer();
      if (chosen) answer = line.job == Job::OpenDialog ? AnswerAfterOpen(*chosen) : AnswerAfterSave(*chosen);
      WriteAnswerFile(answer);
      break;
    }
  }
  // Once there are arguments, the exit code is 0 whatever became of the job.
  return 0;
}

}  // namespace vorn::bridge
