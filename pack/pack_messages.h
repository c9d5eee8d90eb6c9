// The packing subsystem's messages, in the program's words. Status texts
// that begin with a blank are diagnostics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::pack_messages {

// A body the token conversion cannot take; the codes are ConversionError's.
inline std::string CannotPack(int code) {
  return "Cannot pack font program. (Error code " + std::to_string(code) +
         ")\n\nPlease send this font in for analysis, so that the packer can learn to handle it.";
}

inline constexpr std::string_view NewhintsWithoutEndhints = "Error: newhints without endhints";

inline std::string SubroutinesAdded(const std::vector<int>& numbers) {
  std::string text = " " + std::to_string(numbers.size()) + " subroutine(s) added (";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i != 0) text += ", ";
    text += std::to_string(numbers[i]);
  }
  return text + ")";
}

// Bind's progress over the candidates of its first pass.
inline std::string Binding(int i, int count) {
  return "Binding...  " + std::to_string(i) + " / " + std::to_string(count);
}

}  // namespace vorn::pack_messages
