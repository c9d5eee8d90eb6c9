// Check font bounding box: every charstring through the analysis run in
// nesting mode gives the font's bounding box, the characters whose calls
// nest too deeply and the subroutines no character calls; the command
// offers to blank the unused ones and offers the computed /FontBBox line.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class Host;
class Interpreter;

// Calls nesting deeper than this are reported.
inline constexpr int DeepestFineNesting = 10;
// Subroutines below this number are not checked for use.
inline constexpr int FirstCheckedSubr = 4;

struct FontBoxScan {
  // The union of the characters' on-curve extremes; unset while no
  // character drew a point.
  double Llx = 1000000, Lly = 1000000, Urx = -1000000, Ury = -1000000;
  bool AnyPoint = false;
  std::vector<std::string> TooDeep;  // listing texts of characters nesting too deeply
  std::vector<bool> Called;          // by subroutine number
  std::vector<int> Unused;           // subroutines from 4 on, never called, of two bytes or more
  // The box in whole units (an exact half upwards): llx lly urx ury; 0 0 0 0
  // when no character drew a point.
  std::array<int, 4> Box() const;
};

// Runs every charstring from a reset machine; the status line shows the
// progress.
FontBoxScan ScanFontBoundingBox(const FontModel& font, Interpreter& machine, Host& host);

// "/FontBBox{llx lly urx ury}readonly def".
std::string FontBBoxLineText(const std::array<int, 4>& box);
// How many of the four values differ from the font's FontBBox by more than 1.
int FontBBoxDifferences(const FontModel& font, const std::array<int, 4>& box);
// The first listing line whose text, after leading blanks, begins with key;
// -1 when none does.
int FindLineBeginning(const FontModel& font, std::string_view key);

// The answer Yes to the removal question: every never-called subroutine
// from 4 on becomes a bare return, then the trailing ones that are empty or
// bare returns (down to 4) go with their lines. Returns the line changes.
std::vector<ListingChange> BlankUnusedSubroutines(FontModel& font, const std::vector<bool>& called);

// What the command did and leaves to its caller.
struct BoundingBoxCheck {
  bool Ran = false;
  std::string NewBBox;        // the suggested line; empty when none was computed
  bool Differs = false;       // the box differs from /FontBBox (and the font is no multiple-master one)
  int SuggestLine = -1;       // the /FontBBox line that the suggestion is for
  int SelectLine = -1;        // the line to select: SuggestLine, or the one after /FontMatrix
  bool Inserted = false;      // the /FontBBox line was inserted at SelectLine
  bool SubrsRemoved = false;  // Yes to the removal question
  std::vector<ListingChange> LineChanges;  // not yet handed to select
};

// The whole command. select is called with the line to select and the
// line changes made before it (the removal's), before the insertion
// question is asked or the caller puts NewBBox into the code box for
// SuggestLine. Insertion on Yes: the text line at SelectLine becomes the
// FontBBoxLine and FontBBox is parsed from it; its change is in LineChanges.
// Each change (the removal, the insertion) adds 1 to FontChanged.
using SelectLineFn = std::function<void(int line, const std::vector<ListingChange>& changedBefore)>;
BoundingBoxCheck CheckFontBoundingBox(FontModel& font, Interpreter& machine, Host& host, const SelectLineFn& select);

}  // namespace vorn
