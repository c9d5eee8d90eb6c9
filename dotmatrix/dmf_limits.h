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

// A settings value holds at most this many characters, as the profile
// functions' usual buffer.
inline constexpr std::size_t DmfSettingsValueLength = 255;

// The editor's grid: 4 to 64 cells each way; a file with fewer gets these.
inline constexpr int DmGridMinimum = 4;
inline constexpr int DmDefaultGridColumns = 12;
inline constexpr int DmDefaultGridRows = 16;
inline constexpr int DmMinimumCellPixels = 4;

// DMFBaseline's range, and its value when the file has none.
inline constexpr double DmBaselineMin = -10;
inline constexpr double DmBaselineMax = 73;
inline constexpr double DmDefaultBaseline = 3;

// A character name, "/" included, is 2 to 58 characters long.
inline constexpr std::size_t DmNameMinLength = 2;
inline constexpr std::size_t DmNameMaxLength = 58;

// Typed characters below this code select nothing.
inline constexpr int DmFirstTypedCode = 33;

// Generated widths and coordinates stay within 16 bits: font programs hold
// charstring values beyond them as fractions or not at all.
inline constexpr long long DmfMinCoordinate = -32768;
inline constexpr long long DmfMaxCoordinate = 32767;

// The smallest matrix height the generation uses.
inline constexpr int DmfMinimumMatrixHeight = 4;

}  // namespace vorn

namespace vorn {
// Files beyond this size are not read (a dot matrix font is a few kilobytes).
inline constexpr long long DmfMaxFileBytes = 64LL * 1024 * 1024;
}  // namespace vorn

namespace vorn {
// BDF fonts: at most this many glyphs, bitmaps at most this many dots
// across or down, offsets and advances within +-BdfMaxCoordinate, glyph
// names up to BdfMaxNameLength characters.
inline constexpr std::size_t BdfMaxGlyphs = 65536;
inline constexpr int BdfMaxBitmapSide = 1024;
inline constexpr int BdfMaxCoordinate = 32767;
inline constexpr std::size_t BdfMaxNameLength = 200;
// ENCODING: -1 (none) up to the last Unicode code point.
inline constexpr long long BdfMaxEncoding = 0x10FFFF;
}  // namespace vorn
