// The font check's messages (Font info, Check font bounding box, Remove
// junk subroutines, the rearrangement of calls), in the program's words.
// Status texts that begin with a blank are diagnostics.
#pragma once

#include <string>
#include <string_view>

namespace vorn::check_msg {

// --- Font info ------------------------------------------------------------------
inline std::string CheckingSubrs(int i, int count) {
  // Both numbers are shown as given, without a division, so a count of 0 is harmless: 5 and 40
  // give "Checking subrs... 5 / 40".
  return "Checking subrs... " + std::to_string(i) + " / " + std::to_string(count);
}
inline std::string CheckingChars(int count) { return "Checking " + std::to_string(count) + " chars..."; }
// The fragments from here on carry their own blanks and punctuation, so a number can be joined
// directly: this one, 12 and EntriesSeparator read "Subrs array size: 12 entries, ".
inline constexpr std::string_view SubrsArraySize = "Subrs array size: ";
inline constexpr std::string_view EntriesSeparator = " entries, ";
inline constexpr std::string_view BytesInVm = " bytes occupied in VM";
inline constexpr std::string_view NoReturn = "! No 'return' in subr(s): ";
inline constexpr std::string_view DuplicatedSubrs = "! Duplicated subrs: ";
inline constexpr std::string_view CharStringsDictSize = "CharStrings dict size: ";
inline constexpr std::string_view ChangesInPfb = "Changes in PFB: ";
inline constexpr std::string_view KernPairs = "KernPairs: ";
inline constexpr std::string_view ChangesInPfm = "Changes in PFM: ";
// Blanks on both sides: text is expected before and after it.
inline constexpr std::string_view BytesIn = " bytes in ";
inline constexpr std::string_view DuplicatedSubrsCount = " duplicated subrs";
inline constexpr std::string_view OutlineFontFile = "Outline font file: ";
inline constexpr std::string_view FontMetricFile = "Font metric file: ";

// --- Check font bounding box -------------------------------------------------------
inline std::string CheckingCharsPercent(int percent, std::string_view name) {
  // The caller works out the percentage; 25 and a name give "Checking chars...  25%  " followed by
  // that name. The view has to become a string before + can join it.
  return "Checking chars...  " + std::to_string(percent) + "%  " + std::string(name);
}
inline constexpr std::string_view NestedTooDeep = "Subroutine calls nested too deep in character(s):";
// "Non-empty" matches the scan, which lists only bodies of two bytes or more.
inline constexpr std::string_view NeverCalled = "Non-empty subroutine(s) never called:";
inline constexpr std::string_view RemoveUnused = "Do you want to remove unused subroutine(s)?";
// Serves both as the search key for the existing line and as the start of the generated one. The
// two uses must stay equal, or an inserted line would not be found by the next check.
inline constexpr std::string_view FontBBoxKey = "/FontBBox";
// Search key for the fallback place: without a /FontBBox line, the new one goes directly after the
// line beginning with this.
inline constexpr std::string_view FontMatrixKey = "/FontMatrix";
// Starts with the brace that closes the four numbers; the opening one is added by
// FontBBoxLineText.
inline constexpr std::string_view FontBBoxEnd = "}readonly def";
// Shown with Yes and No buttons, so the wording has to remain a question that Yes answers with the
// insertion.
inline constexpr std::string_view InsertFontBBox =
    "Font bounding box definition not found.\n\nDo you want to insert /FontBBox line?";

// --- Remove junk subroutines ---------------------------------------------------------
inline constexpr std::string_view RemoveJunkCaption = "Remove junk subroutines";
inline constexpr std::string_view SourceIsDestination = "Debug: source = dest";
inline std::string RearrangingProgress(int source, int destination, int count) {
  // Source 7, destination 4 and count 20 give "Rearranging calls... 7=>4/20"; RearrangingCalls
  // below spaces its arrow and has no count.
  return "Rearranging calls... " + std::to_string(source) + "=>" + std::to_string(destination) + "/" +
         std::to_string(count);
}
inline constexpr std::string_view CheckingProgress = "  Checking...";
inline std::string CalledUnusualWay(int subr) {
  return "Subr " + std::to_string(subr) + " was called unusual way, left in place.";
}
inline std::string SubroutinesRemoved(int count) { return std::to_string(count) + " subroutines removed"; }

// --- RearrangeCalls and the rename's question -------------------------------------------
inline std::string RearrangingCalls(int source, int destination) {
  return "Rearranging calls...  " + std::to_string(source) + " => " + std::to_string(destination);
}
// Not interchangeable with CheckingProgress: this one has three blanks in front and one behind, so
// text can follow it directly.
inline constexpr std::string_view CheckingStatus = "   Checking... ";
inline std::string NoValidDestination(int subr) { return "No valid destination for subr " + std::to_string(subr); }
inline std::string RearrangeTitle(int subr) { return "Rearrange calls for subr " + std::to_string(subr); }
inline constexpr std::string_view ValidDestinations = "Valid destination(s): ";
inline constexpr std::string_view EnterDestination = "Enter destination subr:";
inline constexpr std::string_view InvalidDestination = "Invalid destination";
// The "(s)" lets one wording serve for any count, 0 and 1 included.
inline std::string ReplacesMade(int count) { return std::to_string(count) + " replace(s) made."; }

}  // namespace vorn::check_msg
