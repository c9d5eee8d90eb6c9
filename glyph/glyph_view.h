// The glyph view: the main window's client area with the selected
// charstring or subroutine drawn in font units, its guides (white
// background, grid, guideline, font bounding box), its markers, the filled
// shape, zooming, panning and the mouse actions. It draws what the
// interpreter's runs send it through a Canvas, and reaches the window's
// controls (code box, listing, timer) through a GlyphViewOwner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/canvas.h"
#include "glyph/curve_tables.h"
#include "glyph/glyph_sink.h"
#include "glyph/view_options.h"
#include "glyph/view_transform.h"

namespace vorn {

class CharStringDisplay;
class FontModel;
class Host;

// Colours and sizes of everything the view draws.
namespace view_style {
inline constexpr Colour WindowBackground = PaletteColour(7);  // the classic window face
inline constexpr Colour WhiteBackground = Rgb(255, 255, 255);
inline constexpr Colour GridLine = Rgb(224, 224, 224);
inline constexpr Colour GridAxis = Rgb(208, 208, 208);
inline constexpr Colour OriginCross = PaletteColour(1);
inline constexpr Colour Guideline = Rgb(128, 128, 255);
inline constexpr Colour FontBBox = Rgb(128, 0, 0);
inline constexpr Colour ExplicitClose = PaletteColour(1);
inline constexpr Colour SetCurrentPointMove = PaletteColour(6);
inline constexpr int SetCurrentPointWidth = 6;
inline constexpr Colour PenDownPoint = PaletteColour(3);
inline constexpr Colour AnchorPoint = PaletteColour(1);
inline constexpr Colour ControlPoint = PaletteColour(2);
inline constexpr Colour BezierHandle = PaletteColour(10);
inline constexpr Colour HintReplacementPoint = PaletteColour(2);
inline constexpr Colour DirectionArrow = PaletteColour(8);
inline constexpr Colour HintZone = PaletteColour(1);
inline constexpr Colour HintEdge = Rgb(0, 24, 24);
inline constexpr Colour Selected = PaletteColour(12);
inline constexpr Colour SelectedHintZone = Rgb(0, 12, 255);
inline constexpr Colour RubberBand = Rgb(0, 128, 255);
inline constexpr Colour FreeAreaBox = PaletteColour(8);
inline constexpr Colour ZoomBox = PaletteColour(0);
inline constexpr Colour ViewText = PaletteColour(9);
inline constexpr Colour Fill = PaletteColour(0);  // the window's fill colour

inline constexpr double PenDownHalfSide = 4;
inline constexpr double AnchorHalfSide = 2;
inline constexpr double ControlHalfSide = 1;
inline constexpr double HintReplacementHalfSide = 5;
inline constexpr double SideBearingHalfSide = 5;
inline constexpr double ArrowLength = 14;
inline constexpr double ArrowSpread = 7;
// Shorter directions give no unit vector worth drawing.
inline constexpr double ArrowMinimumLength = 1e-3;
inline constexpr double CoordinatesBelow = 5;
// The coordinates text stands this text's width left of its point.
inline constexpr std::string_view CoordinatesOffsetText = "000";
inline constexpr double OriginCrossFrom = -10;
inline constexpr double OriginCrossTo = 11;
inline constexpr double WidthBoxHeight = 1000;
// Where the cursor report's texts start, in pixels inside the free area.
inline constexpr int NoteMargin = 6;
}  // namespace view_style

// The fixed working area, within which the white background and the grid lie.
namespace working_area {
inline constexpr double Left = -500;
inline constexpr double Right = 2000;
inline constexpr double Top = 1500;
inline constexpr double Bottom = -500;
inline constexpr double GuidelineLeft = -1000;
}  // namespace working_area

namespace mouse {
// ShiftState bits.
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
// A press becomes a drag when the pointer moves further than this, in font
// units, in x or in y.
inline constexpr double DragThreshold = 4;
// A double click opens a font only this long after a release of a button
// other than the left one.
inline constexpr long long DoubleClickQuietMs = 1000;
// The code box is not made this narrow or this low (font units).
inline constexpr double MinCodeBoxWidth = 100;
inline constexpr double MinCodeBoxHeight = 10;
}  // namespace mouse

enum class MouseButton { Left, Right, Middle };

// The text printed beside a marked point: x and y, each rounded to the
// nearest whole unit (halves up), separated by one blank.
std::string CoordinatesLabel(double x, double y);

// The code cursor of the shown line: the caret in the code box and the body
// byte of the word under it; each listing line keeps one as its memory.
struct CodeCursor {
  int Caret = 0;        // character position in the code box text
  int NumberByte = 0;   // CaretNumberByte, 1-based; 0 when not on a number
  int CommandByte = 0;  // CaretCommandByte, 1-based; 0 when not on a command
  bool Set() const { return NumberByte != 0 || CommandByte != 0; }
  // Caret in the low 16 bits, the number byte or the negated command byte
  // in the high 16 bits.
  int32_t Pack() const;
  static CodeCursor Unpack(int32_t memory);
  friend bool operator==(const CodeCursor&, const CodeCursor&) = default;
};

// What the view needs from the window it belongs to. Every call has a
// harmless default, so a test or the PNG renderer overrides only a few.
class GlyphViewOwner {
 public:
  virtual ~GlyphViewOwner() = default;

