// Where the program's files live on this system.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The program folder: $VORN_HOME, else $XDG_CONFIG_HOME/vorn, else
// ~/.config/vorn. Holds the settings file and files the program writes there.
std::string ProgramFolder();
// Creates the program folder when it does not exist yet.
bool EnsureProgramFolder();

// A file shipped beside the program (VORNSMPE.PS, ADDKP.KPL, SORT.CSL, the
// help page): the program folder first, then the installed data folder, then
// the build tree's data folder. Empty when none holds it.
std::string FindDataFile(std::string_view name);

// The private per-user temporary folder ($XDG_RUNTIME_DIR/vorn, else
// <tmp>/vorn-<uid>, mode 0700), created when missing. Empty, with the reason
// in error, when it is a link or someone else's.
std::string PrivateTempFolder(std::string* error = nullptr);

// folder + "/" + name, without doubling the separator.
std::string JoinPath(std::string_view folder, std::string_view name);
// Splits at the last "/": folder (without the separator) and name.
void SplitPath(std::string_view path, std::string& folder, std::string& name);

}  // namespace vorn
