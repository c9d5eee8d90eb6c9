/*
 * Walks a binary body item by item and appends a token for each number and command. In expand mode
 * it also mirrors each item's effect on the operand stack and the other-subroutines' stack, and at
 * a callsubr it takes the number from the operand stack, removes the tokens that stated it and
 * walks the subroutine's body recursively. Buffer, stacks and status belong to the
 * TokenConversion, so they carry over from one body to the next unless the caller resets them. An
 * error goes through Fail, and its false result passes up through all levels of the recursion.
 */
#include "pack/token_conversion.h"

#include <algorithm>
#include <cmath>

#include "core/charstring_reader.h"
#include "core/font_model.h"
#include "core/host.h"
#include "glyph/glyph_messages.h"
#include "pack/pack_messages.h"

namespace vorn {

void ConversionBuffer::SetWritePosition(int position) {
  // Byte positions 5 and 6 both give token 2. Anything up to 1 is caught first, since 0 or a
  // negative position would wrap around as an unsigned size.
  const std::size_t index = position <= 1 ? 0 : TokenIndexOfBytePosition(static_cast<std::size_t>(position));
  next_ = std::min(index, Capacity);
}

void ConversionBuffer::Fill(char byte) {
  const auto b = static_cast<uint8_t>(byte);
  // The byte goes into both halves of each token: "?" (0x3F) gives 0x3F3F.
  std::fill(tokens_.begin(), tokens_.end(), static_cast<char16_t>(b | (b << 8)));
}

namespace {

using Value = ValueStack::Value;

// Values the blends and the arithmetic other-subroutines may reach; a
// malformed body must not overflow into undefined conversions.
constexpr double ValueLimit = 1e9;
// NaN needs its own test because clamp would pass it through, and converting it to an integer is
// undefined. The limit itself fits in an int32_t.
double Bounded(double v) { return std::isnan(v) ? 0 : std::clamp(v, -ValueLimit, ValueLimit); }
int32_t Whole(double v) { return static_cast<int32_t>(std::nearbyint(Bounded(v))); }

bool ValidOtherSubr(int32_t k) { return (k >= 0 && k <= 3) || (k >= 14 && k <= 25) || k == 27 || k == 28; }

// The operands each command takes from the bottom of the stack.
int ShiftedOperands(PackToken t) {
  switch (t) {
    case token::HStem:
    case token::VStem:
    case token::RMoveTo:
    case token::RLineTo:
    case token::Hsbw:
    case token::SetCurrentPoint:
      return 2;
    case token::VMoveTo:
    case token::HLineTo:
    case token::VLineTo:
    case token::HMoveTo:
      return 1;
    case token::RRCurveTo:
    case token::VStem3:
    case token::HStem3:
      return 6;
    case token::VHCurveTo:
    case token::HVCurveTo:
    case token::Sbw:
      return 4;
    case token::Seac:
      return 5;
    // closepath, dotsection and endchar take nothing. The commands that work on the top of the
    // stack are handled in Run and CallSubr.
    default:
      return 0;
  }
}

class Converter {
 public:
  explicit Converter(TokenConversion& c) : c_(c), buffer_(c.Buffer), stacks_(c.Stacks), host_(c.HostRef) {}

  bool Run(std::string_view body, bool keepSubrs, bool keepReturns, int depth);

 private:
  // The result is false in every case, so that a caller can report the error and leave in one
  // statement.
  bool Fail(ConversionError error) {
    c_.LastError = error;
    host_.MessageBox(pack_messages::CannotPack(static_cast<int>(error)), mb::IconExclamation);
    c_.Status.Set(PackStatus::Aborted);
    return false;
  }
  bool Write(PackToken t) { return buffer_.Append(t) || Fail(ConversionError::BufferFull); }

  // The interpreter's stack faults, in its words; the conversion goes on.
  void Push(Value v) {
    if (!stacks_.Operands.Push(v)) host_.SetStatus(glyph_messages::StackOverflow);
  }
  // An empty stack gives 0 after the report, so the conversion has a value to go on with. Pop,
  // PopOther and PopTemp do the same.
  Value Shift() {
    Value v = 0;
    if (!stacks_.Operands.Shift(v)) host_.SetStatus(glyph_messages::StackUnderflow);
    return v;
  }
  Value Pop() {
    Value v = 0;
    if (!stacks_.Operands.Pop(v)) host_.SetStatus(glyph_messages::StackUnderflow);
    return v;
  }
  void PushOther(Value v) {
    if (!stacks_.Other.Push(v)) host_.SetStatus(glyph_messages::PSStackOverflow);
  }
  Value PopOther() {
    Value v = 0;
    if (!stacks_.Other.Pop(v)) host_.SetStatus(glyph_messages::PSStackUnderflow);
    return v;
  }
  void PushTemp(Value v) {
    if (!stacks_.Temp.Push(v)) host_.MessageBox(glyph_messages::TStackOverflow);
  }
  Value PopTemp() {
    Value v = 0;
    if (!stacks_.Temp.Pop(v)) host_.MessageBox(glyph_messages::TStackUnderflow);
    return v;
  }

