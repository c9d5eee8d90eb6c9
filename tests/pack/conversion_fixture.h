// A small font and a conversion over it, for the token conversion's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/font_model.h"
#include "pack/token_conversion.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/scripted_host.h"
#include "tests/pack/token_strings.h"

namespace vorn::test {

class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() { Subrs(StandardSubrs); }

  // Replaces the font's subroutines (command text; "" leaves one empty).
  void Subrs(const std::vector<std::string>& texts) {
    font = BuildFont(texts, {{"/A", "0 500 hsbw endchar"}});
    conversion = std::make_unique<TokenConversion>(font, host);
  }
  // The standard subroutines and then these, numbered from 5.
  void MoreSubrs(const std::vector<std::string>& texts) {
    std::vector<std::string> all = StandardSubrs;
    all.insert(all.end(), texts.begin(), texts.end());
    Subrs(all);
  }

  // Converts a body from WritePosition 1 and returns the text of what the
  // buffer holds; ok tells whether the conversion went to its end.
  std::string Convert(std::string_view body, bool keepSubrs, bool keepReturns) {
    conversion->Buffer.SetWritePosition(1);
    ok = ConvertToTokens(*conversion, body, keepSubrs, keepReturns);
    return TokensToText(conversion->Buffer.WrittenTokens());
  }
  std::string Expand(const std::string& text, bool keepReturns = false) { return Convert(Body(text), false, keepReturns); }
  std::string Keep(const std::string& text, bool keepReturns = true) { return Convert(Body(text), true, keepReturns); }

  std::vector<double> Operands() const {
    std::vector<double> v;
    for (int i = 0; i < conversion->Stacks.Operands.Depth(); ++i) v.push_back(conversion->Stacks.Operands.At(i));
    return v;
  }

  ScriptedHost host;
  FontModel font;
  std::unique_ptr<TokenConversion> conversion;
  bool ok = false;
};

}  // namespace vorn::test
