// Remove junk subroutines: empty subroutines, bare returns, duplicates and
// forwarders lose their callers (every call is redirected), the live
// subroutines move down into the gaps and the Subrs array is shortened.
#pragma once

#include <string>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class FontModel;
class Host;

// What the command learnt of one subroutine.
enum class JunkKind {
  Empty,       // no body: calls go to the return subroutine
  BareReturn,  // the single return byte: calls go to the return subroutine
  Redirected,  // a duplicate of, or a forwarder to, Target: calls go there
  Live,        // a subroutine in use
  Protected,   // the return subroutine, and bare returns at 4 (5, 6 in multiple-master fonts)
  Stays,       // calls that could not all be redirected: it stays where it is
};
struct SubrJunk {
  JunkKind Kind = JunkKind::Live;
  int Target = -1;  // Redirected: the subroutine the calls go to
};
constexpr bool IsJunk(const SubrJunk& j) {
  return j.Kind == JunkKind::Empty || j.Kind == JunkKind::BareReturn || j.Kind == JunkKind::Redirected;
}

struct JunkRemoval {
  int Removed = 0;       // subroutines the array lost
  bool Changed = false;  // the font changed (FontChanged has grown by one)
  bool Aborted = false;  // Esc stopped it
  int Replacements = 0;  // calls rewritten
  // What each subroutine was found to be before the redirection, by its old
  // number, and the ones whose calls could not all be redirected.
  std::vector<SubrJunk> Junk;
  std::vector<int> LeftInPlace;
  std::vector<ListingChange> LineChanges;  // the subroutine lines added and removed
};

// The whole command over the font: Busy, the progress window "Remove junk
// subroutines" (Esc and Cancel stop the redirection and the compaction;
// what is done stays, and nothing still called is cut off), the count in
// the status line. With rearrangeCheck every redirection is checked by
// running every charstring and undone when the old subroutine is still
// called. The undo record is the caller's to clear when Changed.
JunkRemoval RemoveJunkSubroutines(FontModel& font, Host& host, bool rearrangeCheck);

}  // namespace vorn
