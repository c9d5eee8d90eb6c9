// PFA: a Type 1 font with its encrypted part written in hexadecimal (.pfa,
// .t1). The reader turns one into the PFB image it stands for, so that the
// reader and the reading library see the same bytes a PFB gives; the writer
// turns the PFB image it makes into PFA for a target named .pfa.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Whether bytes are a Type 1 font without PFB segment headers: PostScript
// text ("%!") and an encrypted part after the first "eexec" (and the blanks
// behind it). The part is hexadecimal (a PFA) when it starts with four
// hexadecimal digits, as a PostScript interpreter tells the forms apart, and
// binary otherwise (the ".t1" form some systems ship).
bool LooksLikePfa(std::string_view bytes);

// The PFB image of a PFA: the clear text through "eexec" and the line end
// behind it as the first ASCII segment, the hexadecimal decoded as the
// binary segment, and the rest (the lines of zeros, "cleartomark" and what
// follows) as the closing ASCII segment, then the end marker. The encrypted
// part ends at the first line of zeros that only zeros follow up to
// "cleartomark", or, without "cleartomark", at the first character that is
// neither a hexadecimal digit nor a blank. A binary encrypted part is taken
// as it stands, up to the 512 zeros in front of the last "cleartomark" (to
// the end without one). Empty when bytes are no such font, the hexadecimal
// holds anything else, or its digits do not pair up.
std::optional<std::string> PfaToPfb(std::string_view bytes);

// The PFA text of a PFB image: the ASCII segments as they are, each binary
// segment as lowercase hexadecimal, 64 digits a line, each line ended as the
// first ASCII segment ends its lines (CR LF, CR or LF). Empty when bytes are
// no well-formed PFB image.
std::optional<std::string> PfbToPfa(std::string_view bytes);

// Whether a save to path writes PFA: its name ends in ".pfa", in any case.
bool IsPfaFileName(std::string_view path);

}  // namespace vorn
