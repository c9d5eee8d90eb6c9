#include "pack/token_conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/charstring_reader.h"
#include "core/font_model.h"
#include "core/host.h"
#include "glyph/charstring_display.h"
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

// A number taken from the stack: the nearest whole number, an exact half
// to the even neighbour, held to 32 bits.
int32_t Whole(double v) {
  return static_cast<int32_t>(std::clamp<double>(std::nearbyint(BoundedValue(v)), std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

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

class Converter final : private StackFaultListener {
 public:
  explicit Converter(TokenConversion& c) : c_(c), buffer_(c.Buffer), stacks_(c.Stacks, *this), host_(c.HostRef) {}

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

  // The stack faults in the interpreter's words; the conversion goes on.
  // Other-subroutine 23's division by zero is the drawing's to tell.
  void StackFault(FaultKind kind) override {
    if (kind != FaultKind::DivisionByZero) ReportMachineFault(host_, MachineFault{kind});
  }

  bool CallSubr(bool keepReturns, int depth);
  bool Expand(int32_t n, bool keepReturns, int depth);

  TokenConversion& c_;
  ConversionBuffer& buffer_;
  MachineStacks stacks_;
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
        if (item.value < NumberFloor || item.value > 32767) return Fail(ConversionError::NumberRange);
        if (!Write(static_cast<PackToken>(item.value))) return false;
        if (expand) stacks_.Push(item.value);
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
            // The quotient as a whole number, 0 for a zero divisor.
            const Value b = stacks_.Pop(), a = stacks_.Pop();
            stacks_.Push(b == 0 ? 0 : std::nearbyint(BoundedValue(a / b)));
            break;
          }
          case token::CallOtherSubr: {
            const int32_t k = Whole(stacks_.Pop()), n = Whole(stacks_.Pop());
            stacks_.MoveArguments(n);
            if (!stacks_.OtherSubr(k, c_.Font)) return Fail(ConversionError::OtherSubr);
            break;
          }
          case token::Pop:
            stacks_.PopToOperands();
            break;
          default:
            for (int i = ShiftedOperands(*t); i > 0; --i) stacks_.Shift();
            break;
        }
        break;
      }
    }
  }
  return true;
}

bool Converter::CallSubr(bool keepReturns, int depth) {
  const double n = std::nearbyint(BoundedValue(stacks_.Pop()));
  const FontModel& font = c_.Font;
  const double count = std::min<double>(font.SubrCount, static_cast<double>(font.SubrBodies.size()));
  if (n < 0 || n >= count) return Fail(ConversionError::SubrRange);
  const auto number = static_cast<int32_t>(n);

  const std::size_t written = buffer_.Written();
  if (written >= 5 && TokenView(buffer_.Tokens().substr(written - 4, 4)) == HintCallPrefix) {
    // N 1 3 callothersubr pop callsubr: the hint replacement becomes a block
    // of the replacement code in place of N and the prefix.
    buffer_.Rewind(4);
    buffer_.Overwrite(written - 5, token::NewHints);
    if (!Expand(number, keepReturns, depth)) return false;
    return Write(token::EndHints);
  }

  // The call's number goes from the output. A subroutine that only pushed
  // it left its return tokens behind it.
  std::size_t left = written;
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

}  // namespace

bool ConvertToTokens(TokenConversion& conversion, std::string_view body, bool keepSubrs, bool keepReturns) {
  // A new Converter for each body starts the call count afresh. Tokens written before an error
  // stay in the buffer.
  Converter converter(conversion);
  return converter.Run(body, keepSubrs, keepReturns, 0);
}

}  // namespace vorn
