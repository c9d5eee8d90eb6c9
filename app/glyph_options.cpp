/*
 * Translates the stored settings into the option structs that drawing and interpreting use, and
 * writes guideline changes back. View flags are stored as numbers, and any value but zero counts
 * as on. SettingsViewSettings holds a reference, so the Settings object must outlive it.
 */
#include "app/glyph_options.h"

#include "app/settings.h"

namespace vorn {

GlyphViewOptions GlyphViewOptionsFrom(const Settings& settings) {
  const ViewSettings& v = settings.View;
  GlyphViewOptions o;
  o.Character = v.Character != 0;
  o.Closepath = v.Closepath != 0;
  o.Setcurrentpoint = v.Setcurrentpoint != 0;
  o.Subroutines = v.Subroutines != 0;
  o.PenDownPoints = v.PenDownPoints != 0;
  o.AnchorPoints = v.AnchorPoints != 0;
  o.ControlPoints = v.ControlPoints != 0;
  o.PathDirection = v.PathDirection != 0;
  o.Coordinates = v.Coordinates != 0;
  o.CharacterWidth = v.CharacterWidth != 0;
  o.Hinting = v.Hinting != 0;
  o.HintReplacement = v.HintReplacement != 0;
  o.Background = v.Background != 0;
  o.Grid = v.Grid != 0;
  o.Guideline = v.Guideline != 0;
  o.BoundingBox = v.BoundingBox != 0;
  o.CharStrFilled = v.CharStrFilled != 0;
  o.AlternateFill = v.AlternateFill != 0;
  o.GridFrequencyX = settings.Main.GridFrequencyX;
  o.GridFrequencyY = settings.Main.GridFrequencyY;
  // The guideline's height comes from Main, while its on/off flag of the same name comes from
  // View.
  o.GuidelineY = settings.Main.Guideline;
  o.Flatness = settings.Main.Flatness;
  o.SelectedLineThickness = settings.Main.SelectedLineThickness;
  return o;
}

DisplayOptions DisplayOptionsFrom(const Settings& settings) {
  DisplayOptions o;
  o.Flatness = settings.Main.Flatness;
  o.Subroutines = settings.View.Subroutines != 0;
  o.Character = settings.View.Character != 0;
  o.CharStrFilled = settings.View.CharStrFilled != 0;
  return o;
}

// Goes through the display options, so both are derived from the same settings.
MachineOptions MachineOptionsFrom(const Settings& settings) { return DisplayOptionsFrom(settings).Machine(); }

// Built anew on each call, so a guideline just written back shows up in the next read.
GlyphViewOptions SettingsViewSettings::ViewOptions() const { return GlyphViewOptionsFrom(settings_); }

void SettingsViewSettings::SetGuidelineShown(bool shown) { settings_.View.Guideline = shown ? 1 : 0; }

void SettingsViewSettings::SetGuidelineY(int y) { settings_.Main.Guideline = y; }

}  // namespace vorn
