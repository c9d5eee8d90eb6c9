// The editor's operations on a character's rows: the commands on the
// selected characters and the grid's Ctrl and Alt shifts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dotmatrix/dm_matrix_ops.h"

namespace vorn {
namespace {

// Rows from a picture (top row first); the rest blank.
DmfRows Picture(const std::vector<std::string>& lines) {
  DmfRows rows;
  rows[0] = "/x";
  for (int r = 1; r <= MatrixRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r - 1);
    rows[static_cast<std::size_t>(r)] = i < lines.size() ? lines[i] : "";
  }
  NormalizeRows(rows);
  return rows;
}

// The first columns of the first rows, as a picture.
std::vector<std::string> Corner(const DmfRows& rows, int columns, int height) {
  std::vector<std::string> out;
  for (int r = 1; r <= height; ++r) out.push_back(rows[static_cast<std::size_t>(r)].substr(0, static_cast<std::size_t>(columns)));
  return out;
}

TEST(DmMatrixOps, EveryRowStaysPaddedTo65) {
  for (const DmOperation op : {DmOperation::MirrorHorizontal, DmOperation::MirrorVertical, DmOperation::ScrollLeft,
                               DmOperation::ScrollRight, DmOperation::ScrollUp, DmOperation::ScrollDown,
                               DmOperation::Invert, DmOperation::Crop, DmOperation::Clear}) {
    DmfRows rows = Picture({std::string(64, '@'), "@"});
    ApplyOperation(rows, op, 5, 4);
    for (int r = 1; r <= MatrixRows; ++r) {
      EXPECT_EQ(rows[static_cast<std::size_t>(r)].size(), PaddedRowLength) << static_cast<int>(op) << " row " << r;
      EXPECT_EQ(rows[static_cast<std::size_t>(r)].back(), ' ');
    }
    EXPECT_EQ(rows[0], "/x");
  }
}

struct OperationCase {
  DmOperation op;
  std::vector<std::string> before, after;  // 5 columns x 4 rows shown, grid 5 x 3
};

TEST(DmMatrixOps, TheCommandsOnTheVisibleGridAndTheWholeMatrix) {
  const std::vector<std::string> start = {"@@ x ", " @   ", "    @", "@   @"};
  const OperationCase cases[] = {
      // The middle column of an odd grid stays; row 4 is outside the grid.
      {DmOperation::MirrorHorizontal, start, {" x @@", "   @ ", "@    ", "@   @"}},
      {DmOperation::MirrorVertical, start, {"    @", " @   ", "@@ x ", "@   @"}},
      // Any non-blank cell counts as a dot.
      {DmOperation::Invert, start, {"  @ @", "@ @@@", "@@@@ ", "@   @"}},
      {DmOperation::Crop, {"@@@@@@", "@", "@", "@"}, {"@@@@@", "@    ", "@    ", "     "}},
      {DmOperation::Clear, start, {"     ", "     ", "     ", "     "}},
      {DmOperation::ScrollLeft, start, {"@ x  ", "@    ", "   @ ", "   @ "}},
      {DmOperation::ScrollRight, start, {" @@ x", "  @  ", "     ", " @   "}},
      {DmOperation::ScrollUp, start, {" @   ", "    @", "@   @", "     "}},
      {DmOperation::ScrollDown, start, {"     ", "@@ x ", " @   ", "    @"}},
  };
  for (const OperationCase& c : cases) {
    DmfRows rows = Picture(c.before);
    ApplyOperation(rows, c.op, 5, 3);
    EXPECT_EQ(Corner(rows, 5, 4), c.after) << static_cast<int>(c.op);
  }
}

TEST(DmMatrixOps, MirrorHorizontalKeepsTheMiddleColumnOfAFiveColumnGrid) {
  DmfRows rows = Picture({"@ @ @", "  @  "});
  ApplyOperation(rows, DmOperation::MirrorHorizontal, 5, 16);
  EXPECT_EQ(Corner(rows, 5, 2), (std::vector<std::string>{"@ @ @", "  @  "}));
}

TEST(DmMatrixOps, ScrollingWorksOnTheWholeMatrix) {
  DmfRows rows = Picture({});
  rows[64][63] = '@';  // the bottom right cell
  ApplyOperation(rows, DmOperation::ScrollLeft, 4, 4);
  EXPECT_TRUE(HasDot(rows, 63, 64));
  ApplyOperation(rows, DmOperation::ScrollRight, 4, 4);
  ApplyOperation(rows, DmOperation::ScrollRight, 4, 4);
  EXPECT_FALSE(HasDot(rows, 64, 64));  // pushed out and lost
  ApplyOperation(rows, DmOperation::ScrollLeft, 4, 4);
  EXPECT_FALSE(HasDot(rows, 63, 64));
  rows[1][0] = '@';
  ApplyOperation(rows, DmOperation::ScrollUp, 4, 4);
  EXPECT_FALSE(HasDot(rows, 1, 1));  // the top row is lost
  rows[64][0] = '@';
  ApplyOperation(rows, DmOperation::ScrollDown, 4, 4);
  EXPECT_FALSE(HasDot(rows, 1, 64));
  EXPECT_FALSE(HasDot(rows, 1, 1));
}

struct ShiftCase {
  DmShift shift;
  int column, row;
  std::vector<std::string> after;
};

TEST(DmMatrixOps, TheCtrlAndAltShiftsAtTheCursor) {
  const std::vector<std::string> start = {"abcde", "fghij", "klmno", "pqrst"};
  const ShiftCase cases[] = {
      // Ctrl: the span from the edge to the cursor moves, the cursor's own cells stay.
      {DmShift::CtrlLeft, 3, 1, {"bccde", "ghhij", "lmmno", "qrrst"}},
      {DmShift::CtrlRight, 3, 1, {"abccd", "fghhi", "klmmn", "pqrrs"}},
      {DmShift::CtrlUp, 1, 3, {"fghij", "klmno", "klmno", "pqrst"}},
      {DmShift::CtrlDown, 1, 2, {"abcde", "fghij", "fghij", "klmno", "pqrst"}},
      // Alt: the cells beyond the cursor move over it.
      {DmShift::AltLeft, 3, 1, {"abde ", "fgij ", "klno ", "pqst "}},
      {DmShift::AltRight, 3, 1, {"aabde", "ffgij", "kklno", "ppqst"}},
      {DmShift::AltUp, 1, 2, {"abcde", "klmno", "pqrst", "     "}},
      {DmShift::AltDown, 1, 3, {"     ", "abcde", "fghij", "pqrst"}},
  };
  for (const ShiftCase& c : cases) {
    DmfRows rows = Picture(start);
    ApplyShift(rows, c.shift, c.column, c.row);
    EXPECT_EQ(Corner(rows, 5, static_cast<int>(c.after.size())), c.after) << static_cast<int>(c.shift);
    for (int r = 1; r <= MatrixRows; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)].size(), PaddedRowLength);
  }
}

