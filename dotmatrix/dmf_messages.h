// The dot matrix subsystem's messages, in the program's words.
#pragma once

#include <string_view>

namespace vorn::dmf_messages {

inline constexpr std::string_view FileNotFoundPrefix = "File '";   // + path
inline constexpr std::string_view FileNotFoundSuffix = "' not found";
// Ours: a file that is there but was not read (no permission, too large,
// no plain file) is never taken for a new one.
inline constexpr std::string_view FileUnreadSuffix = "' could not be read";  // FileNotFoundPrefix + path +
inline constexpr std::string_view ReplaceUnread =
    "\nThis file exists but could not be read.\nDo you want to replace it with the characters shown here?";  // path +
inline constexpr std::string_view ErrorSaving = "Error saving file ";  // + path
inline constexpr std::string_view EllipseSize = "Dot width and dot height must be a multiple of 4";
inline constexpr std::string_view LemonSize = "Dot width and dot height must be even numbers";
inline constexpr std::string_view GeneratingChars = "Generating chars...   ";
inline constexpr std::string_view TempFile = "Temp file: ";  // + path
// Ours: "Character " + name + OutOfRange; the generation stops.
inline constexpr std::string_view CharacterPrefix = "Character ";
inline constexpr std::string_view OutOfRange =
    ": its width or a dot's position lies beyond -32768..32767 font units.\n\n"
    "Use a smaller grid, sidebearing, width or track kern.";
// This and the next two begin with "%", which makes the line a comment in PostScript.
inline constexpr std::string_view GeneratedFrom = "% Subrs and CharStrings generated from ";
inline constexpr std::string_view GeneratedBy = "% by ";
inline constexpr std::string_view GeneratedAs = "% as ";
inline constexpr std::string_view Suspicious = "Suspicious ";   // + key
inline constexpr std::string_view CannotWrite = "Cannot write ";  // + path

// The generation window.
inline constexpr std::string_view GenerateWindowTitle = " - Generate font from dot matrix data";  // AppTitle +
inline constexpr std::string_view OpenDmfTitle = " - Open dot matrix file...";                   // AppTitle +
inline constexpr std::string_view NoFontForImport =
    "Cannot import code text if no font opened.\n\nOpen a font first and then try again.";
inline constexpr std::string_view GenerateFontTitle = "Generate font";
inline constexpr std::string_view FileDoesNotExist = "\nThis file does not exist.\nDo you want to create it?";  // path +
inline constexpr std::string_view DotTypeNames[] = {"Rectangle", "Ellipse", "Weird Lemon"};

// BDF fonts: "BDF line " + number + ": " + one of the texts below.
inline constexpr std::string_view BdfLine = "BDF line ";
inline constexpr std::string_view BdfNoStart = "not a BDF font (it must begin with STARTFONT)";
inline constexpr std::string_view BdfBadNumber = "a number is missing or out of range";
inline constexpr std::string_view BdfTooManyGlyphs = "more glyphs than a font may hold";
inline constexpr std::string_view BdfBitmapTooBig = "the bitmap is larger than 1024 x 1024 dots";
inline constexpr std::string_view BdfBadHex = "a bitmap row that is not hexadecimal or too short";
inline constexpr std::string_view BdfRowCount = "the bitmap's rows do not match its BBX height";
inline constexpr std::string_view BdfNoBox = "a glyph without BBX";
inline constexpr std::string_view BdfNoWidth = "a glyph without DWIDTH";
inline constexpr std::string_view BdfUnexpected = "unexpected keyword";
inline constexpr std::string_view BdfEndsEarly = "the file ends inside a glyph or before ENDFONT";
inline constexpr std::string_view BdfLongName = "a glyph name longer than 200 characters";
// The conversion to a dot matrix file.
inline constexpr std::string_view BdfTooHigh = "The BDF font's dots span more than 64 rows: ";  // + rows
inline constexpr std::string_view BdfLeftOut = " glyph(s) wider than 64 dots left out: ";  // count + ... + names
inline constexpr std::string_view BdfRenamed = " glyph name(s) changed to fit a dot matrix file: ";  // count + ...
inline constexpr std::string_view BdfFarFromBaseline =
    "The BDF font's dots lie further from the baseline than a dot matrix file allows: ";  // + rows
inline constexpr std::string_view BdfNoGlyphs = "The BDF font has no glyph that fits a dot matrix file";

// The editor window.
inline constexpr std::string_view EditorTitle = "Vorn(DM) - Dot Matrix Font Editor";
inline constexpr std::string_view Welcome = "Welcome to Vorn(DM)!";
inline constexpr std::string_view ChangedSuffix = " was changed.\n\nSave current changes?";  // file name +
inline constexpr std::string_view ChangedTitle = "Dot matrix font file changed";
inline constexpr std::string_view NewNamePrompt = "Name of new character?";
inline constexpr std::string_view RenamePrompt = "New name of character?";
inline constexpr std::string_view WidthPrompt = "Width of character? (autodetected if 0)";
inline constexpr std::string_view WidthTitle = "Set advance width";
inline constexpr std::string_view SidebearingPrompt = "Left sidebearing of character?";
inline constexpr std::string_view SidebearingTitle = "Set left sidebearing";
inline constexpr std::string_view CharNumber = "Char #";  // + code

}  // namespace vorn::dmf_messages
