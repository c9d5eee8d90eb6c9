/*
 * Converts between the settings, view and font on one side and the dialog's texts and slider
 * positions on the other. Opening fills a Values from them; StoreOnOk writes one back, passing
 * each typed text through LeadingNumber and then that field's own limit. The slider functions work
 * out ranges and linked positions in between. No state is kept here, and ToInt16 holds rounded
 * results within the signed 16-bit range.
 */
#include "app/settings_dialog_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/settings.h"
#include "core/font_model.h"
#include "glyph/view_transform.h"

namespace vorn::settings_dialog {

namespace {

constexpr int Int16Min = std::numeric_limits<int16_t>::min();
constexpr int Int16Max = std::numeric_limits<int16_t>::max();

// NaN and values beyond the range are dealt with first, because casting a NaN or a huge double to
// int is undefined. 2.5 gives 2 and 3.5 gives 4.
int ToInt16(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v <= Int16Min) return Int16Min;
  if (v >= Int16Max) return Int16Max;
  return static_cast<int>(std::nearbyint(v));  // the default rounding: halves to even
}

// Halves go away from zero here, so 2.5 gives 3; ToInt16 then receives a whole number and only
// limits it.
int Round(double v) { return ToInt16(std::round(v)); }

}  // namespace

// Stops at the first character that doesn't fit: "-12.5x" gives -12, "99999" gives 32767.
int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Far beyond the 16-bit range the exact value no longer matters.
    if (value < 1e9) value = value * 10 + (text[i] - '0');
    // Advances even when the digit was not added, so a fraction after a very long number is still
    // found.
    ++i;
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      any = true;
    }
  }
  if (!any) return 0;
  return ToInt16(negative ? -value : value);
}

std::string NumberText(int value) { return std::to_string(value); }

// An emptied field arrives as 0 and so stores 10; by the same route nudge becomes 1 and flatness
// 10.
int GridSizeOnOk(int typed) { return typed < 10 ? 10 : typed; }
int NudgeOnOk(int typed) { return typed < 1 ? 1 : typed; }
int FlatnessOnOk(int typed) { return typed < 1 || typed > 100 ? 10 : typed; }
int GuidelineOnOk(int typed) { return typed < -5000 || typed > 5000 ? 0 : typed; }
int AutoListFilesOnOk(int typed) { return std::clamp(typed, 0, 32767); }

std::string PlainCaption(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      // Skips the second "&" of a pair so that it isn't read as a new marker: "A && &B" gives "A &
      // B".
      ++i;
    }
  }
  return out;
}

SliderEnds ZoomXEnds() { return {ZoomLeftEnd, ZoomRightEnd}; }

SliderEnds ZoomYEnds(double heightToWidth) {
  // A ratio of 0.75 gives 9000 and 113; at a ratio of 3 the left end stops at 32767.
  return {Round(ZoomLeftEnd * heightToWidth), Round(ZoomRightEnd * heightToWidth)};
}

int YForX(int x, double heightToWidth) {
  const SliderEnds ends = ZoomYEnds(heightToWidth);
  return std::clamp(Round(x * heightToWidth), ends.Min(), ends.Max());
}

int XForY(int y, double heightToWidth) {
  // Avoids dividing by zero when the drawing area has no height.
  if (heightToWidth <= 0) return ZoomLeftEnd;
  return std::clamp(Round(y / heightToWidth), ZoomRightEnd, ZoomLeftEnd);
}

SliderEnds OriginEnds(int dimension) {
  const int d = std::abs(dimension);
  // Doubling in floating point lets ToInt16 limit the result: 20000 gives -32768..32767.
  return {ToInt16(-2.0 * d), ToInt16(2.0 * d)};
}

int KeepFraction(int value, SliderEnds before, SliderEnds after) {
  const double span = static_cast<double>(before.Max()) - before.Min();
  // Equal ends, as OriginEnds(0) gives, have no fraction to keep.
  if (span <= 0) return std::clamp(value, after.Min(), after.Max());
  // 500 in -1000..1000 is 0.75 of the way, which becomes 1000 in -2000..2000.
  const double fraction = (value - before.Min()) / span;
  return std::clamp(Round(after.Min() + fraction * (static_cast<double>(after.Max()) - after.Min())), after.Min(),
                    after.Max());
}

// The minimum of 1 keeps the slider moving when the upper end is below 10.
int OriginLargeStep(SliderEnds ends) { return std::max(1, ends.Max() / 10); }

Values Opening(const Settings& settings, const ViewTransform& view, const FontModel& font) {
  Values v;
  v.GridText = NumberText(settings.Main.GridFrequencyX);
  v.NudgeText = NumberText(settings.Main.NudgeDistance);
  v.FlatnessText = NumberText(settings.Main.Flatness);
  v.GuidelineText = NumberText(settings.Main.Guideline);
  v.EnhancedOpen = settings.OpenDlg.EnhancedOpenDialog != 0;
  v.FontNames = std::clamp(settings.OpenDlg.FontNames, 0, 2);
  v.AutoListText = NumberText(settings.OpenDlg.AutoListFilesMax);
  v.ZoomX = ToInt16(view.ViewWidth);
  v.ZoomY = ToInt16(view.ViewHeight);
  v.OriginX = ToInt16(view.ViewLeft);
  v.OriginY = ToInt16(view.ViewTop);
  v.AxisCount = std::clamp(font.AxisCount, 0, MaxAxes);
  for (int i = 0; i < MaxAxes; ++i)
    v.Axes[static_cast<std::size_t>(i)] = std::clamp<int>(font.AxisPositions[static_cast<std::size_t>(i)], AxisMin, AxisMax);
  return v;
}

void StoreOnOk(const Values& v, Settings& settings, ViewTransform& view, FontModel& font) {
  const int grid = GridSizeOnOk(LeadingNumber(v.GridText));
  settings.Main.GridFrequencyX = grid;
  settings.Main.GridFrequencyY = grid;
  settings.Main.NudgeDistance = NudgeOnOk(LeadingNumber(v.NudgeText));
  settings.Main.Flatness = FlatnessOnOk(LeadingNumber(v.FlatnessText));
  settings.Main.Guideline = GuidelineOnOk(LeadingNumber(v.GuidelineText));
  settings.OpenDlg.EnhancedOpenDialog = v.EnhancedOpen ? 1 : 0;
  settings.OpenDlg.FontNames = std::clamp(v.FontNames, 0, 2);
  settings.OpenDlg.AutoListFilesMax = AutoListFilesOnOk(LeadingNumber(v.AutoListText));
  // A zero or negative width or height would make the view unusable.
  if (v.ZoomX > 0) view.ViewWidth = v.ZoomX;
  // Width and height are tested separately, so a rejected one keeps its old value while the other
  // is stored.
  if (v.ZoomY > 0) view.ViewHeight = v.ZoomY;
  view.ViewLeft = v.OriginX;
  view.ViewTop = v.OriginY;
  // The count comes from the font, not from the dialog's values; Opening fills all the axes, but
  // those past the count aren't written back.
  const int axes = std::clamp(font.AxisCount, 0, MaxAxes);
  for (int i = 0; i < axes; ++i)
    font.AxisPositions[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(std::clamp(v.Axes[static_cast<std::size_t>(i)], AxisMin, AxisMax));
}

}  // namespace vorn::settings_dialog
