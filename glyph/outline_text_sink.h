// The outline as text, one event a line in absolute font units: "moveto X Y"
// at each subpath's start, "lineto X Y", "curveto X1 Y1 X2 Y2 X3 Y3" and
// "closepath" when the subpath is closed (explicitly, at the next moveto or
// at endchar). A line that adds no point to the outline is left out, as
// FreeType leaves it out: one of no length, and the last line of a closed
// subpath when it ends on the start point (closepath draws that segment).
// The output of "vorn-cli glyph".
#pragma once

#include <string>

#include "glyph/glyph_sink.h"

namespace vorn {

class OutlineTextSink : public GlyphSink {
 public:
  void BeginSubpath(GlyphPoint start) override;
  void LineTo(GlyphPoint from, GlyphPoint to) override;
  void CurveTo(GlyphPoint p0, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override;
  void ClosePath(GlyphPoint from, GlyphPoint start, bool explicitClose) override;

  // Everything written so far; the caller empties it.
  std::string Text;

 private:
  GlyphPoint start_;
  // Where the subpath's last event, a line ending on start_, begins in
  // Text; npos when the last event is anything else.
  std::size_t lineBackToStart_ = std::string::npos;
};

// A coordinate as the outline text writes it: whole where it is whole, else
// with up to three decimals.
void AppendUnits(std::string& out, double value);

}  // namespace vorn