  void OtherSubrEffect(int32_t k);
  void Blend(int values);
  bool CallSubr(bool keepReturns, int depth);
  bool Expand(int32_t n, bool keepReturns, int depth);

  TokenConversion& c_;
  ConversionBuffer& buffer_;
  ConversionStacks& stacks_;
  Host& host_;
  // Expanded calls under one top-level body, over all depths; each ConvertToTokens starts again at
  // 0.
  int calls_ = 0;
};

bool Converter::Run(std::string_view body, bool keepSubrs, bool keepReturns, int depth) {
  const bool expand = !keepSubrs;
  CharStringReader reader(body);
  while (!reader.AtEnd()) {
    const CharStringItem item = reader.Next();
    switch (item.kind) {
      case CharStringItem::Kind::Truncated:
        // The body ends inside an item: a cut escape is no command, a cut
        // number no number the token form can hold.
        return Fail(item.code == EscapeByte ? ConversionError::EscapeCommand : ConversionError::NumberRange);
      case CharStringItem::Kind::Number:
        // A number below NumberFloor would read as a command: -32767 is the code of callsubr.
        if (item.value < NumberFloor || item.value > 32767) return Fail(ConversionError::NumberRange);
        if (!Write(static_cast<PackToken>(item.value))) return false;
        if (expand) Push(item.value);
        break;
      case CharStringItem::Kind::Command:
      case CharStringItem::Kind::Escape: {
        const bool escape = item.kind == CharStringItem::Kind::Escape;
        const std::optional<PackToken> t = CommandToken({escape, static_cast<uint8_t>(item.code)});
        if (!t) return Fail(escape ? ConversionError::EscapeCommand : ConversionError::Command);
        if (*t == token::CallSubr) {
          if (!keepSubrs) {
            if (!CallSubr(keepReturns, depth)) return false;
            break;
          }
        } else if (*t == token::Return) {
          if (keepReturns && !Write(token::Return)) return false;
          break;
        }
        if (!Write(*t)) return false;
        if (!expand) break;
        switch (*t) {
          case token::Div: {
            // The divisor lies on top, so it is popped first. The quotient is rounded to a whole
            // number: 7 2 div leaves 4. Division by zero leaves 0.
            const Value b = Pop(), a = Pop();
            Push(b == 0 ? 0 : std::nearbyint(Bounded(a / b)));
            break;
          }
          case token::CallOtherSubr: {
            // For 5 1 3 callothersubr pop callsubr, k is 3 and n is 1. The 5 moves to the other
            // stack, pop brings it back, and CallSubr then finds it as its number.
            const int32_t k = Whole(Pop()), n = Whole(Pop());
            // More than both stacks hold changes nothing further.
            const int moves = std::clamp<int32_t>(n, 0, 2 * ValueStack::Capacity);
            // The move reverses the order: the topmost operand goes first, so the first argument
            // ends on top of the other stack.
            for (int i = 0; i < moves; ++i) PushOther(Pop());
            if (!ValidOtherSubr(k)) return Fail(ConversionError::OtherSubr);
            OtherSubrEffect(k);
            break;
          }
          case token::Pop:
            Push(PopOther());
            break;
          default:
            for (int i = ShiftedOperands(*t); i > 0; --i) Shift();
            break;
        }
        break;
      }
    }
  }
  return true;
}

bool Converter::CallSubr(bool keepReturns, int depth) {
  const Value popped = Pop();
  const double n = std::nearbyint(Bounded(popped));
  const FontModel& font = c_.Font;
  const double count = std::min<double>(font.SubrCount, static_cast<double>(font.SubrBodies.size()));
  // The test is made on the rounded double, before the conversion to an integer. Expand indexes
  // SubrBodies without a test of its own.
  if (n < 0 || n >= count) return Fail(ConversionError::SubrRange);
  const auto number = static_cast<int32_t>(n);

  const std::size_t written = buffer_.Written();
  if (written >= 5 && TokenView(buffer_.Tokens().substr(written - 4, 4)) == HintCallPrefix) {
    // N 1 3 callothersubr pop callsubr: the hint replacement becomes a block
    // of the replacement code in place of N and the prefix.
    buffer_.Rewind(4);
    // With the tokens 5 1 3 callothersubr pop, written is 5. The rewind leaves only the 5, and
    // index 0, where it stands, becomes newhints. The callsubr itself has not been written.
    buffer_.Overwrite(written - 5, token::NewHints);
    if (!Expand(number, keepReturns, depth)) return false;
    return Write(token::EndHints);
  }

  // The call's number goes from the output. A subroutine that only pushed
  // it left its return tokens behind it.
  std::size_t left = written;
  // With ten tokens ending in 7 return return, left drops to 8 past the returns and to 7 past the
  // number, so three tokens are taken back. Both branches keep left from going below zero.
  if (left >= 4) {
    while (left > 0 && buffer_.At(left - 1) == token::Return) --left;
    if (left > 0) --left;
  } else if (left >= 1) {
    while (left >= 2 && buffer_.At(left - 1) == token::Return) --left;
    --left;
  }
  buffer_.Rewind(written - left);
  return Expand(number, keepReturns, depth);
}

bool Converter::Expand(int32_t n, bool keepReturns, int depth) {
  // The depth limit ends a subroutine that calls itself. The call limit bounds bodies that stay
  // shallow but call often, since two calls on each level double the work with every level.
  if (depth + 1 > pack_limits::MaxExpansionDepth || ++calls_ > pack_limits::MaxExpansionCalls)
    return Fail(ConversionError::ExpansionDepth);
  if (!Run(c_.Font.SubrBodies[static_cast<std::size_t>(n)], false, keepReturns, depth + 1)) return false;
  // Asked after each expanded subroutine, so that Esc also ends a long expansion.
  return c_.Status.Running();
}

// Runs after the arguments have moved, the first one on top. What a case leaves on the other stack
// is what the following pop commands fetch.
void Converter::OtherSubrEffect(int32_t k) {
  switch (k) {
    case 0:  // flex end: the height goes, the end point stays for two pops
      // For 50 100 200 3 0 callothersubr the 50 lies on top and is dropped; two pops then bring
      // back 100 and 200 in that order.
      PopOther();
      break;
    case 14:
    case 15:
    case 16:
    case 17:
      // 14 to 17 blend one to four values.
      Blend(k - 13);
      break;
    case 18:
      Blend(6);
      break;
    case 19:
      PopOther();
      break;
    case 20: {
      const Value a = PopOther(), b = PopOther();
      PushOther(Bounded(a + b));
      break;
    }
    case 21: {
      PushTemp(PopOther());
      // The first argument is on top, so it waits on the scratch stack while the second is taken:
      // 9 4 2 21 callothersubr leaves 9 - 4 = 5.
      const Value b = PopOther(), a = PopTemp();
      PushOther(Bounded(a - b));
      break;
    }
    case 22: {
      const Value a = PopOther(), b = PopOther();
      PushOther(Bounded(a * b));
      break;
    }
    case 23: {
      PushTemp(PopOther());
      const Value b = PopOther(), a = PopTemp();
      // Unlike div, this quotient is not rounded, and a zero divisor gives 1.
      PushOther(b == 0 ? 1 : Bounded(a / b));
      break;
    }
    case 24:
      PopOther();
      PopOther();
      break;
    case 27: {
      PushTemp(PopOther());
      PushTemp(PopOther());
      // The arguments are s1 s2 v1 v2, and the scratch stack returns s2 before s1. 10 20 1 2 4 27
      // callothersubr leaves 10, because 1 <= 2.
      const Value v1 = PopOther(), v2 = PopOther();
      const Value s2 = PopTemp(), s1 = PopTemp();
      PushOther(v1 <= v2 ? s1 : s2);
      break;
    }
    case 28:
      // The pop that follows needs a value to fetch; a fixed 0 serves.
      PushOther(0);
      break;
    default:  // 1, 2, 3 (the hint replacement's number stays), 25
      break;
  }
}

// The arguments are the values for the first master, then for each value its deltas for the other
// masters. With weights 0.5 0.5, 100 200 10 20 4 15 callothersubr gives 100 + 5 = 105 and 200 + 10
// = 210, with 105 on top for the first pop.
void Converter::Blend(int values) {
  const FontModel& font = c_.Font;
  for (int i = 0; i < values; ++i) Push(PopOther());
  const auto weightedDeltas = [&] {
    double sum = 0;
    for (int m = 1; m < font.MasterCount; ++m) {
      const auto at = static_cast<std::size_t>(m);
      // A missing weight counts as 0, but its delta is still popped, so that the stack stays in
      // step.
      sum += PopOther() * (at < font.WeightVector.size() ? font.WeightVector[at] : 0.0);
    }
    return sum;
  };
  if (values == 1) {
    const Value v1 = Pop();
    PushOther(Bounded(v1 + weightedDeltas()));
    return;
  }
  // All sums are taken before a result is pushed, because the results go onto the stack that still
  // holds the unread deltas. Values and sums then both come back last first.
  for (int i = 0; i < values; ++i) PushTemp(Bounded(weightedDeltas()));
  for (int i = 0; i < values; ++i) {
    const Value v = Pop();
    PushOther(Bounded(v + PopTemp()));
  }
}

}  // namespace

bool ConvertToTokens(TokenConversion& conversion, std::string_view body, bool keepSubrs, bool keepReturns) {
  // A new Converter for each body starts the call count afresh. Tokens written before an error
  // stay in the buffer.
  Converter converter(conversion);
  return converter.Run(body, keepSubrs, keepReturns, 0);
}

}  // namespace vorn
