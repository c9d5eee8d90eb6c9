// What the glyph view reaches of the main window: the code box, the free
// drawing area, the controls on top of the view, the redisplay and the
// code timer.
#pragma once

#include "glyph/glyph_view.h"

namespace vorn::ui {

class MainWindow;

class WindowGlyphOwner : public GlyphViewOwner {
 public:
  explicit WindowGlyphOwner(MainWindow& window) : window_(window) {}

  void SetCodeText(std::string_view text) override;
  void SelectCodeText(int start, int length) override;
  void SetCodeBoxVisible(bool visible) override;
  PixelRect CodeBoxRect() const override;
  void ResizeCodeBox(int width, int height) override;

  PixelRect FreeDrawingArea() const override;
  std::vector<PixelRect> ControlRectangles() const override;
  bool ListingVisible() const override;
  bool FontLoaded() const override;
  bool MetricsEditorShown() const override;
  int32_t CursorMemory(int line) const override;
  void SetCursorMemory(int line, int32_t packed) override;

  void Redisplay() override;
  void StartCodeTimer() override;
  void ViewOptionsChanged() override;
  void ToggleFilled() override;
  void OpenFont() override;
  void ImageChanged() override;

  // While set, drawing leaves the code box alone (a charstring shown for
  // an encoding slot keeps the Encoding line's text there).
  bool KeepCodeBox = false;

 private:
  MainWindow& window_;
};

}  // namespace vorn::ui
