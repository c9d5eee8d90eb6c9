// What the charstring interpreter drives, like a pen: the path, the hint
// zones, the point markers, the width box and the command text. The glyph
// view, the bounding box, the polygon fill and the text outputs implement it;
// each overrides only the events it needs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn {

// A point in font units, y upwards.
struct GlyphPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(GlyphPoint, GlyphPoint) = default;
};

enum class MarkerKind {
  PenDown,          // the first point of a subpath
  Anchor,           // an on-curve point (moveto, line and curve end points)
  Control,          // a curve control point
  HintReplacement,  // where other-subroutine 3 replaces the hints
};

// Texts the cursor report prints in the glyph area.
enum class NoteKind {
  Stack,       // "Stack:  " and the operand stack
  Subroutine,  // "Subr " & n & ":" and the called subroutine's command text
};

// The fill run's result: every polygon's points one after the other (y
// negated, rounded), and the number of points of each polygon.
struct FillPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(FillPoint, FillPoint) = default;
};
struct FillPolygons {
  std::vector<FillPoint> Points;
  std::vector<int> Counts;
};

// Colours of the 16-colour palette that name a run's role.
namespace role {
inline constexpr int Shown = 0;       // the shown character, black
inline constexpr int Subroutine = 4;  // a subroutine drawn as such, red
inline constexpr int SeacBase = 5;    // the base character of a seac, magenta
inline constexpr int SeacAccent = 6;  // the accent character of a seac, brown
}  // namespace role

class GlyphSink {
 public:
  virtual ~GlyphSink() = default;

  // Whether the outline run should produce the command text and the markers
  // for this sink; a sink that wants neither saves their cost.
  virtual bool WantsText() const { return false; }
  virtual bool WantsMarkers() const { return false; }

  // --- the path ---------------------------------------------------------
  // A moveto placed the current point (not sent for the moves inside a flex).
  virtual void MoveTo(GlyphPoint to) { (void)to; }
  // The first drawing command of a subpath records its start point.
  virtual void BeginSubpath(GlyphPoint start) { (void)start; }
  virtual void LineTo(GlyphPoint from, GlyphPoint to) { (void)from, (void)to; }
  // A Bezier curve from p0 (the current point) through p1, p2 to p3; a flex
  // arrives as its two curves.
  virtual void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
    (void)p0, (void)p1, (void)p2, (void)p3;
  }
  // The subpath is closed: the segment from the current point back to its
  // start. explicitClose: by closepath; otherwise implicitly, at a moveto or
  // at endchar.
  virtual void ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) {
    (void)from, (void)start, (void)explicitClose;
  }
  // setcurrentpoint moved the current point to a different whole-unit place.
  virtual void SetCurrentPoint(GlyphPoint from, GlyphPoint to) { (void)from, (void)to; }

  // --- hints ------------------------------------------------------------
  // A horizontal zone from y to y + dy, a vertical one from x to x + dx
  // (x already includes the side bearing).
  virtual void HStem(double y, double dy) { (void)y, (void)dy; }
  virtual void VStem(double x, double dx) { (void)x, (void)dx; }

  // --- markers (outline run, WantsMarkers) -------------------------------
  virtual void Marker(MarkerKind kind, GlyphPoint at) { (void)kind, (void)at; }
  // A Bezier handle from an end point to its control point.
  virtual void ControlHandle(GlyphPoint from, GlyphPoint to) { (void)from, (void)to; }
  // A direction arrow whose head lies at tip, pointing from tail to tip.
  virtual void Direction(GlyphPoint tail, GlyphPoint tip) { (void)tail, (void)tip; }

  // --- metrics ----------------------------------------------------------
  // hsbw in the outline run: the character origin, the side bearing point
  // (origin.x + sbx, origin.y) and the advance width. Returning false stops
  // the run and makes the driver run it once more (the view had to be
  // widened first, because the width box did not fit).
  virtual bool CharacterWidth(GlyphPoint origin, GlyphPoint sideBearing, double wx) {
    (void)origin, (void)sideBearing, (void)wx;
    return true;
  }

  // --- colour and highlight ---------------------------------------------
  // The colour of what follows (the run's role, see role::).
  virtual void SetColour(int colour) { (void)colour; }
  // The cursor report brackets the command under the code cursor.
  virtual void Highlight(bool on) { (void)on; }

  // --- the code box -----------------------------------------------------
  virtual void ClearCodeText() {}
  virtual void AppendCodeText(std::string_view text) { (void)text; }
  virtual void Note(NoteKind kind, std::string_view text) { (void)kind, (void)text; }

  // --- the fill run's polygons, handed over by the driver -----------------
  virtual void DrawFilled(const FillPolygons& polygons) { (void)polygons; }
};

}  // namespace vorn
