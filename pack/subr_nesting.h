// Keeps a packed font within Type 1's limit of nested subroutine calls. The
// search rounds nest new subroutines in one another without a bound; after
// the core, every charstring's calls are followed as a font program runs
// them, and where they nest deeper than the limit, plain calls ("k
// callsubr", k a literal number) of subroutines the packer made are
// replaced by the called body, deepest first. The hint-replacement calls
// "N 4 callsubr" and the calls of subroutines the packer did not make are
// never inlined. An inline that would make its body longer than a body slot
// is not done: the call one level nearer the charstring is inlined instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/token_form.h"

namespace vorn {

struct PackedCode {
  std::vector<TokenString> Subrs;  // subroutine k's tokens
  std::vector<std::string> CharNames;  // each charstring record's name field
  std::vector<TokenString> Chars;  // the charstrings in listing order
};

// The core's written-back records as items; false when they do not read as
// subroutine records 0, 1, ... and charstring records up to the final "/".
bool ReadPackedCode(std::string_view records, PackedCode& code);
std::string WritePackedCode(const PackedCode& code);

// The deepest subroutine nesting charstring i reaches (0: it calls none).
int SubrNesting(const PackedCode& code, std::size_t i);

struct NestingLimit {
  int Inlined = 0;      // calls replaced by their subroutine's body
  int StillTooDeep = 0;  // charstrings no allowed inline brought within the limit
};

// Inlines as described above; subroutines below firstOwnSubr are the
// font's own or the standard ones and are never inlined.
NestingLimit LimitSubrNesting(PackedCode& code, int firstOwnSubr);

}  // namespace vorn
