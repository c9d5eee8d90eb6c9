// The about window's message table: one line that names the running system
// and six short messages, stored scrambled so they do not show in the binary.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr int AboutMessageCount = 7;
// The entry that names the running system.
inline constexpr int AboutModeEntry = 0;

// The running system as the mode line names it, for example "Linux 6.8".
std::string RunningSystemMode();
// "mode" + " mode", the mode line.
std::string ModeLine(std::string_view mode);

// The text of one entry; the mode entry uses systemMode.
std::string AboutMessage(int index, std::string_view systemMode);

// A random entry, never previous (which may be -1 for none).
int PickAboutMessage(std::mt19937& random, int previous);

// The scrambling of the stored entries; applying it twice gives the text back.
std::string ScrambleAboutText(std::string_view text);

}  // namespace vorn
