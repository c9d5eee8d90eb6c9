// The charstring interpreter's messages, in the program's words. Status
// texts that begin with a blank are diagnostics.
#pragma once

#include <string>
#include <string_view>

namespace vorn::glyph_messages {

// The constants view string literals and stay valid for the whole run. The functions build a new
// std::string, which the caller must keep alive for as long as it holds a view of it.
inline constexpr std::string_view ErrorTitle = "Error";

inline std::string UnknownToken(int v) { return "Unknown token (" + std::to_string(v) + ")"; }
inline std::string UnknownEscapeToken(int e) { return "Unknown escape token (" + std::to_string(e) + ")"; }

// An out-of-range callsubr, worded by the kind of run.
inline std::string OutlineRangeCheck(long long n) { return "rangecheck: Subroutine " + std::to_string(n) + " called"; }
// Carries no rangecheck prefix, unlike the wordings on either side of it, so a text search for
// that word misses this one.
inline std::string FillRangeCheck(long long n) { return "Subroutine " + std::to_string(n) + " called"; }
inline std::string AnalysisRangeCheck(long long n) { return "rangecheck: Subr " + std::to_string(n) + " called"; }
// Begins with a blank, which the three range-check texts above do not, so a test on the first
// character puts them in different classes.
inline std::string EmptySubroutine(long long n) { return " Empty subroutine " + std::to_string(n) + " called"; }

// Calls nested beyond the interpreter's depth limit (a subroutine or a seac
// chain that reaches itself); the run stops.
inline std::string TooManyCalls(int limit) {
  return " More than " + std::to_string(limit) + " subroutine calls in one run";
}
// The limit is passed in rather than written into the text, so the message stays right when the
// caller's limit changes.
inline std::string NestingLimit(int limit) {
  return " Subroutines nested deeper than " + std::to_string(limit) + " levels";
}

inline constexpr std::string_view DivisionByZero = " Division by zero";
inline std::string UnknownOtherSubr(long long k) { return "callothersubr " + std::to_string(k); }
inline constexpr std::string_view FlexError = " Flex error";

inline std::string SeacBaseCode(long long code) { return " Char #" + std::to_string(code) + " requested (base char)"; }
inline std::string SeacAccentCode(long long code) {
  return " Char #" + std::to_string(code) + " requested (accent char)";
}

inline constexpr std::string_view StackOverflow = " Stack overflow";
inline constexpr std::string_view StackUnderflow = " Stack underflow";
inline constexpr std::string_view PSStackOverflow = " PSStack overflow";
inline constexpr std::string_view PSStackUnderflow = " PSStack underflow";
// The two TStack texts have no leading blank, while those for the other two stacks do; code that
// sorts messages by the first character treats them differently.
inline constexpr std::string_view TStackOverflow = "TStack overflow";
inline constexpr std::string_view TStackUnderflow = "TStack underflow";

// A depth of 0 would print " 0 value(s) remained in BuildChar stack", so whether there is anything
// to report is the caller's decision.
inline std::string ValuesRemained(int depth) {
  return " " + std::to_string(depth) + " value(s) remained in BuildChar stack";
}
inline constexpr std::string_view EndcharNotFound = " 'endchar' not found";
inline constexpr std::string_view EndcharNotAllowed = " 'endchar' not allowed there";
inline constexpr std::string_view NudgeAccent = "Nudge accent: Alt+arrows, Alt+Shift+arrows";
inline std::string NestedDeep(int depth) { return " Subroutines nested " + std::to_string(depth) + " deep"; }
// The view is copied into a std::string so that it can be joined with +. Name A with index 12
// gives CharStr not found: 'A', 12.
inline std::string CharStrNotFound(std::string_view name, int index) {
  return "CharStr not found: '" + std::string(name) + "', " + std::to_string(index);
}
inline constexpr std::string_view SubrOfNoReturn = " Subr of no 'return'";

// The cursor report.
inline constexpr std::string_view ExpoundOrJump = " Expound subr: Alt+X   Jump to subr: Alt+J";
inline constexpr std::string_view DecomposeHint = " Decompose: Alt+D";
inline constexpr std::string_view StackPrefix = "Stack:  ";
inline constexpr std::string_view EmptyStack = "|--";
inline constexpr std::string_view StackSeparator = "  ";
inline std::string SubrNote(long long n) { return "Subr " + std::to_string(n) + ":"; }

// The code box when the Subroutines view is off.
inline std::string LengthPrefix(std::size_t length) { return "Len=" + std::to_string(length) + " Code: "; }
inline constexpr std::string_view InlineOpen = " >>> ";
inline constexpr std::string_view InlineClose = " <<< ";

}  // namespace vorn::glyph_messages
