// What the glyph view reads of the view settings, and the little it writes
// back (the guideline the mouse places). The window maps its settings onto
// these; the defaults are the settings' own.
#pragma once

#include "glyph/charstring_display.h"
#include "glyph/curve_tables.h"

namespace vorn {

struct GlyphViewOptions {
  // --- what is drawn (the View menu) ----------------------------------------
  bool Character = true;
  bool Closepath = false;
  bool Setcurrentpoint = false;
  bool Subroutines = true;
  bool PenDownPoints = false;
  bool AnchorPoints = false;
  bool ControlPoints = false;
  bool PathDirection = false;
  bool Coordinates = false;
  bool CharacterWidth = false;
  bool Hinting = false;
  bool HintReplacement = false;
  bool Background = false;
  bool Grid = false;
  bool Guideline = false;
  bool BoundingBox = false;
  bool CharStrFilled = false;
  bool AlternateFill = false;
  // --- sizes ------------------------------------------------------------------
  int GridFrequencyX = 100;
  int GridFrequencyY = 100;
  int GuidelineY = 0;
  int Flatness = glyph_limits::DefaultFlatness;
  int SelectedLineThickness = 1;

  DisplayOptions Display() const { return {Flatness, Subroutines, Character, CharStrFilled}; }
};

// The view settings as the window holds them: read at every show and mouse
// action, and the guideline written back at once (the redisplay that
// follows reads it).
class GlyphViewSettings {
 public:
  virtual ~GlyphViewSettings() = default;
  virtual GlyphViewOptions ViewOptions() const = 0;
  virtual void SetGuidelineShown(bool shown) = 0;
  virtual void SetGuidelineY(int y) = 0;
};

// Options held as they are, for the PNG renderer and tests.
class StoredViewSettings : public GlyphViewSettings {
 public:
  StoredViewSettings() = default;
  explicit StoredViewSettings(const GlyphViewOptions& options) : Options(options) {}
  GlyphViewOptions ViewOptions() const override { return Options; }
  void SetGuidelineShown(bool shown) override { Options.Guideline = shown; }
  void SetGuidelineY(int y) override { Options.GuidelineY = y; }
  GlyphViewOptions Options;
};

}  // namespace vorn
