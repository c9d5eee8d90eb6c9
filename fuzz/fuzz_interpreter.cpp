// The charstring interpreter: an arbitrary body run as a charstring of a
// small font, in every kind of run, with subroutines from the input too.
//
// Input: a flags byte (bit 0: CharStrFilled; bit 1: Subroutines view;
// bit 2: a multiple-master font of two masters; bit 3: markers; bits 4-7:
// the Flatness setting, 0 the default), a cursor byte, then the charstring
// body and the subroutine bodies 0, 1, ..., each ended by the separator
// "|subr|". The accent charstring /acute is subroutine 0's body again, so
// that seac has something of the input to draw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"
#include "core/limits.h"
#include "fuzz/fuzz_support.h"
#include "glyph/charstring_display.h"
#include "glyph/interpreter.h"
#include "glyph/polygon_sink.h"

namespace {

constexpr std::string_view Separator = "|subr|";
constexpr std::size_t MaxSubrs = 40;

// Wants everything and asks for one repetition of each outline run, so that
// the driver's repeat path runs too.
class FuzzSink : public vorn::GlyphSink {
 public:
  explicit FuzzSink(bool markers) : markers_(markers) {}
  bool WantsText() const override { return true; }
  bool WantsMarkers() const override { return markers_; }
  bool CharacterWidth(vorn::GlyphPoint, vorn::GlyphPoint, double) override { return widthCalls_++ % 2 == 1; }
  void AppendCodeText(std::string_view text) override { codeBytes_ += text.size(); }

 private:
  bool markers_;
  int widthCalls_ = 0;
  std::size_t codeBytes_ = 0;
};

std::string Slot(std::string_view body) { return std::string(body.substr(0, vorn::limits::BodySlot)); }

// The font the model reader would leave: a listing with the Subrs and
// CharStrings landmarks, and bodies in their arrays.
vorn::FontModel SmallFont(const std::vector<std::string>& subrs, const std::string& shown) {
  vorn::FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: FuzzFont 001.000"});
  font.SubrsLine = font.LineCount();
  font.FontListing.push_back({"/Subrs " + std::to_string(subrs.size()) + " array"});
  font.SubrCount = static_cast<int>(subrs.size());
  font.SizeSubrArrays(font.SubrCount);
  for (std::size_t i = 0; i < subrs.size(); ++i) {
    font.FontListing.push_back({"dup " + std::to_string(i) + " " + std::to_string(subrs[i].size()) + " RD"});
    font.SubrBodies[i] = subrs[i];
  }
  font.LastSubrLine = font.SubrsLine + font.SubrCount;
  font.FontListing.push_back({"ND"});
  font.CharStringsLine = font.LineCount();
  const std::string plain = std::string("\x8B\xF8\xEC\x0D", 4) + "\x0E";  // 0 600 hsbw endchar
  const std::vector<std::pair<std::string, std::string>> glyphs = {
      {"/A", shown}, {"/acute", subrs.empty() ? plain : subrs[0]}, {"/B", plain}, {"/.notdef", plain}};
  font.FontListing.push_back({"2 index /CharStrings " + std::to_string(glyphs.size()) + " dict dup begin"});
  font.CharStringCount = static_cast<int>(glyphs.size());
  font.SizeCharStringArrays(font.CharStringCount);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    font.FontListing.push_back({glyphs[i].first + " " + std::to_string(glyphs[i].second.size()) + " RD"});
    font.CharStringBodies[i] = glyphs[i].second;
  }
  font.LastCharStringLine = font.CharStringsLine + font.CharStringCount;
  font.FontListing.push_back({"end"});
  return font;
}

void CheckMachine(const vorn::Interpreter& machine) {
  const vorn::MachineState& state = machine.State();
  if (state.Nesting != 0) vorn::fuzz::Violation("subroutine nesting left over after a run");
  if (state.Operands.Depth() < 0 || state.Operands.Depth() > vorn::ValueStack::Capacity)
    vorn::fuzz::Violation("operand stack depth out of range");
}

void CheckResult(const vorn::RunResult& result) {
  if (result.RemainingValues < 0 || result.RemainingValues > vorn::ValueStack::Capacity)
    vorn::fuzz::Violation("remaining values out of range");
  if ((result.FaultCount > 0) != result.FirstFault.has_value())
    vorn::fuzz::Violation("fault count and first fault disagree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t cursor = in.Byte();
  std::string_view rest = in.Rest();

  std::vector<std::string> parts;
  while (parts.size() <= MaxSubrs) {
    const std::size_t end = rest.find(Separator);
    parts.push_back(Slot(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + Separator.size());
  }
  const std::string shown = parts.front();
  const std::vector<std::string> subrs(parts.begin() + 1, parts.end());

  vorn::FontModel font = SmallFont(subrs, shown);
  if (flags & 4) {
    font.MasterCount = 2;
    font.WeightVector = {0.25f, 0.75f};
  }
  vorn::DisplayOptions options;
  options.CharStrFilled = flags & 1;
  options.Subroutines = (flags >> 1) & 1;
  if (flags >> 4) options.Flatness = (flags >> 4) * 7;
  vorn::fuzz::FuzzHost host(cursor);
  vorn::CharStringDisplay display(font, host, options);
  vorn::Interpreter& machine = display.Machine();
  FuzzSink sink(flags & 8);

  CheckResult(display.ShowCharstring(0, true, sink));
  CheckMachine(machine);
  options.CharStrFilled = !options.CharStrFilled;
  display.SetOptions(options);
  CheckResult(display.ShowCharstring(0, false, sink));
  CheckMachine(machine);
  (void)display.CharBoundingBox(0);
  (void)display.CharBoundingBox(0, "/A", true);
  CheckMachine(machine);
  const int cursorByte = 1 + cursor % (static_cast<int>(shown.size()) + 2);
  CheckResult(display.CursorReport(0, cursorByte, sink));
  CheckMachine(machine);
  (void)machine.HsbwWidth(shown);
  for (const int mode : {vorn::analysis_mode::BoundingBox, vorn::analysis_mode::Cursor,
                         vorn::analysis_mode::WidthOnly, vorn::analysis_mode::Nesting,
                         vorn::analysis_mode::SeacComponent}) {
    machine.Reset();
    std::vector<bool> called;
    CheckResult(machine.RunAnalysis(shown, mode, &sink, cursorByte, &called));
    CheckMachine(machine);
  }
  machine.Reset();
  vorn::PolygonSink polygons(machine.Curves());
  CheckResult(machine.RunFill(shown, vorn::role::Shown, polygons));
  CheckMachine(machine);
  for (int n = 0; n < static_cast<int>(std::min<std::size_t>(subrs.size(), 4)); ++n) {
    CheckResult(display.ShowSubroutine(n, sink));
    CheckMachine(machine);
  }
  return 0;
}
