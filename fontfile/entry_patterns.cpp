#include "fontfile/entry_patterns.h"

#include <random>

namespace vorn {

namespace {

constexpr std::string_view kSubr1 = "Subroutines of this font were written by Vorn(TM), a Type 1 edit";
constexpr std::string_view kSubr2 =
    "Every subroutine body here begins with two bytes of this text; the bytes after them are the Type 1 "
    "charstring itself....";
constexpr std::string_view kSubr3 = "Vorn(TM) wrote these subroutines; a reader can ignore the lead-in bytes.";
constexpr std::string_view kChar1 = "CharStrings written by Vorn(TM) - PostScript Type 1 font editor, v1.075.";
constexpr std::string_view kChar2 =
    "The four lead-in bytes of every charstring in this font hold a line break and two letters of this text, so "
    "that a font program saved twice is easy to compare; they carry no data.";
constexpr std::string_view kChar3 =
    "Each charstring of this font was encrypted by Vorn(TM) - PostScript Type 1 font editor. The lead-in bytes of "
    "a charstring are free by the Type 1 format; Vorn(TM) fills them with a line break and two letters of this "
    "note.";

static_assert(kSubr1.size() == 64 && kSubr2.size() == 120 && kSubr3.size() == 72);
static_assert(kChar1.size() == 72 && kChar2.size() == 178 && kChar3.size() == 220);

}  // namespace

const std::array<std::string_view, EntryPatternTextCount> SubrPatternTexts{kSubr1, kSubr2, kSubr3};
const std::array<std::string_view, EntryPatternTextCount> CharStringPatternTexts{kChar1, kChar2, kChar3};

std::string EntryPattern(std::string_view text, int k) {
  std::string pattern = "\r\n";
  const int n = static_cast<int>(text.size() / 2);
  if (n == 0 || k < 0) return pattern + "  ";
  const auto at = static_cast<std::size_t>(2 * (k % n));
  pattern += text[at];
  pattern += text[at + 1];
  return pattern;
}

int RandomPatternText() {
  std::random_device device;
  return static_cast<int>(device() % EntryPatternTextCount);
}

}  // namespace vorn
