// A glyph view on a recording canvas over a small font, with an owner that
// records what the view asks of the window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "glyph/glyph_view.h"
#include "glyph/view_options.h"
#include "glyph/recording_canvas.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// The path runs (100,100) to (300,100) to (300,300), and closepath draws the way back: three
// strokes, a figure the line counts in the tests rely on.
inline constexpr const char* BoxGlyph =
    "0 500 hsbw 100 100 rmoveto 200 0 rlineto 0 200 rlineto closepath endchar";

// Answers the view from plain fields that a test sets beforehand, and stores or counts what the
// view sends. The counters keep growing until a test zeroes them or assigns a fresh owner, which
// also drops show and line.
class RecordingOwner : public GlyphViewOwner {
 public:
  void SetCodeText(std::string_view text) override { code = std::string(text); }
  void SelectCodeText(int start, int length) override { selection = {start, length}; }
  void SetCodeBoxVisible(bool visible) override { codeBoxVisible = visible; }
  PixelRect CodeBoxRect() const override { return codeBox; }
  void ResizeCodeBox(int width, int height) override {
    // Only the size is taken; the position stays, so a test can compare the whole rectangle after
    // a resize.
    codeBox.Width = width;
    codeBox.Height = height;
    ++resizes;
  }
  PixelRect FreeDrawingArea() const override { return freeArea; }
  std::vector<PixelRect> ControlRectangles() const override { return controls; }
  bool ListingVisible() const override { return listingVisible; }
  bool FontLoaded() const override { return fontLoaded; }
  bool MetricsEditorShown() const override { return metricsEditor; }
  int32_t CursorMemory(int line) const override {
    // A line without an entry answers 0, which unpacks to the empty cursor.
    const auto at = cursorMemory.find(line);
    return at == cursorMemory.end() ? 0 : at->second;
  }
  void SetCursorMemory(int line, int32_t packed) override { cursorMemory[line] = packed; }
  void Redisplay() override {
    // Counted before drawing, and counted even when show is empty.
    ++redisplays;
    if (show) show();
  }
  void StartCodeTimer() override { ++timerStarts; }
  void ViewOptionsChanged() override { ++optionChanges; }
  void ToggleFilled() override { ++filledToggles; }
  void OpenFont() override { ++opens; }

  std::string code;
  // No real selection has these values, so they reveal that SelectCodeText was not called.
  std::pair<int, int> selection{-1, -1};
  bool codeBoxVisible = true;
  PixelRect codeBox{200, 10, 600, 80};
  int resizes = 0;
  PixelRect freeArea;
  std::vector<PixelRect> controls;
  bool listingVisible = true;
  bool fontLoaded = true;
  bool metricsEditor = false;
  std::map<int, int32_t> cursorMemory;  // the window's code-cursor memories, by line
  int redisplays = 0;
  int timerStarts = 0;
  int optionChanges = 0;
  int filledToggles = 0;
  int opens = 0;
  // Set by the fixture's ShowLine; while it is negative, show returns without drawing.
  int line = -1;
  std::function<void()> show;
};

class GlyphViewFixture : public ::testing::Test {
 protected:
  GlyphViewFixture() {
    Use({}, {{"/box", BoxGlyph}});
    view.Transform().Reset(false);
    view.Layout(1000, 750);
    owner.show = [this] {
      if (owner.line < 0) return;
      // Each redisplay starts a new record, so anything a test wants from before it must be
      // selected first.
      canvas.Reset();
      view.ShowSelectedLine(font, owner.line, options, *display);
    };
  }

  // A new font; the display is made again over it.
  void Use(const std::vector<std::string>& subrs, const std::vector<std::pair<std::string, std::string>>& glyphs) {
    font = BuildFont(subrs, glyphs);
    display = std::make_unique<CharStringDisplay>(font, host);
    // Line numbers of the old font mean nothing in the new one, so the view must drop the line it
    // remembers.
    view.ForgetShownLine();
  }
  // Shows a listing line on a fresh record.
  void ShowLine(int line) {
    // Kept so that a later Redisplay draws this same line.
    owner.line = line;
    canvas.Reset();
    view.ShowSelectedLine(font, line, options, *display);
  }
  void ShowGlyph(const std::string& name) {
    const int line = font.FindCharStringLine(name);
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with nothing
    // new shown.
    ASSERT_GT(line, 0) << name;
    ShowLine(line);
  }

  // The view settings; the mouse actions write the guideline into them.
  StoredViewSettings settings;
  // An alias into settings, so assigning options = {} in a test resets the very options that the
  // mouse actions write to.
  GlyphViewOptions& options = settings.Options;
  ScriptedHost host;
  FontModel font;
  std::unique_ptr<CharStringDisplay> display;
  RecordingCanvas canvas;
  RecordingOwner owner;
  GlyphView view{canvas, owner};
};

}  // namespace vorn::test
