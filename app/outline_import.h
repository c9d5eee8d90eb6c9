// The glyph outlines other programs put on the clipboard in the two private
// outline formats: one glyph's name, its outline as move, line and curve
// records, its metrics and its stems with their hint-replacement groups,
// turned into one "UnboundChr " record for the paste. The outline is read
// twice: the first reading finds the glyph's left edge, the second places
// the side bearing there. While it reads, the import draws the outline and
// prints a trace of the bytes in the glyph view.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/view_options.h"

namespace vorn {

class FontModel;
class GlyphView;
class Host;

namespace outline_block {
// Each kind of stem holds at most this many.
inline constexpr int MaxStems = 401;
// The glyph name is looked for from this byte on (1-based) ...
inline constexpr std::size_t NamePairFrom = 19;
// ... and its length is read here when no 01 01 pair leads it.
inline constexpr std::size_t NameLengthAt = 21;
// The trace's right column, in units from the view's left edge.
inline constexpr double TraceColumnOffset = 560;
// The colours of the drawing (the 16-colour palette).
inline constexpr int OutlineColour = 5;     // magenta
inline constexpr int FirstPassBoxColour = 13;  // light magenta

// Command bytes of the outline part.
inline constexpr unsigned char Start = 0x08;
inline constexpr unsigned char End = 0x02;
inline constexpr unsigned char EndWithoutMetrics = 0x0F;
inline constexpr unsigned char Line = 0x04;
inline constexpr unsigned char Hints = 0x03;
// A distribution pair of this kind starts a new hint group.
inline constexpr int NewGroup = 255;
inline constexpr int HorizontalKind = 1;
inline constexpr int VerticalKind = 2;
}  // namespace outline_block

// What one import produced. Record is empty when nothing is to be pasted:
// no listing line was selected, or the block was damaged (Fault then says
// why, and the status line showed it), or the command text did not encode.
struct ForeignOutline {
  std::string Record;
  std::string Name;
  std::string CommandText;
  std::string Fault;
  // The trace of the second reading (of the first when it was the only
  // one): the bytes as read (left column) and the lines produced (right).
  std::vector<std::string> ByteTrace;
  std::vector<std::string> LineTrace;
};

// Turns a clipboard block into "UnboundChr " & "/" & name & " " & command
// text. view, when given, shows the drawing and the trace with options;
// lineSelected false (no listing line selected) gives an empty record.
// The font is the one the first reading's bounding box is taken against.
ForeignOutline ImportForeignOutline(std::string_view block, const FontModel& font, Host& host, GlyphView* view,
                                    const GlyphViewOptions& options, bool lineSelected = true);

}  // namespace vorn
