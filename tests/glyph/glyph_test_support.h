// Helpers for the interpreter's tests: small fonts built from command text,
// a sink that records every event as a line of text, and real fonts read
// the way the editor reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "core/font_model.h"
#include "glyph/glyph_sink.h"
#include "tests/support/read_font.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// A font model with the given subroutines (numbered from 0) and charstrings,
// each given as command text. An empty subroutine text leaves it empty.
FontModel BuildFont(const std::vector<std::string>& subrTexts,
                    const std::vector<std::pair<std::string, std::string>>& charStrings);

// The body of command text (the codec's encoding).
std::string Body(const std::string& text);

// Records every event as a line: "move X Y", "begin X Y", "line X Y",
// "curve X1 Y1 X2 Y2 X3 Y3", "close" / "closepath", "scp X Y", "hstem Y DY",
// "vstem X DX", "marker KIND X Y", "handle X Y X Y", "arrow X Y X Y",
// "width OX OY SX SY WX", "colour C", "highlight on|off", "note TEXT".
class RecordingSink : public GlyphSink {
 public:
  bool text = true;
  bool markers = false;
  // CharacterWidth answers this (false asks for a repetition).
  bool widthFits = true;

  bool WantsText() const override { return text; }
  bool WantsMarkers() const override { return markers; }
  void MoveTo(GlyphPoint to) override;
  void BeginSubpath(GlyphPoint start) override;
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
  void ClearCodeText() override { code.clear(); }
  void AppendCodeText(std::string_view t) override { code += t; }
  void Note(NoteKind kind, std::string_view t) override;
  void DrawFilled(const FillPolygons& p) override { filled = p; }

  // Only the lines that start with one of the given words.
  std::vector<std::string> Only(std::initializer_list<std::string_view> words) const;

  std::vector<std::string> events;
  std::string code;
  std::optional<FillPolygons> filled;
};

// Whether word stands in code as a whole word (between blanks or the ends).
bool HasWord(const std::string& code, std::string_view word);

// Whether any subroutine or charstring of the font divides.
bool FontDivides(const FontModel& font);

// The folder of the installed Type 1 fonts used as real fonts, with its "/".
inline const std::string RealFontFolder = SystemType1Folder() + "/";

// Assembles a font program written as t1disasm text (tests/glyph/data) into
// a PFB at pfbPath with t1asm; false when t1asm is missing or fails.
bool AssembleFont(const std::string& textPath, const std::string& pfbPath);

}  // namespace vorn::test
