/*
 * Keeps a dot matrix file as a list of character blocks and lets one of them, the current one, be
 * edited on a grid. The grid's keys and mouse change only a working copy in rows_; Store writes it
 * back to the list, while ShowCurrent loads it anew and drops what was not stored. The selection
 * flags run parallel to the characters, so both must grow and shrink together. List commands work
 * on the selected characters, and changed_ tells whether there is something to save before the
 * list is discarded.
 */
#include "dotmatrix/dm_editor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/encoding.h"
#include "core/host.h"
#include "core/text_util.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/dmf_number.h"

namespace vorn {

namespace {

constexpr std::string_view CrLf = "\r\n";

std::string TrimmedName(const std::string& line) { return std::string(text::TrimRight(line, text::Spaces)); }

double ClampMetric(double value) { return std::clamp(value, DmfMetricMin, DmfMetricMax); }

bool IsNameCharacter(char c) {
  return text::IsDigit(c) || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Drops everything but letters, digits and dots, slashes included, and puts one slash in front:
// "/a b-1" becomes "/ab1". Text with no usable character gives just "/".
std::string NormalizeName(std::string_view text) {
  std::string name = "/";
  for (const char c : text)
    if (IsNameCharacter(c)) name.push_back(c);
  return name;
}

int DmCellPixels(int extent, int origin, int margin, int cells) {
  if (cells < 1) cells = 1;
  // Whole pixels only, the rest stays unused: (400 - 40 - 10) / 35 gives cells of 10. When the
  // space is too small or negative, the minimum size wins and the grid may exceed the extent.
  const int pixels = (extent - origin - margin) / cells;
  return std::max(pixels, DmMinimumCellPixels);
}

// Does not read the file; the list stays empty until Open.
DmEditor::DmEditor(std::string path, Host& host)
    : path_(std::move(path)), host_(host), status_(dmf_messages::Welcome) {
  ShowEmpty();
}

std::string DmEditor::FileName() const {
  const std::size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// --- the file ---

void DmEditor::Clear() {
  // Leaves changed_ alone, so a caller that discards the changes has to reset it, as Open does.
  document_ = {};
  selected_.clear();
  current_ = -1;
  ShowEmpty();
}

void DmEditor::Open() {
  Clear();
  baseline_ = DmDefaultBaseline;
  const std::optional<std::string> bytes = ReadDmfBytes(path_);
  // A file that is not there is a new one; a file that is there but could not be read is
  // remembered, so that Save asks before replacing it.
  fileUnread_ = !bytes && DmfNameTaken(path_);
  if (!bytes) {
    status_ = std::string(dmf_messages::FileNotFoundPrefix) + path_ +
              std::string(fileUnread_ ? dmf_messages::FileUnreadSuffix : dmf_messages::FileNotFoundSuffix);
  } else {
    document_ = ReadDmfText(*bytes);
    selected_.assign(document_.Chars.size(), false);
  }

  // The grid takes the size of the largest character, so the whole file has to be measured first.
  int widest = 0, tallest = 0;
  DmfRows rows;
  for (const DmfChar& ch : document_.Chars) {
    const DmfRowMeasure m = SplitRows(ch.Block, rows);
    widest = std::max(widest, m.WidestRow);
    tallest = std::max(tallest, m.RowCount);
  }
  const std::optional<std::string> baseline = DmfSettingsValue(document_.SettingsText, "DMFBaseline");
  baseline_ = std::clamp(ParseNumber(baseline ? *baseline : DmfNumberText(baseline_), 3), DmBaselineMin, DmBaselineMax);

  // A file with no dots, or only tiny ones, would give an unusable grid, so each side falls back
  // to its default on its own.
  gridColumns_ = widest < DmGridMinimum ? DmDefaultGridColumns : widest;
  gridRows_ = tallest < DmGridMinimum ? DmDefaultGridRows : tallest;
  // Keeps the baseline on the grid: with 20 rows, a baseline above 20 becomes 17.
  if (baseline_ > gridRows_) baseline_ = gridRows_ - 3;
  // The cursor keeps its place from before where it can, but the new grid may be smaller.
  SetCursor(cursorColumn_, cursorRow_);

  changed_ = 0;
  strokeMode_ = 0;
  // Replaces the status with the character's name; for an empty list the message about the file
  // stays.
  if (Count() > 0) SelectOnly(0);
}

bool DmEditor::Reopen() {
  if (!ConfirmDiscard()) return false;
  Open();
  return true;
}

bool DmEditor::Save() {
  // The empty list shown for a file that could not be read is no copy of it.
  if (fileUnread_ &&
      host_.MessageBox(path_ + std::string(dmf_messages::ReplaceUnread), mb::YesNo | mb::IconExclamation | mb::DefButton2,
                       dmf_messages::EditorTitle) != answer::Yes)
    return false;
  // Only document_ is written, so edits still in rows_ are not saved unless Store ran before. A
  // failed save keeps changed_, which ConfirmDiscard relies on.
  if (!SaveDmfFile(document_, path_, host_)) return false;
  fileUnread_ = false;
  changed_ = 0;
  return true;
}

// True means the caller may drop the document. Only stored changes count here: grid edits alone do
// not raise changed_.
bool DmEditor::ConfirmDiscard() {
  if (changed_ == 0) return true;
  const int answer = host_.MessageBox(FileName() + std::string(dmf_messages::ChangedSuffix),
                                      mb::YesNoCancel | mb::IconQuestion, dmf_messages::ChangedTitle);
  if (answer == answer::Yes) {
    Save();
    return changed_ == 0;  // a failed or declined save counts as Cancel
  }
  return answer == answer::No;
}

// --- the list ---

const std::string& DmEditor::Name(int index) const { return Char(index).Name; }

bool DmEditor::IsSelected(int index) const {
  return index >= 0 && index < Count() && selected_[static_cast<std::size_t>(index)];
}

int DmEditor::SelectedCount() const { return static_cast<int>(std::count(selected_.begin(), selected_.end(), true)); }

// The indices come in ascending order, which DeleteSelected needs.
std::vector<int> DmEditor::Selected() const {
  std::vector<int> indices;
  for (int i = 0; i < Count(); ++i)
    if (selected_[static_cast<std::size_t>(i)]) indices.push_back(i);
  return indices;
}

// Changes the flag only; the current character and its working copy stay as they are.
void DmEditor::SetSelected(int index, bool selected) {
  if (index >= 0 && index < Count()) selected_[static_cast<std::size_t>(index)] = selected;
}

void DmEditor::SelectOnly(int index) {
  if (index < 0 || index >= Count()) return;
  selected_.assign(selected_.size(), false);
  selected_[static_cast<std::size_t>(index)] = true;
  SetCurrent(index);
}

void DmEditor::SelectAll() { selected_.assign(selected_.size(), true); }

// An index outside the list means no current character and shows the empty one. The selection is
// not touched.
void DmEditor::SetCurrent(int index) {
  current_ = index >= 0 && index < Count() ? index : -1;
  ShowCurrent();
}

void DmEditor::ShowEmpty() {
  for (std::string& row : rows_) row = std::string(PaddedRowLength, ' ');
  // This name is what GridEnabled tests, so with no character shown the grid takes neither keys
  // nor mouse. It has to follow the loop, which blanks row 0 too.
  rows_[0] = std::string(DmfInvalidCharName);
  rows_[DmfMetricsRow].clear();
  sidebearing_ = 0;
  width_ = 0;
}

void DmEditor::ShowCurrent() {
  // A stroke belongs to the character it began on, so it must not go on in the next one.
  strokeMode_ = 0;
  if (current_ < 0 || current_ >= Count()) {
    ShowEmpty();
    return;
  }
  const DmfChar& ch = Char(current_);
  SplitRows(ch.Block, rows_);
  // Taken from the fields and not from the block's text, since SetMetric changes only the fields.
  sidebearing_ = ch.Sidebearing;
  width_ = ch.Width;
  status_ = ch.Name;
}

void DmEditor::TypeCharacter(int code) {
  // Keeps the index below within the 256 codes.
  if (code < DmFirstTypedCode || code > 255) return;
  const std::string_view name = WinAnsiNames[static_cast<std::size_t>(code)];
  for (int i = 0; i < Count(); ++i) {
    if (Name(i) != name) continue;
    SelectOnly(i);
    // Has to follow SelectOnly, which sets the status to the character's name. When no character
    // has the name, nothing changes.
    status_ = std::string(dmf_messages::CharNumber) + std::to_string(code);
    return;
  }
}

// --- the commands ---

void DmEditor::Store() {
  if (current_ < 0 || current_ >= Count()) return;
  DmfChar& ch = document_.Chars[static_cast<std::size_t>(current_)];
  ch.Block = RebuildBlock(rows_, sidebearing_, width_);
  // Row 0 may carry padding on its right, which must not become part of the name the list is
  // searched by.
  ch.Name = TrimmedName(rows_[0]);
  ch.Sidebearing = sidebearing_;
  ch.Width = width_;
  // Counts every call, even when the rows are the same as before.
  ++changed_;
}

// Loading the character again after storing makes the working copy and the status match what the
// list now holds.
void DmEditor::Change() {
  Store();
  ShowCurrent();
}

std::string DmEditor::Copy() const {
  // Each block as a save writes it: the first line with the metrics as they
  // stand now (Set width changes them beside the block text).
  std::string text;
  DmfRows rows;
  for (const int i : Selected()) {
    const DmfChar& ch = Char(i);
    SplitRows(ch.Block, rows);
    text += RebuildBlock(rows, ch.Sidebearing, ch.Width);
    text += CrLf;
  }
  return text;
}

// The text must be taken first, since deleting removes the characters and moves the selection.
std::string DmEditor::Cut() {
  std::string text = Copy();
  DeleteSelected();
  return text;
}

// The index must be valid, it is not checked. Both vectors lose the same entry; current_ is left
// for the caller to set.
void DmEditor::EraseChar(int index) {
  document_.Chars.erase(document_.Chars.begin() + index);
  selected_.erase(selected_.begin() + index);
}

void DmEditor::DeleteSelected() {
  const std::vector<int> doomed = Selected();
  if (doomed.empty()) return;
  // From the back, so that the indices still to come stay valid: with 2 and 5 selected, removing 2
  // first would move 5 to 4.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    EraseChar(*it);
    ++changed_;
  }
  // The entry that took the first removed one's place becomes current.
  int next = std::min(doomed.front(), Count() - 1);
  // With 2 and 5 removed from eight, next is min(2, 5) = 2, the former 3. If the end of the list
  // was removed it is the new last entry, and -1 if nothing is left.
  if (next >= 0) {
    SelectOnly(next);
  } else {
    current_ = -1;
    ShowCurrent();
  }
}

int DmEditor::InsertAt(std::string block, int position) {
  const bool settings = block.rfind("[Settings]", 0) == 0;
  position = InsertBlock(document_, std::move(block), position);
  // A settings block adds no character, so a flag for it would put selected_ out of step with the
  // list.
  if (!settings) {
    selected_.insert(selected_.begin() + position, false);
    ++changed_;
  }
  return position;
}

void DmEditor::Paste(std::string_view clipboard) {
  const std::vector<std::string> blocks = ReadPastedDmfBlocks(clipboard);
  // Without a current character the blocks go to the front of the list. Each goes behind the one
  // before it, which keeps their order: two characters pasted at 3 take 3 and 4, and the former 3
  // becomes 5.
  int position = current_ >= 0 ? current_ : 0;
  const int first = position;
  selected_.assign(selected_.size(), false);
  for (const std::string& block : blocks) {
    position = InsertAt(block, position);
    selected_[static_cast<std::size_t>(position)] = true;
    ++position;
  }
  // The first pasted character stands where the current one stood.
  SetCurrent(blocks.empty() ? current_ : first);
}

std::string DmEditor::AskName(std::string_view prompt, const std::string& firstDefault,
                              const std::string& shortDefault) {
  std::string suggestion = firstDefault;
  // Asks until the name has a permitted length, counting the slash that NormalizeName adds. Cancel
  // or an empty answer returns an empty string, which cannot be a valid name and so tells callers
  // to stop.
  while (true) {
    const std::optional<std::string> answer = host_.InputBox(prompt, {}, suggestion);
    if (!answer || answer->empty()) return {};
    const std::string name = NormalizeName(*answer);
    if (name.size() < DmNameMinLength)
      suggestion = shortDefault;
    else if (name.size() > DmNameMaxLength)
      suggestion = name;  // to be shortened by the user
    else
      return name;
  }
}

void DmEditor::NewCharacter() {
  const std::string name = AskName(dmf_messages::NewNamePrompt, {}, {});
  if (name.empty()) return;
  // A block of just the name line, with no rows of dots. It goes in front of the current
  // character.
  const int position = InsertAt(name + std::string(CrLf), current_ >= 0 ? current_ : 0);
  SelectOnly(position);
}

void DmEditor::RenameCharacter() {
  if (Count() == 0 || current_ < 0) return;
  const std::string currentName = Name(current_);
  const std::string name = AskName(dmf_messages::RenamePrompt, currentName, currentName);
  if (name.empty()) return;
  // Change stores the whole working copy, so grid edits not stored until now go into the list with
  // the new name.
  rows_[0] = name;
  Change();
}

void DmEditor::SetMetric(bool width) {
  if (Count() == 0) return;
  const std::vector<int> chosen = Selected();
  if (chosen.empty()) return;
  std::string suggestion;
  // Several characters may have different values, so only a single one offers its own as the
  // suggestion.
  if (chosen.size() == 1) {
    const DmfChar& ch = Char(chosen.front());
    suggestion = DmfNumberText(width ? ch.Width : ch.Sidebearing);
  }
  const std::optional<std::string> answer =
      width ? host_.InputBox(dmf_messages::WidthPrompt, dmf_messages::WidthTitle, suggestion)
            : host_.InputBox(dmf_messages::SidebearingPrompt, dmf_messages::SidebearingTitle, suggestion);
  if (!answer || answer->empty()) return;
  const double value = ClampMetric(ParseNumber(*answer, 3));
  // The block texts keep their old metrics; RebuildBlock gets the fields whenever a block is built
  // again, as in Copy.
  for (const int i : chosen) {
    DmfChar& ch = document_.Chars[static_cast<std::size_t>(i)];
    (width ? ch.Width : ch.Sidebearing) = value;
  }
  ++changed_;
  // Without this the working copy would keep the old metric and the next Store would write it
  // back. Unstored grid edits are lost here.
  ShowCurrent();
}

void DmEditor::SetWidth() { SetMetric(true); }

void DmEditor::SetSidebearing() { SetMetric(false); }

void DmEditor::ApplyToSelected(DmOperation operation) {
  const std::vector<int> chosen = Selected();
  if (chosen.empty()) return;
  host_.SetHourglass(true);
  DmfRows rows;
  for (const int i : chosen) {
    DmfChar& ch = document_.Chars[static_cast<std::size_t>(i)];
    // Works on the stored block, also for the current character; its unstored grid edits are not
    // included and vanish with ShowCurrent below.
    SplitRows(ch.Block, rows);
    ApplyOperation(rows, operation, gridColumns_, gridRows_);
    ch.Block = RebuildBlock(rows, ch.Sidebearing, ch.Width);
  }
  ++changed_;
  host_.SetHourglass(false);
  ShowCurrent();
}

// --- the working character and the grid ---

bool DmEditor::GridEnabled() const { return rows_[0].rfind(DmfInvalidCharName, 0) != 0; }

// The grid counts from 0, the rows from 1, because row 0 of rows_ is the name. Calls to SetCell
// and ApplyShift need the same step.
bool DmEditor::Dot(int column, int row) const { return HasDot(rows_, column + 1, row + 1); }

bool DmEditor::InsideGrid(int column, int row) const {
  return column >= 0 && column < gridColumns_ && row >= 0 && row < gridRows_;
}

// Both grid sides must be at least 1, or the clamp would get an upper bound below its lower one.
// Call it again after each change of the grid's size.
void DmEditor::SetCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 0, gridColumns_ - 1);
  cursorRow_ = std::clamp(row, 0, gridRows_ - 1);
}

void DmEditor::SetGridColumns(int columns) {
  // Changes only the view: the dots beyond a smaller grid stay in rows_. A cursor at column 35
  // moves to 29 when the grid shrinks to 30 columns.
  gridColumns_ = std::clamp(columns, DmGridMinimum, MatrixColumns);
  SetCursor(cursorColumn_, cursorRow_);
}

void DmEditor::SetGridRows(int rows) {
  gridRows_ = std::clamp(rows, DmGridMinimum, MatrixRows);
  SetCursor(cursorColumn_, cursorRow_);
}

std::string DmEditor::CursorLabel() const { return std::to_string(cursorColumn_) + "," + std::to_string(cursorRow_); }

// SetCursor clamps, so the arrows stop at the edges and do not wrap around.
void DmEditor::MoveCursor(DmKey key) {
  switch (key) {
    case DmKey::Left: SetCursor(cursorColumn_ - 1, cursorRow_); break;
    case DmKey::Right: SetCursor(cursorColumn_ + 1, cursorRow_); break;
    case DmKey::Up: SetCursor(cursorColumn_, cursorRow_ - 1); break;
    case DmKey::Down: SetCursor(cursorColumn_, cursorRow_ + 1); break;
    case DmKey::Home: SetCursor(0, cursorRow_); break;
    case DmKey::End: SetCursor(gridColumns_ - 1, cursorRow_); break;
    case DmKey::PageUp: SetCursor(cursorColumn_, 0); break;
    case DmKey::PageDown: SetCursor(cursorColumn_, gridRows_ - 1); break;
    default: break;
  }
}

// Expects an arrow key; any other would scroll left.
void DmEditor::ScrollWorking(DmKey key) {
  DmOperation operation = DmOperation::ScrollLeft;
  if (key == DmKey::Right) operation = DmOperation::ScrollRight;
  if (key == DmKey::Up) operation = DmOperation::ScrollUp;
  if (key == DmKey::Down) operation = DmOperation::ScrollDown;
  ApplyOperation(rows_, operation, gridColumns_, gridRows_);
}

DmKeyResult DmEditor::GridKey(DmKey key, DmModifiers modifiers) {
  if (!GridEnabled()) return DmKeyResult::Ignored;
  const bool arrow = key == DmKey::Left || key == DmKey::Right || key == DmKey::Up || key == DmKey::Down;
  const int column = cursorColumn_ + 1, row = cursorRow_ + 1;
  // Has to come before the test for either modifier alone, which would take Ctrl+Alt as Ctrl.
  if (arrow && modifiers.Ctrl && modifiers.Alt) {
    ScrollWorking(key);
    return DmKeyResult::Handled;
  }
  if (arrow && (modifiers.Ctrl || modifiers.Alt)) {
    // Both tables are indexed by the key's value, so their order must follow that of DmKey.
    static constexpr DmShift ctrl[] = {DmShift::CtrlLeft, DmShift::CtrlRight, DmShift::CtrlUp, DmShift::CtrlDown};
    static constexpr DmShift alt[] = {DmShift::AltLeft, DmShift::AltRight, DmShift::AltUp, DmShift::AltDown};
    const std::size_t k = static_cast<std::size_t>(key);  // Left, Right, Up, Down come first
    ApplyShift(rows_, modifiers.Ctrl ? ctrl[k] : alt[k], column, row);
    return DmKeyResult::Handled;
  }
  if (arrow && modifiers.Shift) {
    // The first cell decides for the whole stroke: starting on a dot gives 2 and clears every cell
    // passed, starting on a blank gives 1 and sets them. The mode stays until it is put back to 0.
    if (strokeMode_ == 0) strokeMode_ = HasDot(rows_, column, row) ? 2 : 1;
    // The cell is changed before the cursor moves, so a stroke covers the cell it leaves and not
    // yet the one it reaches.
    SetCell(rows_, column, row, strokeMode_ == 1);
    MoveCursor(key);
    return DmKeyResult::Handled;
  }
  switch (key) {
    case DmKey::Tab:
    case DmKey::Escape:
      // Leaving the grid this way discards the edits not yet stored.
      ShowCurrent();
      return DmKeyResult::FocusList;
    case DmKey::Space: SetCell(rows_, column, row, !HasDot(rows_, column, row)); return DmKeyResult::Handled;
    case DmKey::Insert: SetCell(rows_, column, row, true); return DmKeyResult::Handled;
    case DmKey::Delete: SetCell(rows_, column, row, false); return DmKeyResult::Handled;
    default: MoveCursor(key); return DmKeyResult::Handled;
  }
}

void DmEditor::MousePaint(int column, int row, bool set) {
  // Cells outside are ignored and not clamped; otherwise dragging past the border would paint
  // along the edge.
  if (!GridEnabled() || !InsideGrid(column, row)) return;
  SetCursor(column, row);
  SetCell(rows_, column + 1, row + 1, set);
}

}  // namespace vorn
