// The new font: an empty font called NoName with one subroutine and two
// charstrings, built from the program's template, that has no file until
// it is saved.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace vorn {

class FontModel;
class Host;

inline constexpr const char* NewFontDisplayName = "NONAME.PFB";

// The template's listing lines, before its three entries are inserted;
// now gives the %%CreationDate line.
std::vector<std::string> NewFontTemplate(std::time_t now);

// The bodies of the template's three entries, in hexadecimal: subroutine 0,
// /period and /.notdef. The square starts with a move: a line needs a
// current point, which hsbw alone gives only inside the charstring machine,
// not in PostScript's path.
inline constexpr const char* NewFontSubrBody = "8B8B15EF06EF072706090B";
inline constexpr const char* NewFontPeriodBody = "8BF8880D8B0A0E";
inline constexpr const char* NewFontNotdefBody = "8BF8880D0E";

// A time as the %%CreationDate line gives it: "Mon Dec 21 10:52:01 2026".
std::string CreationDateText(std::time_t time);

// Replaces the model with the new font. The caller shows the listing with
// its last line selected and enables the commands that need a font.
void CreateNewFont(FontModel& model, Host& host, std::time_t now = std::time(nullptr));

}  // namespace vorn
