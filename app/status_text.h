// What the status line holds: diagnostics begin with a blank, informational
// texts do not. The cursor report's key hints (" Expound subr: Alt+X ...",
// " Decompose: Alt+D") begin with a blank too, but they report no fault:
// a command that leaves a diagnostic in place replaces them.
#pragma once

#include <string_view>

#include "glyph/glyph_messages.h"

namespace vorn {

inline bool IsKeyHint(std::string_view status) {
  return status == glyph_messages::ExpoundOrJump || status == glyph_messages::DecomposeHint;
}

inline bool IsDiagnostic(std::string_view status) {
  return !status.empty() && status.front() == ' ' && !IsKeyHint(status);
}

}  // namespace vorn
