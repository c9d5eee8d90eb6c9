// The encoding vector: the built-in name tables, reading an /Encoding
// definition from a font or an exported table, writing one, editing single
// entries, and the Windows character-set vector of the metric data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FontModel;
class Host;

// 256 glyph names, each with its leading "/", "/.notdef" at unused codes.
using EncodingTable = std::array<std::string_view, 256>;

extern const EncodingTable StandardNames;         // Adobe StandardEncoding
extern const EncodingTable ISOLatin1Names;        // PostScript Level 2 ISOLatin1Encoding
extern const EncodingTable CentralEuropeanNames;  // the program's own "CE" vector
extern const EncodingTable WinAnsiNames;          // Windows ANSI names for the metric data

inline constexpr std::string_view NotDefName = "/.notdef";
// The first line of an encoding table file (.VRE).
inline constexpr std::string_view EncodingTableHeader = "%Custom encoding table for importing into Vorn(TM)";

namespace encoding_limits {
// Bytes of a file searched for "/Encoding".
inline constexpr std::size_t SearchBytes = 32000;
}  // namespace encoding_limits

// What WriteEncoding found the vector to be.
namespace encoding_kind {
inline constexpr int Custom = 0;
inline constexpr int Standard = 1;
inline constexpr int IsoLatin1 = 2;
}  // namespace encoding_kind

// Makes the model's vector a copy of a table.
void AssignEncoding(FontModel& model, const EncodingTable& table);
// Whether the model's vector equals a table in all 256 entries.
bool EncodingEquals(const FontModel& model, const EncodingTable& table);

// Reads the first /Encoding definition of a file (its first 32000 bytes are
// searched) into the model's EncodingVector. ask: the import command's
// questions before a reference to a built-in vector is taken over. Returns
// whether a vector was taken over: false when the file cannot be read, holds
// no /Encoding (the message is shown) or a question was answered No. The
// vector is left all "/.notdef" then; the import command restores its copy.
bool ReadEncoding(FontModel& model, const std::string& path, bool ask, Host& host);
// The same over a file's image already in memory (the font the reader has
// read): its first 32000 bytes are searched, and a definition is read on to
// the image's end.
bool ReadEncodingFromImage(FontModel& model, std::string_view image, bool ask, Host& host);

// The engine part of "&Import Encoding...": reads the file's encoding with
// the questions; when nothing is taken over the previous vector is kept.
// Otherwise EncodingChanged is set and, when the listing is visible,
// FontChanged grows by one (the caller then recomputes the metric data's
// WinCharsetVector and reselects the EncodingLine; else it shows the
// encoding list). Returns whether the encoding was imported.
bool ImportEncoding(FontModel& model, const std::string& path, Host& host, bool listingVisible);

// Classifies the vector (encoding_kind) and, when write is set, appends an
// /Encoding definition for it to *out. crlf: lines end with CR LF and the
// table header line comes first (the export file); else lines end with CR
// (the clear text of a font). out may be null when write is not set.
int WriteEncoding(const FontModel& model, std::string* out, bool crlf, bool write);

// Changes one entry; a name without a leading "/" gets one. Returns the old
// name when the entry changed (the caller records the undo entry
// "Encoding " + code + " " + old name), empty when nothing changed.
std::string SetEncodingEntry(FontModel& model, std::string_view name, int code);

// The first code whose entry equals name, or -1.
int FindEncodingCode(const FontModel& model, std::string_view name);

// The Saving options' encoding request: 2 StandardEncoding, 3 ISOLatin1,
// 4 CE; any non-zero request marks the vector changed.
void ApplyEncodingChange(FontModel& model, int request);

// The WinCharsetVector for a font: which glyph stands at each Windows
// character code of its metric data. metricCharSet: the metric data's
// dfCharSet byte when metric data is held, nullopt otherwise.
std::array<std::string, 256> WinCharsetVectorFor(const FontModel& model, std::optional<uint8_t> metricCharSet);

// The text of the encoding list's entry k: k + " " + name.
std::string EncodingListEntry(const FontModel& model, int code);

// "&Export Encoding...": writes the encoding table file (CR LF lines) through
// a temporary file in the target's folder renamed over the target. Returns
// false after showing a message when the file cannot be written.
bool ExportEncoding(const FontModel& model, const std::string& path, Host& host);

// The text of a charstring names list: every charstring line's text, CR LF each.
std::string CharStringsListText(const FontModel& model);
// "Expor&t CharStrings list...": writes CharStringsListText like ExportEncoding.
bool ExportCharStringsList(const FontModel& model, const std::string& path, Host& host);

// Reads a charstring names list (.CSL; CR, LF or CR LF line ends). Returns the
// lines that name something: trimmed of blanks and tabs, neither empty nor
// starting with ";", in file order. nullopt when the file cannot be opened.
std::optional<std::vector<std::string>> ReadCharStringsList(const std::string& path);

}  // namespace vorn
