/*
 * Walks command text from left to right, copies what lies between the blocks and puts a subroutine
 * call in place of each block. A block is encoded and compared with the font's subroutines by its
 * bytes; failing that, it is bound and tested for being a single call, and only then added as a
 * new subroutine. An added subroutine belongs to the font at once, so an equal block later on
 * finds it.
 */
#include "pack/hint_blocks.h"

#include <optional>

#include "core/charstring_codec.h"
#include "core/host.h"
#include "core/text_util.h"
#include "pack/pack_messages.h"
#include "pack/standard_subrs.h"

namespace vorn {

namespace {

constexpr std::string_view NewHintsWord = "newhints";
constexpr std::string_view EndHintsWord = "endhints";
constexpr std::string_view CallsOneSuffix = " callsubr return";

// The subroutine that "N callsubr return" calls; -1 for any other text.
int OnlyCall(std::string_view text, int subrCount) {
  // "12 callsubr return" gives 12 when the font has more than 12 subroutines. The suffix alone,
  // without a number before it, gives -1.
  if (text.size() <= CallsOneSuffix.size() || text.substr(text.size() - CallsOneSuffix.size()) != CallsOneSuffix)
    return -1;
  const std::string_view number = text.substr(0, text.size() - CallsOneSuffix.size());
  const std::optional<int> n = text::DigitsValue(number, 9);
  return n && *n < subrCount ? *n : -1;
}

int EqualSubr(const FontModel& font, std::string_view body) {
  const auto count = std::min(static_cast<std::size_t>(font.SubrCount), font.SubrBodies.size());
  for (std::size_t i = 0; i < count; ++i)
    if (font.SubrBodies[i] == body) return static_cast<int>(i);
  return -1;
}

}  // namespace

HintBlockResolution ResolveHintBlocks(FontModel& font, Host& host, std::string_view text, const BindFunction& bind) {
  HintBlockResolution result;
  // Both flags are taken before the walk, so one text gets one form of call even when subroutines
  // are added on the way.
  const bool standard4 = font.SubrCount > 4 && font.SubrBodies.size() > 4 && IsStandardSubr(4, font.SubrBodies[4]);
  const bool nonStandard3 =
      !(font.SubrCount > 3 && font.SubrBodies.size() > 3 && font.SubrBodies[3] == StandardSubrBody(3));

  std::string& out = result.Text;
  out.reserve(text.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find(NewHintsWord, at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find(EndHintsWord, open + NewHintsWord.size());
    if (close == std::string_view::npos) {
      host.MessageBox(pack_messages::NewhintsWithoutEndhints);
      result.Complete = false;
      break;
    }
    const std::size_t inner = open + NewHintsWord.size();
    // The added return makes the block comparable with a whole subroutine body, and turns a block
    // without code into a bare return.
    std::string code = std::string(text.substr(inner, close - inner)) + " return ";
    const CharStringEncoding encoded = EncodeCharString(code, 0, 0, host);
    if (!encoded.Ok) {
      // The encoder said why; a block that does not encode must not match a
      // subroutine emptied of its code.
      result.Complete = false;
      break;
    }

    std::string replacement = " ";
    if (encoded.Body != StandardSubrBody(3) && !nonStandard3) {
      // Without a standard subroutine 3 every block is dropped; none is added.
      int number = EqualSubr(font, encoded.Body);
      if (number < 0) {
        const std::string decoded = DecodeCharString(encoded.Body);
        const std::string bound = bind ? bind(decoded) : decoded;
        const std::string_view trimmed = text::Trim(bound, text::BlanksAndLineEnds);
        number = OnlyCall(trimmed, font.SubrCount);
        if (number < 0) {
          std::string boundText(trimmed);
          CharStringEncoding boundBody = EncodeCharString(boundText, 0, 0, host);
          // If the bound text does not encode, the block's own unbound code becomes the subroutine
          // instead.
          if (!boundBody.Ok) boundBody.Body = encoded.Body;
          // The new subroutine goes to the end, so its number is the count before the addition.
          const int added = font.SubrCount;
          const ModelEdit edit = font.AddSubroutine(std::move(boundBody.Body));
          ReportCountMisses(edit, host);
          if (!edit) {
            host.Beep();
            result.Complete = false;
            break;
          }
          ++font.FontChanged;
          result.AddedSubrs.push_back(added);
          result.LineChanges.insert(result.LineChanges.end(), edit.LineChanges.begin(), edit.LineChanges.end());
          number = added;
        }
      }
      // For subroutine 17 this gives "17 4 callsubr" or "17 1 3 callothersubr pop callsubr". An
      // interpreter without hint replacement may hand back 3 instead of 17, which is why
      // subroutine 3 has to be a bare return.
      replacement = std::to_string(number) + (standard4 ? " 4 callsubr" : " 1 3 callothersubr pop callsubr");
    }
    out.append(text.substr(at, open - at));
    out += replacement;
    at = close + EndHintsWord.size();
  }
  // After an early break, at still stands behind the last resolved block, so the block that failed
  // is copied whole with the rest.
  out.append(text.substr(at));
  if (!result.AddedSubrs.empty()) host.SetStatus(pack_messages::SubroutinesAdded(result.AddedSubrs));
  return result;
}

}  // namespace vorn
