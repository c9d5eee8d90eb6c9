// Where the parts of the font program lie in the listing, beyond the
// landmarks the model keeps: the "eexec" line that ends the clear text, the
// "closefile" line that ends the encrypted part, and the /Encoding
// definition that a changed encoding vector replaces.
#pragma once

#include <optional>

namespace vorn {

class FontModel;

// The first listing line that ends with "eexec" (trailing blanks ignored);
// -1 when there is none.
int FindEexecLine(const FontModel& model);

// The first line after the last charstring line that contains "closefile";
// -1 when there is none.
int FindClosefileLine(const FontModel& model);

// Whether the landmarks describe a listing that can be written: the eexec
// line before the Subrs line, the subroutine and charstring lines where the
// counts say, every body slot present. A model that fails this would make a
// writer read past its lines.
bool SectionsWritable(const FontModel& model, int eexecLine);

// The lines of the font's own /Encoding definition, first to last.
struct EncodingDefinition {
  int First = 0;
  int Last = 0;
};

// The definition that starts at EncodingLine: one line ending with " def",
// or the lines up to the first later line that reads "def" or "readonly def"
// (within 260 lines, the line before it ending in "put"); for an array
// literal ("/Encoding [" ...) the lines up to the one that ends in "def"
// after its "]". nullopt when the definition cannot be replaced. It must end before the eexec line.
std::optional<EncodingDefinition> FindEncodingDefinition(const FontModel& model, int eexecLine);

}  // namespace vorn
