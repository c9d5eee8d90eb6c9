// The token codes, their words and the byte form.
#include <gtest/gtest.h>

#include <string>

#include "core/charstring_codec.h"
#include "pack/token_form.h"

namespace vorn {
namespace {

// Pairs a word with its fixed code. The codes in the table run without a gap from -32767 to
// -32741, all below the lowest number token.
struct CodeCase {
  std::string_view Word;
  PackToken Token;
};

// Every command and pseudo-command with its code, as the token form fixes them.
constexpr CodeCase Codes[] = {
    {"callsubr", -32767},   {"return", -32766},    {"callothersubr", -32765}, {"pop", -32764},
    {"setcurrentpoint", -32763}, {"hsbw", -32762}, {"sbw", -32761},           {"endchar", -32760},
    {"seac", -32759},       {"hstem", -32758},     {"vstem", -32757},         {"vstem3", -32756},
    {"hstem3", -32755},     {"dotsection", -32754}, {"div", -32753},          {"closepath", -32752},
    {"rmoveto", -32751},    {"hmoveto", -32750},   {"vmoveto", -32749},       {"rlineto", -32748},
    {"hlineto", -32747},    {"vlineto", -32746},   {"rrcurveto", -32745},     {"vhcurveto", -32744},
    {"hvcurveto", -32743},  {"newhints", -32742},  {"endhints", -32741},
};

TEST(TokenCodes, EveryCommandHasItsCodeAndWord) {
  for (const CodeCase& c : Codes) {
    SCOPED_TRACE(std::string(c.Word));
    EXPECT_FALSE(IsNumberToken(c.Token));
    EXPECT_EQ(TokenName(c.Token), c.Word);
    // The one-token string is a temporary, so its view may be used only within this expression.
    EXPECT_EQ(TokensToText(TokenView(std::u16string(1, TokenChar(c.Token)))), std::string(c.Word) + " ");
    // FindCommand knows the real charstring commands, for which the mapping must work in both
    // directions. The words newhints and endhints exist in token form alone and must not turn into
    // a command.
    if (const auto command = FindCommand(c.Word)) {
      EXPECT_EQ(CommandToken(*command), c.Token);
      EXPECT_EQ(TokenCommand(c.Token), *command);
    } else {
      EXPECT_FALSE(TokenCommand(c.Token).has_value());  // the pseudo-commands
    }
  }
  // EndToken lies between the command codes and the lowest number, so it can be mistaken for
  // neither.
  EXPECT_EQ(token::EndToken, -32738);
  // Every named command of the codec has a token.
  for (const auto& entry : CharStringCommands) EXPECT_TRUE(CommandToken(entry.Command)) << entry.Name;
}

// Of the 65536 codes, the 31 from -32768 to -32738 are set aside and the other 65505 are numbers.
// A charstring number below -32737 therefore cannot be written as a token.
TEST(TokenCodes, NumbersStartAtTheFloor) {
  EXPECT_EQ(NumberFloor, -32737);
  EXPECT_TRUE(IsNumberToken(-32737));
  EXPECT_TRUE(IsNumberToken(32767));
  EXPECT_TRUE(IsNumberToken(0));
  EXPECT_FALSE(IsNumberToken(-32738));
  EXPECT_FALSE(IsNumberToken(-32768));
}

// Adds no EndToken, so a test can place one where it wants it or leave it out.
TokenString Tokens(std::initializer_list<PackToken> list) {
  TokenString s;
  for (const PackToken t : list) s += TokenChar(t);
  return s;
}

TEST(TokensToText, NumbersCommandsAndOtherCodes) {
  EXPECT_EQ(TokensToText(Tokens({0, 500, token::Hsbw, token::EndChar})), "0 500 hsbw endchar ");
  EXPECT_EQ(TokensToText(Tokens({-32737, 32767, -1, 107, -108})), "-32737 32767 -1 107 -108 ");
  // Codes without a word: the 16 bits in hexadecimal.
  EXPECT_EQ(TokensToText(Tokens({-32768, -32740, -32739})), "$8000 $801C $801D ");
  EXPECT_EQ(TokensToText(Tokens({})), "");
}

// What follows the first EndToken is ignored, even a further number or a second EndToken; one at
// the very start gives an empty text.
TEST(TokensToText, StopsAtTheFirstEndToken) {
  EXPECT_EQ(TokensToText(Tokens({1, 2, token::RLineTo, token::EndToken, 5, token::EndToken})), "1 2 rlineto ");
  EXPECT_EQ(TokensToText(Tokens({token::EndToken, 5})), "");
}

// Tries all 65505 number tokens. The assertion ends the test at the first wrong one instead of
// printing thousands of failures.
TEST(TokensToText, EveryNumberTokenReadsBackAsItsValue) {
  for (int v = NumberFloor; v <= 32767; ++v) {
    const std::string text = TokensToText(Tokens({static_cast<PackToken>(v)}));
    ASSERT_EQ(text, std::to_string(v) + " ");
  }
}

// The callsubr itself is not part of the prefix. With the subroutine number in front, these four
// make up the five tokens that mark a hint replacement.
TEST(HintCallPrefix, IsOneThreeCallothersubrPop) {
  ASSERT_EQ(HintCallPrefix.size(), 4u);
  EXPECT_EQ(TokensToText(HintCallPrefix), "1 3 callothersubr pop ");
}

TEST(TokenBytes, LowByteFirstAndBack) {
  const TokenString tokens = Tokens({1, -1, 0x1234, token::CallSubr, NumberFloor});
  const std::string bytes = TokenBytes(tokens);
  ASSERT_EQ(bytes.size(), 10u);
  // The casts matter where char is signed: a byte 0xFF would otherwise compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 0x34);
  EXPECT_EQ(static_cast<uint8_t>(bytes[5]), 0x12);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 0x01);  // -32767 = 0x8001
  EXPECT_EQ(static_cast<uint8_t>(bytes[7]), 0x80);
  EXPECT_EQ(TokensFromBytes(bytes), tokens);
  EXPECT_EQ(TokensFromBytes(bytes + "x"), tokens);  // a last odd byte is no token
  // Byte positions count from 1, so token i begins at 2 * i + 1: index 4 is at position 9. The
  // conversion buffer's write position counts the same way.
  EXPECT_EQ(TokenIndexOfBytePosition(1), 0u);
  EXPECT_EQ(TokenIndexOfBytePosition(3), 1u);
  EXPECT_EQ(BytePositionOfTokenIndex(4), 9u);
}

TEST(TokenString, SearchesMatchWholeTokensOnly) {
  // In bytes, 0x0100 0x0001 holds 00 01 01 00 and so the byte pair 01 01 at
  // an even position; as tokens it holds no token 0x0101.
  const TokenString s = Tokens({0x0100, 0x0001});
  EXPECT_EQ(s.find(TokenChar(0x0101)), TokenString::npos);
  // The byte search finds 01 01 across the border of the two tokens, a match that is no token at
  // all. Searching the token string itself rules such hits out.
  EXPECT_NE(TokenBytes(s).find("\x01\x01"), std::string::npos);
}

}  // namespace
}  // namespace vorn
