// The double-acute "make" command (Alt+M with the hungarumlaut setting):
// the selected o or u letter is rebuilt as a seac composite of the plain
// letter and the hungarumlaut accent, placed where the letter's acute
// composite has its acute.
#pragma once

#include <array>
#include <string_view>

#include "app/edit_context.h"

namespace vorn {

// The lines the command acts on.
inline constexpr std::array<std::string_view, 10> DoubleAcuteLetters = {
    "/otilde", "/ocircumflex", "/ohungarumlaut", "/ucircumflex", "/uhungarumlaut",
    "/Otilde", "/Ocircumflex", "/Ohungarumlaut", "/Ucircumflex", "/Uhungarumlaut",
};
// The StandardEncoding code of hungarumlaut, the seac accent code.
inline constexpr int HungarumlautCode = 205;
// Palette colours of the two boxes drawn on the way.
inline constexpr int AcuteBoxColour = 13;
inline constexpr int HungarumlautBoxColour = 14;

void MakeHungarumlaut(EditContext& ctx);

}  // namespace vorn
