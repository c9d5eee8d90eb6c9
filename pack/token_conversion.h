// ConvertToTokens: a binary body into the token form, keeping subroutine
// calls (keep mode) or expanding them inline (expand mode), where a hint
// replacement's call becomes a newhints ... endhints block around the
// replacement subroutine's code. Expand mode keeps the operand stacks in
// step with the code, as the interpreter would, because the number a
// callsubr calls may come from the stacks (a hint replacement's number
// comes back from the other-subroutine's stack by pop).
#pragma once

#include <cstddef>
#include <string_view>

#include "glyph/machine_stacks.h"
#include "pack/pack_limits.h"
#include "pack/pack_status.h"
#include "pack/token_form.h"

namespace vorn {

class FontModel;
class Host;

// Why a body cannot be converted; the value is the code the message shows.
enum class ConversionError : int {
  None = 0,
  NumberRange = 2,     // a five-byte number below NumberFloor or above 32767
  SubrRange = 3,       // expand mode: a call of a number outside 0 .. SubrCount - 1
  OtherSubr = 4,       // expand mode: an other-subroutine but 0-3, 14-25, 27, 28
  EscapeCommand = 5,   // a two-byte command without a token
  Command = 6,         // a one-byte command without a token
  BufferFull = 7,      // the tokens of one body outgrow the conversion buffer
  ExpansionDepth = 8,  // expand mode: calls nested or repeated beyond the limits
};

// The conversion buffer: 32000 bytes as 16000 tokens, and WritePosition,
// the next byte to write (1-based, so odd).
class ConversionBuffer {
 public:
  static constexpr std::size_t Capacity = pack_limits::ConversionTokens;

  ConversionBuffer() : tokens_(Capacity, u'\0') {}

  int WritePosition() const { return static_cast<int>(BytePositionOfTokenIndex(next_)); }
  // Positions outside the buffer are held to its ends; an even one means the
  // token it lies in.
  void SetWritePosition(int position);
  // The tokens written: everything before WritePosition.
  std::size_t Written() const { return next_; }
  TokenView WrittenTokens() const { return TokenView(tokens_).substr(0, next_); }
  TokenView Tokens() const { return tokens_; }
  // Fills the whole buffer with one byte (the pack command's "?" before each
  // charstring); WritePosition stays.
  void Fill(char byte);

  // --- for the conversion ---------------------------------------------------
  bool Append(PackToken t) {
    if (next_ == Capacity) return false;
    tokens_[next_++] = TokenChar(t);
    return true;
  }
  PackToken At(std::size_t index) const { return CharToken(tokens_[index]); }
  void Overwrite(std::size_t index, PackToken t) { tokens_[index] = TokenChar(t); }
  void Rewind(std::size_t tokens) { next_ -= tokens < next_ ? tokens : next_; }

 private:
  TokenString tokens_;
  std::size_t next_ = 0;
};

// What the conversions of one command share. The pack command clears the
// stacks once, before its first conversion; the caller sets WritePosition to
// 1 before each top-level body.
struct TokenConversion {
  TokenConversion(const FontModel& font, Host& host) : Font(font), HostRef(host), Status(host) {}

  const FontModel& Font;
  Host& HostRef;
  ConversionBuffer Buffer;
  // The stacks expand mode keeps in step: the operand stack, the
  // other-subroutines' stack and the scratch stack of the blends.
  ValueStacks Stacks;
  PackStatusFlag Status;
  // The error of the last conversion that failed; None until one fails.
  ConversionError LastError = ConversionError::None;
};

// Appends the tokens of body at WritePosition and advances it. keepSubrs
// keeps callsubr as a token, else every call is expanded inline; keepReturns
// keeps the return tokens, else they are dropped. Stack faults (expand mode)
// are reported as the interpreter reports them and the conversion goes on;
// an error shows the conversion error message, sets the status to Aborted
// and stops. Returns false when it stopped (an error, or a status that was
// not Running, Esc included).
bool ConvertToTokens(TokenConversion& conversion, std::string_view body, bool keepSubrs, bool keepReturns);

}  // namespace vorn
