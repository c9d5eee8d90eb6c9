// What the editing commands reach of the main window: the listing, the
// code box, the glyph view's code cursor, the Undo entry, the encoding
// list and the glyph area.
#pragma once

#include <vector>

#include "app/edit_context.h"

namespace vorn::ui {

class MainWindow;

class WindowEditView : public EditView {
 public:
  explicit WindowEditView(MainWindow& window) : window_(window) {}

  void SelectLine(int line) override;
  void ShowLineAgain() override;
  void ListingChanged() override;
  int ListingTop() const override;
  void SetListingTop(int top) override;
  void FocusListing() override;
  ClipList ActiveList() const override;

  std::string CodeText() const override;
  int CodeSelectionStart() const override;
  int CodeSelectionLength() const override;
  void SelectCodeText(int start, int length) override;
  void ShowCodeText(std::string_view text) override;
  void PreviewLine() override;
  CodeCursor GetCodeCursor() const override;
  void SetCodeCursor(const CodeCursor& cursor) override;

  void UndoChanged(const UndoRecord& record) override;

  int SelectedEncodingSlot() const override;
  void SelectEncodingSlot(int code) override;
  void EncodingSlotChanged(int code) override;
  void EncodingNamesChanged(bool rebuildKernPairs) override;
  void KernPairsChanged() override;
  int SelectedKernPair() const override;
  void SelectKernPair(int index) override;
  void CaptionChanged() override;
  void DrawMarkBox(const GlyphBox& box, int paletteColour) override;
  GlyphView* DrawingView() override;
  void DrawingDone() override;

  // A command starts: the boxes of the previous one are forgotten.
  void CommandStarts() { boxes_.clear(); }

 private:
  // The command's boxes stay drawn over a glyph shown again.
  void DrawBoxes();

  MainWindow& window_;
  std::vector<std::pair<GlyphBox, int>> boxes_;
};

}  // namespace vorn::ui
