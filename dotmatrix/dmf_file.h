// The dot matrix file: a "[Settings]" section kept as text and one block per
// character (its name line with the metrics, then its rows of dots), the
// block lines enclosed in double quotes so that leading blanks survive.
// Here the reading, the splitting of a block into rows and back, and the
// saving in the editor's layout.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dotmatrix/dmf_limits.h"

namespace vorn {

class Host;

struct DmfChar {
  std::string Block;       // the lines joined by CR LF, without quotes
  std::string Name;        // the list text: the first line up to its first comma
  double Sidebearing = 0;  // in dot columns; 0 is "not set"
  double Width = 0;        // in dot columns; 0 is "not set" (found from the dots)
};

struct DmfDocument {
  std::string SettingsText;  // the "[Settings]" section as read, or empty
  std::vector<DmfChar> Chars;
};

// The working copy of one character: [0] the name part of its first line,
// [1..64] its rows, each padded with blanks to 65 characters, [65] the rest
// of the first line from its first comma on.
using DmfRows = std::array<std::string, MatrixRows + 2>;
inline constexpr int DmfMetricsRow = MatrixRows + 1;

struct DmfRowMeasure {
  int WidestRow = 0;  // the longest row without trailing blanks
  int RowCount = 0;   // the number of the last row present
};

// Every double quote removed, trailing blanks, CR and LF cut off.
std::string StripQuotes(std::string_view text);

// Fills rows from a block (after StripQuotes) and measures it. The name
// line is padded like a row but not cut.
DmfRowMeasure SplitRows(std::string_view block, DmfRows& rows);

// The block text of rows and the metrics: the name without trailing blanks
// and the metrics suffix, then the 64 rows without trailing blanks, all
// joined by CR LF, trailing blanks and line ends of the whole cut off.
std::string RebuildBlock(const DmfRows& rows, double sidebearing, double width);

// Every line of text (cut at CR LF) enclosed in double quotes and ended
// with CR LF.
std::string QuoteLines(std::string_view text);

// Stores a block at position (0 to the number of characters): a block that
// begins with "[Settings]" becomes the settings text; any other becomes a
// character, its name and metrics taken from its first line. Returns the
// position.
int InsertBlock(DmfDocument& document, std::string block, int position);

// The blocks of a file's text, in order, each cleaned by StripQuotes: a line
// (ended by CR LF, LF or CR) loses a leading double quote; "/" starts a
// character block, "[Settings]" the settings block; any other line
// beginning with "[" is dropped, every other line goes to the open block
// (none before the first). A block that comes to hold DmfBlockLimit
// characters or more is dropped with its remaining lines.
std::vector<std::string> ReadDmfBlocks(std::string_view content);

// The blocks of text pasted from the clipboard (read with a CR LF added):
// a line that begins with "/" or with a double quote and "/" starts a
// block, every other line (those beginning with "[" too) goes to the open
// block; the block limit as above.
std::vector<std::string> ReadPastedDmfBlocks(std::string_view clipboard);

// The value of key in a settings section's text as the profile functions
// read it: the first line of the key (compared without regard to case),
// blanks around the value dropped, cut to DmfSettingsValueLength; nullopt
// when the key is missing.
std::optional<std::string> DmfSettingsValue(std::string_view settingsText, std::string_view key);

// The document of a file's text.
DmfDocument ReadDmfText(std::string_view content);

// The bytes Save writes: the settings text and an empty line, then every
// character's rebuilt block in quotes, each followed by an empty line.
std::string DmfFileText(const DmfDocument& document);

// The bytes of the plain file at path; nullopt when it cannot be read or
// holds more than DmfMaxFileBytes (nothing is reported).
std::optional<std::string> ReadDmfBytes(const std::string& path);

// Whether anything stands at path, a dangling link too. A name that
// cannot be looked at counts as taken: only a plain "no such file" may be
// taken for a new file.
bool DmfNameTaken(const std::string& path);

// The bytes of the file at path; nullopt, with "File '" + path + "' not
// found" in the status line, when it cannot be read.
std::optional<std::string> ReadDmfFileBytes(const std::string& path, Host& host);

// The document of the file at path; an empty one (reported as above) when
// the file cannot be read.
DmfDocument ReadDmfFile(const std::string& path, Host& host);

// Writes the document to path (replacing the file only once the new one is
// complete). False, with "Error saving file " + path shown, on failure.
bool SaveDmfFile(const DmfDocument& document, const std::string& path, Host& host);

}  // namespace vorn
