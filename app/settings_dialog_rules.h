// The value rules of the Settings dialog: what its text fields and sliders
// show on opening and what OK stores. The dialog itself is a widget; the
// rules are here so that they can be tested without one.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorn {

class FontModel;
class ViewTransform;
struct Settings;

namespace settings_dialog {

// The zoom sliders: the X slider runs from 12000 at its left end to 150 at
// its right end.
inline constexpr int ZoomLeftEnd = 12000;
inline constexpr int ZoomRightEnd = 150;
inline constexpr int ZoomSmallStep = 10;
inline constexpr int ZoomLargeStep = 1000;
// The multiple-master sliders, in percent.
inline constexpr int AxisMin = 0;
inline constexpr int AxisMax = 100;
inline constexpr int AxisLargeStep = 10;
inline constexpr int MaxAxes = 4;

// A text field's number: its leading number, 0 when it has none. Leading
// blanks are skipped, a sign is taken, a fraction rounds to the nearest
// whole number (halves to even); values beyond the 16-bit range are held
// at its ends.
int LeadingNumber(std::string_view text);
// How numbers are shown: plain decimal with their sign ("-200", "100").
std::string NumberText(int value);

// What OK stores from a typed number.
int GridSizeOnOk(int typed);       // below 10 becomes 10
int NudgeOnOk(int typed);          // below 1 becomes 1
int FlatnessOnOk(int typed);       // outside 1..100 becomes 10
int GuidelineOnOk(int typed);      // outside -5000..5000 becomes 0
int AutoListFilesOnOk(int typed);  // held within 0..32767

// A caption of the Open font dialog's name options as the name-kind list
// shows it: each single "&" removed, each "&&" turned into "&".
std::string PlainCaption(std::string_view caption);

// A slider's ends, left first; for the zoom sliders the left end is the
// larger value.
struct SliderEnds {
  int Left = 0;
  int Right = 0;
  int Min() const { return Left < Right ? Left : Right; }
  int Max() const { return Left < Right ? Right : Left; }
  friend bool operator==(const SliderEnds&, const SliderEnds&) = default;
};

SliderEnds ZoomXEnds();
// The Y slider's ends: the X slider's times the drawing area's height-to-
// width ratio, rounded.
SliderEnds ZoomYEnds(double heightToWidth);
// While "Arbitrary" is checked, moving one zoom slider moves the other so
// that Y = X x ratio (rounded); the result is held within the slider.
int YForX(int x, double heightToWidth);
int XForY(int y, double heightToWidth);

// An origin slider runs from -2 x to +2 x its dimension's current value.
SliderEnds OriginEnds(int dimension);
// The position that keeps the same fraction of the range when the range
// changes from `before` to `after`.
int KeepFraction(int value, SliderEnds before, SliderEnds after);
// The large step set when the dialog opens: a tenth of the upper end.
int OriginLargeStep(SliderEnds ends);

// Everything the dialog shows and OK stores.
struct Values {
  std::string GridText;
  std::string NudgeText;
  std::string FlatnessText;
  std::string GuidelineText;
  bool EnhancedOpen = false;
  int FontNames = 0;
  std::string AutoListText;
  int ZoomX = 0;  // virtual screen width and height (ViewWidth, ViewHeight)
  int ZoomY = 0;
  bool Arbitrary = false;
  int OriginX = 0;  // the origin offset (ViewLeft, ViewTop)
  int OriginY = 0;
  int AxisCount = 0;
  std::array<int, MaxAxes> Axes{};
};

// What the dialog shows on opening.
Values Opening(const Settings& settings, const ViewTransform& view, const FontModel& font);
// OK: stores every value with its rule. The caller then lays the view out
// again, rebuilds the curve tables, recomputes a multiple-master blend and
// redraws.
void StoreOnOk(const Values& values, Settings& settings, ViewTransform& view, FontModel& font);

}  // namespace settings_dialog
}  // namespace vorn
