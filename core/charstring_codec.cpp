/*
 * Converts Type 1 charstrings between bytes and editable words, and wraps finished bodies as
 * encrypted font entries. Decoding takes items from a CharStringReader and appends one word for
 * each; encoding tidies the text, splits it at separators and tries each word first as a number,
 * then as a command name. Both directions use the CharStringCommands table, so a name added there
 * works both ways. Nothing is kept between calls except the caller's eexec cipher, which
 * EncryptEntry advances, so entries must be encrypted in the order in which they are written.
 */
#include "core/charstring_codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app_title.h"
#include "core/core_messages.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/text_util.h"

namespace vorn {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

void ShowError(Host& host, std::string_view text) { host.MessageBox(text, mb::Ok | mb::IconExclamation, AppTitle); }

std::string Quoted(std::string_view head, std::string_view word) {
  std::string text(head);
  text += word;
  text += '\'';
  return text;
}

// Basic's conversion to an integer: to the nearest, halves to the even one.
double RoundHalfEven(double x) {
  const double down = std::floor(x);
  const double diff = x - down;
  if (diff > 0.5) return down + 1;
  if (diff < 0.5) return down;
  // 2.5 has the even floor 2 and stays there, 3.5 goes up to 4, and -2.5 has the floor -3 and goes
  // up to -2.
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

// --- commands ----------------------------------------------------------------

std::string_view CommandName(CharStringCommand command) {
  for (const auto& entry : CharStringCommands)
    if (entry.Command == command) return entry.Name;
  // AppendItemWord relies on the empty name to write the placeholder word instead.
  return {};
}

std::optional<CharStringCommand> FindCommand(std::string_view name) {
  for (const auto& entry : CharStringCommands)
    if (entry.Name == name) return entry.Command;
  return std::nullopt;
}

std::string CommandBytes(CharStringCommand command) {
  std::string bytes;
  if (command.Escape) bytes += static_cast<char>(EscapeByte);
  bytes += static_cast<char>(command.Code);
  return bytes;
}

std::optional<CharStringCommand> ItemCommand(const CharStringItem& item) {
  switch (item.kind) {
    case CharStringItem::Kind::Command:
      return CharStringCommand{false, static_cast<uint8_t>(item.code)};
    case CharStringItem::Kind::Escape:
      return CharStringCommand{true, static_cast<uint8_t>(item.code)};
    // A truncated item also carries its first byte in code, so it must not be taken for a command
    // here.
    default:
      return std::nullopt;
  }
}

// --- numbers -----------------------------------------------------------------

std::string EncodeNumber(int32_t value) {
  std::string bytes;
  // Widened so that negating the smallest int32_t does not overflow.
  const int64_t v = value;
  const int64_t magnitude = v < 0 ? -v : v;
  if (magnitude <= 107) {
    // -107..107 map to the bytes 32..246, with 0 at 139.
    bytes += static_cast<char>(v + 139);
  } else if (magnitude <= 1131) {
    // Covers 108..1131 in either sign, and the first byte carries the sign. For 1000, w is 892,
    // giving 250 and 124; -1000 gives 254 and 124. CharStringReader undoes this with (250 - 247) *
    // 256 + 124 + 108.
    const int64_t w = magnitude - 108;
    bytes += static_cast<char>(w / 256 + (v > 0 ? 247 : 251));
    bytes += static_cast<char>(w % 256);
  } else {
    // Everything else is the byte 255 and four bytes in two's complement, highest first: 2000
    // becomes 255, 0, 0, 7, 208.
    const auto u = static_cast<uint32_t>(value);
    bytes += static_cast<char>(255);
    bytes += static_cast<char>((u >> 24) & 0xFF);
    bytes += static_cast<char>((u >> 16) & 0xFF);
    bytes += static_cast<char>((u >> 8) & 0xFF);
    bytes += static_cast<char>(u & 0xFF);
  }
  return bytes;
}

DecodedNumber DecodeNumber(std::string_view bytes, Host& host) {
  if (bytes.empty()) return {};
  CharStringReader reader(bytes);
  const CharStringItem item = reader.Next();
  if (item.kind == CharStringItem::Kind::Number) return {item.value, item.length};
  // Commands and escapes end here as well as cut-short numbers. A complete escape still counts as
  // one byte used, so the caller meets its second byte next.
  ShowError(host, std::string(core_msg::InvalidNumber) + std::to_string(static_cast<uint8_t>(bytes[0])));
  // A cut-short number uses up what is left so that a caller's loop ends.
  return {0, item.kind == CharStringItem::Kind::Truncated ? item.length : std::size_t{1}};
}

NumberWord ParseNumberWord(std::string_view word, int32_t& value) {
  value = 0;
  if (word.empty()) return NumberWord::NotANumber;
  const text::ValResult v = text::BasicVal(word);
  if (v.Overflow) return NumberWord::OutOfRange;
  // This test precedes the rounding: a value of 0.4 gets past it and becomes the number 0 below.
  if (v.Value == 0) {
    // Only a word of zeros is the number 0: "-0", "0.0" or "&H0" are not.
    if (word.find_first_not_of('0') != std::string_view::npos) return NumberWord::NotANumber;
    return NumberWord::Number;
  }
  const double rounded = RoundHalfEven(v.Value);
  // The range is checked on the rounded value and before the cast, because converting a double
  // that does not fit is undefined. 2147483647.4 rounds down and is accepted.
  if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return NumberWord::OutOfRange;
  value = static_cast<int32_t>(rounded);
  return NumberWord::Number;
}

// --- text codec --------------------------------------------------------------

void AppendItemWord(std::string& text, const CharStringItem& item) {
  if (item.kind == CharStringItem::Kind::Number) {
    text += std::to_string(item.value);
  } else if (const auto command = ItemCommand(item); command && !CommandName(*command).empty()) {
    text += CommandName(*command);
  } else {
    // An unnamed command or escape, or an item the body's end cuts short
    // (an escape byte or the start of a number as the last bytes).
    text += UnnamedCommandWord;
  }
  text += ' ';
}

std::string DecodeCharString(std::string_view body) {
  // The text grows as needed: a body of escapes alone can exceed the
  // 32000 characters of a fixed buffer.
  std::string text;
  // Only a starting size: a single closepath byte already becomes ten characters.
  text.reserve(body.size() * 4);
  CharStringReader reader(body);
  while (!reader.AtEnd()) AppendItemWord(text, reader.Next());
  return text;
}

// Works in three passes: collapse blanks and find the caret's word (only with a selection), trim,
// then encode. The text stays normalised even when encoding fails, so the caller must show the
// changed text with the returned caret.
CharStringEncoding EncodeCharString(std::string& text, int caret, int selectionLength, Host& host) {
  CharStringEncoding result;
  constexpr std::size_t none = std::string::npos;
  std::size_t caretWordStart = none;
  long long at = caret < 0 ? 0 : caret;

  if (selectionLength != 0) {
    std::string copy;
    copy.reserve(text.size());
    long long newCaret = at;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ' && i > 0 && text[i - 1] == ' ') {
        // Each blank dropped before the caret pulls it back by one. In "10  20" with the caret at
        // 4, the blank at 3 goes and the caret lands on 3, still in front of the 2.
        if (static_cast<long long>(i) < at) --newCaret;
        continue;
      }
      copy += text[i];
    }
    // A run at the start collapsed to its first blank, which stood at 0.
    if (!copy.empty() && copy[0] == ' ') {
      copy.erase(0, 1);
      if (at > 0) --newCaret;
    }
    at = std::clamp<long long>(newCaret, 0, static_cast<long long>(copy.size()));
    const auto pos = static_cast<std::size_t>(at);
    // A caret on a separator selects the following word, even right behind another word: in "10
    // 20", caret 2 selects the word at 3. With only separators ahead no word is selected.
    if (pos < copy.size() && IsSeparator(copy[pos])) {
      std::size_t j = pos;
      while (j < copy.size() && IsSeparator(copy[j])) ++j;
      if (j < copy.size()) caretWordStart = j;
    } else {
      // The word around the caret, or the one that ends at it.
      std::size_t j = pos;
      while (j > 0 && !IsSeparator(copy[j - 1])) --j;
      if (j < copy.size() && !IsSeparator(copy[j])) caretWordStart = j;
    }
    text = std::move(copy);
  }

