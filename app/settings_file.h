// Loading and saving the settings file, and naming settings by
// "Section.Key" for vorn-cli.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"

namespace vorn {

class Host;

// The settings file: the program folder + "/VORN(TM).INI".
std::string SettingsPath();

// Reads every key with its defaults and range checks (a missing or
// unreadable file gives the "No file" values).
void LoadSettings(Settings& settings, const std::string& path);
// Writes the keys "S&ave settings" writes, in its order; "Cannot write "
// through host when the file cannot be written.
bool SaveSettings(const Settings& settings, const std::string& path, Host& host);

// Every setting as ("Section.Key", value), in the file's order, the
// read-only ones included.
std::vector<std::pair<std::string, std::string>> ListSettings(const Settings& settings);
// Sets one setting from "Section.Key" and a text value, with the range
// check reading applies. False when no such setting exists.
bool SetSettingByName(Settings& settings, std::string_view name, std::string_view value);

}  // namespace vorn
