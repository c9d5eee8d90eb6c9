// The font core's messages, in the program's words. A text ending in a
// quote is completed by the caller with the word and a closing quote.
#pragma once

#include <string_view>

namespace vorn::core_msg {

// Charstring codec.
inline constexpr std::string_view UnknownCharStringCommand = "Unknown charstring command: '";
inline constexpr std::string_view InvalidNumber = "Invalid number: ";
inline constexpr std::string_view NumberOutOfRange = "Number out of range: '";
inline constexpr std::string_view CharStringTooLong = "Charstring too long";
// Followed by two LF, then MoreThanBytes + the body limit + " bytes".
inline constexpr std::string_view MoreThanBytes = "The code encodes to more than ";

// Font model: UpdateFailed + two LF + the old count + NotFoundIn + the line.
inline constexpr std::string_view UpdateFailed = "Update failed";
inline constexpr std::string_view NotFoundIn = " not found in ";

}  // namespace vorn::core_msg

// ---- Encoding vectors ------------------------------------------------------
// Engine text is 8-bit Latin-1, so the program's acute quote marks are the
// byte 0xB4. Adjacent literals keep the hex escape from eating the next letter.
namespace vorn::core_msg {

inline constexpr std::string_view Acute = "\xB4";
inline constexpr std::string_view EncodingNotFound = "\xB4" "/Encoding\xB4" " not found";
// "File refers to ´" + word + ReferenceImportAnyway (or, for CE, CeImportAnyway).
inline constexpr std::string_view FileRefersTo = "File refers to \xB4";
inline constexpr std::string_view ReferenceImportAnyway = "\xB4" ". Import anyway?";
inline constexpr std::string_view CeImportAnyway = "\xB4" " (Central European) encoding vector. Import anyway?";
// Ours: the file operations' own messages when the system refuses a file.
inline constexpr std::string_view CannotReadFile = "Cannot read ";
inline constexpr std::string_view CannotWriteFile = "Cannot write ";

}  // namespace vorn::core_msg
