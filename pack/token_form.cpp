/*
 * Translates between tokens and their other forms: charstring commands, readable words and bytes
 * for files. One table in code order serves both directions for commands, by index from a token
 * and by search from a command. Numbers need no table, as a token at or above NumberFloor is its
 * own value. The byte functions put the low byte first whatever the machine's own byte order.
 */
#include "pack/token_form.h"

#include <array>
#include <charconv>

namespace vorn {

namespace {

struct TokenEntry {
  PackToken Token;
  CharStringCommand Command;
  std::string_view Name;
};

// The command tokens in code order, from callsubr (-32767) to hvcurveto.
constexpr std::array<TokenEntry, 25> CommandTokens{{
    {token::CallSubr, cmd::CallSubr, "callsubr"},
    {token::Return, cmd::Return, "return"},
    {token::CallOtherSubr, cmd::CallOtherSubr, "callothersubr"},
    {token::Pop, cmd::Pop, "pop"},
    {token::SetCurrentPoint, cmd::SetCurrentPoint, "setcurrentpoint"},
    {token::Hsbw, cmd::Hsbw, "hsbw"},
    {token::Sbw, cmd::Sbw, "sbw"},
    {token::EndChar, cmd::EndChar, "endchar"},
    {token::Seac, cmd::Seac, "seac"},
    {token::HStem, cmd::HStem, "hstem"},
    {token::VStem, cmd::VStem, "vstem"},
    {token::VStem3, cmd::VStem3, "vstem3"},
    {token::HStem3, cmd::HStem3, "hstem3"},
    {token::DotSection, cmd::DotSection, "dotsection"},
    {token::Div, cmd::Div, "div"},
    {token::ClosePath, cmd::ClosePath, "closepath"},
    {token::RMoveTo, cmd::RMoveTo, "rmoveto"},
    {token::HMoveTo, cmd::HMoveTo, "hmoveto"},
    {token::VMoveTo, cmd::VMoveTo, "vmoveto"},
    {token::RLineTo, cmd::RLineTo, "rlineto"},
    {token::HLineTo, cmd::HLineTo, "hlineto"},
    {token::VLineTo, cmd::VLineTo, "vlineto"},
    {token::RRCurveTo, cmd::RRCurveTo, "rrcurveto"},
    {token::VHCurveTo, cmd::VHCurveTo, "vhcurveto"},
    {token::HVCurveTo, cmd::HVCurveTo, "hvcurveto"},
}};
// -32743 + 32767 + 1 = 25 entries. This proves only the count; the order of the rows must match
// the codes as well, because EntryOf finds a row by its distance from callsubr.
static_assert(token::HVCurveTo - token::CallSubr + 1 == CommandTokens.size());

constexpr const TokenEntry* EntryOf(PackToken t) {
  // Numbers, newhints, endhints and EndToken all lie above hvcurveto, so they get no entry.
  if (t < token::CallSubr || t > token::HVCurveTo) return nullptr;
  return &CommandTokens[static_cast<std::size_t>(t - token::CallSubr)];
}

constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace

std::optional<PackToken> CommandToken(CharStringCommand command) {
  for (const TokenEntry& entry : CommandTokens)
    if (entry.Command == command) return entry.Token;
  return std::nullopt;
}

std::optional<CharStringCommand> TokenCommand(PackToken t) {
  if (const TokenEntry* entry = EntryOf(t)) return entry->Command;
  return std::nullopt;
}

std::string_view TokenName(PackToken t) {
  if (const TokenEntry* entry = EntryOf(t)) return entry->Name;
  if (t == token::NewHints) return "newhints";
  if (t == token::EndHints) return "endhints";
  return {};
}

void AppendTokenWord(std::string& text, PackToken t) {
  if (IsNumberToken(t)) {
    // The longest number, -32737, takes six characters, so to_chars cannot run out of room.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(t)).ptr;
    text.append(digits, end);
  } else if (const std::string_view name = TokenName(t); !name.empty()) {
    text += name;
  } else {
    // EndToken has no name and comes out here as $801E when passed in directly; TokensToText stops
    // before it.
    const auto bits = static_cast<uint16_t>(t);
    text += '$';
    for (int shift = 12; shift >= 0; shift -= 4) text += HexDigits[(bits >> shift) & 0xF];
  }
  text += ' ';
}

std::string TokensToText(TokenView tokens) {
  std::string text;
  // Most words are short numbers: about four characters a token.
  text.reserve(tokens.size() * 5);
  for (const char16_t c : tokens) {
    const PackToken t = CharToken(c);
    if (t == token::EndToken) break;
    AppendTokenWord(text, t);
  }
  return text;
}

std::string TokenBytes(TokenView tokens) {
  std::string bytes(tokens.size() * 2, '\0');
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // The unsigned bits are split, so negative tokens work too: 300 (0x012C) becomes the bytes 2C
    // 01, and -1 becomes FF FF.
    const auto bits = static_cast<uint16_t>(tokens[i]);
    bytes[2 * i] = static_cast<char>(bits & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  return bytes;
}

TokenString TokensFromBytes(std::string_view bytes) {
  // The halved size drops an odd last byte: five bytes give two tokens.
  TokenString tokens(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Without the cast to an unsigned byte, a low byte of 0x80 or more could be sign-extended and
    // overwrite the high half.
    const auto low = static_cast<uint8_t>(bytes[2 * i]);
    const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
    tokens[i] = static_cast<char16_t>(low | (high << 8));
  }
  return tokens;
}

}  // namespace vorn
