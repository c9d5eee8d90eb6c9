// The fixed-width token form of charstring code, in which every number and
// every command takes one 16-bit token, so that repeated code is found by
// plain string searches. A TokenString holds one token per char16_t: a
// search over it can only match whole tokens, which is the token-aligned
// search of the byte form (two bytes a token, low byte first), into which
// TokenBytes and TokensFromBytes turn it for files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/charstring_codec.h"

namespace vorn {

// A number in [NumberFloor, 32767], or a command code below NumberFloor.
using PackToken = int16_t;

inline constexpr PackToken NumberFloor = -32737;

namespace token {
inline constexpr PackToken CallSubr = -32767;
inline constexpr PackToken Return = -32766;
inline constexpr PackToken CallOtherSubr = -32765;
inline constexpr PackToken Pop = -32764;
inline constexpr PackToken SetCurrentPoint = -32763;
inline constexpr PackToken Hsbw = -32762;
inline constexpr PackToken Sbw = -32761;
inline constexpr PackToken EndChar = -32760;
inline constexpr PackToken Seac = -32759;
inline constexpr PackToken HStem = -32758;
inline constexpr PackToken VStem = -32757;
inline constexpr PackToken VStem3 = -32756;
inline constexpr PackToken HStem3 = -32755;
inline constexpr PackToken DotSection = -32754;
inline constexpr PackToken Div = -32753;
inline constexpr PackToken ClosePath = -32752;
inline constexpr PackToken RMoveTo = -32751;
inline constexpr PackToken HMoveTo = -32750;
inline constexpr PackToken VMoveTo = -32749;
inline constexpr PackToken RLineTo = -32748;
inline constexpr PackToken HLineTo = -32747;
inline constexpr PackToken VLineTo = -32746;
inline constexpr PackToken RRCurveTo = -32745;
inline constexpr PackToken VHCurveTo = -32744;
inline constexpr PackToken HVCurveTo = -32743;
// Pseudo-commands around the code of a hint replacement.
inline constexpr PackToken NewHints = -32742;
inline constexpr PackToken EndHints = -32741;
// The end of a record.
inline constexpr PackToken EndToken = -32738;
}  // namespace token

constexpr bool IsNumberToken(PackToken t) { return t >= NumberFloor; }

// One token per char16_t (the token's 16 bits as they stand).
using TokenString = std::u16string;
using TokenView = std::u16string_view;

constexpr char16_t TokenChar(PackToken t) { return static_cast<char16_t>(static_cast<uint16_t>(t)); }
constexpr PackToken CharToken(char16_t c) { return static_cast<PackToken>(static_cast<int16_t>(c)); }

// 1 3 callothersubr pop: what precedes the callsubr of a hint replacement.
inline constexpr char16_t HintCallPrefixTokens[] = {1, 3, TokenChar(token::CallOtherSubr), TokenChar(token::Pop)};
inline constexpr TokenView HintCallPrefix{HintCallPrefixTokens, 4};

// The token of a charstring command; nullopt for one without a token.
std::optional<PackToken> CommandToken(CharStringCommand command);
// The command of a command token; nullopt for the pseudo-commands, EndToken,
// numbers and codes without a command.
std::optional<CharStringCommand> TokenCommand(PackToken t);
// The word of a command token: the command's name, "newhints", "endhints";
// empty for numbers and other codes.
std::string_view TokenName(PackToken t);

// Appends the word of one token and its blank: a number in decimal, a
// command by its name, any other code as "$" and its 16 bits in upper-case
// hexadecimal.
void AppendTokenWord(std::string& text, PackToken t);
// The command text of the tokens up to the first EndToken (or the end).
std::string TokensToText(TokenView tokens);

// The byte form: two bytes a token, low byte first. 1-based byte position p
// of the byte form is token (p - 1) / 2; a token starts at an odd position.
std::string TokenBytes(TokenView tokens);
// A last odd byte is no token and is left out.
TokenString TokensFromBytes(std::string_view bytes);
constexpr std::size_t TokenIndexOfBytePosition(std::size_t position) { return (position - 1) / 2; }
constexpr std::size_t BytePositionOfTokenIndex(std::size_t index) { return 2 * index + 1; }

}  // namespace vorn
