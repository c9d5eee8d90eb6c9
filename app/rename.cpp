/*
 * Turns typed names into edits of the font: a new name for a charstring line, a new number for a
 * subroutine line, or a new name in an encoding slot. The bits from CharNameProblems only produce
 * a status text, while IsWritableName decides whether a name is taken at all, and a refused name
 * beeps and changes nothing. Charstring and slot edits hand the old value to SetUndo, and the view
 * is told after the font has changed.
 */
#include "app/rename.h"

#include <algorithm>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "app/font_check_commands.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"

namespace vorn {

namespace {

constexpr std::size_t kLongestName = 32;
constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789.";
constexpr std::string_view kInvalidFirst = "0123456789.";

}  // namespace

// The first character is skipped without being looked at, so callers pass the name with its slash.
// The length does count the slash: "/" plus 31 letters passes, "/" plus 32 sets bit 1. For "/9a b"
// the space gives 2 and the leading digit 4, so the result is 6.
int CharNameProblems(std::string_view name) {
  int problems = 0;
  if (name.size() > kLongestName) problems |= name_problem::TooLong;
  const std::string_view rest = name.empty() ? name : name.substr(1);
  if (rest.find_first_not_of(kNameCharacters) != std::string_view::npos) problems |= name_problem::InvalidCharacter;
  if (!rest.empty() && kInvalidFirst.find(rest.front()) != std::string_view::npos && name != NotDefName)
    problems |= name_problem::InvalidStart;
  return problems;
}

std::string CharNameDiagnostic(int problems) {
  if (problems == 0) return {};
  std::string text(app_msg::NameDiagnostic);
  // NameAnd goes between parts and never before the first. Problems 5, for example, gives the
  // TooLong part, one NameAnd and the InvalidStart part.
  bool first = true;
  const auto add = [&](std::string_view part) {
    if (!first) text += app_msg::NameAnd;
    text += part;
    first = false;
  };
  if (problems & name_problem::TooLong) add(app_msg::NameTooLong);
  if (problems & name_problem::InvalidCharacter) add(app_msg::NameInvalidCharacters);
  if (problems & name_problem::InvalidStart) add(app_msg::NameInvalidStart);
  return text;
}

bool IsWritableName(std::string_view name) {
  // The size test comes first because front() on an empty name is undefined. It also refuses a
  // lone "/".
  if (name.size() < 2 || name.front() != '/') return false;
  for (const char c : name.substr(1)) {
    // Where char is signed, bytes from 128 up would be negative and fail the test for 32 and
    // below. The cast keeps them allowed.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u == 127) return false;
    if (std::string_view("()<>[]{}/%").find(c) != std::string_view::npos) return false;
  }
  return true;
}

void RenameCommand(EditContext& ctx, bool updateEncoding) {
  const int line = ctx.Listing.CurrentLine;
  if (ctx.Font.IsCharStringLine(line))
    RenameCharstring(ctx, line, updateEncoding);
  else if (ctx.Font.IsSubrLine(line))
    RenameSubroutine(ctx, line);
}

void RenameCharstring(EditContext& ctx, int line, bool updateEncoding) {
  FontModel& font = ctx.Font;
  // The line count test guards the FontListing index used for the rename below.
  if (!font.IsCharStringLine(line) || line >= font.LineCount()) return;
  const std::string old = font.LineText(line);
  const std::string prompt = std::string(app_msg::RenamePrompt) + old + std::string(app_msg::PromptEnd);
  const std::optional<std::string> answer = ctx.Ui.InputBox(prompt, app_msg::RenameTitle, old);
  if (!answer || answer->empty()) return;
  // "abc" and "/abc" lead to the same name. A lone "/" gets this far and is refused by
  // IsWritableName.
  const std::string name = answer->front() == '/' ? *answer : "/" + *answer;

  const std::string status = ctx.Ui.Status();
  // Diagnostics begin with a space, so this clears the one left by an earlier rename and leaves
  // other status texts alone.
  if (!status.empty() && status.front() == ' ') ctx.Ui.SetStatus("");
  const int problems = CharNameProblems(name);
  if (problems != 0) ctx.Ui.SetStatus(CharNameDiagnostic(problems));
  // Reported names are taken; a name that cannot stand in a font program
  // as one name would make the saved font unreadable.
  if (!IsWritableName(name)) {
    ctx.Ui.Beep();
    return;
  }
  // This comes after the diagnostics, so confirming an unchanged name still reports its problems
  // but makes no undo record and does not count as a change.
  if (name == old) return;

  const std::string* body = font.BodyOfLine(line);
  // The record is filled before the listing changes, so it keeps the scroll position and cursor
  // from before the rename. Its text is the tag, the old name, a space and the body in hex; a line
  // without a body leaves the hex part empty.
  UndoRecord record;
  record.Text = std::string(ClipTags[clip_tag::CharString]) + old + " " + (body ? ToHex(*body) : std::string());
  record.Line = line;
  record.View = UndoView{ctx.View.ListingTop(), ctx.View.GetCodeCursor().Pack()};
  record.Caption = UndoRenameCaption(ClipTags[clip_tag::CharString]);
  SetUndo(ctx, std::move(record));
  ++font.FontChanged;
  font.FontListing[static_cast<std::size_t>(line)].Text = name;
  ctx.View.ListingChanged();

  if (updateEncoding) {
    bool changed = false;
    // Several slots may hold the same name, so the loop does not stop at the first match. old is a
    // copy and still matches although the line's text has already been replaced. EncodingChanged
    // is set once, after the loop, and only if a slot matched.
    for (int k = 0; k < 256; ++k) {
      std::string& slot = font.EncodingVector[static_cast<std::size_t>(k)];
      if (slot != old) continue;
      slot = name;
      changed = true;
      ctx.View.EncodingSlotChanged(k);
    }
    if (changed) {
      font.EncodingChanged = 1;
      ctx.View.EncodingNamesChanged(true);
    }
  }
  ctx.View.ShowLineAgain();
}

void RenameSubroutine(EditContext& ctx, int line) {
  FontModel& font = ctx.Font;
  if (!font.IsSubrLine(line) || line >= font.LineCount()) return;
  const std::string text = font.LineText(line);
  if (text::DigitsValue(text, 5)) {
    RearrangeCallsQuestion(ctx, line);
    return;
  }
  const std::string prompt = std::string(app_msg::SubrNumberPrompt) + text + std::string(app_msg::PromptEnd);
  const std::optional<std::string> answer = ctx.Ui.InputBox(prompt, app_msg::RenameSubrTitle, text);
  // A cancelled box and an answer without a usable number both end the command here, without a
  // beep.
  const std::optional<int> typed = answer ? text::DigitsValue(*answer, 5) : std::nullopt;
  if (!typed) return;
  // Only a number that no other line holds, within the array, makes a
  // Subrs entry the font program can hold.
  const int number = *typed;
  // The number is written back from its value, so 7 is stored as "7" however it was typed.
  const std::string canonical = std::to_string(number);
  // A result of 0 from FindSubrLine means the number is free. With a SubrCount of 10, the highest
  // number accepted is 9.
  if (number >= font.SubrCount || font.FindSubrLine(number) != 0) {
    ctx.Ui.Beep();
    return;
  }
  font.FontListing[static_cast<std::size_t>(line)].Text = canonical;
  ++font.FontChanged;
  ctx.View.ListingChanged();
  ctx.View.ShowLineAgain();
}

void EditEncodingSlot(EditContext& ctx, int code) {
  if (code < 0 || code > 255) return;
  const std::string prompt =
      std::string(app_msg::EditEncodingPrompt) + std::to_string(code) + std::string(app_msg::EditEncodingPromptEnd);
  const std::optional<std::string> answer =
      ctx.Ui.InputBox(prompt, app_msg::EditEncodingTitle, ctx.Font.EncodingVector[static_cast<std::size_t>(code)]);
  if (!answer || answer->empty()) return;
  StoreEncodingSlot(ctx, code, *answer);
}

bool StoreEncodingSlot(EditContext& ctx, int code, std::string_view name) {
  if (code < 0 || code > 255 || name.empty()) return false;
  const std::string full = name.front() == '/' ? std::string(name) : "/" + std::string(name);
  if (!IsWritableName(full)) {
    ctx.Ui.Beep();
    return false;
  }
  // SetEncodingEntry makes the change and returns the slot's former name. An empty result means
  // there is nothing to undo or redraw.
  const std::string old = SetEncodingEntry(ctx.Font, full, code);
  if (old.empty()) return false;
  UndoRecord record;
  // If slot 65 held "/A", the text is the tag followed by "65 /A". Line is -1 because the edit
  // belongs to no listing line.
  record.Text = std::string(ClipTags[clip_tag::Encoding]) + std::to_string(code) + " " + old;
  record.Line = -1;
  record.Caption = UndoChangeCaption(ClipTags[clip_tag::Encoding]);
  SetUndo(ctx, std::move(record));
  ctx.View.EncodingSlotChanged(code);
  ctx.View.EncodingNamesChanged(false);
  return true;
}

}  // namespace vorn
