// Limits of the dot matrix files and their generation.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// A character matrix holds at most this many cells across and rows down;
// a row is kept padded to MatrixColumns cells and one trailing blank.
inline constexpr int MatrixColumns = 64;
inline constexpr int MatrixRows = 64;
inline constexpr std::size_t PaddedRowLength = MatrixColumns + 1;

// A block that holds this many characters when another line arrives is
// dropped with the rest of its lines.
inline constexpr std::size_t DmfBlockLimit = 6000;

// ParseNumber keeps at most this many characters of a number.
inline constexpr std::size_t DmfNumberLength = 9;

// The range a character's sidebearing and width take when entered.
inline constexpr double DmfMetricMin = 0;
inline constexpr double DmfMetricMax = 200;

// The name line of the editor's empty state.
inline constexpr std::string_view DmfInvalidCharName = "/DMFinvalidchar";

// The smallest matrix height the generation uses.
inline constexpr int DmfMinimumMatrixHeight = 4;

}  // namespace vorn

namespace vorn {
// Files beyond this size are not read (a dot matrix font is a few kilobytes).
inline constexpr long long DmfMaxFileBytes = 64LL * 1024 * 1024;
}  // namespace vorn
