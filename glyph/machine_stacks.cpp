#include "glyph/machine_stacks.h"

#include <algorithm>
#include <cmath>

#include "core/font_model.h"

namespace vorn {

void ValueStack::Compact() {
  std::copy(values_.begin() + base_, values_.begin() + top_, values_.begin());
  top_ -= base_;
  base_ = 0;
}

double BoundedValue(double v) {
  constexpr double limit = 2147483648.0;
  return std::isnan(v) ? 0 : std::clamp(v, -limit, limit);
}

void MachineStacks::MoveArguments(int32_t count) {
  // More than both stacks hold changes nothing further but the time spent.
  const int moves = std::clamp<int32_t>(count, 0, 2 * ValueStack::Capacity);
  for (int i = 0; i < moves; ++i) PushOther(Pop());
}

bool MachineStacks::OtherSubr(int32_t k, const FontModel& font) {
  switch (k) {
    case 0:  // flex end: the height goes, the end point stays for the two pops
      PopOther();
      break;
    case 1:  // flex start and flex point: nothing on the stacks
    case 2:
    case 3:  // hint replacement: the subroutine number stays for the pop
      break;
    case 14:
    case 15:
    case 16:
    case 17:
      Blend(k - 13, font);
      break;
    case 18:
      Blend(6, font);
      break;
    case 19:
      PopOther();
      break;
    case 20: {
      const Value a = PopOther(), b = PopOther();
      PushOther(BoundedValue(a + b));
      break;
    }
    case 21: {  // arg1 - arg2; the first argument is on top
      PushTemp(PopOther());
      const Value b = PopOther(), a = PopTemp();
      PushOther(BoundedValue(a - b));
      break;
    }
    case 22: {
      const Value a = PopOther(), b = PopOther();
      PushOther(BoundedValue(a * b));
      break;
    }
    case 23: {  // arg1 / arg2
      PushTemp(PopOther());
      const Value b = PopOther(), a = PopTemp();
      if (b == 0) {
        // As div does: a division by zero must not end the program.
        PushOther(1);
        faults_.StackFault(FaultKind::DivisionByZero);
      } else {
        PushOther(BoundedValue(a / b));
      }
      break;
    }
    case 24:
      PopOther();
      PopOther();
      break;
    case 25:
      break;
    case 27: {  // ifelse: s1 on top, then s2, v1, v2
      PushTemp(PopOther());
      PushTemp(PopOther());
      const Value v1 = PopOther(), v2 = PopOther();
      const Value s2 = PopTemp(), s1 = PopTemp();
      PushOther(v1 <= v2 ? s1 : s2);
      break;
    }
    case 28:
      // A "random" number in [0, 1): always 0, so that a glyph looks the
      // same every time it is shown.
      PushOther(0);
      break;
    default:
      return false;
  }
  return true;
}

// Multiple-master blend of m values: the m master-1 values come first on
// OtherStack, then each value's deltas for masters 2 .. MasterCount.
void MachineStacks::Blend(int values, const FontModel& font) {
  for (int i = 0; i < values; ++i) Push(PopOther());
  const auto weightedDeltas = [&] {
    const auto& weights = font.WeightVector;
    double sum = 0;
    for (int m = 1; m < font.MasterCount; ++m) {
      const double w = static_cast<std::size_t>(m) < weights.size() ? weights[static_cast<std::size_t>(m)] : 0.0;
      sum += PopOther() * w;
    }
    return sum;
  };
  if (values == 1) {
    const Value v1 = Pop();
    PushOther(BoundedValue(v1 + weightedDeltas()));
    return;
  }
  // Several values keep their weighted deltas on TempStack.
  for (int i = 0; i < values; ++i) PushTemp(BoundedValue(weightedDeltas()));
  for (int i = 0; i < values; ++i) {
    const Value v = Pop();
    PushOther(BoundedValue(v + PopTemp()));
  }
}

}  // namespace vorn
