// vorn-cli's commands. Each command file registers itself with a static
// CliCommandRegistration, so adding a command touches no other file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "cli/cli_host.h"

namespace vorn::cli {

// Exit codes: 0 done, 1 the command stopped with a message, 2 usage error.
inline constexpr int ExitDone = 0;
inline constexpr int ExitStopped = 1;
inline constexpr int ExitUsage = 2;

struct CliContext {
  Settings settings;
  std::string settingsPath;
  CliHost& host;
  std::vector<std::string> args;  // the command's own arguments, global options removed
};

struct CliCommand {
  std::string name;
  std::string summary;  // one line for vorn-cli --help
  std::string usage;    // the text of vorn-cli COMMAND --help
  std::function<int(CliContext&)> run;
};

void RegisterCommand(CliCommand command);
const std::vector<CliCommand>& Commands();

struct CliCommandRegistration {
  explicit CliCommandRegistration(CliCommand command) { RegisterCommand(std::move(command)); }
};

// Prints "vorn-cli: " + text on stderr and returns ExitUsage.
int UsageError(const std::string& text);

}  // namespace vorn::cli
