/*
 * Answers the glyph view's questions about the window and passes its requests on to the code box,
 * the session, the layout pass or a named command. KeepCodeBox gates the calls that would change
 * the code box's text, selection or visibility or start the code timer; queries and resizing go
 * through regardless.
 */
#include "app/ui/window_glyph_owner.h"

#include <QListView>
#include <QTextDocument>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/text_codec.h"
#include "glyph/ui/glyph_widget.h"

namespace vorn::ui {

namespace {

// Passes width and height rather than right(), which in a QRect lies one less than x plus width.
PixelRect ToPixelRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void WindowGlyphOwner::SetCodeText(std::string_view text) {
  if (KeepCodeBox) return;
  window_.codeBox_->setPlainText(FromLatin1(text));
}

void WindowGlyphOwner::SelectCodeText(int start, int length) {
  if (KeepCodeBox) return;
  QTextCursor cursor = window_.codeBox_->textCursor();
  // The document's count includes its closing paragraph separator, so an empty box counts 1 and
  // has size 0.
  const int size = window_.codeBox_->document()->characterCount() - 1;
  const int from = std::clamp(start, 0, std::max(size, 0));
  // The lower bound is the start, so a negative length gives an empty selection instead of one
  // running backwards.
  const int to = std::clamp(start + length, from, std::max(size, 0));
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  window_.codeBox_->setTextCursor(cursor);
}

void WindowGlyphOwner::SetCodeBoxVisible(bool visible) {
  if (KeepCodeBox) return;
  // The metrics editor overrides the request: the box stays hidden there even when visible is
  // true.
  window_.codeBox_->setVisible(visible && !window_.session_.InMetricsEditor());
}

PixelRect WindowGlyphOwner::CodeBoxRect() const {
  if (!window_.codeBox_->isVisible()) return {};
  return ToPixelRect(window_.codeBox_->geometry());
}

void WindowGlyphOwner::ResizeCodeBox(int width, int height) {
  // Records the wanted size and leaves the placing to the layout pass.
  window_.codeBoxDragged_ = QSize(width, height);
  window_.LayoutPass();
}

PixelRect WindowGlyphOwner::FreeDrawingArea() const { return ToPixelRect(window_.freeArea_); }

std::vector<PixelRect> WindowGlyphOwner::ControlRectangles() const {
  std::vector<PixelRect> out;
  // The casts give the braced list a single element type. Hidden controls are left out, as they
  // cover nothing of the view.
  for (const QWidget* w : {static_cast<const QWidget*>(window_.listing_), static_cast<const QWidget*>(window_.codeBox_),
                           static_cast<const QWidget*>(window_.encodingList_),
                           static_cast<const QWidget*>(window_.kernPairList_)})
    if (w->isVisible()) out.push_back(ToPixelRect(w->geometry()));
  return out;
}

bool WindowGlyphOwner::ListingVisible() const { return window_.listing_->isVisible(); }
bool WindowGlyphOwner::FontLoaded() const { return window_.session_.FontLoaded(); }
bool WindowGlyphOwner::MetricsEditorShown() const { return window_.session_.InMetricsEditor(); }
int32_t WindowGlyphOwner::CursorMemory(int line) const { return window_.session_.Listing().CursorMemory(line); }
void WindowGlyphOwner::SetCursorMemory(int line, int32_t packed) {
  window_.session_.Listing().SetCursorMemory(line, packed);
}

void WindowGlyphOwner::Redisplay() { window_.Redisplay(); }

void WindowGlyphOwner::StartCodeTimer() {
  if (KeepCodeBox) return;
  window_.StartCodeTimer();
}

void WindowGlyphOwner::ViewOptionsChanged() { window_.UpdateViewChecks(); }

void WindowGlyphOwner::ToggleFilled() { window_.RunCommand("view.CharStrFilled"); }

void WindowGlyphOwner::OpenFont() { window_.RunCommand("file.open"); }

void WindowGlyphOwner::ImageChanged() {
  if (window_.glyph_) window_.glyph_->update();
}

}  // namespace vorn::ui
