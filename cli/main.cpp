// vorn-cli: one command of the engine without a window.
#include <algorithm>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "core/app_title.h"

namespace vorn::cli {

namespace {

// Holds the table of commands and runs the one named on the command line. RegisterCommand fills
// the table, and Main splits the words into global options, the command and its arguments, loads
// the settings, lays the overrides on top and calls the command's function with all of it in a
// CliContext. The table is a local static, built at its first use, so objects in other files can
// register during static initialisation, whose order across files is not fixed.
std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}

void PrintHelp() {
  std::string text = "vorn-cli - batch front end of ";
  text += LongTitle;
  text += "\n\n"
          "Usage: vorn-cli [--set Section.Key=Value]... [--yes|--no] [--quiet] COMMAND [options] FILE...\n\n"
          "Global options:\n"
          "  --set Section.Key=Value  override a setting for this run (never written)\n"
          "  --yes, --no              answer every question; without either the safe\n"
          "                           answer (No, or Cancel) is taken and said on stderr\n"
          "  --quiet                  no progress line (shown only when stderr is a\n"
          "                           terminal, never mixed with the results)\n"
          "  --help                   this text; COMMAND --help describes a command\n"
          "  --version                the program's version\n\n"
          "Commands:\n";
  // Sorts a copy, leaving the table in its order of registration.
  std::vector<CliCommand> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& command : sorted) {
    std::string name(command.name);
    // Pads to 12 columns, or to two blanks after a longer name: "new" becomes 12 wide,
    // "outline-import" 16.
    name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
    text += "  ";
    text += name;
    text += command.summary;
    text += '\n';
  }
  text += "\nExit status: 0 done, 1 the command stopped with a message, 2 the command line is wrong.\n";
  Out(text);
}

}  // namespace

// Adding an entry can move the others, so registration must be over before Main keeps a pointer
// into the table.
void RegisterCommand(CliCommand command) { Registry().push_back(std::move(command)); }
const std::vector<CliCommand>& Commands() { return Registry(); }

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> overrides;
  Answering answering = Answering::Safe;
  const CliCommand* command = nullptr;
  std::vector<std::string> rest;
  bool wantHelp = false;
  bool quiet = false;
  // Anywhere on the line, before or after the command.
  const CliOption globals[] = {
      {"--set", overrides, "Section.Key=Value"},
      {"--yes", answering, Answering::Yes},
      {"--no", answering, Answering::No},
      {"--help|-h", wantHelp},
      {"--quiet", quiet},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    const CliTake took = TakeOption(globals, args, i, {}, error);
    if (took == CliTake::Refused) return UsageError(error);
    if (took == CliTake::Taken) continue;
    // Recognised only ahead of the command; after it, the word goes to the command's own
    // arguments.
    if (!command && a == "--version") {
      Out(std::string("vorn-cli ") + std::string(ProgramVersion) + "\n");
      return ExitDone;
    } else if (!command && !a.empty() && a[0] == '-' && a != "-") {
      // A lone "-" is not treated as an option here and is looked up as a command name.
      return UsageError("unknown option " + a);
    } else if (!command) {
      auto it = std::find_if(Registry().begin(), Registry().end(), [&](const auto& c) { return c.name == a; });
      if (it == Registry().end()) return UsageError("unknown command " + a + " (vorn-cli --help lists them)");
      command = &*it;
    } else {
      // Options of the command, such as -o, are collected too and left for it to parse.
      rest.push_back(a);
    }
  }

  if (!command) {
    PrintHelp();
    // The help is printed either way, but a missing command is an error unless help was asked for.
    return wantHelp ? ExitDone : ExitUsage;
  }
  if (wantHelp) {
    Out(command->usage);
    if (!command->usage.empty() && command->usage.back() != '\n') Out("\n");
    return ExitDone;
  }

  CliHost host(answering, quiet);
  CliContext context{Settings{}, SettingsPath(), host, std::move(rest), std::string(command->name)};
  // The file is loaded first so that the overrides win; of two for the same key, the later one
  // holds.
  LoadSettings(context.settings, context.settingsPath);
  for (const std::string& o : overrides) {
    // Splits at the first "=", so a value may contain more: "A.B=x=y" sets A.B to "x=y".
    const auto eq = o.find('=');
    if (eq == std::string::npos || !SetSettingByName(context.settings, o.substr(0, eq), o.substr(eq + 1)))
      return UsageError("unknown setting " + o.substr(0, o.find('=')) + " (vorn-cli settings lists them)");
  }
  return command->run(context);
}

}  // namespace vorn::cli

int main(int argc, char** argv) { return vorn::cli::Main(argc, argv); }
