// The token form on every charstring of real fonts. Keep mode reads as the
// codec's own text; the expansion, with its hint blocks resolved and encoded
// again, draws every glyph as the font does, in our interpreter and as
// FreeType draws the font itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/charstring_codec.h"
#include "glyph/charstring_display.h"
#include "pack/hint_blocks.h"
#include "pack/token_conversion.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

// A body the codec cannot name every item of has no token form.
bool FullyNamed(const std::string& body) { return DecodeCharString(body).find("???") == std::string::npos; }

// Real fonts may hold numbers beyond the token range (t1-cyrillic writes
// "101997 1024 div"); the conversion refuses those with its range error,
// which the packer reports for such a font.
bool NumbersFitTokens(const std::string& body) {
  const std::string code = DecodeCharString(body);
  std::size_t at = 0;
  while (at < code.size()) {
    std::size_t end = code.find(' ', at);
    if (end == std::string::npos) end = code.size();
    const std::string word = code.substr(at, end - at);
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || (word[0] == '-' && word.size() > 1))) {
      const long long value = std::strtoll(word.c_str(), nullptr, 10);
      if (value < NumberFloor || value > 32767) return false;
    }
    at = end + 1;
  }
  return true;
}

std::string Differences(const OutlineSummary& a, const OutlineSummary& b) {
  if (a.Width != b.Width) return "width " + std::to_string(a.Width) + " vs " + std::to_string(b.Width);
  if (a.Contours.size() != b.Contours.size())
    return std::to_string(a.Contours.size()) + " vs " + std::to_string(b.Contours.size()) + " contours";
  for (std::size_t c = 0; c < a.Contours.size(); ++c)
    if (a.Contours[c] != b.Contours[c]) return "contour " + std::to_string(c) + " differs";
  return {};
}

class TokensOfRealFont : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(TokensOfRealFont, KeepModeReadsAsTheCodecsText) {
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(GetParam().Path, font, host));
  TokenConversion conversion(font, host);
  int compared = 0;
  for (const auto* bodies : {&font.SubrBodies, &font.CharStringBodies}) {
    for (const std::string& body : *bodies) {
      if (!FullyNamed(body) || !NumbersFitTokens(body)) continue;
      conversion.Buffer.SetWritePosition(1);
      ASSERT_TRUE(ConvertToTokens(conversion, body, true, true)) << DecodeCharString(body);
      ASSERT_EQ(TokensToText(conversion.Buffer.WrittenTokens()), DecodeCharString(body));
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_P(TokensOfRealFont, ExpansionDrawsEveryGlyphAsBefore) {
  const std::string path = GetParam().Path;
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(path, font, host));
  FreeTypeFont ft;
  ASSERT_TRUE(ft.Open(path));
  const bool fontDivides = FontDivides(font);

  // The expansions are resolved into a copy, which gains any subroutine a
  // hint block needs; the original draws the reference.
  FontModel expanded = font;
  DisplayOptions options;
  options.Subroutines = false;
  CharStringDisplay original(font, host, options);
  CharStringDisplay replaced(expanded, host, options);
  TokenConversion conversion(font, host);

  int compared = 0, blocks = 0, outOfRange = 0, againstFreeType = 0;
  std::vector<std::string> faults;
  for (int i = 0; i < font.CharStringCount && faults.size() < 5; ++i) {
    const std::string& name = font.LineText(font.CharStringsLine + 1 + i);
    const std::string& body = font.CharStringBodies[static_cast<std::size_t>(i)];
    conversion.Stacks.Clear();
    conversion.Buffer.SetWritePosition(1);
    if (!ConvertToTokens(conversion, body, false, false)) {
      if (conversion.LastError == ConversionError::NumberRange) {
        ++outOfRange;  // the expansion met a number beyond the token range
      } else {
        faults.push_back(name + ": not converted");
      }
      conversion.Status.Clear();
      continue;
    }
    const std::string text = TokensToText(conversion.Buffer.WrittenTokens());
    if (HasWord(text, "newhints")) ++blocks;
    const HintBlockResolution resolved = ResolveHintBlocks(expanded, host, text);
    ASSERT_TRUE(resolved.Complete) << name;
    std::string code = resolved.Text;
    const CharStringEncoding encoded = EncodeCharString(code, 0, 0, host);
    if (!encoded.Ok) {
      faults.push_back(name + ": the expansion does not encode");
      continue;
    }
    expanded.CharStringBodies[static_cast<std::size_t>(i)] = encoded.Body;

    SummarySink before, after;
    before.summary.Width = original.ShowCharstring(i, true, before).AdvanceWidth;
    after.summary.Width = replaced.ShowCharstring(i, true, after).AdvanceWidth;
    NormalizeContours(before.summary.Contours);
    NormalizeContours(after.summary.Contours);
    if (const std::string why = Differences(before.summary, after.summary); !why.empty())
      faults.push_back(name + ": " + why);
    // FreeType finds the first of two same-named glyphs by name, PostScript
    // prints the last: only names defined once are compared with it.
    const bool once = std::count_if(font.FontListing.begin() + font.CharStringsLine + 1,
                                    font.FontListing.begin() + font.LastCharStringLine + 1,
                                    [&](const ListingLine& line) { return line.Text == name; }) == 1;
    if (const auto theirs = once ? ft.Load(name.substr(1)) : std::nullopt) {
      Rounding rounding;
      rounding.Fractions = HasWord(after.code, "div") || (fontDivides && HasWord(after.code, "seac"));
      if (const std::string why = CompareOutlines(after.summary, *theirs, rounding); !why.empty())
        faults.push_back(name + " (FreeType): " + why);
      ++againstFreeType;
    }
    ++compared;
  }
  for (const std::string& fault : faults) ADD_FAILURE() << path << " " << fault;
  EXPECT_EQ(compared + outOfRange, font.CharStringCount);
  EXPECT_GT(againstFreeType, 0);
  // Messages the expansion may not cause: conversion errors other than the
  // range error counted above, unknown words.
  if (outOfRange == 0)
    for (const std::string& message : host.MessageTexts())
      EXPECT_EQ(message.find("Cannot pack"), std::string::npos) << message;
  RecordProperty("hint_blocks", blocks);
}

INSTANTIATE_TEST_SUITE_P(Installed, TokensOfRealFont, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);

}  // namespace
}  // namespace vorn::test
