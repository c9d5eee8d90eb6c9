// The dot matrix editor without its widgets: the characters of one file,
// the list's selection and current entry, the working copy of the shown
// character with the grid, the cursor and Shift strokes, and every command
// of the window. The window draws what this holds and hands it the user's
// keys, clicks and menu commands; questions go through the Host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dotmatrix/dm_matrix_ops.h"
#include "dotmatrix/dmf_file.h"

namespace vorn {

class Host;

// The grid's keys; the window maps its key events onto these.
enum class DmKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Space, Insert, Delete, Tab, Escape };

struct DmModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// What a grid key asks of the window besides redrawing.
enum class DmKeyResult { Ignored, Handled, FocusList };

// "/" and the digits, ".", "A" to "Z" and "a" to "z" of text.
std::string NormalizeName(std::string_view text);

// A cell's size in pixels: the whole part of (extent - origin - margin) /
// cells, at least DmMinimumCellPixels.
int DmCellPixels(int extent, int origin, int margin, int cells);

class DmEditor {
 public:
  // path: the dot matrix file.
  DmEditor(std::string path, Host& host);

  const std::string& Path() const { return path_; }
  // The file's name without its folder.
  std::string FileName() const;

  // --- the file ---
  // Reads the file into an empty editor (no question first). A missing file
  // opens empty (Save creates it); one that is there but cannot be read
  // opens empty too and is reported as such.
  void Open();
  // The save prompt, then Open; false when the user cancelled.
  bool Reopen();
  // Writes the file; false (the message shown, DmfChanged kept) on failure.
  // Over a file that Open found but could not read it asks first; No
  // writes nothing and returns false.
  bool Save();
  // The save prompt before closing or Reopen: true when the window may go on.
  bool ConfirmDiscard();
  int Changed() const { return changed_; }
  // Whether the file was there when Open ran but could not be read, and
  // has not been replaced by a Save since.
  bool FileUnread() const { return fileUnread_; }

  // --- the list ---
  int Count() const { return static_cast<int>(document_.Chars.size()); }
  const std::string& Name(int index) const;
  const DmfChar& Char(int index) const { return document_.Chars.at(static_cast<std::size_t>(index)); }
  const DmfDocument& Document() const { return document_; }
  int Current() const { return current_; }
  bool IsSelected(int index) const;
  int SelectedCount() const;
  void SetSelected(int index, bool selected);
  // Only index selected, and current; shows it.
  void SelectOnly(int index);
  void SelectAll();
  // The list's current entry (-1: none); shows it.
  void SetCurrent(int index);
  // Shows the current character (the empty state when there is none),
  // discarding unstored edits.
  void ShowCurrent();
  // A character typed in the list (its code, 0 to 255): selects the entry
  // named as WinAnsiNames has the code. Always consumed.
  void TypeCharacter(int code);

  // --- the commands ---
  // "&Change": stores the working character.
  void Change();
  std::string Copy() const;
  std::string Cut();
  void Paste(std::string_view clipboard);
  void DeleteSelected();
  void NewCharacter();
  void RenameCharacter();
  void SetWidth();
  void SetSidebearing();
  // Mirror, Scroll, Invert, Crop, Clear on the selected characters.
  void ApplyToSelected(DmOperation operation);

  // --- the working character and the grid ---
  const DmfRows& Rows() const { return rows_; }
  double WorkingSidebearing() const { return sidebearing_; }
  double WorkingWidth() const { return width_; }
  bool GridEnabled() const;
  // The cell at column, row of the grid (0-based, row 0 at the top).
  bool Dot(int column, int row) const;
  int GridColumns() const { return gridColumns_; }
  int GridRows() const { return gridRows_; }
  // Both keep the cursor inside the grid; values outside 4..64 are clamped.
  void SetGridColumns(int columns);
  void SetGridRows(int rows);
  double Baseline() const { return baseline_; }
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  // column & "," & row.
  std::string CursorLabel() const;
  int StrokeMode() const { return strokeMode_; }

  DmKeyResult GridKey(DmKey key, DmModifiers modifiers);
  // Shift released: the stroke ends.
  void ShiftReleased() { strokeMode_ = 0; }
  // The mouse pressed or moved with a button on a cell: the cursor goes
  // there and the cell is set (left button) or cleared.
  void MousePaint(int column, int row, bool set);
  // Whether a grid cell (0-based) lies inside the grid.
  bool InsideGrid(int column, int row) const;

  const std::string& Status() const { return status_; }
  void SetStatus(std::string text) { status_ = std::move(text); }

 private:
  void Clear();
  void ShowEmpty();
  void Store();
  void SetCursor(int column, int row);
  void MoveCursor(DmKey key);
  void ScrollWorking(DmKey key);
  void EraseChar(int index);
  int InsertAt(std::string block, int position);
  std::vector<int> Selected() const;
  // Asks for a name until the answer normalises to 2 to 58 characters,
  // again with shortDefault after a name too short, with the normalised
  // name after one too long; empty when cancelled or answered empty.
  std::string AskName(std::string_view prompt, const std::string& firstDefault, const std::string& shortDefault);
  void SetMetric(bool width);

  std::string path_;
  Host& host_;
  DmfDocument document_;
  std::vector<bool> selected_;
  int current_ = -1;
  DmfRows rows_;
  double sidebearing_ = 0;
  double width_ = 0;
  int gridColumns_ = 12;
  int gridRows_ = 16;
  double baseline_ = 3;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  int changed_ = 0;
  bool fileUnread_ = false;
  int strokeMode_ = 0;  // 0 none, 1 setting, 2 clearing
  std::string status_;
};

}  // namespace vorn
