// The packing subsystem's messages, in the program's words. Status texts
// that begin with a blank are diagnostics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::pack_messages {

// A body the token conversion cannot take; the codes are ConversionError's.
inline std::string CannotPack(int code) {
  // Only the number differs between failures, so it is what tells one cause from another in a
  // report.
  return "Cannot pack font program. (Error code " + std::to_string(code) +
         ")\n\nPlease send this font in for analysis, so that the packer can learn to handle it.";
}

inline constexpr std::string_view NewhintsWithoutEndhints = "Error: newhints without endhints";

// Keeps the order of numbers and takes the count from the list itself: {5, 6} gives " 2
// subroutine(s) added (5, 6)", and an empty list gives " 0 subroutine(s) added ()".
inline std::string SubroutinesAdded(const std::vector<int>& numbers) {
  std::string text = " " + std::to_string(numbers.size()) + " subroutine(s) added (";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The separator goes before each number but the first, so none is left hanging before the
    // closing bracket.
    if (i != 0) text += ", ";
    text += std::to_string(numbers[i]);
  }
  return text + ")";
}

// Bind's progress over the candidates of its first pass.
inline std::string Binding(int i, int count) {
  return "Binding...  " + std::to_string(i) + " / " + std::to_string(count);
}

}  // namespace vorn::pack_messages

namespace vorn::pack_messages {

// The packer.
inline constexpr std::string_view PackingAbortedTitle = "Packing aborted";
inline constexpr std::string_view CharstringTooLongTitle = "Charstring too long";
// Worded as a question, so it has to be shown where the user can answer yes or no.
inline constexpr std::string_view NonStandardSubrs =
    "Subroutines 0 to 4 are non-standard, all subroutines will be expounded first.\n\nPack font anyway?";
// The view is copied into a string first because + does not join a string literal and a
// string_view. The name is printed as passed, so a listing text keeps its "/".
inline std::string Truncated(std::string_view name) { return "Character " + std::string(name) + " truncated"; }
inline std::string EmptySubroutine(int number) { return "Empty subroutine found: " + std::to_string(number); }
inline std::string EmptyCharstring(std::string_view text) { return "Empty charstring found: " + std::string(text); }
// The name field is shown as read, padding included: a record named "/A" appears in the brackets
// with its 14 blanks. The expected text is the full listing text when rendering calls this, so it
// can be longer than the 16 bytes that were compared.
inline std::string UnexpectedCharacter(std::string_view nameField, std::string_view expected) {
  return "Unexpected character (" + std::string(nameField) + "), " + std::string(expected) + " expected";
}
inline constexpr std::string_view ExtraIgnored = "?Extra ignored";

inline constexpr std::string_view WritingSubrs = "Writing subrs...";
inline std::string WritingSubr(int k, int count) {
  return "Writing subrs...  " + std::to_string(k) + "/" + std::to_string(count);
}
inline std::string WritingChar(int i, int count, std::string_view text) {
  return "Writing chars...  " + std::to_string(i) + "/" + std::to_string(count) + "  " + std::string(text);
}
inline std::string ExistingSubroutines(int k) {
  return "Subroutinizing existing subroutines...   " + std::to_string(k);
}
inline std::string HintReplacements(int i, int count, std::string_view text) {
  return "Subroutinizing hint replacements...   " + std::to_string(i) + "/" + std::to_string(count) + "  " +
         std::string(text);
}
inline constexpr std::string_view SearchingForMatches = "Searching for matches...";
// No blank is put between descriptions and "Pos", so the caller has to end descriptions with its
// own spacing; an empty one still reads well, as blanks already precede it.
inline std::string MatchFound(int shortest, int count, std::string_view descriptions, int p, int q, int n) {
  return "Searching for matches...   Shortest: " + std::to_string(shortest) + "   Match #" + std::to_string(count) +
         "   " + std::string(descriptions) + "Pos " + std::to_string(p) + "   Pos " + std::to_string(q) +
         "   Length: " + std::to_string(n);
}
inline std::string ReplacingCode(int m, int length, int subrs) {
  return "Replacing code to subr call...   Match #" + std::to_string(m) + "   Length: " + std::to_string(length) +
         "   Subrs: " + std::to_string(subrs);
}
inline std::string TimeElapsed(double seconds) {
  // to_string always writes six decimals, so 12.5 starts as "12.500000" and the loop cuts it to
  // "12.5". The loop stops at the decimal point, which keeps the zeros of a whole number:
  // "100.000000" becomes "100.", not "1".
  std::string text = std::to_string(seconds);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Whole seconds have lost all their decimals by now, so the bare point goes too: "3." becomes
  // "3".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return "Time elapsed: " + text;
}
// Gives no total, since rendering learns how many subroutine records there are only on reaching
// the first record that is not one.
inline std::string ConvertingSubr(int k) { return "Converting subrs...  " + std::to_string(k); }
inline std::string ConvertingChar(int i, int count) {
  return "Converting chars...  " + std::to_string(i) + "/" + std::to_string(count);
}

}  // namespace vorn::pack_messages
