// The import of a code text file (fontfile/code_text_file): every
// subroutine and charstring of the font replaced by the file's records,
// the charstrings' newhints ... endhints blocks resolved into calls of
// hint-replacement subroutines on the way. Manual edit, the packer and the
// dot-matrix generator all import through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class Host;

struct CodeTextImport {
  // False: the file was missing or empty, or it lacked records of one kind
  // (its message shown); the font is as it was.
  bool Done = false;
  int SubrCount = 0;      // the subroutines the font has after the import
  int SubrsDefined = 0;   // records that gave a subroutine its body
  int CharsImported = 0;  // charstrings the font has after the import
  int CharsLost = 0;      // charstring tag lines that gave no charstring
  std::vector<int> AddedSubrs;  // subroutines added for hint blocks
  // How the listing's lines moved, in order.
  std::vector<ListingChange> LineChanges;
};

// Imports the text of a code text file into font:
// - the subroutines: as many as the file has subroutine tag lines, or more
//   when a record names a higher number (so that a font with empty
//   subroutines between defined ones keeps every defined one at its number
//   through an export and an import); a record whose number is negative or
//   beyond what a font holds, or that names a number already defined, is
//   reported and skipped; one whose code does not encode leaves its number
//   empty;
// - the charstrings: one per record, in file order, its code passed through
//   ResolveHintBlocks (binding a block's code to the font's subroutines
//   with Bind) and encoded; a record whose code does not
//   encode, or whose name a font program cannot hold, is lost and counted.
// Every line outside the two arrays stays. Adds 1 to FontChanged. Messages
// and progress go through host.
CodeTextImport ImportCodeText(FontModel& font, std::string_view content, Host& host);

// The same for the file at path ("Reading temp file..." in the status line);
// a missing or empty file is reported and changes nothing.
CodeTextImport ImportCodeTextFile(FontModel& font, const std::string& path, Host& host);

}  // namespace vorn
