// A fixture with a small font, the display options and a charstring
// display (and its machine) over them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "glyph/interpreter.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

class MachineTest : public ::testing::Test {
 protected:
  // Replaces the font; the display keeps referring to the same model.
  void Font(const std::vector<std::string>& subrs,
            const std::vector<std::pair<std::string, std::string>>& glyphs) {
    font = BuildFont(subrs, glyphs);
  }
  // The options are read at every use, as the window's settings are.
  CharStringDisplay& Display() {
    if (!display) display = std::make_unique<CharStringDisplay>(font, host);
    display->SetOptions(options);
    return *display;
  }
  Interpreter& Machine() { return Display().Machine(); }
  int Ordinal(const std::string& name) const { return font.FindCharStringLine(name) - font.CharStringsLine - 1; }

  // Shows a charstring of the font with diagnostics and returns the events.
  RecordingSink Show(const std::string& name, bool markers = false) {
    RecordingSink sink;
    sink.markers = markers;
    shown = Display().ShowCharstring(Ordinal(name), true, sink);
    return sink;
  }
  // The outline run over command text alone, from a reset machine.
  RecordingSink Outline(const std::string& text, bool markers = false) {
    RecordingSink sink;
    sink.markers = markers;
    Machine().Reset();
    Machine().RunOutline(Body(text), role::Shown, sink);
    return sink;
  }
  std::vector<double> Operands() {
    std::vector<double> v;
    const ValueStack& operands = Machine().State().Operands;
    for (int i = 0; i < operands.Depth(); ++i) v.push_back(operands.At(i));
    return v;
  }
  bool StatusSeen(const std::string& text) const {
    for (const std::string& s : host.statusHistory)
      if (s == text) return true;
    return false;
  }

  FontModel font;
  DisplayOptions options;
  ScriptedHost host;
  std::unique_ptr<CharStringDisplay> display;
  RunResult shown;  // what the last Show found
};

}  // namespace vorn::test
