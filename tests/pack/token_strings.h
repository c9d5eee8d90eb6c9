// The pack tests' token strings, written as numbers and token names, and
// the five standard subroutines as text and as tokens.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "pack/token_form.h"

namespace vorn::test {

// The five standard subroutines, as fonts with hint replacement have them.
inline const std::vector<std::string> StandardSubrs = {
    "3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
    "0 2 callothersubr return", "return", "1 3 callothersubr pop callsubr return"};

// The tokens of values: numbers, or token:: names.
inline TokenString Tokens(std::initializer_list<int> values) {
  TokenString s;
  for (int v : values) s += TokenChar(static_cast<PackToken>(v));
  return s;
}

// The standard subroutines 0 to 4 as tokens.
inline std::vector<TokenString> StandardTokens() {
  return {Tokens({3, 0, token::CallOtherSubr, token::Pop, token::Pop, token::SetCurrentPoint, token::Return}),
          Tokens({0, 1, token::CallOtherSubr, token::Return}), Tokens({0, 2, token::CallOtherSubr, token::Return}),
          Tokens({token::Return}), Tokens({1, 3, token::CallOtherSubr, token::Pop, token::CallSubr, token::Return})};
}

}  // namespace vorn::test
