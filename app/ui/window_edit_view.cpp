/*
 * Carries out on the window's widgets what the editing commands ask for, and reads their
 * selections and scroll position back. The font, the current line and the metric data are taken
 * from the window's session, so they must be up to date before the call that shows them. List rows
 * serve directly as indexes: a listing row is a font line, an encoding row a code. The mark boxes
 * are the state kept here; they are painted again after a redisplay until CommandStarts empties
 * them.
 */
#include "app/ui/window_edit_view.h"

#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QScrollBar>
#include <QTextCursor>

#include "app/ui/code_box.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/text_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "glyph/ui/glyph_widget.h"
#include "glyph/ui/qpainter_canvas.h"

namespace vorn::ui {

void WindowEditView::SelectLine(int line) {
  window_.SelectLine(line);
  DrawBoxes();
}

void WindowEditView::ShowLineAgain() {
  const FontModel& font = window_.session_.Font();
  const int line = window_.session_.Listing().CurrentLine;
  // The listing repaints this one row only if the line exists, while the glyph is redisplayed
  // either way.
  if (line >= 0 && line < font.LineCount()) window_.listingModel_->LinesChanged(line, line);
  window_.Redisplay();
  DrawBoxes();
}

void WindowEditView::ListingChanged() {
  FontModel& font = window_.session_.Font();
  QListView* listing = window_.listing_;
  // Read before the reset, which can move the scroll position; it goes back last, when the rows
  // exist again.
  const int scroll = listing->verticalScrollBar()->value();
  // The glyph view's shown line is an index that may now hold another line;
  // its cursor went into the line's memory before the command ran.
  window_.glyph_->View().ForgetShownLine();
  {
    // The list's reset must not show a line of its own meanwhile.
    const QSignalBlocker block(listing->selectionModel());
    window_.listingModel_->Reload();
    const int line = window_.session_.Listing().CurrentLine;
    if (line >= 0 && line < font.LineCount()) listing->setCurrentIndex(window_.listingModel_->index(line));
  }
  listing->verticalScrollBar()->setValue(scroll);
}

int WindowEditView::ListingTop() const {
  // Takes the row under a point just inside the top left corner. A list with no row there gives 0,
  // which SetListingTop ignores when the list is empty.
  const QModelIndex top = window_.listing_->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

void WindowEditView::SetListingTop(int top) {
  // Also turns away the -1 with which an UndoView says that it holds no view state.
  if (top < 0 || top >= window_.listingModel_->rowCount()) return;
  window_.listing_->scrollTo(window_.listingModel_->index(top), QAbstractItemView::PositionAtTop);
}

void WindowEditView::FocusListing() {
  window_.listing_->setFocus(Qt::OtherFocusReason);
  window_.ListingEntered();
}

ClipList WindowEditView::ActiveList() const {
  // The order decides: the metrics editor wins over both other lists, and the encoding list counts
  // only while it is active and also visible. Everything else falls to the listing.
  if (window_.session_.InMetricsEditor()) return ClipList::KernPairs;
  if (window_.EncodingListActive() && window_.encodingList_->isVisible()) return ClipList::Encoding;
  return ClipList::Listing;
}

std::string WindowEditView::CodeText() const { return ToLatin1(window_.codeBox_->toPlainText()); }

int WindowEditView::CodeSelectionStart() const { return window_.codeBox_->textCursor().selectionStart(); }

int WindowEditView::CodeSelectionLength() const {
  const QTextCursor cursor = window_.codeBox_->textCursor();
  // The selection's start is the lower end whichever way it was dragged, so the length is never
  // negative.
  return cursor.selectionEnd() - cursor.selectionStart();
}

void WindowEditView::SelectCodeText(int start, int length) {
  QTextCursor cursor = window_.codeBox_->textCursor();
  const int size = static_cast<int>(window_.codeBox_->toPlainText().size());
  // Both ends are clamped separately, since a cursor cannot be set outside the text: with 10
  // characters, start 8 and length 5 select 8 to 10. The cursor is a copy, so nothing shows until
  // setTextCursor.
  cursor.setPosition(std::clamp(start, 0, size));
  cursor.setPosition(std::clamp(start + length, 0, size), QTextCursor::KeepAnchor);
  window_.codeBox_->setTextCursor(cursor);
}

void WindowEditView::ShowCodeText(std::string_view text) {
  CodeBox* box = window_.codeBox_;
  box->setPlainText(FromLatin1(text));
  QTextCursor cursor = box->textCursor();
  cursor.movePosition(QTextCursor::End);
  box->setTextCursor(cursor);
  box->setFocus(Qt::OtherFocusReason);
}

void WindowEditView::PreviewLine() {
  window_.Redisplay();
  DrawBoxes();
}

CodeCursor WindowEditView::GetCodeCursor() const { return window_.glyph_->View().Cursor; }

void WindowEditView::SetCodeCursor(const CodeCursor& cursor) {
  window_.glyph_->View().Cursor = cursor;
  // A line shown afresh takes its cursor from its memory.
  ListingState& listing = window_.session_.Listing();
  if (listing.CurrentLine >= 0 && listing.CurrentLine < window_.session_.Font().LineCount())
    listing.SetCursorMemory(listing.CurrentLine, cursor.Pack());
}

void WindowEditView::UndoChanged(const UndoRecord& record) {
  if (QAction* undo = window_.Action("edit.undo")) undo->setText(FromLatin1(record.Caption));
  // The record's Text alone decides whether the entry is enabled; its caption is never empty by
  // default.
  window_.HoldEntryDisabled("edit.undo", !record.Pending());
}

int WindowEditView::SelectedEncodingSlot() const { return window_.encodingList_->currentRow(); }

void WindowEditView::SelectEncodingSlot(int code) {
  QListWidget* list = window_.encodingList_;
  if (code < 0 || code >= list->count()) return;
  // Setting the row that is already current emits no change signal, so the handler is called
  // directly to have the slot shown again.
  if (list->currentRow() == code)
    window_.EncodingSlotSelected(code);
  else
    list->setCurrentRow(code);
}

void WindowEditView::EncodingSlotChanged(int code) {
  QListWidget* list = window_.encodingList_;
  // With exactly 256 rows each code has its item, so item(code) cannot be null here.
  if (list->count() == 256 && code >= 0 && code < 256)
    list->item(code)->setText(FromLatin1(EncodingListEntry(window_.session_.Font(), code)));
}

void WindowEditView::EncodingNamesChanged(bool rebuildKernPairs) {
  (void)rebuildKernPairs;
  if (window_.hooks_.EncodingChanged) window_.hooks_.EncodingChanged();
}

void WindowEditView::KernPairsChanged() {
  // The list shows the pairs as they now stand; the metric data takes them.
  QListWidget* list = window_.kernPairList_;
  if (window_.session_.MetricDataHeld()) {
    const KernPairItems* pairs = &window_.session_.Metrics().KernPairList;
    // Read before clear(), which drops the current row.
    const int row = list->currentRow();
    list->clear();
    for (const KernPairItem& pair : *pairs) list->addItem(FromLatin1(pair.Text));
    // Keeps the selection near its old place: row 5 with 3 pairs left becomes row 2, and no
    // selection (-1) becomes row 0. An empty list is left out because the clamp's upper bound
    // would fall below its lower one.
    if (list->count() > 0) list->setCurrentRow(std::clamp(row, 0, list->count() - 1));
  }
  // Runs even when no metric data is held and the list was left as it was.
  window_.session_.StoreKernTables();
}

int WindowEditView::SelectedKernPair() const { return window_.kernPairList_->currentRow(); }

void WindowEditView::SelectKernPair(int index) {
  if (index >= 0 && index < window_.kernPairList_->count()) window_.kernPairList_->setCurrentRow(index);
}

void WindowEditView::CaptionChanged() {
  window_.session_.SetCaption(FontCaption(window_.session_.Font()));
  window_.RefreshCaption();
}

void WindowEditView::DrawMarkBox(const GlyphBox& box, int paletteColour) {
  // Boxes add up within a command, and each new one has the whole set painted again.
  boxes_.push_back({box, paletteColour});
  DrawBoxes();
}

GlyphView* WindowEditView::DrawingView() { return &window_.glyph_->View(); }

void WindowEditView::DrawingDone() { window_.glyph_->Refresh(); }

void WindowEditView::DrawBoxes() {
  if (boxes_.empty()) return;
  GlyphWidget* glyph = window_.glyph_;
  // The refresh comes before the painting, so that the boxes end up on top of the glyph.
  glyph->Refresh();
  // The boxes go onto the drawing as it stands, as the bounding box frame does.
  auto& image = const_cast<QImage&>(glyph->Image());
  {
    QPainterCanvas canvas(&image);
    canvas.SetTransform(glyph->View().Transform());
    for (const auto& [box, colour] : boxes_) {
      canvas.SetPen(PaletteColour(colour), 1, PenStyle::Solid);
      // YMax is passed as the top edge because font coordinates grow upwards. The two lines after
      // it are the diagonals, so a box is shown crossed out.
      canvas.Rectangle(box.XMin, box.YMax, box.XMax, box.YMin);
      canvas.Line(box.XMin, box.YMax, box.XMax, box.YMin);
      canvas.Line(box.XMin, box.YMin, box.XMax, box.YMax);
    }
    // The scope ends the canvas before the widget is asked to repaint from the image.
    canvas.Flush();
  }
  glyph->update();
}

}  // namespace vorn::ui
