// The tags that begin every clipboard and undo record ("Subroutine 12 ...").
#pragma once

#include <array>
#include <string_view>

namespace vorn {

// Each tag ends with one blank; records end with CR LF.
inline constexpr std::array<std::string_view, 7> ClipTags = {
    "Textline ", "Subroutine ", "CharString ", "KernPair ", "Encoding ", "UnboundSub ", "UnboundChr ",
};

namespace clip_tag {
inline constexpr int Textline = 0;
inline constexpr int Subroutine = 1;
inline constexpr int CharString = 2;
inline constexpr int KernPair = 3;
inline constexpr int Encoding = 4;
inline constexpr int UnboundSub = 5;
inline constexpr int UnboundChr = 6;
}  // namespace clip_tag

}  // namespace vorn
