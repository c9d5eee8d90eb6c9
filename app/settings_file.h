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

// Where "&Create PS file" writes when the settings name no file: VORNSAMP.PS
// in the private temporary folder (the program folder when that folder is
// refused).
std::string DefaultCreatePSFile();

// Reads every key with its defaults and range checks (a missing or
// unreadable file gives the "No file" values).
void LoadSettings(Settings& settings, const std::string& path);
// Start-up only: makes PFBOpenPath the current folder when it is set;
// errors are ignored.
void ApplyStartupFolder(const Settings& settings);
// Writes the keys "S&ave settings" writes, in its order; "Cannot write "
// through host when the file cannot be written.
bool SaveSettings(const Settings& settings, const std::string& path, Host& host);

// Every setting as ("Section.Key", value), in the file's order, the
// read-only ones included.
std::vector<std::pair<std::string, std::string>> ListSettings(const Settings& settings);
// Sets one setting from "Section.Key" and a text value, with the range
// check reading applies: the setting becomes what reading the line
// Key=value from the file would give. Names ignore case. False when no such
// setting exists.
bool SetSettingByName(Settings& settings, std::string_view name, std::string_view value);

}  // namespace vorn
