// The packer's core, written as plainly as it can be: straight scans over
// the token strings, in the order the packer's rounds take them. It defines
// the packed result (which matches, in which order, which subroutines) and
// is kept as the reference that a faster core must match byte for byte.
//
// Items are numbered from 1: the charstrings in listing order, then
// subroutine k as item CharStringCount + 1 + k. The core reads the record
// file, replaces code equal to an existing subroutine by its call, turns
// every newhints ... endhints block into a hint-replacement subroutine, then
// searches repeated token sequences, longest first (the length halved only
// when a round finds nothing), and makes each a new subroutine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_observer.h"
#include "pack/pack_status.h"
#include "pack/standard_subrs.h"
#include "pack/token_form.h"

namespace vorn {

class Host;

struct PackCoreSettings {
  // Shortest sequence worth a subroutine, in tokens (less than 4 counts as 4).
  int ShortestMatch = 32;
  // Where a new subroutine may begin: 0 not inside an operand list, 1 with
  // a number (and end with a command), 2 not with callsubr, 3 anywhere.
  int SubrStart = 2;
  // The font's own subroutines were kept (the record file holds them all).
  bool Keep = false;
};

struct PackCoreInput {
  std::string_view Records;                 // the record file's bytes
  std::vector<std::string> CharStringTexts;  // listing texts, "/" and the name
  int SubrCount = 0;                        // the font's subroutines
  PackCoreSettings Settings;
  PackObserver* Observer = nullptr;  // the ranking list and progress; may be null
};

// The number of the first subroutine the packer makes: after the font's
// own when they are kept, else after the standard ones.
inline int FirstPackerSubr(const PackCoreInput& input) {
  return input.Settings.Keep ? input.SubrCount : StandardSubrCount;
}

struct PackCoreResult {
  // False when the core ended without writing back (an empty subroutine or
  // charstring record; its message was shown).
  bool Written = false;
  std::string Records;  // the record file written back
  int SubrCount = 0;    // subroutine records written back
  int Rounds = 0;       // search rounds run
  bool Finished = false;  // the search ran to its end (not stopped by Esc)
};

// Runs the core on the record file's bytes. Status texts and messages go
// through host; status is the pack's status (Esc reads as Aborted). The
// status is left Running when the core ran to its end.
PackCoreResult RunPackCoreReference(const PackCoreInput& input, Host& host, PackStatusFlag& status);

}  // namespace vorn
