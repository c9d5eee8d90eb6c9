// The font-file subsystem's messages and status texts, in the program's
// words. Engine text is 8-bit Latin-1: the acute quote marks around
// PostScript names are the byte 0xB4. Adjacent literals keep a hex escape
// from eating the letter after it.
#pragma once

#include <string_view>

namespace vorn::fontfile_msg {

// ---- Reading a PFB ---------------------------------------------------------
// DisplayName + NotValidPfb.
inline constexpr std::string_view NotValidPfb = " is not a valid .PFB file";
// File name + NullFile.
inline constexpr std::string_view NullFile = " is a null file";
// Name + NotFound (a PFM's font file, or a font file that does not exist).
inline constexpr std::string_view NotFound = " not found";
inline constexpr std::string_view SubrsNotFound = "\xB4" "/Subrs" "\xB4" " entry not found";
inline constexpr std::string_view RdNotFound = "\xB4" "RD" "\xB4" " definition not found";
inline constexpr std::string_view NpNotFound = " \xB4" "NP" "\xB4" " definition not found   ";
inline constexpr std::string_view NdNotFound = " \xB4" "ND" "\xB4" " definition not found   ";
inline constexpr std::string_view CharStringsNotFound = "\xB4" "/CharStrings" "\xB4" " entry not found";
inline constexpr std::string_view EndNotFound = "\xB4" "end" "\xB4" " not found";
inline constexpr std::string_view ClosefileNotFound = "\xB4" "closefile" "\xB4" " not found";
inline constexpr std::string_view CleartomarkNotFound = "\xB4" "cleartomark" "\xB4" " not found";
inline constexpr std::string_view EmptySubrsFound = " Empty subr(s) found";
// TruncatedCharString + name + TruncatedIs + length + TruncatedBytesLong.
inline constexpr std::string_view TruncatedCharString = " CharString '";
inline constexpr std::string_view TruncatedIs = "' is ";
inline constexpr std::string_view TruncatedBytesLong = " bytes long, it will be truncated";
// Ours: the same for a subroutine body that does not fit its slot.
// TruncatedSubroutine + number + TruncatedSubroutineIs + length + TruncatedBytesLong.
inline constexpr std::string_view TruncatedSubroutine = " Subroutine ";
inline constexpr std::string_view TruncatedSubroutineIs = " is ";
// Ours: a charstring entry whose separators or RD token are damaged.
// TruncatedCharString + name + DamagedReadAnyway (the body was read after the
// length all the same) or DamagedNotRead (no length: the entry is lost);
// DamagedEntryAfter + name + DamagedNotRead for a body without its name, or
// DamagedFirstEntry when it comes first; DamagedMore + the count of others.
inline constexpr std::string_view DamagedReadAnyway = "' is damaged, read anyway";
inline constexpr std::string_view DamagedNotRead = "' is damaged, not read";
inline constexpr std::string_view DamagedEntryAfter = " CharString after '";
inline constexpr std::string_view DamagedFirstEntry = " First CharString is damaged, not read";
inline constexpr std::string_view DamagedMore = "; damaged entries more: ";
// TruncatedSubroutine + number + DamagedSubrReadAnyway: a subroutine entry
// whose RD token or the separator before it is damaged, read all the same.
inline constexpr std::string_view DamagedSubrReadAnyway = " is damaged, read anyway";
// Ours: the second paragraph after DisplayName + NotValidPfb when a count
// is beyond what the font's 16-bit counts hold:
// MoreThan + limit + Charstrings/Subroutines + InKey + key + " (" + count + ")".
inline constexpr std::string_view MoreThan = "More than ";
inline constexpr std::string_view InKey = " in ";
inline constexpr std::string_view CharStringsKey = "\xB4" "/CharStrings" "\xB4";
inline constexpr std::string_view SubrsKey = "\xB4" "/Subrs" "\xB4";
// CharStringsExpected + declared + LF + Found + read + LF LF + DoYouWantToFix,
// titled AppTitle + ErrorIn + FontFileName.
inline constexpr std::string_view CharStringsExpected = "CharStrings expected: ";
inline constexpr std::string_view Found = "Found: ";
inline constexpr std::string_view DoYouWantToFix = "Do you want to fix this?";
inline constexpr std::string_view ErrorIn = " - Error in ";

inline constexpr std::string_view Parsing = "Parsing ";
inline constexpr std::string_view ReadingFontDictionaries = "Reading font dictionaries";
// Reading + count + Subroutines / Charstrings.
inline constexpr std::string_view Reading = "Reading ";
inline constexpr std::string_view Subroutines = " subroutines";
inline constexpr std::string_view Charstrings = " charstrings";
inline constexpr std::string_view BodyBytes = " bytes";
inline constexpr std::string_view AlmostDone = "Almost done, just a moment yet...";
inline constexpr std::string_view Opening = "Opening ";

// Ours: the reading library cannot be bound; followed by the reason.
inline constexpr std::string_view CannotLoadLibrary = "Cannot load libvorndll.so: ";
// Ours: a font file the system refuses to open; followed by the name.
inline constexpr std::string_view CannotReadFile = "Cannot read ";

}  // namespace vorn::fontfile_msg

