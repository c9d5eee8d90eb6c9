// The program's titles, used as the prefix of every dialog and message title.
#pragma once

namespace vorn {

inline constexpr const char* AppTitle = "Vorn(TM)";
inline constexpr const char* LongTitle = "Vorn(TM) - PostScript Type 1 font editor";
inline constexpr const char* ProgramVersion = "Version 1.075";
inline constexpr char LineBreak = '\n';
inline constexpr const char* NewLine = "\r\n";

}  // namespace vorn
