// The code text file's import over arbitrary text, into a small font:
// ImportCodeText (or ImportCodeTextFile on a file made from the input). The
// font must stay whole, and what an import made must come back from its own
// export unchanged.
//
// Input: a flags byte (bit 0: read the text from a file; bit 1: export what
// was imported and import that again; bit 2: the font's subroutine 3 is not
// a bare return, so hint blocks are dropped), then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/code_text_file.h"
#include "fuzz/fuzz_support.h"
#include "pack/code_text_import.h"

namespace {

// Builds a font of seven subroutines and one charstring in memory, runs one import on it, and
// checks the line bookkeeping whether or not the import took place. The number of lines outside
// the two arrays is taken before the import and handed to every later check, since no import may
// change it. When asked, the result is exported, imported into a copy and compared body by body.
// Bodies are written as command text and encoded here, from a by-value copy because the encoder
// takes a string it may edit.
std::string Encoded(std::string text, vorn::Host& host) { return vorn::EncodeCharString(text, 0, 0, host).Body; }

vorn::FontModel SmallFont(bool plainSubr3, vorn::Host& host) {
  // The position in this list is the subroutine number, so its length must stay equal to the 7
  // used for the count and the array line. Entry 6 is the one the charstring below calls.
  const std::vector<std::string> subrs = {"3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
                                          "0 2 callothersubr return", plainSubr3 ? "return" : "5 hlineto return",
                                          "1 3 callothersubr pop callsubr return", "", "20 vlineto return"};
  vorn::FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: Fuzz 001.000"});
  font.SubrsLine = 1;
  font.FontListing.push_back({"/Subrs 7 array"});
  font.SubrCount = 7;
  font.SizeSubrArrays(font.SubrCount);
  for (std::size_t i = 0; i < subrs.size(); ++i) {
    font.FontListing.push_back({std::to_string(i)});
    font.SubrBodies[i] = Encoded(subrs[i], host);
  }
  font.LastSubrLine = 8;
  font.FontListing.push_back({"ND"});
  font.CharStringsLine = font.LineCount();
  font.FontListing.push_back({"2 index /CharStrings 1 dict dup begin"});
  font.FontListing.push_back({"/A"});
  font.CharStringCount = 1;
  font.SizeCharStringArrays(1);
  font.CharStringBodies[0] = Encoded("0 500 hsbw 6 callsubr endchar", host);
  font.LastCharStringLine = font.CharStringsLine + 1;
  font.FontListing.push_back({"end"});
  font.FontListing.push_back({"closefile"});
  return font;
}

// Takes the font and the outside line count from before the import; the small font has 14 lines, 7
// subroutines and 1 charstring, so 6.
void CheckWhole(const vorn::FontModel& f, std::size_t outsideLines) {
  using vorn::fuzz::Violation;
  if (f.LastSubrLine - f.SubrsLine != f.SubrCount || f.LastCharStringLine - f.CharStringsLine != f.CharStringCount ||
      f.LastSubrLine >= f.CharStringsLine || f.LastCharStringLine >= f.LineCount())
    Violation("the arrays no longer lie between their landmarks");
  if (f.SubrBodies.size() < static_cast<std::size_t>(f.SubrCount) ||
      f.CharStringBodies.size() < static_cast<std::size_t>(f.CharStringCount))
    Violation("a body array is shorter than its count");
  // There are exactly as many lines as numbers, so if each number is in range and none repeats,
  // every subroutine has its line. The lines may stand in any order.
  std::vector<char> seen(static_cast<std::size_t>(f.SubrCount), 0);
  for (int line = f.SubrsLine + 1; line <= f.LastSubrLine; ++line) {
    const int n = f.SubrNumberOfLine(line);
    if (n < 0 || n >= f.SubrCount || seen[static_cast<std::size_t>(n)]) Violation("a subroutine line without its own number");
    seen[static_cast<std::size_t>(n)] = 1;
  }
  for (int k = 0; k < f.CharStringCount; ++k) {
    // Charstring bodies follow line order, unlike subroutine bodies, which go by the number on the
    // line. The first character, the slash, is cut off before the name is tested.
    if (!vorn::CharStringRecordName(f.LineText(f.CharStringsLine + 1 + k).substr(1)))
      Violation("a charstring name a font program cannot hold");
    if (f.CharStringBodies[static_cast<std::size_t>(k)].size() > 6000) Violation("a body beyond its slot");
  }
  if (static_cast<std::size_t>(f.LineCount() - f.SubrCount - f.CharStringCount) != outsideLines)
    Violation("lines outside the arrays came or went");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::string_view text = in.Rest();
  vorn::fuzz::FuzzHost host;
  vorn::FontModel font = SmallFont((flags & 4) == 0, host);
  const std::size_t outside = static_cast<std::size_t>(font.LineCount() - font.SubrCount - font.CharStringCount);

  vorn::CodeTextImport result;
  if (flags & 1) {
    const vorn::fuzz::InputFolder folder;
    result = vorn::ImportCodeTextFile(font, folder.Write("VORNTM1.TXT", text), host);
  } else {
    result = vorn::ImportCodeText(font, text, host);
  }
  CheckWhole(font, outside);
  if (!result.Done) {
    // A refused import must leave the change mark at zero as well as pass the check above.
    if (font.FontChanged != 0) vorn::fuzz::Violation("an import that did not happen changed the font");
    return 0;
  }
  if ((flags & 2) == 0) return 0;

  // The export of the imported code imports to the same code.
  const std::string exported = vorn::ExportCodeText(font, "/tmp/VORNTM1.TXT", host);
  // The second import goes into a copy, so the first result stays untouched for the comparison.
  vorn::FontModel again = font;
  const vorn::CodeTextImport second = vorn::ImportCodeText(again, exported, host);
  if (!second.Done) {
    // Only a font left without a subroutine or a charstring has nothing to export.
    int defined = 0;
    for (int n = 0; n < font.SubrCount; ++n) defined += font.SubrBodies[static_cast<std::size_t>(n)].empty() ? 0 : 1;
    if (defined != 0 && font.CharStringCount != 0) vorn::fuzz::Violation("an exported font did not import");
    return 0;
  }
  CheckWhole(again, outside);
  if (second.CharsLost != 0 || !second.AddedSubrs.empty()) vorn::fuzz::Violation("the export lost a charstring");
  // The two counts may differ: a number beyond one font's count compares as an empty body, so
  // extra empty subroutines at the end pass.
  for (int n = 0; n < std::max(font.SubrCount, again.SubrCount); ++n) {
    const std::string none;
    const std::string& a = n < font.SubrCount ? font.SubrBodies[static_cast<std::size_t>(n)] : none;
    const std::string& b = n < again.SubrCount ? again.SubrBodies[static_cast<std::size_t>(n)] : none;
    if (a != b) vorn::fuzz::Violation("a subroutine changed through its export");
  }
  if (again.CharStringCount != font.CharStringCount) vorn::fuzz::Violation("charstrings came or went through the export");
  // Charstrings are compared by position, so their order must survive too. Each name line is found
  // from its own font's landmark, because differing subroutine counts shift the lines.
  for (int k = 0; k < font.CharStringCount; ++k)
    if (again.CharStringBodies[static_cast<std::size_t>(k)] != font.CharStringBodies[static_cast<std::size_t>(k)] ||
        again.LineText(again.CharStringsLine + 1 + k) != font.LineText(font.CharStringsLine + 1 + k))
      vorn::fuzz::Violation("a charstring changed through its export");
  return 0;
}
