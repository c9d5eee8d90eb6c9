// vorn-cli settings: the settings as the editor would start with them.

#include "app/settings_file.h"
#include "cli/cli_command.h"
#include "cli/cli_output.h"

namespace vorn::cli {

namespace {

// Works on settings that Main has already loaded and changed by the --set overrides, so it reads
// no file of its own. With --save it passes them to SaveSettings and prints no list; otherwise it
// prints one line for each entry that ListSettings returns.
int RunSettings(CliContext& context) {
  bool save = false;
  const CliOption options[] = {{"--save", save}};
  if (!ParseArguments(context, options)) return ExitUsage;
  // The path is the one Main loaded the settings from, so reading and saving use the same file.
  if (save) return SaveSettings(context.settings, context.settingsPath, context.host) ? ExitDone : ExitStopped;
  // Keeps the order in which ListSettings returns the entries; nothing is sorted here.
  for (const auto& [name, value] : ListSettings(context.settings)) Out(name + '=' + value + '\n');
  return ExitDone;
}

const CliCommandRegistration registration{CliCommand{
    "settings",
    "list every setting, or save them to the settings file",
    "Usage: vorn-cli [--set Section.Key=Value]... settings [--save]\n\n"
    "Without options, prints every setting after reading the settings file and\n"
    "applying the --set overrides, one per line as Section.Key=value, in the\n"
    "file's order (Settings.TextBoxHeight and Settings.hungarumlaut, which are\n"
    "only read, included; GenDMF.DMFFile as folder/name).\n\n"
    "  --save   write the settings as \"Save settings\" of the editor does: only\n"
    "           the keys it writes, into the settings file, keeping every other\n"
    "           line. Exit status 1 when the file cannot be written.\n\n"
    "The settings file is VORN(TM).INI in $VORN_HOME, else $XDG_CONFIG_HOME/vorn,\n"
    "else ~/.config/vorn.\n",
    RunSettings}};

}  // namespace

}  // namespace vorn::cli
