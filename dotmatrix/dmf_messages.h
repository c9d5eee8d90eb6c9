// The dot matrix subsystem's messages, in the program's words.
#pragma once

#include <string_view>

namespace vorn::dmf_messages {

// Holds the dot matrix texts as constants; those marked with a path or key are pieces to be joined
// with that value, as in "File '" + path + "' not found", so the quotes and blanks at their ends
// are part of the result.
inline constexpr std::string_view FileNotFoundPrefix = "File '";   // + path
inline constexpr std::string_view FileNotFoundSuffix = "' not found";
inline constexpr std::string_view ErrorSaving = "Error saving file ";  // + path
inline constexpr std::string_view EllipseSize = "Dot width and dot height must be a multiple of 4";
inline constexpr std::string_view LemonSize = "Dot width and dot height must be even numbers";
inline constexpr std::string_view GeneratingChars = "Generating chars...   ";
inline constexpr std::string_view TempFile = "Temp file: ";  // + path
// This and the next two begin with "%", which makes the line a comment in PostScript.
inline constexpr std::string_view GeneratedFrom = "% Subrs and CharStrings generated from ";
inline constexpr std::string_view GeneratedBy = "% by ";
inline constexpr std::string_view GeneratedAs = "% as ";
inline constexpr std::string_view Suspicious = "Suspicious ";   // + key
inline constexpr std::string_view CannotWrite = "Cannot write ";  // + path

}  // namespace vorn::dmf_messages
