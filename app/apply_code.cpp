#include "app/apply_code.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/clip_tags.h"
#include "app/code_display_form.h"
#include "app/settings.h"
#include "app/insert_records.h"
#include "app/rename.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"

namespace vorn {

namespace {

// Whether text holds key followed (after blanks) by count, as the count
// lines must for the reader and UpdateDeclaredCount.
bool DeclaresCount(std::string_view text, std::string_view key, int count) {
  const auto at = text.find(key);
  if (at == std::string_view::npos) return false;
  std::size_t pos = at + key.size();
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::size_t end = pos;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text::DigitsValue(text.substr(pos, end - pos), 6) == count;
}

// The built-in vector a one-line definition such as
// "/Encoding StandardEncoding def" refers to, read with the word rules of
// the /Encoding reader: the last name before "def".
const EncodingTable* BuiltInReference(std::string_view text) {
  const auto at = text.find("/Encoding");
  if (at == std::string_view::npos) return nullptr;
  std::string last;
  std::string word;
  const auto finish = [&]() -> const EncodingTable* {
    if (word == "def") {
      if (last == "StandardEncoding") return &StandardNames;
      if (last == "ISOLatin1Encoding") return &ISOLatin1Names;
      if (last == "CE") return &CentralEuropeanNames;
      return nullptr;
    }
    if (!word.empty()) last = word;
    word.clear();
    return nullptr;
  };
  for (std::size_t i = at + 9; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '/') {
      const bool isDef = word == "def";
      if (const EncodingTable* table = finish()) return table;
      if (isDef) return nullptr;
      if (c == '/') word = "/";
    } else {
      word += c;
    }
  }
  return nullptr;
}

// "name hex" of a CharString or Subroutine record.
bool SplitNameAndBody(std::string_view data, std::string& name, std::string& body) {
  const auto blank = data.find(' ');
  name = std::string(data.substr(0, blank));
  const std::string_view hex =
      blank == std::string_view::npos ? std::string_view() : text::Trim(data.substr(blank + 1), text::BlanksAndLineEnds);
  const std::optional<std::string> bytes = FromHex(hex);
  if (!bytes) return false;
  body = *bytes;
  return !name.empty();
}

int TagOf(std::string_view text, std::string_view& data) {
  for (std::size_t t = 0; t < ClipTags.size(); ++t) {
    if (text.starts_with(ClipTags[t])) {
      data = text.substr(ClipTags[t].size());
      return static_cast<int>(t);
    }
  }
  return -1;
}

}  // namespace

UndoView CurrentUndoView(const EditContext& ctx) {
  return UndoView{ctx.View.ListingTop(), ctx.View.GetCodeCursor().Pack()};
}

bool SetEditedLineText(EditContext& ctx, int line, std::string_view text) {
  FontModel& font = ctx.Font;
  if (line < 0 || line >= font.LineCount() || font.IsSubrLine(line) || font.IsCharStringLine(line)) return false;
  const std::string& old = font.LineText(line);
  // A count line the reader and the count updates could no longer use
  // would leave the font program at odds with its entries.
  if (line == font.SubrsLine && DeclaresCount(old, "/Subrs", font.SubrCount) &&
      !DeclaresCount(text, "/Subrs", font.SubrCount))
    return false;
  if (line == font.CharStringsLine && DeclaresCount(old, "/CharStrings", font.CharStringCount) &&
      !DeclaresCount(text, "/CharStrings", font.CharStringCount))
    return false;
  if (!TextLineFitsBefore(text, line < font.SubrsLine, line < font.CharStringsLine)) return false;

  if (line == font.VersionLine && line > 0) {
    font.SetHeaderLine(line, HeaderKey::Version, text);
  } else if (line == font.FontNameLine && line > 0) {
    std::string oldName;
    font.SetHeaderLine(line, HeaderKey::FontName, text, &oldName);
    if (!oldName.empty()) ctx.View.FontNameChanged(oldName);
  } else if (line == font.FullNameLine && line > 0) {
    if (font.SetHeaderLine(line, HeaderKey::FullName, text)) ctx.View.CaptionChanged();
  } else {
    font.FontListing[static_cast<std::size_t>(line)].Text = std::string(text);
  }
  if (line == font.FontBBoxLine && line > 0) font.ParseFontBBox();
  if (line == font.EncodingLine) {
    // An edited Encoding line counts as a changed encoding: the definition
    // is written from the vector, so a line naming another built-in vector
    // must bring that vector along.
    font.EncodingChanged = 1;
    if (const EncodingTable* table = BuiltInReference(font.LineText(line))) {
      AssignEncoding(font, *table);
      ctx.View.EncodingNamesChanged(false);
    }
  }
  return true;
}