namespace vorn::fontfile_msg {

// ---- Writing a PFB and the PostScript sample -------------------------------
inline constexpr std::string_view CantSaveAsBackup = "Can't save font as backup file while 'Create backup' is on";
// Titled DisplayName; Yes/No/Cancel with the question icon.
inline constexpr std::string_view ReadOnlyQuestion =
    "File is read-only.\n"
    "Do you want to remove read-only attribute and overwrite file?\n\n"
    "Yes:\tRemove read-only attribute and overwrite file\n"
    "No:\tOverwrite file and leave it read-only\n"
    "Cancel:\tNo change";
// ErrorOpeningFile + path + ForWriting.
inline constexpr std::string_view ErrorOpeningFile = "Error opening file '";
inline constexpr std::string_view ForWriting = "' for writing";
// ErrorAttemptingToWrite + path + "'".
inline constexpr std::string_view ErrorAttemptingToWrite = "Error attempting to write file '";
inline constexpr std::string_view EncodingNotChanged = " Encoding not changed";
// Ours: count + EmptyCharStringsWritten, after a save or sample that wrote
// MinimalCharStringBody for empty charstrings.
inline constexpr std::string_view EmptyCharStringsWritten = " empty charstring(s) written as '0 0 hsbw endchar'";
// Writing + DisplayName (or path); Writing + count + Subroutines / Charstrings.
inline constexpr std::string_view Writing = "Writing ";
inline constexpr std::string_view WritingFirstAsciiTag = "Writing first ASCII tag";
// Followed by the settings file's full path.
inline constexpr std::string_view CreatePSFileNotSet = "'CreatePSFile=' must be set to a filespec in ";
// Followed by the program part of ExecuteRIP.
inline constexpr std::string_view CannotStart = "Cannot start ";

}  // namespace vorn::fontfile_msg

namespace vorn::fontfile_msg {

// ---- The code text file ----------------------------------------------------
// The export's comment lines: CommentPrefix + FontNameText + " (" + font file
// + ")", ExportedForEditing, ExportedBy + LongTitle, ExportedAs + path.
inline constexpr std::string_view CommentPrefix = "% ";
inline constexpr std::string_view ExportedForEditing = "% Subrs and CharStrings exported for manual editing";
inline constexpr std::string_view ExportedBy = "% by ";
inline constexpr std::string_view ExportedAs = "% as ";
// ExportingSubrs / ExportingChars + number + "/" + count.
inline constexpr std::string_view ExportingSubrs = "Exporting subrs...  ";
inline constexpr std::string_view ExportingChars = "Exporting chars...  ";
// Followed by the file's full path.
inline constexpr std::string_view TempFile = "Temp file: ";
// FileQuote + path + QuoteNotFound.
inline constexpr std::string_view FileQuote = "File '";
inline constexpr std::string_view QuoteNotFound = "' not found";
inline constexpr std::string_view ReadingTempFile = "Reading temp file...";
// subrs + SubrsAnd + chars + CharsFoundNeedBoth.
inline constexpr std::string_view SubrsAnd = " subrs and ";
inline constexpr std::string_view CharsFoundNeedBoth = " chars found, there must be at least 1 entry in both arrays";
// Importing + count + SubrsWord / CharsWord.
inline constexpr std::string_view Importing = "Importing ";
inline constexpr std::string_view SubrsWord = " subrs";
inline constexpr std::string_view CharsWord = " chars";
// ImportingSubrs + done + "/" + count; ImportingChars + done + "/" + count
// + NameSeparator + name.
inline constexpr std::string_view ImportingSubrs = "Importing subrs...   ";
inline constexpr std::string_view ImportingChars = "Importing chars...   ";
inline constexpr std::string_view NameSeparator = "   ";
// LineWord + line + RangecheckSubrIndex + number + OutOfBounds.
inline constexpr std::string_view LineWord = "Line ";
inline constexpr std::string_view RangecheckSubrIndex = ": rangecheck: Subr index ";
inline constexpr std::string_view OutOfBounds = " out of bounds\nDefinition ignored";
// LineWord + line + SubrWord + number + AlreadyDefined.
inline constexpr std::string_view SubrWord = ": Subr ";
inline constexpr std::string_view AlreadyDefined = " already defined\nRedefinition attempt ignored";
// Ours: LineWord + line + InvalidCharStringName + name + InvalidNameEnd, for
// a tag line whose name a font program cannot hold.
inline constexpr std::string_view InvalidCharStringName = ": invalid charstring name '";
inline constexpr std::string_view InvalidNameEnd = "'\nDefinition ignored";
// count + CharsLost.
inline constexpr std::string_view CharsLost = " char(s) lost during import";

}  // namespace vorn::fontfile_msg
