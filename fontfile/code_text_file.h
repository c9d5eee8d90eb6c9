// The code text file: every subroutine and charstring of a font as command
// text, one record per entry, for editing in any text editor and for the
// parts of the program that produce code (the packer, the dot-matrix
// generator). Here: its names, its layout, the export and the reading of its
// records; the import into the font is pack/code_text_import.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FontModel;
class Host;

inline constexpr std::string_view CodeTextFileName1 = "VORNTM1.TXT";
inline constexpr std::string_view CodeTextFileName2 = "VORNTM2.TXT";
// Tags at the start of a record's first line.
inline constexpr std::string_view SubrRecordTag = "Subroutine_";
inline constexpr std::string_view CharStringRecordTag = "CharString_";

// The tag line of a subroutine: the tag and the number in five digits.
std::string SubrTagLine(int number);
// The tag line of a charstring: the tag and its listing line ("/" + name).
std::string CharStringTagLine(std::string_view listingLine);

// One record laid out: the tag line, then the words of text (a command text,
// each word followed by one blank) on lines that begin with two blanks and
// hold a run of numbers and the commands that use them, then the line of
// one blank that ends the record. Every line ends with CR LF.
std::string LayOutCodeRecord(std::string_view tagLine, std::string_view text);

// The whole file the export writes for the font: the four comment lines
// (asPath is the path named in the last one), an empty line, a record for
// every subroutine that is not empty, then one for every charstring, in
// listing order or, when CharStringOrder is not 0, in the writer's
// alphabetical order. Progress goes to the status line.
std::string ExportCodeText(const FontModel& font, std::string_view asPath, Host& host);

// Writes the export for the font to path (replacing the file, not
// following a link) and shows "Temp file: " + path. False, with the
// writer's message shown, when the file cannot be written.
bool WriteCodeTextFile(const FontModel& font, const std::string& path, Host& host);

// The bytes of a code text file. nullopt, with "File '" + path + "' not
// found" shown, when there is no such file or it is empty; with "Cannot
// read " + path when the system refuses it.
std::optional<std::string> ReadCodeTextFile(const std::string& path, Host& host);

enum class CodeRecordKind { Subroutine, CharString };

// One record as the import reads it.
struct CodeTextRecord {
  CodeRecordKind Kind = CodeRecordKind::Subroutine;
  int Line = 0;       // the tag line's number in the file, from 1
  std::string Key;    // the text after the tag
  std::string Code;   // the code lines without their leading blanks, joined by single blanks
};

struct CodeTextRecords {
  // Lines that begin with either tag, also those that a record without its
  // ending line took into its code.
  int SubrTagLines = 0;
  int CharStringTagLines = 0;
  std::vector<CodeTextRecord> Records;  // in file order
};

// Reads the records of a file's text. Lines end with CR LF, LF or CR; a
// record's code lines run up to the first line that is empty once its
// leading blanks and tabs are dropped (or to the end of the text); any line
// outside a record that does not begin with a tag is ignored.
CodeTextRecords ReadCodeTextRecords(std::string_view content);

// The number of a subroutine record's key, read as a number at the start of
// a text is: blanks skipped, an optional sign, the digits (no digits: 0).
struct CodeTextSubrNumber {
  int64_t Value = 0;  // saturated far beyond any subroutine number
  std::string Shown;  // the number as a message shows it
};
CodeTextSubrNumber ReadSubrNumber(std::string_view key);

// The listing line of a charstring record's key: trailing blanks and tabs
// dropped, "/" put in front when it does not start with one. nullopt when
// what is left is no name a font program can hold (empty, or with a blank,
// a control character or a PostScript delimiter in it).
std::optional<std::string> CharStringRecordName(std::string_view key);

}  // namespace vorn
