// The metrics editor's drawing of the selected kern pair: the first glyph at
// the origin, the second one after the first's advance width plus the
// amount, through the glyph view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class CharStringDisplay;
class FontModel;
class GlyphView;
struct GlyphViewOptions;

// The names and the amount of a kern pair list text ("/A /V -80").
struct KernPairNames {
  std::string First;
  std::string Second;
  int Amount = 0;
};
std::optional<KernPairNames> ParseKernPairText(std::string_view text);

// Amounts beyond this are drawn as 0: a damaged pair would push the second
// glyph out of sight.
inline constexpr int KernDrawLimit = 4000;

// Draws the pair of that list text over the background, grid and guide
// line, and returns what the status line shows: the amount, or the name
// that is not a charstring of the font & " not found".
std::string DrawKernPair(GlyphView& view, const FontModel& font, const GlyphViewOptions& options,
                         CharStringDisplay& display, std::string_view itemText);

}  // namespace vorn
