/*
 * Runs the font's charstrings through the interpreter, gathers one bounding box and the set of
 * subroutines reached, and turns both into offers to the user. The scan comes first and leaves the
 * font as it is; its Called list then decides which subroutines are blanked, and its box is
 * compared with the font's own. Edits give back line changes that collect in the result until
 * select takes them, and lines are looked up only after the removal, which can shift the listing.
 */
#include "pack/bbox_check.h"

#include <algorithm>
#include <cstdlib>

#include "core/host.h"
#include "glyph/bounding_box.h"
#include "glyph/interpreter.h"
#include "glyph/whole_units.h"
#include "pack/check_messages.h"

namespace vorn {

namespace {

const std::string kReturnBody(1, '\x0b');

// Each item brings its own separator and the last one is cut off again: 5 and 9 give "5, 9, " and
// then "5, 9". An empty list stays empty.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + ", ";
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

}  // namespace

std::array<int, 4> FontBoxScan::Box() const {
  // Without a point the limits still hold their start values of plus and minus 1000000, which must
  // not reach the /FontBBox line.
  if (!AnyPoint) return {0, 0, 0, 0};
  return {WholeUnits(Llx), WholeUnits(Lly), WholeUnits(Urx), WholeUnits(Ury)};
}

FontBoxScan ScanFontBoundingBox(const FontModel& font, Interpreter& machine, Host& host) {
  FontBoxScan scan;
  scan.Called.assign(static_cast<std::size_t>(std::max(font.SubrCount, 0)), false);
  std::vector<bool> run;
  const int count = std::min(font.CharStringCount, static_cast<int>(font.CharStringBodies.size()));
  for (int i = 0; i < count; ++i) {
    const int line = font.CharStringsLine + 1 + i;
    const std::string& name = line < font.LineCount() ? font.LineText(line) : std::string();
    // Inside the loop CharStringCount is at least 1, so the division is defined; the product is
    // widened first so that a large i cannot overflow. With i = 50 of 200 the status shows 25%.
    host.SetStatus(check_msg::CheckingCharsPercent(static_cast<int>(static_cast<long long>(i) * 100 / font.CharStringCount), name));
    machine.Reset();
    BoundingBoxSink box;
    box.Reset();
    const RunResult result =
        machine.RunAnalysis(font.CharStringBodies[static_cast<std::size_t>(i)], analysis_mode::Nesting, &box, 0, &run);
    // Merged after each run, so the union holds even if the run vector is refilled for the next
    // character. Numbers at or past SubrCount are dropped.
    for (std::size_t k = 0; k < run.size() && k < scan.Called.size(); ++k)
      if (run[k]) scan.Called[k] = true;
    // A character without points (a space) has no extent.
    if (box.XMin <= box.XMax && box.YMin <= box.YMax) {
      scan.AnyPoint = true;
      scan.Llx = std::min(scan.Llx, box.XMin);
      scan.Urx = std::max(scan.Urx, box.XMax);
      scan.Ury = std::max(scan.Ury, box.YMax);
      scan.Lly = std::min(scan.Lly, box.YMin);
    }
    if (result.MaxNesting > DeepestFineNesting) scan.TooDeep.push_back(name);
  }
  // The smaller of declared count and stored bodies bounds the index. A one-byte body, such as a
  // bare return, is not listed, so subroutines blanked earlier do not raise the question again.
  const int subrs = std::min(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  for (int k = FirstCheckedSubr; k < subrs; ++k)
    if (!scan.Called[static_cast<std::size_t>(k)] && font.SubrBodies[static_cast<std::size_t>(k)].size() >= 2)
      scan.Unused.push_back(k);
  return scan;
}

std::string FontBBoxLineText(const std::array<int, 4>& box) {
  return std::string(check_msg::FontBBoxKey) + "{" + std::to_string(box[0]) + " " + std::to_string(box[1]) + " " +
         std::to_string(box[2]) + " " + std::to_string(box[3]) + std::string(check_msg::FontBBoxEnd);
}

// A difference of one unit is tolerated: 700 against 701 counts as equal, 700 against 702 as
// different.
int FontBBoxDifferences(const FontModel& font, const std::array<int, 4>& box) {
  int differ = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::abs(box[i] - static_cast<int>(font.FontBBox[i])) > 1) ++differ;
  return differ;
}

int FindLineBeginning(const FontModel& font, std::string_view key) {
  for (int line = 0; line < font.LineCount(); ++line) {
    std::string_view text = font.LineText(line);
    // A line that is empty or all blanks gives npos and has to be skipped, since substr would
    // throw on it.
    const std::size_t start = text.find_first_not_of(' ');
    if (start != std::string_view::npos && text.substr(start).starts_with(key)) return line;
  }
  return -1;
}

// Only trailing entries are removed, so the remaining subroutines keep their numbers and calls to
// them stay valid. With 0 to 7 present and only 5 called from 4 on, 4, 6 and 7 become bare
// returns, then 7 and 6 go, and 4 stays because 5 has code.
std::vector<ListingChange> BlankUnusedSubroutines(FontModel& font, const std::vector<bool>& called) {
  std::vector<ListingChange> changes;
  const int subrs = std::min(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  for (int k = FirstCheckedSubr; k < subrs; ++k)
    if (static_cast<std::size_t>(k) >= called.size() || !called[static_cast<std::size_t>(k)])
      font.ReplaceSubroutine(k, kReturnBody);
  while (font.SubrCount - 1 >= FirstCheckedSubr) {
    const std::string& body = font.SubrBodies[static_cast<std::size_t>(font.SubrCount - 1)];
    if (!body.empty() && body != kReturnBody) break;
    ModelEdit edit = font.RemoveSubroutine(font.SubrCount - 1);
    // A refused removal must end the loop, because the same last subroutine would be tried again.
    if (!edit) break;
    changes.insert(changes.end(), edit.LineChanges.begin(), edit.LineChanges.end());
  }
  return changes;
}

BoundingBoxCheck CheckFontBoundingBox(FontModel& font, Interpreter& machine, Host& host, const SelectLineFn& select) {
  BoundingBoxCheck check;
  if (font.CharStringsLine == 0) return check;
  check.Ran = true;
  const FontBoxScan scan = ScanFontBoundingBox(font, machine, host);

  std::string part1;
  if (!scan.TooDeep.empty()) part1 = std::string(check_msg::NestedTooDeep) + "\n" + Joined(scan.TooDeep) + "\n\n";
  if (!scan.Unused.empty()) {
    std::vector<std::string> numbers;
    for (const int k : scan.Unused) numbers.push_back(std::to_string(k));
    const std::string part2 = std::string(check_msg::NeverCalled) + "\n\n" + Joined(numbers) + "\n\n" +
                              std::string(check_msg::RemoveUnused);
    host.SetStatus("");
    // Nesting report and question share one box; No is the default button, so removal needs a
    // deliberate choice.
    if (host.MessageBox(part1 + part2, mb::YesNo | mb::IconQuestion | mb::DefButton2) == answer::Yes) {
      check.LineChanges = BlankUnusedSubroutines(font, scan.Called);
      check.SubrsRemoved = true;
      ++font.FontChanged;
    }
  } else if (!part1.empty()) {
    host.MessageBox(part1, mb::Ok | mb::IconInformation);
  }

  const std::array<int, 4> box = scan.Box();
  check.NewBBox = FontBBoxLineText(box);
  host.SetStatus(check.NewBBox);
  // A multiple-master font leaves here with NewBBox filled but Differs false, so no line is
  // suggested or inserted.
  if (font.MasterCount != 0) return check;
  if (FontBBoxDifferences(font, box) == 0) return check;
  check.Differs = true;

  const int bboxLine = FindLineBeginning(font, check_msg::FontBBoxKey);
  if (bboxLine >= 0) {
    check.SuggestLine = check.SelectLine = bboxLine;
    if (select) select(bboxLine, check.LineChanges);
    // The changes have been handed over; keeping them would make the caller apply them a second
    // time.
    check.LineChanges.clear();
    host.DoEvents();
    return check;
  }
  const int matrixLine = FindLineBeginning(font, check_msg::FontMatrixKey);
  if (matrixLine < 0) return check;
  check.SelectLine = matrixLine + 1;
  // The insertion place is selected before the question, so the user can see where the line would
  // go.
  if (select) select(check.SelectLine, check.LineChanges);
  check.LineChanges.clear();
  host.DoEvents();
  if (host.MessageBox(check_msg::InsertFontBBox, mb::YesNo | mb::IconQuestion) != answer::Yes) return check;
  ModelEdit edit = font.InsertTextLine(check.SelectLine, check.NewBBox);
  if (!edit) return check;
  check.LineChanges.insert(check.LineChanges.end(), edit.LineChanges.begin(), edit.LineChanges.end());
  // Set before parsing, as FontBBox is read from this line.
  font.FontBBoxLine = check.SelectLine;
  font.ParseFontBBox();
  ++font.FontChanged;
  check.Inserted = true;
  return check;
}

}  // namespace vorn
