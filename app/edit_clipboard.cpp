/*
 * Moves entries of three lists (the font listing, the encoding slots and the kern pairs) to and
 * from the clipboard or a delete buffer kept per list, as tagged text records. A menu command asks
 * the view which list is active and what is selected, then hands over to that list's own function.
 * A removal builds and stores the record first and only then changes the data; a paste splits the
 * text into records again or passes it to InsertRecords. Listing edits are also passed to
 * ListingState, and the view reads a changed listing again before a line in it is selected.
 */
#include "app/edit_clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/clip_tags.h"
#include "app/glyph_options.h"
#include "app/outline_import.h"
#include "app/rename.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"
#include "metrics/kern_lists.h"

namespace vorn {

namespace {

constexpr int kLastSlot = 255;

// The result indexes EditState::DeleteBuffer, which has three entries, so the ClipList values have
// to stay within 0 to 2.
std::size_t Index(ClipList list) { return static_cast<std::size_t>(list); }

// A record goes to one place only: a cut or copy leaves the delete buffer as it was, and a delete
// leaves the clipboard alone. Append has no effect without copy.
void PutRecord(EditContext& ctx, ClipList list, const std::string& record, bool copy, bool append) {
  if (copy)
    ctx.Clip.SetText(ClipboardTextWith(ctx.Clip.Text(), record, append));
  else
    ctx.State.DeleteBuffer[Index(list)] = record;
}

// The shown line moves up with the lines after a removed one (the model
// moves the previously selected one, F9, itself), and the code-cursor
// memories go with their lines.
void FollowEdit(ListingState& listing, const ModelEdit& edit) {
  // With At 10, Removed 1 and Inserted 0, a current line of 15 becomes 14, while 10 stays 10 and
  // now shows the line that moved up. Changes apply in order, each to the result of the one
  // before.
  for (const ListingChange& change : edit.LineChanges) {
    if (listing.CurrentLine >= change.At + change.Removed)
      listing.CurrentLine += change.Inserted - change.Removed;
  }
  listing.Follow(edit.LineChanges);
}

// False when the model refuses the removal: a subroutine line that holds no
// number, or a landmark line the font cannot lose.
bool RemoveLine(EditContext& ctx, int line) {
  FontModel& font = ctx.Font;
  const ModelEdit edit = font.IsCharStringLine(line)  ? font.RemoveCharString(line - font.CharStringsLine - 1)
                         : font.IsSubrLine(line)      ? font.RemoveSubroutineLine(line)
                                                      : font.RemoveTextLine(line);
  FollowEdit(ctx.Listing, edit);
  ReportCountMisses(edit, ctx.Ui);
  return edit.Done;
}

// The value of a kern amount as the program reads numbers: the leading
// numeric part, rounded to a whole number; 0 when there is none. The
// decimal point is "." in every locale.
int AmountOf(const std::string& text) {
  const double value = text::LeadingDecimal(text).value_or(0);
  // Without this test a NaN would leave fmin as 32767, since fmin returns its other argument.
  if (!std::isfinite(value)) return 0;
  // The value is limited to the signed 16-bit range before the cast, because converting a double
  // that does not fit an int is undefined. So 40000 gives 32767, and in the default rounding mode
  // 2.5 gives 2.
  return static_cast<int>(std::nearbyint(std::fmax(std::fmin(value, 32767.0), -32768.0)));
}

std::string WithSlash(const std::string& name) { return !name.empty() && name.front() == '/' ? name : "/" + name; }

}  // namespace

// --- the listing -------------------------------------------------------------

std::string CutCopyDelete(EditContext& ctx, int line, bool remove, bool copy, bool reselect, bool append) {
  FontModel& font = ctx.Font;
  if (line < 0 || line >= font.LineCount()) return {};
  // The record has to be built before the removal, after which this index may belong to another
  // line.
  const std::string record = LineRecord(font, line);
  // Stored before the model is asked, so a refused removal still leaves the record on the
  // clipboard or in the delete buffer.
  PutRecord(ctx, ClipList::Listing, record, copy, append);
  if (!remove) return record;

  const int linesBefore = font.LineCount();
  if (!RemoveLine(ctx, line)) {
    ctx.Ui.Beep();
    return record;
  }
  // Reached only when the model did the removal. The raised FontChanged is what makes Save write
  // the font.
  ClearUndo(ctx);
  ++font.FontChanged;
  ctx.View.ListingChanged();
  if (reselect) {
    const bool wasLast = line == linesBefore - 1 && font.LineCount() < linesBefore;
    ctx.View.SelectLine(wasLast ? line - 1 : line);
  }
  return record;
}

InsertResult InsertAtLine(EditContext& ctx, int line, std::string_view text, bool reselect) {
  const InsertResult result = InsertRecords(ctx.Font, ctx.Ui, line, text);
  // The shown line is the caller's to select again.
  ctx.Listing.Follow(result.LineChanges);
  // When nothing went in, the undo record is kept and the list is not read again.
  if (result.Inserted == 0) return result;
  ClearUndo(ctx);
  ctx.View.ListingChanged();
  // Subroutines that binding added move the insertion line down.
  if (reselect) ctx.View.SelectLine(result.InsertLine >= 0 ? result.InsertLine : line);
  return result;
}

InsertResult PasteAtLine(EditContext& ctx, int line) {
  std::string text = ctx.Clip.Text();
  // A foreign outline is looked for only when the clipboard holds no text of its own.
  if (text.empty()) {
    const std::string block = ctx.Clip.ForeignBlock();
    if (block.empty()) return {};
    GlyphView* view = ctx.View.DrawingView();
    // The last argument tells the import whether line is an existing one. The view may be null,
    // and DrawingDone is then left out too.
    text = ImportForeignOutline(block, ctx.Font, ctx.Ui, view, GlyphViewOptionsFrom(ctx.Config),
                                line >= 0 && line < ctx.Font.LineCount())
               .Record;
    if (view) ctx.View.DrawingDone();
  }
  if (text.empty()) return {};
  return InsertAtLine(ctx, line, text, true);
}

InsertResult DuplicateLine(EditContext& ctx, int line) {
  FontModel& font = ctx.Font;
  if (line < 0 || line >= font.LineCount()) return {};
  // The kind is settled before the insertion, because line may hold the new entry afterwards.
  const bool entry = font.IsCharStringLine(line) || font.IsSubrLine(line);
  const InsertResult result = InsertAtLine(ctx, line, LineRecord(font, line), false);
  if (result.Inserted > 0) ctx.View.SelectLine(entry ? result.LastInsertedLine : line + 1);
  return result;
}

bool TextLineInsertAllowed(const FontModel& font, int line) {
  return (line >= 1 && line <= font.SubrsLine) || (line >= font.LastCharStringLine + 2 && line < font.LineCount());
}

void InsertTextLineCommand(EditContext& ctx) {
  const int line = ctx.Listing.CurrentLine;
  if (!TextLineInsertAllowed(ctx.Font, line)) {
    ctx.Ui.Beep();
    return;
  }
  // The record is a tag followed directly by the record end, so the new line has no text.
  InsertAtLine(ctx, line, std::string(ClipTags[clip_tag::Textline]) + std::string(RecordEnd), true);
}

// --- the encoding list ----------------------------------------------------------

std::string EncodingCutCopyDelete(EditContext& ctx, int code, bool remove, bool copy, bool append) {
  if (code < 0 || code > kLastSlot) return {};
  const std::string record = EncodingRecord(ctx.Font, code);
  PutRecord(ctx, ClipList::Encoding, record, copy, append);
  // A slot is not taken out of the table: its name is replaced by NotDefName, and the codes after
  // it keep their names.
  if (remove) StoreEncodingSlot(ctx, code, NotDefName);
  return record;
}

void PasteEncoding(EditContext& ctx, int code, std::string_view text) {
  if (code < 0 || code > kLastSlot) return;
  for (const ClipRecord& record : SplitRecords(text)) {
    // Records stored before the one of another kind stay stored; only the rest of the text is
    // dropped.
    if (record.Tag != clip_tag::Encoding) {
      ctx.Ui.Beep();
      return;
    }
    StoreEncodingSlot(ctx, code, text::Trim(record.Data, text::BlanksAndTabs));
    // The code stops at 255, which keeps each store inside the table however many records the text
    // has.
    if (code < kLastSlot) ++code;
  }
}

void DuplicateEncodingSlot(EditContext& ctx, int code) {
  // Slot 255 is refused as well, as it has no next slot to copy into.
  if (code < 0 || code >= kLastSlot) return;
  StoreEncodingSlot(ctx, code + 1, ctx.Font.EncodingVector[static_cast<std::size_t>(code)]);
  ctx.View.SelectEncodingSlot(code + 1);
}

// --- the kern pair list -----------------------------------------------------------

std::string KernCutCopyDelete(EditContext& ctx, int index, bool remove, bool copy, bool append) {
  KernPairItems* pairs = HeldKernPairs(ctx);
  // An index of -1, the view's answer for no selection, ends here with an empty record and an
  // untouched clipboard.
  if (!pairs || index < 0 || static_cast<std::size_t>(index) >= pairs->size()) return {};
  const std::string record = KernPairRecord((*pairs)[static_cast<std::size_t>(index)]);
  PutRecord(ctx, ClipList::KernPairs, record, copy, append);
  if (remove) {
    pairs->erase(pairs->begin() + index);
    ++ctx.Metrics.MetricsChanged;
  }
  ctx.View.KernPairsChanged();
  // The pair that moved into the gap is selected. With five pairs, removing index 2 selects 2
  // again, and removing index 4 selects 3.
  if (remove && !pairs->empty())
    ctx.View.SelectKernPair(static_cast<std::size_t>(index) < pairs->size() ? index : index - 1);
  return record;
}

void PasteKernPairs(EditContext& ctx, int index, std::string_view text) {
  KernPairItems* pairs = HeldKernPairs(ctx);
  if (!pairs) return;
  // Limits the position to -1 up to the last pair: with three pairs, 9 becomes 2. The size is cast
  // before the subtraction so that an empty list gives -1 rather than a huge unsigned number.
  int at = std::min(std::max(index, -1), static_cast<int>(pairs->size()) - 1);
  int inserted = 0;
  for (const ClipRecord& record : SplitRecords(text)) {
    // Records of other kinds are passed over silently; the beeps below are for kern records that
    // cannot be split or whose names have no code.
    if (record.Tag != clip_tag::KernPair) continue;
    KernPairFields fields;
    if (!SplitKernPairData(record.Data, fields)) {
      ctx.Ui.Beep();
      continue;
    }
    // The codes of a pair are those of the metric data's character mapping
    // (the names the list shows), not the font encoding's: the two differ for
    // a StandardEncoding font (quoteright is 39 there and 146 in the PFM).
    const auto first = GlyphCode(ctx.Metrics, WithSlash(fields.First));
    const auto second = GlyphCode(ctx.Metrics, WithSlash(fields.Second));
    if (!first || !second) {
      ctx.Ui.Beep();
      continue;
    }
    const int amount = AmountOf(fields.Value);
    // Inserting after at and then moving at along keeps the pasted pairs in text order: from 2,
    // they land at 3, 4 and so on.
    pairs->insert(pairs->begin() + (at + 1), MakeKernPairItem(ctx.Metrics, *first, *second, amount));
    ++at;
    ++inserted;
  }
  // One paste raises the counter once, however many pairs it added.
  if (inserted > 0) ++ctx.Metrics.MetricsChanged;
  ctx.View.KernPairsChanged();
  if (inserted > 0) ctx.View.SelectKernPair(at);
}

void DuplicateKernPair(EditContext& ctx, int index) {
  KernPairItems* pairs = HeldKernPairs(ctx);
  if (!pairs || index < 0 || static_cast<std::size_t>(index) >= pairs->size()) return;
  // The pair goes through its text record without touching the clipboard, so its names are looked
  // up again. The copy lands at index + 1 and is selected.
  PasteKernPairs(ctx, index, KernPairRecord((*pairs)[static_cast<std::size_t>(index)]));
}

// --- the Edit menu ------------------------------------------------------------------

namespace {

// Selections are passed on unchecked; each list function tests its own range and ignores an index
// outside it.
void ListCommand(EditContext& ctx, bool remove, bool copy, bool append) {
  switch (ctx.View.ActiveList()) {
    case ClipList::KernPairs:
      KernCutCopyDelete(ctx, ctx.View.SelectedKernPair(), remove, copy, append);
      break;
    case ClipList::Encoding:
      EncodingCutCopyDelete(ctx, ctx.View.SelectedEncodingSlot(), remove, copy, append);
      break;
    case ClipList::Listing:
      CutCopyDelete(ctx, ctx.Listing.CurrentLine, remove, copy, true, append);
      break;
  }
}

}  // namespace

void CutCommand(EditContext& ctx) { ListCommand(ctx, true, true, false); }
void CopyCommand(EditContext& ctx, bool append) { ListCommand(ctx, false, true, append); }
void DeleteCommand(EditContext& ctx) { ListCommand(ctx, true, false, false); }

void PasteCommand(EditContext& ctx) {
  switch (ctx.View.ActiveList()) {
    case ClipList::KernPairs:
      PasteKernPairs(ctx, ctx.View.SelectedKernPair(), ctx.Clip.Text());
      break;
    case ClipList::Encoding:
      PasteEncoding(ctx, ctx.View.SelectedEncodingSlot(), ctx.Clip.Text());
      break;
    case ClipList::Listing:
      // A negative current line is stopped here because PasteAtLine does not refuse it itself,
      // whereas -1 in the kern pair list means pasting at the front.
      if (ctx.Listing.CurrentLine >= 0) PasteAtLine(ctx, ctx.Listing.CurrentLine);
      break;
  }
}

void DuplicateCommand(EditContext& ctx) {
  switch (ctx.View.ActiveList()) {
    case ClipList::KernPairs:
      DuplicateKernPair(ctx, ctx.View.SelectedKernPair());
      break;
    case ClipList::Encoding:
      DuplicateEncodingSlot(ctx, ctx.View.SelectedEncodingSlot());
      break;
    case ClipList::Listing:
      DuplicateLine(ctx, ctx.Listing.CurrentLine);
      break;
  }
}

}  // namespace vorn
