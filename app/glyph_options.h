// The settings object mapped onto what the glyph view, the charstring
// display and the machine read of it, and the guideline the view writes
// back mapped onto the settings.
#pragma once

#include "glyph/charstring_display.h"
#include "glyph/interpreter.h"
#include "glyph/view_options.h"

namespace vorn {

struct Settings;

GlyphViewOptions GlyphViewOptionsFrom(const Settings& settings);
DisplayOptions DisplayOptionsFrom(const Settings& settings);
MachineOptions MachineOptionsFrom(const Settings& settings);

// The window's settings as the glyph view reads and writes them.
class SettingsViewSettings : public GlyphViewSettings {
 public:
  explicit SettingsViewSettings(Settings& settings) : settings_(settings) {}
  GlyphViewOptions ViewOptions() const override;
  void SetGuidelineShown(bool shown) override;
  void SetGuidelineY(int y) override;

 private:
  Settings& settings_;
};

}  // namespace vorn
