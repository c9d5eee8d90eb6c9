// The text front end of the model's edits: clipboard records ("Textline ",
// "Subroutine ", "CharString ", "UnboundSub ", "UnboundChr ", each ending
// with CR LF) inserted at a listing line through FontModel's AddSubroutine,
// InsertCharString and InsertTextLine, which keep the counts, the numbers
// written in the /Subrs and /CharStrings lines, the body arrays and the
// landmarks right. (TextLineFitsBefore comes with core/font_model.h.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"

namespace vorn {

// The longest command text of an unbound record that is compiled.
inline constexpr std::size_t UnboundTextLimit = 20000;

class Host;

// One record: its tag's index in ClipTags (-1 when it starts with none) and
// its data, the text after the tag without the CR LF.
struct ClipRecord {
  int Tag = -1;
  std::string Data;
};

// Splits record text at CR LF (or at LF or CR alone, as other programs end
// their lines); a last record without a line end runs to the end.
std::vector<ClipRecord> SplitRecords(std::string_view text);

struct InsertResult {
  int Inserted = 0;          // records that added a line
  int LastInsertedLine = -1; // the listing index of the last line added
  // The insertion line as it stands afterwards: later than the one asked
  // for by the subroutines that binding an unbound record added before it.
  int InsertLine = -1;
  // How the listing's lines moved, one insertion per record that added one.
  std::vector<ListingChange> LineChanges;
};

// Inserts the records of text at listing line `line`:
// - at a charstring line or one past the last, "CharString " records: right
//   after the charstring of the same name when there is one, else at line;
// - at a subroutine line or one past the last, "Subroutine " records: always
//   as a new last subroutine, numbered SubrCount, whatever number they carry;
// - elsewhere, "Textline " records at line (line 0, before the header
//   comment, lines outside the listing and a line that would open the
//   Subrs or CharStrings array ahead of the real one are refused with a
//   beep).
// "UnboundChr " and "UnboundSub " records carry command text (a text longer
// than UnboundTextLimit is refused with its message): its hint blocks become
// calls of hint-replacement subroutines (adding the subroutines no existing
// one equals, whose lines are in LineChanges), its code sequences calls of
// the font's subroutines (Bind); it is compiled and inserted as a
// "CharString " or "Subroutine " record would be.
// Records of another kind, or with a body that is no hexadecimal or longer
// than a body slot, add nothing (the latter with a beep). Every insertion
// adds 1 to FontChanged; the caller clears the undo record when anything
// was inserted and selects what it wants to show.
InsertResult InsertRecords(FontModel& model, Host& host, int line, std::string_view text);

}  // namespace vorn
