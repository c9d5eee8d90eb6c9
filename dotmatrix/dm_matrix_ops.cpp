/*
 * Edits a character's dot rows in place: operations on the whole character, shifts around a
 * cursor, and reading or setting a single cell. The functions that change cells first bring rows 1
 * to 64 to one fixed length, because the cell helpers index without a bounds check. Entries 0 and
 * 65 of the array, the name and the metrics text, are left alone throughout. Columns and rows
 * count from 1.
 */
#include "dotmatrix/dm_matrix_ops.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

std::string& Row(DmfRows& rows, int row) { return rows[static_cast<std::size_t>(row)]; }

// A row number indexes directly because entry 0 is the name, while column 1 is character 0 of its
// string.
char& Cell(DmfRows& rows, int column, int row) { return Row(rows, row)[static_cast<std::size_t>(column - 1)]; }

std::string BlankRow() { return std::string(PaddedRowLength, ' '); }

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

void NormalizeRows(DmfRows& rows) {
  for (int r = 1; r <= MatrixRows; ++r) {
    std::string& row = Row(rows, r);
    // The cut to 64 comes before the added blank, so rows that are already normalised stay as they
    // are.
    row.resize(MatrixColumns, ' ');
    row.push_back(' ');
  }
}

bool HasDot(const DmfRows& rows, int column, int row) {
  if (column < 1 || column > MatrixColumns || row < 1 || row > MatrixRows) return false;
  const std::string& text = rows[static_cast<std::size_t>(row)];
  const std::size_t index = static_cast<std::size_t>(column - 1);
  // The rows are const here and may be short, so a missing cell reads as blank.
  return index < text.size() && text[index] != ' ';
}

void SetCell(DmfRows& rows, int column, int row, bool dot) {
  if (column < 1 || column > MatrixColumns || row < 1 || row > MatrixRows) return;
  NormalizeRows(rows);
  Cell(rows, column, row) = dot ? DmfDot : ' ';
}

void ApplyOperation(DmfRows& rows, DmOperation operation, int gridColumns, int gridRows) {
  NormalizeRows(rows);
  const int columns = Clamp(gridColumns, 0, MatrixColumns);
  const int height = Clamp(gridRows, 0, MatrixRows);
  switch (operation) {
    // Stopping at half the width leaves an odd middle column in place: with 5 columns, 1 swaps
    // with 5 and 2 with 4.
    case DmOperation::MirrorHorizontal:
      for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= columns / 2; ++c) std::swap(Cell(rows, c, r), Cell(rows, columns - c + 1, r));
      break;
    case DmOperation::MirrorVertical:
      // Whole strings are swapped, so cells to the right of the grid travel with their rows.
      for (int r = 1; r <= height / 2; ++r) std::swap(Row(rows, r), Row(rows, height - r + 1));
      break;
    case DmOperation::Invert:
      for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= columns; ++c) {
          char& cell = Cell(rows, c, r);
          cell = cell == ' ' ? DmfDot : ' ';
        }
      break;
    case DmOperation::Crop:
      for (int r = 1; r <= MatrixRows; ++r) {
        std::string& row = Row(rows, r);
        const std::size_t keep = r <= height ? static_cast<std::size_t>(columns) : 0;
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(keep), row.end(), ' ');
      }
      break;
    case DmOperation::Clear:
      for (int r = 1; r <= MatrixRows; ++r) Row(rows, r) = BlankRow();
      break;
    case DmOperation::ScrollLeft:
      // Erasing leaves 64 characters, the old padding blank now in column 64; the closing
      // NormalizeRows restores the length.
      for (int r = 1; r <= MatrixRows; ++r) Row(rows, r).erase(0, 1);
      break;
    case DmOperation::ScrollRight:
      // The cells pushed beyond column 64 are lost.
      for (int r = 1; r <= MatrixRows; ++r) Row(rows, r).insert(0, 1, ' ');
      break;
    case DmOperation::ScrollUp:
      // Ascending order takes each row before it is overwritten; the last one, moved from, is then
      // replaced.
      for (int r = 1; r < MatrixRows; ++r) Row(rows, r) = std::move(Row(rows, r + 1));
      Row(rows, MatrixRows) = BlankRow();
      break;
    case DmOperation::ScrollDown:
      for (int r = MatrixRows; r > 1; --r) Row(rows, r) = std::move(Row(rows, r - 1));
      Row(rows, 1) = BlankRow();
      break;
  }
  NormalizeRows(rows);
}

void ApplyShift(DmfRows& rows, DmShift shift, int column, int row) {
  NormalizeRows(rows);
  const int c0 = Clamp(column, 1, MatrixColumns);
  const int r0 = Clamp(row, 1, MatrixRows);
  switch (shift) {
    // The cursor's column ends up twice: with the cursor at 4, columns 1 to 3 take the cells of 2
    // to 4. At column 1 nothing changes.
    case DmShift::CtrlLeft:
      for (int r = 1; r <= MatrixRows; ++r)
        for (int c = 1; c < c0; ++c) Cell(rows, c, r) = Cell(rows, c + 1, r);
      break;
    // Runs from the right edge inwards; the other direction would smear one column across the row.
    case DmShift::CtrlRight:
      for (int r = 1; r <= MatrixRows; ++r)
        for (int c = MatrixColumns; c > c0; --c) Cell(rows, c, r) = Cell(rows, c - 1, r);
      break;
    case DmShift::CtrlUp:
      for (int r = 1; r < r0; ++r) Row(rows, r) = Row(rows, r + 1);
      break;
    case DmShift::CtrlDown:
      for (int r = MatrixRows; r > r0; --r) Row(rows, r) = Row(rows, r - 1);
      break;
    case DmShift::AltLeft:
      for (int r = 1; r <= MatrixRows; ++r) {
        for (int c = c0; c < MatrixColumns; ++c) Cell(rows, c, r) = Cell(rows, c + 1, r);
        Cell(rows, MatrixColumns, r) = ' ';
      }
      break;
    case DmShift::AltRight:
      for (int r = 1; r <= MatrixRows; ++r)
        for (int c = c0; c > 1; --c) Cell(rows, c, r) = Cell(rows, c - 1, r);
      break;
    case DmShift::AltUp:
      for (int r = r0; r < MatrixRows; ++r) Row(rows, r) = Row(rows, r + 1);
      Row(rows, MatrixRows) = BlankRow();
      break;
    case DmShift::AltDown:
      for (int r = r0; r > 1; --r) Row(rows, r) = Row(rows, r - 1);
      Row(rows, 1) = BlankRow();
      break;
  }
}

}  // namespace vorn
