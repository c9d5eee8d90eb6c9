// A fixture with a small font, the settings and an interpreter over them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "core/font_model.h"
#include "glyph/interpreter.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

class MachineTest : public ::testing::Test {
 protected:
  // Replaces the font; the interpreter keeps referring to the same model.
  void Font(const std::vector<std::string>& subrs,
            const std::vector<std::pair<std::string, std::string>>& glyphs) {
    font = BuildFont(subrs, glyphs);
  }
  Interpreter& Machine() {
    if (!machine) machine = std::make_unique<Interpreter>(font, settings, host);
    return *machine;
  }
  int Ordinal(const std::string& name) const { return font.FindCharStringLine(name) - font.CharStringsLine - 1; }

  // Shows a charstring of the font with diagnostics and returns the events.
  RecordingSink Show(const std::string& name, bool markers = false) {
    RecordingSink sink;
    sink.markers = markers;
    Machine().ShowCharstring(Ordinal(name), true, sink);
    return sink;
  }
  // The outline run over command text alone, from a reset machine.
  RecordingSink Outline(const std::string& text, bool markers = false) {
    RecordingSink sink;
    sink.markers = markers;
    Machine().ResetForCharstring();
    Machine().RunOutline(Body(text), role::Shown, sink);
    return sink;
  }
  std::vector<double> Operands() {
    std::vector<double> v;
    for (int i = 0; i < Machine().OperandStack.Depth(); ++i) v.push_back(Machine().OperandStack.At(i));
    return v;
  }
  bool StatusSeen(const std::string& text) const {
    for (const std::string& s : host.statusHistory)
      if (s == text) return true;
    return false;
  }

  FontModel font;
  Settings settings;
  ScriptedHost host;
  std::unique_ptr<Interpreter> machine;
};

}  // namespace vorn::test
