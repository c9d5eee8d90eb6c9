// The five standard subroutines 0 to 4 of a Type 1 font (flex, the flex
// points, hint replacement), which the font check compares against and the
// packer and the font generator write.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr int StandardSubrCount = 5;

// The command text of each, as the codec writes it.
inline constexpr std::array<std::string_view, StandardSubrCount> StandardSubrTexts{{
    "3 0 callothersubr pop pop setcurrentpoint return ",
    "0 1 callothersubr return ",
    "0 2 callothersubr return ",
    "return ",
    "1 3 callothersubr pop callsubr return ",
}};

// The body of standard subroutine number (0 to 4); empty for any other.
const std::string& StandardSubrBody(int number);

// Whether body is standard subroutine number's body.
bool IsStandardSubr(int number, std::string_view body);

}  // namespace vorn