  // --- the code box ---------------------------------------------------------
  virtual void SetCodeText(std::string_view text) { (void)text; }
  virtual void SelectCodeText(int start, int length) { (void)start, (void)length; }
  virtual void SetCodeBoxVisible(bool visible) { (void)visible; }
  // Client pixels; empty when the code box is not shown.
  virtual PixelRect CodeBoxRect() const { return {}; }
  // The Ctrl+Alt drag's new code box size in pixels; the "&Change" button
  // moves along, just below the box.
  virtual void ResizeCodeBox(int width, int height) { (void)width, (void)height; }

  // --- the window -----------------------------------------------------------
  // The part of the client right of the listing and below the code box, in
  // pixels; empty means the whole client.
  virtual PixelRect FreeDrawingArea() const { return {}; }
  // The visible listing, code box, encoding list and kern pair list, in
  // pixels: scrolling must not carry what lay under them into view.
  virtual std::vector<PixelRect> ControlRectangles() const { return {}; }
  virtual bool ListingVisible() const { return false; }
  virtual bool FontLoaded() const { return true; }
  virtual bool MetricsEditorShown() const { return false; }
  // A listing line's code-cursor memory (CodeCursor::Pack), kept where the
  // window keeps what it shows; 0 for a line never shown.
  virtual int32_t CursorMemory(int line) const { return (void)line, 0; }
  virtual void SetCursorMemory(int line, int32_t packed) { (void)line, (void)packed; }

  // --- requests ---------------------------------------------------------------
  // Show the selected line again (ShowSelectedLine with the session's objects).
  virtual void Redisplay() {}
  // The 600 ms timer that fills the code box after a fill or no drawing.
  virtual void StartCodeTimer() {}
  // A view option or the Guideline value changed: update check marks.
  virtual void ViewOptionsChanged() {}
  // The right button: toggle "CharStrings &filled" (flip, check mark, redisplay).
  virtual void ToggleFilled() {}
  // The double click: the "&Open..." command.
  virtual void OpenFont() {}
  // Some of the image changed outside a paint (scroll, temporary lines).
  virtual void ImageChanged() {}
};

class GlyphView : public GlyphSink {
 public:
  GlyphView(Canvas& canvas, GlyphViewOwner& owner);

  // --- the view transform ---------------------------------------------------
  ViewTransform& Transform() { return transform_; }
  const ViewTransform& Transform() const { return transform_; }
  // After a resize of the client area (pixels).
  void Layout(int clientWidth, int clientHeight, bool minimised = false);
  // Each changes the transform and asks the owner to redisplay.
  void ResetView();
  void ZoomIn();
  void ZoomOut(double givenWidth = 0);
  void ZoomToRectangle(double x1, double y1, double x2, double y2);
  void Pan(double dx, double dy);

  // The window's background colour (what Clear paints).
  Colour Background = view_style::WindowBackground;

  // --- showing ----------------------------------------------------------------
  // Redisplays listing line `line` of font: a charstring or subroutine line
  // is drawn and its code written; any other line gets its text in the code
  // box over the bare guides. Remembers the previous line for F9 and moves
  // the code-cursor memory between the lines.
  // The display must read the same font; the show gives it the options,
  // and it reports through its own host.
  void ShowSelectedLine(FontModel& font, int line, const GlyphViewOptions& options, CharStringDisplay& display);
  // A charstring by ordinal (the encoding list and kern pairs show them too).
  void ShowCharStringIndex(const FontModel& font, int index, const GlyphViewOptions& options,
                           CharStringDisplay& display);
  void ShowSubroutineNumber(const FontModel& font, int number, const GlyphViewOptions& options,
                            CharStringDisplay& display);
  // A new font was opened: the shown line belongs to the old one.
  void ForgetShownLine() {
    shownLine_ = previousLine_ = shownCharString_ = -1;
    Cursor = {};
  }
  // Clears the client and draws the guides only (no line to show).
  void ShowGuides(const FontModel* font, const GlyphViewOptions& options);

  // --- a drawing that is no charstring run (the clipboard outline import) ----
  // Clears the client and draws the white background, grid and guideline as
  // enabled; the sink's events then draw with options until EndTrace.
  void BeginTrace(const GlyphViewOptions& options);
  // A line of trace text below the previous one of its column (0 or 1),
  // starting offsetUnits right of the view's left edge, from the top.
  void TraceText(int column, double offsetUnits, std::string_view text);
  // A rectangle's outline in a palette colour.
  void FrameBox(double x1, double y1, double x2, double y2, int paletteColour);
  void EndTrace() { EndShow(); }

