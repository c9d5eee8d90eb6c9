// Redirecting the calls of one subroutine to another: the rewrite of the
// call patterns in a body (a plain call, a hint replacement's call through
// other-subroutine 3, a call through standard subroutine 4), the check that
// the old subroutine is no longer reached, and the undo of a redirection
// that left a call in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FontModel;
class Host;
class Interpreter;

// A copy of every subroutine and charstring body, so that a redirection can
// be undone.
struct BodyBackup {
  std::vector<std::string> Subrs;
  std::vector<std::string> CharStrings;
};
BodyBackup BackUpBodies(const FontModel& font);
// Puts every body back as it was; the lines are not touched (a redirection
// adds or removes none).
void RestoreBodies(FontModel& font, const BodyBackup& backup);

// Subroutine 4 holds standard subroutine 4 ("1 3 callothersubr pop callsubr
// return"), so "n 4 callsubr" is a hint replacement's call of n.
bool IsStandardSubr4(const FontModel& font);
// The encoded body of standard subroutine 4.
std::string StandardSubr4Body();

enum class RewriteOutcome {
  Unchanged,  // no call of the source in the body
  Rewritten,  // every call pattern now names the destination
  Failed,     // the rewritten code could not be stored; the body is as it was
};
// Rewrites the calls of subroutine source in body into calls of destination:
// "s callsubr", "s 1 3 callothersubr pop callsubr" and, when std4, "s 4
// callsubr". Each replaced occurrence adds one to replacements.
RewriteOutcome RewriteCalls(std::string& body, int source, int destination, bool std4, int& replacements);

// The subroutines every charstring reaches (an analysis run in nesting mode
// over each, from a reset machine): entry k is true when k is called.
std::vector<bool> SubrsCalledByCharStrings(const FontModel& font, Interpreter& machine);

// The number a forwarder passes on: a body whose code is "n callsubr return"
// (possibly with more after the return) gives n; -1 for any other body.
int ForwarderTarget(std::string_view body);

// RearrangeCalls: every call of source in every subroutine (of two bytes or
// more) and charstring body becomes a call of destination, and the result is
// checked by running every charstring. When source is no longer called it
// becomes a bare return (standard subroutine 4 when source is 4), FontChanged
// grows by one and the answer is true; otherwise every body goes back as it
// was, replacements is reset and the answer is false. The status line shows
// the progress.
bool RearrangeCalls(FontModel& font, int source, int destination, Host& host, int& replacements);

}  // namespace vorn
