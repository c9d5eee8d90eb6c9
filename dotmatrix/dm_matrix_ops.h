// What the editor does to a character's rows: the commands on the selected
// characters (mirror, scroll, invert, crop, clear) and the grid's Ctrl and
// Alt shifts at the cursor. Rows are DmfRows [1..64]; a cell holds a dot
// when it is not blank, and the editor writes only "@". Every operation
// leaves each row padded to 64 cells and one blank.
#pragma once

#include "dotmatrix/dmf_file.h"

namespace vorn {

inline constexpr char DmfDot = '@';

enum class DmOperation {
  MirrorHorizontal,
  MirrorVertical,
  ScrollLeft,
  ScrollRight,
  ScrollUp,
  ScrollDown,
  Invert,
  Crop,
  Clear,
};

// Mirroring, inverting and cropping work on the visible grid (columns and
// rows from the top left); scrolling and clearing on the whole matrix.
void ApplyOperation(DmfRows& rows, DmOperation operation, int gridColumns, int gridRows);

enum class DmShift {
  CtrlLeft,   // columns 1..cursor move left (column 1 lost, the cursor column kept)
  CtrlRight,  // columns cursor..64 move right (the cursor column kept)
  CtrlUp,     // rows 1..cursor move up (row 1 lost, the cursor row kept)
  CtrlDown,   // rows cursor..64 move down (the cursor row kept)
  AltLeft,    // columns right of the cursor move left over it (column 64 blank)
  AltRight,   // columns left of the cursor move right over it (column 1 kept)
  AltUp,      // rows below the cursor move up over it (row 64 blank)
  AltDown,    // rows above the cursor move down over it (row 1 blank)
};

// column and row are the cursor's, 1-based; every one of the 64 rows or
// columns takes part.
void ApplyShift(DmfRows& rows, DmShift shift, int column, int row);

// Whether the cell (1-based) holds a dot; cells beyond the matrix do not.
bool HasDot(const DmfRows& rows, int column, int row);
void SetCell(DmfRows& rows, int column, int row, bool dot);

// Every row of [1..64] padded or cut to 64 cells and one blank.
void NormalizeRows(DmfRows& rows);

}  // namespace vorn
