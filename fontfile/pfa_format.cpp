#include "fontfile/pfa_format.h"

#include <cstdint>

#include "fontfile/pfb_source.h"

namespace vorn {

namespace {

constexpr char SegmentMarker = static_cast<char>(0x80);
constexpr int AsciiSegment = 1;
constexpr int BinarySegment = 2;
constexpr std::size_t HexDigitsPerLine = 64;
constexpr std::string_view Eexec = "eexec";
constexpr std::string_view ClearToMark = "cleartomark";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where the encrypted part begins: behind the first "eexec" and the blanks
// behind it, as a PostScript interpreter skips them; npos without eexec or
// with nothing behind it.
std::size_t EncryptedStart(std::string_view bytes) {
  const std::size_t eexec = bytes.find(Eexec);
  if (eexec == std::string_view::npos) return std::string_view::npos;
  std::size_t at = eexec + Eexec.size();
  while (at < bytes.size() && IsBlank(bytes[at]) && bytes[at] != '\0') ++at;
  if (at == eexec + Eexec.size() || at >= bytes.size()) return std::string_view::npos;
  return at;
}

// Whether the encrypted part is hexadecimal: four hexadecimal digits first,
// as an interpreter tells the two forms apart.
bool IsHexAt(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (HexValue(bytes[at + i]) < 0) return false;
  return true;
}

// Where the hexadecimal begins; npos when the encrypted part is not
// hexadecimal.
std::size_t HexStart(std::string_view bytes) {
  const std::size_t at = EncryptedStart(bytes);
  return at != std::string_view::npos && IsHexAt(bytes, at) ? at : std::string_view::npos;
}

// Where the binary encrypted part of an unsegmented font ends: at the 512
// zeros in front of the last "cleartomark" (binary bytes may themselves be
// zeros or blanks, so the count, not the run, decides), or at the end.
std::size_t BinaryTrailerStart(std::string_view bytes, std::size_t start) {
  constexpr int TrailerZeros = 512;
  const std::size_t mark = bytes.rfind(ClearToMark);
  if (mark == std::string_view::npos || mark < start) return bytes.size();
  std::size_t at = mark;
  int zeros = 0;
  while (at > start && zeros < TrailerZeros) {
    const char c = bytes[at - 1];
    if (c == '0') {
      ++zeros;
    } else if (!IsBlank(c) || c == '\0') {
      break;
    }
    --at;
  }
  return at;
}

// Where the encrypted part's hexadecimal ends and the closing text begins.
std::size_t TrailerStart(std::string_view bytes, std::size_t hexStart) {
  const std::size_t mark = bytes.find(ClearToMark, hexStart);
  if (mark == std::string_view::npos) {
    std::size_t at = hexStart;
    while (at < bytes.size() && (HexValue(bytes[at]) >= 0 || IsBlank(bytes[at]))) ++at;
    return at;
  }
  // Back over the zeros and blanks in front of cleartomark ...
  std::size_t run = mark;
  while (run > hexStart && (bytes[run - 1] == '0' || IsBlank(bytes[run - 1]))) --run;
  // ... to the start of the first whole line of them: the zeros that end
  // the last line of the encrypted part belong to it.
  if (run > hexStart && !IsLineEnd(bytes[run - 1])) {
    while (run < mark && !IsLineEnd(bytes[run])) ++run;
    while (run < mark && IsLineEnd(bytes[run])) ++run;
  }
  return run;
}

void AppendSegment(std::string& out, int type, std::string_view data) {
  out += SegmentMarker;
  out += static_cast<char>(type);
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
  out.append(data);
}

// The line end the clear text uses; LF when it shows none.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

}  // namespace

bool LooksLikePfa(std::string_view bytes) {
  if (bytes.empty() || bytes.front() == SegmentMarker) return false;
  std::size_t at = 0;
  while (at < bytes.size() && IsBlank(bytes[at])) ++at;
  if (bytes.substr(at, 2) != "%!") return false;
  return EncryptedStart(bytes) != std::string_view::npos;
}

std::optional<std::string> PfaToPfb(std::string_view bytes) {
  if (!LooksLikePfa(bytes)) return std::nullopt;
  const std::size_t hexStart = HexStart(bytes);
  if (hexStart == std::string_view::npos) {
    // The binary form without segment headers (".t1" as some systems ship
    // it): the bytes are the binary segment as they stand.
    const std::size_t start = EncryptedStart(bytes);
    const std::size_t trailer = BinaryTrailerStart(bytes, start);
    if (trailer <= start) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() + 32);
    AppendSegment(out, AsciiSegment, bytes.substr(0, start));
    AppendSegment(out, BinarySegment, bytes.substr(start, trailer - start));
    if (trailer < bytes.size()) AppendSegment(out, AsciiSegment, bytes.substr(trailer));
    out += SegmentMarker;
    out += '\x03';
    return out;
  }
  const std::size_t trailer = TrailerStart(bytes, hexStart);
  std::string binary;
  binary.reserve((trailer - hexStart) / 2);
  int high = -1;
  for (std::size_t i = hexStart; i < trailer; ++i) {
    const char c = bytes[i];
    if (IsBlank(c)) continue;
    const int value = HexValue(c);
    if (value < 0) return std::nullopt;
    if (high < 0) {
      high = value;
    } else {
      binary += static_cast<char>(high << 4 | value);
      high = -1;
    }
  }
  if (high >= 0 || binary.empty()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2 + 32);
  AppendSegment(out, AsciiSegment, bytes.substr(0, hexStart));
  AppendSegment(out, BinarySegment, binary);
  if (trailer < bytes.size()) AppendSegment(out, AsciiSegment, bytes.substr(trailer));
  out += SegmentMarker;
  out += '\x03';
  return out;
}

std::optional<std::string> PfbToPfa(std::string_view bytes) {
  const std::vector<PfbSegment> segments = PfbSource::WalkSegments(bytes);
  if (segments.empty()) return std::nullopt;
  std::string_view lineEnd = "\n";
  for (const PfbSegment& s : segments) {
    if (s.Type == AsciiSegment) {
      lineEnd = LineEndOf(bytes.substr(static_cast<std::size_t>(s.Start), static_cast<std::size_t>(s.End - s.Start)));
      break;
    }
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + bytes.size() / 16);
  for (const PfbSegment& s : segments) {
    const std::string_view data =
        bytes.substr(static_cast<std::size_t>(s.Start), static_cast<std::size_t>(s.End - s.Start));
    if (s.Type == AsciiSegment) {
      out.append(data);
      continue;
    }
    // The clear text before it ends with eexec's line end; should it not,
    // the hexadecimal still starts on a line of its own.
    if (!out.empty() && !IsLineEnd(out.back())) out.append(lineEnd);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      out += Digits[byte >> 4];
      out += Digits[byte & 0x0F];
      if ((i + 1) % (HexDigitsPerLine / 2) == 0 || i + 1 == data.size()) out.append(lineEnd);
    }
  }
  return out;
}

bool IsPfaFileName(std::string_view path) {
  constexpr std::string_view Suffix = ".pfa";
  if (path.size() < Suffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - Suffix.size());
  for (std::size_t i = 0; i < Suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Suffix[i]) return false;
  }
  return true;
}

}  // namespace vorn
