// One read of a font file by the reader, with the reading library, in a
// private folder, and the checks of what the reader promises its caller
// about the model it leaves; shared by the PFB and PFA targets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::fuzz {

// flags bits 0-1: Main.FixAnswer (0, 1, 2; 3 reads as 2); bit 4:
// Main.hungarumlaut; bits 5-7: the DoEvents call that requests an abort (0
// never). answers: the host's answers (FuzzHost).
void ReadFontAndCheck(std::string_view file, const std::string& fileName, std::uint8_t flags, std::uint8_t answers);

}  // namespace vorn::fuzz
