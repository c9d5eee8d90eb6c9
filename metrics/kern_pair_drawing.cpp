/*
 * Draws two glyphs side by side with the distance a kern pair gives them. The list text is parsed
 * into two names and an amount, and the names become charstring indexes. DrawKernPair then runs
 * the first glyph straight into the view and the second through ShiftedSink, which moves its x
 * coordinates by the first advance width plus the amount. Each drawing pass must lie between
 * BeginTrace and EndTrace.
 */
#include "metrics/kern_pair_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/font_model.h"
#include "core/text_util.h"
#include "glyph/charstring_display.h"
#include "glyph/glyph_view.h"
#include "glyph/view_options.h"

namespace vorn {

namespace {

// Passes a run on to the view with every point moved right by dx.
class ShiftedSink : public GlyphSink {
 public:
  // Keeps a reference to the target, which must outlive this object.
  ShiftedSink(GlyphSink& target, double dx) : target_(target), dx_(dx) {}

  bool WantsText() const override { return target_.WantsText(); }
  bool WantsMarkers() const override { return target_.WantsMarkers(); }
  void MoveTo(GlyphPoint to) override { target_.MoveTo(S(to)); }
  void BeginSubpath(GlyphPoint start) override { target_.BeginSubpath(S(start)); }
  void LineTo(GlyphPoint from, GlyphPoint to) override { target_.LineTo(S(from), S(to)); }
  void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override {
    target_.CurveTo(S(p0), S(p1), S(p2), S(p3));
  }
  void ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) override {
    target_.ClosePath(S(from), S(start), explicitClose);
  }
  void SetCurrentPoint(GlyphPoint from, GlyphPoint to) override { target_.SetCurrentPoint(S(from), S(to)); }
  // A horizontal stem has no x to move. A vertical stem moves its position, while dx is its width
  // and stays.
  void HStem(double y, double dy) override { target_.HStem(y, dy); }
  void VStem(double x, double dx) override { target_.VStem(x + dx_, dx); }
  void Marker(MarkerKind kind, GlyphPoint at) override { target_.Marker(kind, S(at)); }
  void ControlHandle(GlyphPoint from, GlyphPoint to) override { target_.ControlHandle(S(from), S(to)); }
  void Direction(GlyphPoint tail, GlyphPoint tip) override { target_.Direction(S(tail), S(tip)); }
  // wx is a distance, not a position, so it passes unshifted; the target's answer goes back to the
  // caller.
  bool CharacterWidth(GlyphPoint origin, GlyphPoint sideBearing, double wx) override {
    return target_.CharacterWidth(S(origin), S(sideBearing), wx);
  }
  void SetColour(int colour) override { target_.SetColour(colour); }
  void Highlight(bool on) override { target_.Highlight(on); }
  void ClearCodeText() override { target_.ClearCodeText(); }
  void AppendCodeText(std::string_view text) override { target_.AppendCodeText(text); }
  void Note(NoteKind kind, std::string_view text) override { target_.Note(kind, text); }
  void DrawFilled(const FillPolygons& polygons) override {
    // The caller's polygons are const, so a copy is moved. Its points take a whole-number offset:
    // a shift of 642.5 becomes 643 here, while outline points keep the fraction.
    FillPolygons shifted = polygons;
    const auto dx = static_cast<int32_t>(std::lround(dx_));
    for (FillPoint& p : shifted.Points) p.X += dx;
    target_.DrawFilled(shifted);
  }

 private:
  GlyphPoint S(GlyphPoint p) const { return {p.X + dx_, p.Y}; }

  GlyphSink& target_;
  double dx_;
};

int CharStringIndex(const FontModel& font, const std::string& name) {
  const int line = font.FindCharStringLine(name);
  return line > 0 ? line - font.CharStringsLine - 1 : -1;
}

}  // namespace

// Splits at the first and the last blank: in "/A /V -80" these are at 2 and 5, which leaves "/V"
// between them.
std::optional<KernPairNames> ParseKernPairText(std::string_view text) {
  const std::string_view trimmed = text::Trim(text, text::Spaces);
  const std::size_t firstEnd = trimmed.find(' ');
  const std::size_t lastBlank = trimmed.rfind(' ');
  // Equal positions mean that there are only two fields, so one name or the amount is missing.
  if (firstEnd == std::string_view::npos || lastBlank == firstEnd) return std::nullopt;
  KernPairNames names;
  names.First = std::string(trimmed.substr(0, firstEnd));
  names.Second = std::string(text::Trim(trimmed.substr(firstEnd + 1, lastBlank - firstEnd - 1), text::Spaces));
  const auto amount = text::SignedDecimalValue(trimmed.substr(lastBlank + 1));
  // Two blanks in a row between only two fields get past the test above but leave the second name
  // empty.
  if (!amount || names.Second.empty()) return std::nullopt;
  // Limited before the narrowing to int, which also keeps the later std::abs within range.
  names.Amount = static_cast<int>(std::clamp<long long>(*amount, -1000000, 1000000));
  return names;
}

std::string DrawKernPair(GlyphView& view, const FontModel& font, const GlyphViewOptions& options,
                         CharStringDisplay& display, std::string_view itemText) {
  const auto names = ParseKernPairText(itemText);
  if (!names) {
    view.ShowGuides(&font, options);
    return {};
  }
  const int first = CharStringIndex(font, names->First);
  const int second = CharStringIndex(font, names->Second);
  // A missing glyph replaces the amount in the status, the first one taking precedence, but the
  // other glyph is still drawn.
  std::string status = std::to_string(names->Amount);
  if (first < 0)
    status = names->First + " not found";
  else if (second < 0)
    status = names->Second + " not found";
  display.SetOptions(options.Display());
  // A width box that does not fit widens the view and clears it: when the
  // second glyph's did, the pair is drawn once more in the wider view.
  for (int pass = 0; pass < 2; ++pass) {
    view.BeginTrace(options);
    double advance = 0;
    // Without a first glyph the advance stays 0, and the second is placed at the amount alone.
    if (first >= 0) advance = display.ShowCharstring(first, false, view).AdvanceWidth;
    // Noted after the first glyph, so that only a widening during the second one causes another
    // pass.
    const double widthAfterFirst = view.Transform().ViewWidth;
    if (second >= 0) {
      // An advance of 722 and an amount of -80 put the second glyph at 642. An amount of exactly
      // 4000 is still used; the status shows the real amount even when 0 is drawn.
      const int amount = std::abs(names->Amount) > KernDrawLimit ? 0 : names->Amount;
      ShiftedSink shifted(view, advance + amount);
      display.ShowCharstring(second, false, shifted);
    }
    view.EndTrace();
    if (view.Transform().ViewWidth == widthAfterFirst) break;
  }
  return status;
}

}  // namespace vorn
