// The charstring codec: the input as a binary body (decoded, re-encoded,
// decoded again), as command text (encoded with a caret and a selection
// from two leading bytes), as hexadecimal digits, and as number bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/charstring_codec.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vorn::fuzz::FuzzHost host;

  // Binary body -> text -> body -> text: the second text is the first.
  const std::string text = vorn::DecodeCharString(input);
  std::string editable = text;
  const vorn::CharStringEncoding encoded = vorn::EncodeCharString(editable, 0, 0, host);
  if (encoded.Ok) {
    if (vorn::DecodeCharString(encoded.Body) != text) Violation("decode(encode(text)) differs from text");
  } else if (!encoded.Body.empty()) {
    Violation("a failed encoding left a body");
  }

  // The input as command text, with a caret and a selection inside it.
  if (size >= 2) {
    const std::string_view rest = input.substr(2);
    std::string words(rest);
    const int caret = static_cast<int>(data[0] % (rest.size() + 1));
    const int selection = data[1] % 4;
    const vorn::CharStringEncoding result = vorn::EncodeCharString(words, caret, selection, host);
    if (result.Ok) {
      const auto length = static_cast<int>(result.Body.size());
      if (result.CaretNumberByte < 0 || result.CaretNumberByte > length || result.CaretCommandByte < 0 ||
          result.CaretCommandByte > length)
        Violation("a caret byte outside the body");
    }
  }

  // Hexadecimal: what FromHex takes, ToHex gives back (upper case).
  if (const auto bytes = vorn::FromHex(input)) {
    std::string_view digits = input;
    if (digits.size() >= 2 && digits.substr(digits.size() - 2) == "\r\n") digits.remove_suffix(2);
    if (vorn::ToHex(*bytes) != Upper(digits)) Violation("ToHex(FromHex(x)) differs from x");
  }

  // Numbers: the decoder never takes more than there is, and every value
  // encodes to bytes that decode to it.
  const vorn::DecodedNumber number = vorn::DecodeNumber(input, host);
  if (number.Length > size) Violation("DecodeNumber used more bytes than given");
  if (size >= 4) {
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) << 24 |
                                                 static_cast<std::uint32_t>(data[1]) << 16 |
                                                 static_cast<std::uint32_t>(data[2]) << 8 | data[3]);
    const std::string bytes = vorn::EncodeNumber(value);
    const vorn::DecodedNumber back = vorn::DecodeNumber(bytes, host);
    if (back.Value != value || back.Length != bytes.size()) Violation("EncodeNumber does not decode to its value");
  }
  std::int32_t parsed = 0;
  (void)vorn::ParseNumberWord(input.substr(0, input.find(' ')), parsed);
  return 0;
}