  // Trim blanks (not CR or LF) and append one blank.
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone is no error: it encodes to an empty body with Ok true.
  if (first == std::string::npos) {
    text = " ";
    at = 0;
    caretWordStart = none;
  } else {
    const std::size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1) + " ";
    // Leading blanks cut off here shift the caret too: in "  5 6", caret 3 becomes 1. A caret
    // inside the removed blanks stops at 0.
    at = std::max<long long>(0, at - static_cast<long long>(first));
    if (caretWordStart != none) caretWordStart = caretWordStart >= first ? caretWordStart - first : none;
  }
  result.Caret = static_cast<int>(std::min<long long>(at, static_cast<long long>(text.size())));

  std::string body;
  // Starts from a fresh result so that no partial body or byte position gets out; only the caret
  // is kept.
  const auto fail = [&](std::string message) {
    ShowError(host, message);
    CharStringEncoding failed;
    failed.Ok = false;
    failed.Caret = result.Caret;
    return failed;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    // Offsets refer to the trimmed text, as caretWordStart does, so the two can be compared below.
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    const std::string_view word = std::string_view(text).substr(start, i - start);

    std::string bytes;
    bool isNumber = false;
    int32_t value = 0;
    switch (ParseNumberWord(word, value)) {
      case NumberWord::OutOfRange:
        return fail(Quoted(core_msg::NumberOutOfRange, word));
      case NumberWord::Number:
        bytes = EncodeNumber(value);
        isNumber = true;
        break;
      case NumberWord::NotANumber:
        if (const auto command = FindCommand(word))
          bytes = CommandBytes(*command);
        else
          return fail(Quoted(core_msg::UnknownCharStringCommand, word));
        break;
    }
    // Tested before appending, so a body of exactly BodySlot bytes is still accepted.
    if (body.size() + bytes.size() > limits::BodySlot)
      return fail(std::string(core_msg::CharStringTooLong) + "\n\n" + std::string(core_msg::MoreThanBytes) +
                  std::to_string(limits::BodySlot) + " bytes.");
    // Taken before the word's bytes are added, hence the + 1 for a 1-based position. In "10 20
    // rlineto" with the caret's word at 3, the body holds one byte and CaretNumberByte becomes 2.
    // Without a caret word, none matches no start.
    if (start == caretWordStart) (isNumber ? result.CaretNumberByte : result.CaretCommandByte) =
                                     static_cast<int>(body.size()) + 1;
    body += bytes;
  }
  result.Body = std::move(body);
  return result;
}

