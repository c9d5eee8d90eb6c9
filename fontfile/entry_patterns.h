// The lead-in bytes the writer gives every encrypted body: CR, LF and two
// characters of a stored text, so that the bytes of each body in the file
// begin with a readable mark. One text per save for the subroutines and one
// for the charstrings, each chosen at random from three.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr int EntryPatternTextCount = 3;

// Texts of even length: 64, 120 and 72 characters for the subroutines...
extern const std::array<std::string_view, EntryPatternTextCount> SubrPatternTexts;
// ... and 72, 178 and 220 characters for the charstrings.
extern const std::array<std::string_view, EntryPatternTextCount> CharStringPatternTexts;

// The pattern of entry k (subroutine number k, or the charstring written at
// output position k): CR, LF and the text's characters 2(k mod n) and
// 2(k mod n) + 1, n being half the text's length.
std::string EntryPattern(std::string_view text, int k);

// One of the three texts' indexes, at random.
int RandomPatternText();

}  // namespace vorn
