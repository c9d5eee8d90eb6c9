// vorn-cli's commands. Each command file registers itself with a static
// CliCommandRegistration, so adding a command touches no other file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "cli/cli_args.h"
#include "cli/cli_host.h"

namespace vorn::cli {

struct CliContext {
  Settings settings;
  std::string settingsPath;
  CliHost& host;
  std::vector<std::string> args;  // the command's own arguments, global options removed
  std::string command;            // the command's name, for its messages
};

// Plain views of string literals and a plain function: registering a
// command at start copies nothing.
struct CliCommand {
  std::string_view name;
  std::string_view summary;  // one line for vorn-cli --help
  std::string_view usage;    // the text of vorn-cli COMMAND --help
  int (*run)(CliContext&) = nullptr;
};

void RegisterCommand(CliCommand command);
const std::vector<CliCommand>& Commands();

struct CliCommandRegistration {
  explicit CliCommandRegistration(CliCommand command) { RegisterCommand(std::move(command)); }
};

// The command's arguments against its tables (cli/cli_args.h); false, with
// the message on stderr, when the command line is wrong.
inline bool ParseArguments(const CliContext& context, std::span<const CliOption> options,
                           std::span<const CliOperand> operands = {}, CliWords optionWords = CliWords::Dash) {
  return ParseArguments(context.command, context.args, options, operands, optionWords);
}
// "vorn-cli: COMMAND needs WHAT (vorn-cli COMMAND --help)"; ExitUsage.
inline int NeedsError(const CliContext& context, std::string_view what) { return NeedsError(context.command, what); }
// "vorn-cli: COMMAND: " + text; ExitUsage.
inline int UsageError(const CliContext& context, std::string_view text) {
  return UsageError(context.command + ": " + std::string(text));
}

}  // namespace vorn::cli