  // What the 600 ms timer does: fills the code box with the shown
  // charstring's command text, places the code cursor and runs the cursor
  // report.
  void TimerFillCodeBox(const FontModel& font, const GlyphViewOptions& options, CharStringDisplay& display);

  int ShownLine() const { return shownLine_; }
  int PreviousLine() const { return previousLine_; }  // for F9
  // The shown line's code cursor; the editing commands set it after a
  // compile with the caret.
  CodeCursor Cursor;
  // The command text last written to the code box.
  const std::string& CodeText() const { return codeText_; }

  // --- the mouse ----------------------------------------------------------------
  // Pointer positions in client pixels; shift is the ShiftState; times in
  // milliseconds from any fixed start. The guideline actions write it
  // through settings before they redisplay.
  void MousePress(MouseButton button, int shift, PixelPoint at, GlyphViewSettings& settings, Host& host);
  void MouseMove(bool leftDown, int shift, PixelPoint at, GlyphViewSettings& settings, Host& host);
  void MouseRelease(MouseButton button, PixelPoint at, GlyphViewSettings& settings, long long timeMs);
  void DoubleClick(int shift, long long timeMs);

  bool Dragging() const { return drag_ != Drag::None; }
  // The reference marker (the line control of the window) and the current
  // drawing position, in font units.
  GlyphPoint ReferencePoint;
  GlyphPoint CurrentPosition;

  // --- GlyphSink: what the runs draw ------------------------------------------
  bool WantsText() const override { return true; }
  bool WantsMarkers() const override;
  void LineTo(GlyphPoint from, GlyphPoint to) override;
  void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override;
  void ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) override;
  void SetCurrentPoint(GlyphPoint from, GlyphPoint to) override;
  void HStem(double y, double dy) override;
  void VStem(double x, double dx) override;
  void Marker(MarkerKind kind, GlyphPoint at) override;
  void ControlHandle(GlyphPoint from, GlyphPoint to) override;
  void Direction(GlyphPoint tail, GlyphPoint tip) override;
  bool CharacterWidth(GlyphPoint origin, GlyphPoint sideBearing, double wx) override;
  void SetColour(int colour) override;
  void Highlight(bool on) override;
  void ClearCodeText() override { codeText_.clear(); }
  void AppendCodeText(std::string_view text) override { codeText_ += text; }
  void Note(NoteKind kind, std::string_view text) override;
  void DrawFilled(const FillPolygons& polygons) override;

 private:
  enum class Drag { None, Guideline, Pan, CodeBox, RubberBand };

  // Steps of showing a line.
  void BeginShow(const FontModel* font, const GlyphViewOptions& options, bool boundingBox);
  void DrawGuides(const FontModel* font, bool boundingBox);
  void EndShow();
  void SelectCaretWord();
  void RunCursorReport(int index, CharStringDisplay& display);
  void RememberLine(FontModel& font, int line, CharStringDisplay& display);

  void SyncCanvas() { canvas_.SetTransform(transform_); }
  void UsePathPen();
  void PathLine(GlyphPoint from, GlyphPoint to);
  void DrawMarker(GlyphPoint at, double halfSide, Colour colour);
  void HintBand(double x1, double y1, double x2, double y2);
  void DrawArrow(GlyphPoint tail, GlyphPoint tip);
  bool Silent() const { return cursorReport_ && !highlight_; }

  // Mouse helpers.
  GlyphPoint ToUnits(PixelPoint p) const;
  void DrawTemporaryGuideline(double y);
  void DrawRubberBand(GlyphPoint a, GlyphPoint b);
  void DrawPanLine(GlyphPoint a, GlyphPoint b);
  void EraseTemporaries();
  void ScrollBy(int dx, int dy);

  Canvas& canvas_;
  GlyphViewOwner& owner_;
  ViewTransform transform_;
  CurveTables curves_;

  // The show in progress: whether one is, and its options.
  bool showing_ = false;
  GlyphViewOptions options_;
  const FontModel* font_ = nullptr;
  int colour_ = 0;
  bool highlight_ = false;
  bool cursorReport_ = false;
  bool widened_ = false;
  int noteLines_ = 0;
  int traceLines_[2] = {0, 0};
  int selectedThickness_ = 1;
  double coordinatesOffset_ = -1;  // pixels, measured once
  GlyphPoint lastCoordinates_{1e300, 1e300};

  std::string codeText_;
  int shownLine_ = -1;
  int previousLine_ = -1;
  int shownCharString_ = -1;  // the ordinal the timer fills the code box for

  // The mouse.
  bool pressed_ = false;
  int pressShift_ = 0;
  GlyphPoint pressUnits_;
  PixelPoint pressPixels_;
  PixelPoint lastPixels_;
  Drag drag_ = Drag::None;
  bool tempGuideline_ = false;
  double tempGuidelineY_ = 0;
  bool rubberBand_ = false;
  GlyphPoint rubberBandEnd_;
  bool panLine_ = false;
  GlyphPoint panLineEnd_;
  long long lastOtherRelease_ = -1000000;
};

}  // namespace vorn
