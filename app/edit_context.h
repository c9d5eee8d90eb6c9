// What every editing command works with: the font and its metric data, the
// shown line, the settings, the host, the charstring display, the clipboard, the
// window (through EditView) and the editing state that lives while the
// program runs (the undo record, the delete buffers, the search texts).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/clipboard_records.h"
#include "app/listing_state.h"
#include "app/undo_record.h"
#include "glyph/bounding_box.h"
#include "glyph/glyph_view.h"
#include "metrics/metric_data.h"

namespace vorn {

class FontModel;
class Host;
class CharStringDisplay;
struct Settings;

// The window as the editing commands see it. Every call has a harmless
// default, so tests override only what they look at.
class EditView {
 public:
  virtual ~EditView() = default;

  // --- the listing ------------------------------------------------------------
  // Selects the line and shows it as a click does; sets CurrentLine.
  virtual void SelectLine(int line) { (void)line; }
  // Shows the selected line again after its text or body changed.
  virtual void ShowLineAgain() {}
  // Lines were added, removed or renamed: the list must be read again.
  virtual void ListingChanged() {}
  // The first visible line of the listing, and scrolling to one.
  virtual int ListingTop() const { return 0; }
  virtual void SetListingTop(int top) { (void)top; }
  // The focus goes back to the listing (after applying the code box).
  virtual void FocusListing() {}
  // Which list the clipboard commands act on.
  virtual ClipList ActiveList() const { return ClipList::Listing; }

  // --- the code box -------------------------------------------------------------
  virtual std::string CodeText() const { return {}; }
  virtual int CodeSelectionStart() const { return 0; }
  virtual int CodeSelectionLength() const { return 0; }
  virtual void SelectCodeText(int start, int length) { (void)start, (void)length; }
  // New code box text, the caret at its end and the focus in the code box
  // (the code transformations' result, applied by "&Change").
  virtual void ShowCodeText(std::string_view text) { (void)text; }
  // Draws the shown charstring from its body as it now stands, without
  // diagnostics and without touching the code box (Decompose's preview).
  virtual void PreviewLine() {}
  // The shown line's code cursor (the glyph view's).
  virtual CodeCursor GetCodeCursor() const { return {}; }
  virtual void SetCodeCursor(const CodeCursor& cursor) { (void)cursor; }

  // --- the Undo entry -------------------------------------------------------------
  virtual void UndoChanged(const UndoRecord& record) { (void)record; }

  // --- the encoding list and the metric data ------------------------------------
  virtual int SelectedEncodingSlot() const { return 0; }
  virtual void SelectEncodingSlot(int code) { (void)code; }
  // Slot code's entry text changed.
  virtual void EncodingSlotChanged(int code) { (void)code; }
  // Glyph names of the encoding changed: the kern pair list is refreshed and
  // metric data recomputed; rebuild: emptied and filled again first.
  virtual void EncodingNamesChanged(bool rebuildKernPairs) { (void)rebuildKernPairs; }
  // The kern pair list changed: the count label and the stored kern tables.
  virtual void KernPairsChanged() {}
  virtual int SelectedKernPair() const { return -1; }
  virtual void SelectKernPair(int index) { (void)index; }

  // --- the header caches -------------------------------------------------------------
  // The FullName line was set: the caption follows the font (FontCaption).
  virtual void CaptionChanged() {}
  // The FontName line changed the font name; the metric data takes it over.
  virtual void FontNameChanged(const std::string& oldName) { (void)oldName; }

  // --- drawing ------------------------------------------------------------------------
  // A box and its two diagonals in a palette colour, over the shown glyph.
  virtual void DrawMarkBox(const GlyphBox& box, int paletteColour) { (void)box, (void)paletteColour; }
  // The glyph view to draw on directly (the clipboard outline import's
  // drawing and trace), null when there is none; DrawingDone shows what
  // was drawn.
  virtual GlyphView* DrawingView() { return nullptr; }
  virtual void DrawingDone() {}
};

// The state of the editing commands while the program runs.
struct EditState {
  UndoRecord Undo;
  // The record of the last entry removed without the clipboard, per list.
  std::array<std::string, 3> DeleteBuffer;
  // The search texts, the defaults of the next questions.
  std::string FindText;
  std::string FindCharName;
  // The last hit of Find: its line and its place in the line's search text.
  int FindHitLine = -1;
  std::size_t FindHitPos = 0;
  // Where the previous double-acute "make" put the accent.
  int MakeOffsetX = 0;
  int MakeOffsetY = 0;
};

struct EditContext {
  FontModel& Font;
  // The kern pair commands act on its KernPairList while metric data is held.
  MetricData& Metrics;
  ListingState& Listing;
  const Settings& Config;
  Host& Ui;
  CharStringDisplay& Display;
  Clipboard& Clip;
  EditView& View;
  EditState& State;
};

// The kern pair list the kern pair commands act on; null while no metric
// data is held.
inline KernPairItems* HeldKernPairs(const EditContext& ctx) {
  return ctx.Metrics.Held() ? &ctx.Metrics.KernPairList : nullptr;
}

// The undo record is replaced (and the Undo entry follows it) or cleared.
void SetUndo(EditContext& ctx, UndoRecord record);
void ClearUndo(EditContext& ctx);

}  // namespace vorn
