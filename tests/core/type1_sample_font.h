// Test helper: the subroutine and charstring bodies of a real PFB font,
// decrypted here with our own cipher (independent of the PFB reader).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/type1_crypt.h"
#include "tests/support/real_fonts.h"

namespace vorn::test {

// Ends in a slash so that a file name can be appended directly.
inline const std::string SampleFontFolder = SystemType1Folder() + "/";
inline const std::vector<std::string> SampleFonts = {"NimbusSans-Regular.pfb", "NimbusRoman-Italic.pfb",
                                                     "C059-Bold.pfb", "StandardSymbolsPS.pfb",
                                                     "D050000L.pfb", "Z003-MediumItalic.pfb"};

// What LoadSampleFont takes from one font. Subrs are keyed by their number and CharStrings by
// glyph name without the slash; both hold decrypted bodies without lead-in bytes.
struct SampleFont {
  std::string EexecPlain;  // the decrypted eexec part, lead-in bytes included
  std::map<int, std::string> Subrs;
  std::map<std::string, std::string> CharStrings;
  // Subroutines and charstrings share this one list.
  std::vector<std::string> EncryptedBodies;  // as stored, in file order
};

// Concatenated segments of one PFB type (1 text, 2 binary).
inline std::optional<std::string> PfbSegments(const std::string& bytes, int type) {
  std::string out;
  std::size_t at = 0;
  // Two bytes are enough to go on, because the end marker, type 3, has no length field. The full
  // six are checked after that.
  while (at + 2 <= bytes.size() && static_cast<uint8_t>(bytes[at]) == 0x80) {
    const int segType = static_cast<uint8_t>(bytes[at + 1]);
    if (segType == 3) break;
    if (at + 6 > bytes.size()) return std::nullopt;
    // The length is stored low byte first: 00 02 00 00 is 512. The top byte is widened to unsigned
    // before the shift, as a value of 80 hex or more would not fit a signed int.
    const uint32_t len = static_cast<uint8_t>(bytes[at + 2]) | static_cast<uint8_t>(bytes[at + 3]) << 8 |
                         static_cast<uint8_t>(bytes[at + 4]) << 16 |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 5])) << 24;
    at += 6;
    if (at + len > bytes.size()) return std::nullopt;
    if (segType == type) out += bytes.substr(at, len);
    at += len;
  }
  // Bytes that do not start with the 80 marker give an empty string and not nullopt;
  // LoadSampleFont then fails because it finds no /Subrs.
  return out;
}

// Accepts no sign and no empty text, so the conversions to numbers further down are given digits.
inline bool IsDecimal(const std::string& token) {
  return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

inline std::optional<SampleFont> LoadSampleFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto binary = PfbSegments(bytes, 2);
  if (!binary) return std::nullopt;
  SampleFont font;
  font.EexecPlain = DecryptBytes(*binary, EexecKey);
  const std::string& p = font.EexecPlain;

  std::size_t at = p.find("/Subrs");
  if (at == std::string::npos) return std::nullopt;
  // The scan begins on the line after /Subrs, so nothing before it is collected.
  at = p.find('\n', at);
  if (at == std::string::npos) return std::nullopt;
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  // Moves pos behind the token, onto the blank that ended it. At the end of the text it returns an
  // empty string.
  const auto nextToken = [&](std::size_t& pos) {
    while (pos < p.size() && isSpace(p[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < p.size() && !isSpace(p[pos])) ++pos;
    return p.substr(start, pos - start);
  };
  while (at < p.size()) {
    const std::string token = nextToken(at);
    if (token.empty()) break;
    if (token == "closefile") break;
    // Two forms are wanted: "dup 5 23 RD" before a subroutine and "/A 40 RD" before a charstring,
    // each followed by as many bytes as the second number says.
    if (token != "dup" && token[0] != '/') continue;
    // Looks ahead on a copy. If the form does not match, the scan resumes right after the first
    // token, so an entry that starts among the tokens just read is not lost.
    std::size_t look = at;
    const std::string key = token == "dup" ? nextToken(look) : token.substr(1);
    if (token == "dup" && !IsDecimal(key)) continue;
    const std::string length = nextToken(look);
    if (!IsDecimal(length)) continue;
    const std::string rd = nextToken(look);
    if (rd != "RD" && rd != "-|") continue;
    // Exactly one is skipped, since the encrypted bytes may themselves begin with a value that
    // looks like a blank.
    ++look;  // the one blank before the binary
    const std::size_t n = std::stoul(length);
    if (look + n > p.size()) return std::nullopt;
    const std::string encrypted = p.substr(look, n);
    font.EncryptedBodies.push_back(encrypted);
    const std::string body = DecryptCharStringBody(encrypted, 4);
    if (token == "dup")
      font.Subrs[std::stoi(key)] = body;
    else
      font.CharStrings[key] = body;
    // Jumps over the binary, whose bytes could otherwise be taken for tokens.
    at = look + n;
  }
  return font;
}

}  // namespace vorn::test
