/*
 * Changes one encoded number inside a charstring or subroutine body and shows the line again.
 * NudgeNumber finds the number through the code cursor, NudgeAccent through FindSeacOperand; both
 * then pass its offset and length to Respliced, which builds the new body or refuses. The old body
 * stays untouched until that succeeds, and a refusal beeps.
 */
#include "app/nudge.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/clip_tags.h"
#include "app/apply_code.h"
#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/charstring_reader.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/limits.h"
#include "glyph/charstring_display.h"

namespace vorn {

namespace {

// body with the item at offset (length bytes) replaced by value's encoding;
// nullopt when it would not fit a body slot or leaves the int32 range.
std::optional<std::string> Respliced(std::string_view body, std::size_t offset, std::size_t length, int64_t value) {
  // Callers add in 64 bits, so a sum past the int32 limits arrives here intact and is refused
  // instead of wrapping.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  std::string out(body.substr(0, offset));
  // The new encoding may differ in length: 107 takes one byte and 108 takes two, so the bytes
  // behind it can shift.
  out += EncodeNumber(static_cast<int32_t>(value));
  out += body.substr(offset + length);
  if (out.size() > limits::BodySlot) return std::nullopt;
  return out;
}

}  // namespace

void NudgeNumber(EditContext& ctx, int delta) {
  FontModel& font = ctx.Font;
  if (ctx.Config.View.Subroutines == 0) return;
  const int line = ctx.Listing.CurrentLine;
  const bool charString = font.IsCharStringLine(line);
  if (!charString && !font.IsSubrLine(line)) return;
  std::string* body = font.BodyOfLine(line);
  CodeCursor cursor = ctx.View.GetCodeCursor();
  if (!body || cursor.NumberByte <= 0) return;
  // NumberByte counts from 1, and values of 0 or below mean that the cursor is on no number. Byte
  // 1 is offset 0.
  const auto offset = static_cast<std::size_t>(cursor.NumberByte - 1);
  if (offset >= body->size()) return;
  const CharStringItem item = CharStringReader(*body, offset).Next();
  if (item.kind != CharStringItem::Kind::Number) return;
  const std::optional<std::string> changed = Respliced(*body, offset, item.length, int64_t{item.value} + delta);
  if (!changed) {
    ctx.Ui.Beep();
    return;
  }

  const std::string_view tag = ClipTags[charString ? clip_tag::CharString : clip_tag::Subroutine];
  UndoRecord record;
  // The hex text must be made while the body still holds the old bytes.
  record.Text = std::string(tag) + font.LineText(line) + " " + ToHex(*body);
  record.Line = line;
  record.View = CurrentUndoView(ctx);
  record.Caption = std::string(undo_caption::Nudge);
  SetUndo(ctx, std::move(record));
  ++font.FontChanged;
  *body = *changed;

  // The number keeps its first byte; the caret goes to the start of its
  // word, which a shorter number would otherwise leave behind.
  const std::string text = ctx.View.CodeText();
  // Cuts the caret to the text's length before indexing, then walks back to the word's start: in
  // "12 34 rmoveto", caret 4 moves to 3.
  int caret = std::min(cursor.Caret, static_cast<int>(text.size()));
  while (caret > 0 && text[static_cast<std::size_t>(caret - 1)] != ' ') --caret;
  cursor.Caret = std::max(caret, 0);
  cursor.CommandByte = 0;
  ctx.View.SetCodeCursor(cursor);
  ctx.View.ShowLineAgain();
}

std::optional<SeacOperand> FindSeacOperand(std::string_view body, SeacAxis axis) {
  // The last five items before the first seac: asb adx ady bchar achar.
  std::array<CharStringItem, 5> last{};
  std::size_t seen = 0;
  CharStringReader reader(body);
  while (!reader.AtEnd()) {
    const CharStringItem item = reader.Next();
    if (item.kind == CharStringItem::Kind::Truncated) return std::nullopt;
    if (item.kind == CharStringItem::Kind::Escape && item.code == cmd::Seac.Code) {
      // With fewer than five items read, part of the window still holds its initial entries.
      if (seen < last.size()) return std::nullopt;
      for (const CharStringItem& operand : last)
        if (operand.kind != CharStringItem::Kind::Number) return std::nullopt;
      // For "30 150 180 111 205 seac" the window holds 30 at index 0 (asb), 150 at 1 (adx) and 180
      // at 2 (ady).
      const std::size_t which = axis == SeacAxis::SideBearing ? 0 : axis == SeacAxis::X ? 1 : 2;
      const CharStringItem& wanted = last[which];
      return SeacOperand{wanted.offset, wanted.length, wanted.value};
    }
    // Drops the oldest item and appends the new one, so an hsbw and its numbers ahead of the
    // operands slide out of the window.
    for (std::size_t i = 0; i + 1 < last.size(); ++i) last[i] = last[i + 1];
    last.back() = item;
    ++seen;
  }
  return std::nullopt;
}

std::optional<int32_t> NudgeAccent(EditContext& ctx, SeacAxis axis, int delta) {
  FontModel& font = ctx.Font;
  const int line = ctx.Listing.CurrentLine;
  if (!font.IsCharStringLine(line)) return std::nullopt;
  // The display's current accent must belong to this very charstring, numbered from 0 after
  // CharStringsLine.
  if (ctx.Display.AccentOwner() != line - font.CharStringsLine - 1) return std::nullopt;
  if (font.MasterCount > 0) {
    ctx.Ui.Beep();
    return std::nullopt;
  }
  std::string* body = font.BodyOfLine(line);
  if (!body) return std::nullopt;
  const std::optional<SeacOperand> operand = FindSeacOperand(*body, axis);
  if (!operand) return std::nullopt;
  // A pure read leaves here, before the body, the change count or the view is touched.
  if (delta == 0) return operand->Value;
  const int64_t value = int64_t{operand->Value} + delta;
  const std::optional<std::string> changed = Respliced(*body, operand->Offset, operand->Length, value);
  if (!changed) {
    ctx.Ui.Beep();
    return std::nullopt;
  }
  *body = *changed;
  ++font.FontChanged;
  ctx.View.ShowLineAgain();
  // Respliced has already refused anything outside int32, so the cast keeps the value.
  return static_cast<int32_t>(value);
}

}  // namespace vorn
