// The number nudges (pad +, pad -, with Shift and Alt) on the number under
// the code cursor, and the accent nudges (Alt+arrows) on a seac composite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/edit_context.h"

namespace vorn {

// Adds delta (font units) to the number that starts at the code cursor's
// number byte in the shown charstring or subroutine. Only while the
// "S&ubroutines" view is on, so that the code box matches the body byte for
// byte. The previous body becomes the undo record ("&Undo nudge").
void NudgeNumber(EditContext& ctx, int delta);

// The seac operands the accent nudge and the double-acute command move.
enum class SeacAxis { X, Y, SideBearing };

// Where one operand of the body's first seac stands.
struct SeacOperand {
  std::size_t Offset = 0;  // its first byte
  std::size_t Length = 0;  // its encoded length
  int32_t Value = 0;
};
// asb (SideBearing), adx (X) or ady (Y) of the first seac; nullopt when the
// body has no seac with five numbers before it.
std::optional<SeacOperand> FindSeacOperand(std::string_view body, SeacAxis axis);

// Moves the accent of the selected charstring, shown as a seac composite,
// by delta along the axis; delta 0 only reads. Returns the operand's value
// afterwards; nullopt when there is nothing to move. A multiple-master font
// beeps. No undo record is written.
std::optional<int32_t> NudgeAccent(EditContext& ctx, SeacAxis axis, int delta);

}  // namespace vorn
