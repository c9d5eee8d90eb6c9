// Pasted unbound records: command text from the clipboard bound to a font's
// subroutines (Bind), its hint blocks resolved and the record inserted as a
// charstring or a subroutine; and the same text expanded before and after
// binding, which must give the same code.
//
// Input: a flags byte (bit 0: paste as "UnboundSub " into the subroutines,
// else "UnboundChr " into the charstrings), a host byte, then the record's
// command text and the subroutines' command texts 0, 1, ..., each after
// "|subr|" (a text that does not encode leaves its subroutine empty).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/code_transforms.h"
#include "app/insert_records.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/new_font.h"
#include "fuzz/fuzz_support.h"
#include "pack/bind.h"

namespace {

constexpr std::string_view Separator = "|subr|";
constexpr std::size_t MaxSubrs = 24;
constexpr std::size_t MaxText = 4000;

std::string Encoded(std::string text, vorn::Host& host, bool& ok) {
  const vorn::CharStringEncoding encoding = vorn::EncodeCharString(text, 0, 0, host);
  ok = encoding.Ok;
  return encoding.Body;
}

// The operands a command takes from the bottom of the stack in the
// expansion's model of it (what is left stays for the next command, so
// numbers before a closepath are still there at the next call).
int TakenOperands(std::string_view command) {
  struct Taken {
    std::string_view name;
    int count;
  };
  static constexpr Taken table[] = {
      {"hstem", 2},     {"vstem", 2},     {"rmoveto", 2},   {"rlineto", 2},   {"hsbw", 2},
      {"setcurrentpoint", 2}, {"vmoveto", 1}, {"hlineto", 1}, {"vlineto", 1},   {"hmoveto", 1},
      {"rrcurveto", 6}, {"vstem3", 6},    {"hstem3", 6},    {"vhcurveto", 4}, {"hvcurveto", 4},
      {"sbw", 4},       {"seac", 5},      {"div", 1},       {"pop", -1},
  };
  for (const Taken& t : table)
    if (t.name == command) return t.count;
  return 0;
}

// Whether the stack may hold more numbers than the operand stack does (less
// a margin for the call that binding puts in): code whose meaning the format
// leaves open, which the expansion may cut elsewhere.
bool OverflowsStack(std::string_view text) {
  constexpr int Room = 24 - 2;
  int depth = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // Command names start with a letter; the codec reads any other word that encodes as a number.
    const bool number = !((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'));
    depth = number ? depth + 1 : std::max(0, depth - TakenOperands(word));
    if (depth > Room) return true;
    at = end;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t hostByte = in.Byte();
  std::string_view rest = in.Rest();
  std::vector<std::string> parts;
  while (parts.size() <= MaxSubrs) {
    const std::size_t end = rest.find(Separator);
    parts.emplace_back(rest.substr(0, end).substr(0, MaxText));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + Separator.size());
  }
  for (std::string& part : parts)
    for (char& c : part)
      if (c == '\r' || c == '\n') c = ' ';  // one record

  vorn::QuietHost quiet;
  vorn::FontModel font;
  vorn::CreateNewFont(font, quiet, 0);
  while (font.SubrCount > 0) font.RemoveSubroutine(font.SubrCount - 1);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    bool ok = false;
    const std::string body = Encoded(parts[i], quiet, ok);
    if (!font.AddSubroutine(ok ? body : std::string()))
      vorn::fuzz::Violation("a subroutine of a new font was refused");
  }

  vorn::fuzz::FuzzHost host(hostByte);
  const std::string& text = parts.front();
  bool encodes = false;
  Encoded(text, quiet, encodes);
  const std::string bound = vorn::Bind(font, text, host, {.ShowProgress = (flags & 2) != 0});
  bool boundEncodes = false;
  const std::string boundBody = Encoded(bound, quiet, boundEncodes);
  if (encodes && !boundEncodes) vorn::fuzz::Violation("bound text does not encode");
  // Where neither the text nor a subroutine makes calls of its own, the
  // expansion of a call is the subroutine's code and nothing else (a call
  // that takes its number from a hint replacement's stack depends on what
  // stood before it).
  bool plainCode = text.find("callsubr") == std::string::npos && text.find("callothersubr") == std::string::npos &&
                   !OverflowsStack(text);
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i].find("callsubr") != std::string::npos || parts[i].find("callothersubr") != std::string::npos ||
        OverflowsStack(parts[i]))
      plainCode = false;
  if (encodes && boundEncodes && plainCode) {
    bool ok = false;
    const std::string body = Encoded(text, quiet, ok);
    if (boundBody.size() > body.size()) vorn::fuzz::Violation("binding made the code longer");
    // Calls of the font's subroutines stand for their code: expanded, both
    // are the same code.
    const auto before = vorn::ExpandBody(font, quiet, body);
    const auto after = vorn::ExpandBody(font, quiet, boundBody);
    if (before && after && before->Text != after->Text) vorn::fuzz::Violation("binding changed the code");
  }

  const bool subroutine = flags & 1;
  const std::string record = std::string(subroutine ? "UnboundSub 0 " : "UnboundChr /x ") + text + "\r\n";
  const int line = subroutine ? font.LastSubrLine + 1 : font.LastCharStringLine + 1;
  const int subrs = font.SubrCount;
  const int charStrings = font.CharStringCount;
  const vorn::InsertResult result = vorn::InsertRecords(font, host, line, record);
  if (result.Inserted > 1) vorn::fuzz::Violation("one record inserted more than one line");
  if (font.SubrCount < subrs || font.CharStringCount < charStrings + (subroutine ? 0 : result.Inserted))
    vorn::fuzz::Violation("the paste lost an entry");
  return 0;
}
