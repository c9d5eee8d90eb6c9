// The charstring machine's three stacks and what is done on them alone:
// push, shift and pop with their faults, the move of callothersubr's
// arguments, pop, and the other-subroutines' effect on the stacks (the
// flex end's height, the blends, the arithmetic, ifelse). The interpreter
// computes on them, and so does the packer's token conversion, which keeps
// the stacks in step with the code to know which subroutine a call reaches:
// both must compute the same values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

class FontModel;

// A stack of 24 numbers. Charstrings push 32-bit integers, but div (and the
// other-subroutines that compute) yield reals, which are kept as such, as
// Type 1 defines them. Commands take operands from the bottom (Shift);
// callsubr, div and callothersubr from the top (Pop).
class ValueStack {
 public:
  static constexpr int Capacity = 24;
  using Value = double;

  int Depth() const { return top_ - base_; }
  bool Empty() const { return top_ == base_; }
  bool Full() const { return Depth() == Capacity; }
  void Clear() { base_ = top_ = 0; }

  // False (and nothing changes) when the stack is full / empty.
  bool Push(Value value) {
    if (Full()) return false;
    if (top_ == Capacity) Compact();
    values_[static_cast<std::size_t>(top_++)] = value;
    return true;
  }
  bool Pop(Value& value) {
    if (Empty()) return false;
    value = values_[static_cast<std::size_t>(--top_)];
    if (top_ == base_) base_ = top_ = 0;
    return true;
  }
  bool Shift(Value& value) {
    if (Empty()) return false;
    value = values_[static_cast<std::size_t>(base_++)];
    if (top_ == base_) base_ = top_ = 0;
    return true;
  }
  // The i-th value from the bottom, 0 <= i < Depth().
  Value At(int i) const { return values_[static_cast<std::size_t>(base_ + i)]; }
  Value Top() const { return values_[static_cast<std::size_t>(top_ - 1)]; }

 private:
  // Shifting moves the bottom up instead of moving every value down; the
  // values are moved back only when the top reaches the end.
  void Compact();

  std::array<Value, Capacity> values_{};
  int base_ = 0;
  int top_ = 0;
};

// The operand stack, the other-subroutines' stack (OtherStack) and the
// scratch stack of the blends and the arithmetic (TempStack).
struct ValueStacks {
  ValueStack Operands;
  ValueStack Other;
  ValueStack Temp;
  void Clear() {
    Operands.Clear();
    Other.Clear();
    Temp.Clear();
  }
};

enum class FaultKind : uint8_t {
  StackOverflow,
  StackUnderflow,
  OtherStackOverflow,   // the PostScript stack of the other-subroutines
  OtherStackUnderflow,
  TempStackOverflow,    // the blend's and the arithmetic's temporary stack
  TempStackUnderflow,
  UnknownCommand,       // Number: the code
  UnknownEscape,        // Number: the escape code
  SubroutineRange,      // Number: the subroutine number called
  EmptySubroutine,      // Number: the subroutine number called
  NestingLimit,         // Number: the depth limit; the run stops
  TooManyCalls,         // Number: the limit of calls in one run; the run stops
  DivisionByZero,       // div or other-subroutine 23; the result is 1
  UnknownOtherSubr,     // Number: the other-subroutine
  FlexError,            // a flex point beyond the seventh
  SeacBaseCode,         // Number: the base code outside 0..255
  SeacAccentCode,       // Number: the accent code outside 0..255
};

// Computed values stay within the magnitude of the 32-bit numbers a
// charstring holds, so that repeated products and quotients never reach
// infinity (and from there a coordinate that is not a number).
double BoundedValue(double v);

// Hears the stack faults (and other-subroutine 23's division by zero).
class StackFaultListener {
 public:
  virtual ~StackFaultListener() = default;
  virtual void StackFault(FaultKind kind) = 0;
};

// The operations on a set of stacks; a fault changes nothing, is told to
// the listener, and an empty stack yields 0.
class MachineStacks {
 public:
  using Value = ValueStack::Value;

  MachineStacks(ValueStacks& stacks, StackFaultListener& faults) : stacks_(stacks), faults_(faults) {}

  void Push(Value value) { PushOn(stacks_.Operands, value, FaultKind::StackOverflow); }
  Value Shift() {
    Value v = 0;
    if (!stacks_.Operands.Shift(v)) [[unlikely]]
      faults_.StackFault(FaultKind::StackUnderflow);
    return v;
  }
  Value Pop() { return PopFrom(stacks_.Operands, FaultKind::StackUnderflow); }
  void PushOther(Value value) { PushOn(stacks_.Other, value, FaultKind::OtherStackOverflow); }
  Value PopOther() { return PopFrom(stacks_.Other, FaultKind::OtherStackUnderflow); }
  void PushTemp(Value value) { PushOn(stacks_.Temp, value, FaultKind::TempStackOverflow); }
  Value PopTemp() { return PopFrom(stacks_.Temp, FaultKind::TempStackUnderflow); }

  // callothersubr: count values from the top of the operand stack to
  // OtherStack, the first argument ending on top.
  void MoveArguments(int32_t count);
  // pop: OtherStack's top onto the operand stack.
  void PopToOperands() { Push(PopOther()); }
  // What other-subroutine k does to the stacks, with the font's masters
  // and weights for the blends; false (nothing done) for one the machine
  // does not know (it knows 0 to 3, 14 to 25, 27 and 28). The flex and the
  // hint replacement's marks are the caller's.
  bool OtherSubr(int32_t k, const FontModel& font);

 private:
  void PushOn(ValueStack& stack, Value value, FaultKind overflow) {
    if (!stack.Push(value)) [[unlikely]]
      faults_.StackFault(overflow);
  }
  Value PopFrom(ValueStack& stack, FaultKind underflow) {
    Value v = 0;
    if (!stack.Pop(v)) [[unlikely]]
      faults_.StackFault(underflow);
    return v;
  }
  // The blend of values values (other-subroutines 14 to 18).
  void Blend(int values, const FontModel& font);

  ValueStacks& stacks_;
  StackFaultListener& faults_;
};

}  // namespace vorn