void ApplyCodeEdit(EditContext& ctx, std::string text, int caret) {
  FontModel& font = ctx.Font;
  const int line = ctx.Listing.CurrentLine;
  if (line < 0 || line >= font.LineCount()) return;
  const bool charString = font.IsCharStringLine(line);
  if (charString || font.IsSubrLine(line)) {
    std::string* body = font.BodyOfLine(line);
    if (!body) {
      // A subroutine line that holds no number has no body to take the code.
      ctx.Ui.Beep();
      return;
    }
    // With the Subroutines view off the box shows the code with its length
    // and the called subroutines inline; the body takes its own words only.
    if (ctx.Config.View.Subroutines == 0) {
      PlainCode plain = CodeFromDisplayForm(text, caret);
      text = std::move(plain.Text);
      caret = plain.Caret;
    }
    // The selection length only switches on the caret report.
    const CharStringEncoding encoded = EncodeCharString(text, caret, 1, ctx.Ui);
    if (!encoded.Ok || encoded.Body.empty()) return;
    const CodeCursor cursor{encoded.Caret, encoded.CaretNumberByte, encoded.CaretCommandByte};
    if (encoded.Body != *body) {
      const std::string_view tag = ClipTags[charString ? clip_tag::CharString : clip_tag::Subroutine];
      UndoRecord record;
      record.Text = std::string(tag) + font.LineText(line) + " " + ToHex(*body);
      record.Line = line;
      record.View = CurrentUndoView(ctx);
      record.Caption = UndoChangeCaption(tag);
      SetUndo(ctx, std::move(record));
      ++font.FontChanged;
      *body = encoded.Body;
    }
    ctx.View.SetCodeCursor(cursor);
  } else {
    // A listing line holds no line break: text pasted into the code box in
    // several lines becomes one line, as the box shows it wrapped.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::string trimmed(text::Trim(text, text::BlanksAndLineEnds));
    if (!trimmed.empty() && trimmed != font.LineText(line)) {
      const std::string old = font.LineText(line);
      if (!SetEditedLineText(ctx, line, trimmed)) {
        ctx.Ui.Beep();
        return;
      }
      UndoRecord record;
      record.Text = std::string(ClipTags[clip_tag::Textline]) + old;
      record.Line = line;
      record.Caption = UndoChangeCaption(ClipTags[clip_tag::Textline]);
      SetUndo(ctx, std::move(record));
      ++font.FontChanged;
      ctx.View.ListingChanged();
    }
  }
  ctx.View.FocusListing();
  ctx.View.ShowLineAgain();
}

void UndoToggle(EditContext& ctx) {
  FontModel& font = ctx.Font;
  UndoRecord& record = ctx.State.Undo;
  if (!record.Pending()) return;
  std::string_view data;
  const int tag = TagOf(record.Text, data);
  const int line = record.Line;

  if (line == -1 && tag == clip_tag::Encoding) {
    const auto blank = data.find(' ');
    if (blank == std::string_view::npos) return;
    const int code = std::atoi(std::string(data.substr(0, blank)).c_str());
    const std::string name(text::Trim(data.substr(blank + 1), text::BlanksAndLineEnds));
    const std::string caption = record.Caption;
    // The store writes the swapped record and counts as an edit of its own,
    // which the toggle's own count replaces.
    if (code < 0 || code > 255 || !StoreEncodingSlot(ctx, code, name)) return;
    --font.FontChanged;
    record.Caption = caption;
    if (font.EncodingLine >= 0) ctx.View.SelectLine(font.EncodingLine);
    ctx.View.SelectEncodingSlot(code);
  } else if ((font.IsCharStringLine(line) && tag == clip_tag::CharString) ||
             (font.IsSubrLine(line) && tag == clip_tag::Subroutine)) {
    std::string name;
    std::string oldBody;
    if (!SplitNameAndBody(data, name, oldBody)) return;
    ctx.View.SelectLine(line);
    std::string* body = font.BodyOfLine(line);
    if (!body) return;
    const UndoView savedView = record.View;
    const std::string_view tagText = ClipTags[static_cast<std::size_t>(tag)];
    record.Text = std::string(tagText) + font.LineText(line) + " " + ToHex(*body);
    record.View = CurrentUndoView(ctx);
    font.FontListing[static_cast<std::size_t>(line)].Text = name;
    // A subroutine's body follows the number its line holds now.
    body = font.BodyOfLine(line);
    if (body) *body = oldBody;
    ctx.View.ListingChanged();
    if (savedView.ListingTop >= 0) {
      ctx.View.SetListingTop(savedView.ListingTop);
      ctx.View.SetCodeCursor(CodeCursor::Unpack(savedView.Cursor));
    }
  } else if (line >= 0 && line < font.LineCount() && !font.IsCharStringLine(line) && !font.IsSubrLine(line) &&
             tag == clip_tag::Textline) {
    ctx.View.SelectLine(line);
    const std::string current = font.LineText(line);
    if (!SetEditedLineText(ctx, line, data)) return;
    record.Text = std::string(ClipTags[clip_tag::Textline]) + current;
    ctx.View.ListingChanged();
  } else {
    return;
  }

  if (FlipUndoCaption(record.Caption))
    --font.FontChanged;
  else
    ++font.FontChanged;
  ctx.View.UndoChanged(record);
  ctx.View.ShowLineAgain();
}

}  // namespace vorn
