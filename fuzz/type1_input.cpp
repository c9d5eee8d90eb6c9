/*
 * Builds PFB and PFA inputs from one plain-text font program. Split cuts the text at "eexec" and
 * "closefile" and encrypts the middle part in two passes, the bodies with CharKey and then the
 * whole with EexecKey. BuildPfb wraps the result in segments, BuildPfa writes it as hexadecimal. A
 * text with nothing after "eexec" stays clear text in both.
 */
#include "fuzz/type1_input.h"

#include <algorithm>

namespace vorn::fuzz {

namespace {

constexpr std::uint16_t EexecKey = 55665;
constexpr std::uint16_t CharKey = 4330;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Charstring-encrypts every body of the plain private part in place: the n
// bytes after "n RD " or "n -| " (the body's four lead-in bytes included).
void EncryptBodies(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // A number counts at the start of the text or after a space. In "dup 5 23 RD " the 5 is tried
    // first, fails because " 23" follows it, and the scan goes on to 23.
    if (!IsDigit(text[i]) || (i > 0 && text[i - 1] != ' ')) {
      ++i;
      continue;
    }
    std::size_t j = i;
    std::size_t n = 0;
    while (j < text.size() && IsDigit(text[j])) {
      // Further digits are skipped once n reaches 1,000,000, so a long digit run cannot overflow
      // it.
      if (n < 1'000'000) n = n * 10 + static_cast<std::size_t>(text[j] - '0');
      ++j;
    }
    const std::string_view after = std::string_view(text).substr(j);
    if (after.size() >= 4 && after[0] == ' ' && (after.substr(1, 2) == "RD" || after.substr(1, 2) == "-|") &&
        after[3] == ' ') {
      const std::size_t start = j + 4;
      const std::size_t count = std::min(n, text.size() - start);
      Encrypt(text, start, count, CharKey);
      // Jumps over the body, whose encrypted bytes could otherwise pass for another "n RD ".
      i = start + count;
    } else {
      i = j;
    }
  }
}

void AppendSegment(std::string& out, int type, std::string_view data) {
  out += static_cast<char>(128);
  out += static_cast<char>(type);
  const auto n = static_cast<std::uint32_t>(data.size());
  // The length goes low byte first: 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(data);
}

std::size_t AfterLineEnds(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
  return at;
}

// The three parts of a font program in plain text: the clear text through
// the line with "eexec", the private part through the line with
// "closefile" (encrypted here), and the rest.
struct Parts {
  // clear and rest are views into the caller's text, which must outlive Parts; secret is a copy
  // because it is encrypted in place.
  std::string_view clear;
  std::string secret;
  std::string_view rest;
  bool encrypted = false;
};

Parts Split(std::string_view text) {
  const std::size_t eexec = text.find("eexec");
  const std::size_t clearEnd = eexec == std::string_view::npos ? text.size() : AfterLineEnds(text, eexec + 5);
  std::size_t privateEnd = text.size();
  const std::size_t close = text.find("closefile", clearEnd);
  if (close != std::string_view::npos) privateEnd = AfterLineEnds(text, close + 9);
  Parts parts;
  parts.clear = text.substr(0, clearEnd);
  if (clearEnd < text.size()) {
    parts.encrypted = true;
    parts.secret.assign(text.substr(clearEnd, privateEnd - clearEnd));
    // The bodies come first, while "n RD " can still be read; the eexec pass then covers them as
    // well.
    EncryptBodies(parts.secret);
    Encrypt(parts.secret, 0, parts.secret.size(), EexecKey);
    parts.rest = text.substr(privateEnd);
  }
  return parts;
}

}  // namespace

void Encrypt(std::string& bytes, std::size_t from, std::size_t count, std::uint16_t key) {
  std::uint16_t r = key;
  for (std::size_t i = from; i < from + count; ++i) {
    const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i]) ^ (r >> 8));
    // The key moves on with the cipher byte, not the plain one. From key 55665 a zero byte becomes
    // 217, and the next key is 54849.
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
    bytes[i] = static_cast<char>(c);
  }
}

std::string BuildPfb(std::string_view text, bool blocks) {
  const Parts parts = Split(text);
  std::string out;
  AppendSegment(out, 1, parts.clear);
  if (parts.encrypted) {
    // Steps of 97 split 200 bytes into 97, 97 and 6; the size plus one gives a single segment.
    const std::size_t block = blocks ? 97 : parts.secret.size() + 1;
    for (std::size_t at = 0; at < parts.secret.size(); at += block)
      AppendSegment(out, 2, std::string_view(parts.secret).substr(at, block));
    if (!parts.rest.empty()) AppendSegment(out, 1, parts.rest);
  }
  out += static_cast<char>(128);
  out += static_cast<char>(3);
  return out;
}

std::string BuildPfa(std::string_view text, std::size_t digits, bool upper, std::string_view lineEnd) {
  const Parts parts = Split(text);
  std::string out(parts.clear);
  if (!parts.encrypted) return out;
  const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // A byte takes two digits, so 5 digits give 2 bytes a line; the minimum of 1 keeps the modulo
  // below from dividing by zero.
  const std::size_t perLine = std::max<std::size_t>(digits / 2, 1);
  for (std::size_t at = 0; at < parts.secret.size(); ++at) {
    const auto byte = static_cast<unsigned char>(parts.secret[at]);
    out += hex[byte >> 4];
    out += hex[byte & 15];
    if ((at + 1) % perLine == 0 || at + 1 == parts.secret.size()) out += lineEnd;
  }
  out.append(parts.rest);
  return out;
}

}  // namespace vorn::fuzz