TEST(DmMatrixOps, ShiftsReachTheFarEdgesOfTheMatrix) {
  DmfRows rows = Picture({});
  rows[1][63] = '@';
  ApplyShift(rows, DmShift::CtrlRight, 1, 1);  // column 64's cell falls off
  EXPECT_FALSE(HasDot(rows, 64, 1));
  rows[64][0] = '@';
  ApplyShift(rows, DmShift::CtrlDown, 1, 1);  // row 64 falls off
  EXPECT_FALSE(HasDot(rows, 1, 64));
  rows[64][0] = '@';
  ApplyShift(rows, DmShift::AltUp, 1, 63);  // row 64 moves up, row 64 blank
  EXPECT_TRUE(HasDot(rows, 1, 63));
  EXPECT_FALSE(HasDot(rows, 1, 64));
}

TEST(DmMatrixOps, CellsOutsideTheMatrixAreIgnored) {
  DmfRows rows = Picture({"@"});
  SetCell(rows, 0, 1, true);
  SetCell(rows, 65, 1, true);
  SetCell(rows, 1, 65, true);
  EXPECT_FALSE(HasDot(rows, 0, 1));
  EXPECT_FALSE(HasDot(rows, 1, 0));
  EXPECT_FALSE(HasDot(rows, 65, 1));
  EXPECT_TRUE(HasDot(rows, 1, 1));
  SetCell(rows, 1, 1, false);
  EXPECT_FALSE(HasDot(rows, 1, 1));
}

}  // namespace
}  // namespace vorn
