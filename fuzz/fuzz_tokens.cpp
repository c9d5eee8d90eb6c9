// The token form: an arbitrary body converted in keep or expand mode over a
// small font whose subroutines come from the input too, the tokens read back
// as text, their hint blocks resolved and the text encoded; and the input's
// bytes taken as a token string.
//
// Input: a flags byte (bit 0: keepSubrs; bit 1: keepReturns; bit 2: a
// multiple-master font of two masters; bit 3: the buffer is filled with "?"
// and the write position set from the host byte first), a host byte, then
// the body and the subroutine bodies 0, 1, ..., each after "|subr|".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/limits.h"
#include "fuzz/fuzz_support.h"
#include "pack/hint_blocks.h"
#include "pack/token_conversion.h"
#include "pack/token_form.h"

namespace {

constexpr std::string_view Separator = "|subr|";
constexpr std::size_t MaxSubrs = 40;

vorn::FontModel SmallFont(const std::vector<std::string>& subrs) {
  vorn::FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: FuzzFont 001.000"});
  font.SubrsLine = font.LineCount();
  font.FontListing.push_back({"/Subrs " + std::to_string(subrs.size()) + " array"});
  font.SubrCount = static_cast<int>(subrs.size());
  font.SizeSubrArrays(font.SubrCount);
  for (std::size_t i = 0; i < subrs.size(); ++i) {
    font.FontListing.push_back({std::to_string(i)});
    font.SubrBodies[i] = subrs[i];
  }
  font.LastSubrLine = font.SubrsLine + font.SubrCount;
  font.FontListing.push_back({"ND"});
  font.CharStringsLine = font.LineCount();
  font.FontListing.push_back({"2 index /CharStrings 1 dict dup begin"});
  font.CharStringCount = 1;
  font.SizeCharStringArrays(1);
  font.FontListing.push_back({"/A"});
  font.CharStringBodies[0] = std::string("\x8B\xF8\xEC\x0D\x0E", 5);
  font.LastCharStringLine = font.CharStringsLine + 1;
  font.FontListing.push_back({"end"});
  return font;
}

void CheckBuffer(const vorn::ConversionBuffer& buffer) {
  const int position = buffer.WritePosition();
  if (position < 1 || position % 2 != 1 || buffer.Written() > vorn::ConversionBuffer::Capacity)
    vorn::fuzz::Violation("write position outside the buffer or not at a token");
}

// Every word TokensToText writes is a number, a command name, a
// pseudo-command or "$" and four hexadecimal digits, each after one blank.
void CheckText(std::string_view text, std::size_t tokens) {
  std::size_t words = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    if (blank == 0 || blank == std::string_view::npos) vorn::fuzz::Violation("a word without its blank");
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank + 1);
    ++words;
    int32_t value = 0;
    if (word.front() == '$') {
      if (word.size() != 5) vorn::fuzz::Violation("an other code not in four digits");
    } else if (word != "newhints" && word != "endhints" && !vorn::FindCommand(word) &&
               vorn::ParseNumberWord(word, value) != vorn::NumberWord::Number) {
      vorn::fuzz::Violation("a word that is no token");
    }
  }
  if (words > tokens) vorn::fuzz::Violation("more words than tokens");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t hostByte = in.Byte();
  const std::string_view all = in.Rest();
  std::string_view rest = all;

  std::vector<std::string> parts;
  while (parts.size() <= MaxSubrs) {
    const std::size_t end = rest.find(Separator);
    parts.push_back(std::string(rest.substr(0, end).substr(0, vorn::limits::BodySlot)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + Separator.size());
  }
  const std::string body = parts.front();
  const std::vector<std::string> subrs(parts.begin() + 1, parts.end());
  vorn::FontModel font = SmallFont(subrs);
  if (flags & 4) {
    font.MasterCount = 2;
    font.WeightVector = {0.25f, 0.75f};
  }
  const bool keepSubrs = flags & 1, keepReturns = flags & 2;

  vorn::fuzz::FuzzHost host(hostByte);
  vorn::TokenConversion conversion(font, host);
  if (flags & 8) {
    conversion.Buffer.Fill('?');
    conversion.Buffer.SetWritePosition(hostByte * 61 - 40);
    CheckBuffer(conversion.Buffer);
  } else {
    conversion.Buffer.SetWritePosition(1);
  }
  const std::size_t before = conversion.Buffer.Written();
  const bool ok = vorn::ConvertToTokens(conversion, body, keepSubrs, keepReturns);
  CheckBuffer(conversion.Buffer);
  if (ok != (conversion.LastError == vorn::ConversionError::None))
    vorn::fuzz::Violation("the result and the error disagree");
  if (!ok && conversion.Status.Get() != vorn::PackStatus::Aborted)
    vorn::fuzz::Violation("a failed conversion left the status running");
  // A call's number may be taken back from before where this body began.
  const vorn::TokenView written = conversion.Buffer.WrittenTokens().substr(std::min(before, conversion.Buffer.Written()));
  const std::string text = vorn::TokensToText(written);
  CheckText(text, written.size());
  // Keep mode writes each item as the codec reads it.
  if (ok && keepSubrs && keepReturns && text != vorn::DecodeCharString(body))
    vorn::fuzz::Violation("keep mode differs from the codec's text");

  if (ok && !keepSubrs) {
    const vorn::HintBlockResolution resolved = vorn::ResolveHintBlocks(font, host, text);
    if (resolved.Complete && resolved.Text.find("newhints") != std::string::npos)
      vorn::fuzz::Violation("a complete resolution left a block");
    if (static_cast<int>(resolved.AddedSubrs.size()) != font.SubrCount - static_cast<int>(subrs.size()))
      vorn::fuzz::Violation("added subroutines miscounted");
    std::string code = resolved.Text;
    (void)vorn::EncodeCharString(code, 0, 0, host);
  }
  conversion.Status.Clear();

  // The input itself as tokens: the byte form round trip and its text.
  const vorn::TokenString tokens = vorn::TokensFromBytes(all);
  if (vorn::TokenBytes(tokens) != all.substr(0, all.size() / 2 * 2))
    vorn::fuzz::Violation("the byte form does not round-trip");
  CheckText(vorn::TokensToText(tokens), tokens.size());
  return 0;
}