// --- hexadecimal form --------------------------------------------------------

std::string ToHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // char may be signed; without the cast, bytes from 0x80 up could give a negative index into
    // digits.
    const auto b = static_cast<uint8_t>(c);
    text += digits[b >> 4];
    text += digits[b & 0x0F];
  }
  return text;
}

std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  // Empty text passes and gives an empty string, not nullopt. A lone LF at the end is not dropped
  // and makes the text invalid.
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = text::HexDigitValue(text[i]);
    const int low = text::HexDigitValue(text[i + 1]);
    if (high > 15 || low > 15) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// --- encrypted entries -------------------------------------------------------

namespace {

std::string EntryHeader(std::string_view prefix, std::size_t bodyLength, std::string_view rdToken) {
  std::string header(prefix);
  header += ' ';
  // The written length includes the lead-in bytes in front of the body, so a 100-byte body is
  // announced as 104.
  header += std::to_string(bodyLength + limits::LenIV);
  header += ' ';
  header += rdToken;
  header += ' ';
  return header;
}

// The pattern's first four bytes; missing ones are 0.
std::string LeadInPattern(std::string_view pattern) {
  std::string lead(static_cast<std::size_t>(limits::LenIV), '\0');
  for (std::size_t i = 0; i < lead.size() && i < pattern.size(); ++i) lead[i] = pattern[i];
  return lead;
}

}  // namespace

std::string EncryptEntry(std::string_view prefix, std::string_view body, std::string_view pattern,
                         std::string_view rdToken, Type1Cipher& eexec) {
  // The header must be encrypted first, since it advances eexec and the probe has to start from
  // the state that the body will meet.
  std::string entry = eexec.Encrypt(EntryHeader(prefix, body.size(), rdToken));
  // Decrypting the pattern with both layers from the states that will encrypt
  // it makes the stored body begin with the pattern.
  Type1Cipher probe = eexec;
  // The probe is a copy, so working out the lead-in leaves the real cipher where it was. The eexec
  // layer is undone first and the charstring layer second, the reverse of the order in which they
  // are applied below.
  const std::string leadIn = DecryptBytes(probe.Decrypt(LeadInPattern(pattern)), CharStringKey);
  std::string plain = leadIn;
  plain += body;
  entry += eexec.Encrypt(EncryptBytes(plain, CharStringKey));
  return entry;
}

std::string EncryptEntryHex(std::string_view prefix, std::string_view body, std::string_view pattern,
                            std::string_view rdToken) {
  // Only the charstring layer is undone, as this form has no eexec layer. The pattern "AB" is
  // padded with two zero bytes, and the digits then begin with 41420000.
  std::string plain = DecryptBytes(LeadInPattern(pattern), CharStringKey);
  plain += body;
  return EntryHeader(prefix, body.size(), rdToken) + ToHex(EncryptBytes(plain, CharStringKey));
}

}  // namespace vorn
