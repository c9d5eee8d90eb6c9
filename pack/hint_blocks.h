// ResolveHintBlocks: the newhints ... endhints blocks of command text (as
// the expansion of subroutine calls writes them) turned back into calls of
// hint-replacement subroutines, adding to the font the subroutines that no
// existing one equals.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class Host;

// Replaces code in command text that equals one of the font's subroutines
// by its call (the code transformations' Bind). Without one, a block's code
// is taken as it stands.
using BindFunction = std::function<std::string(std::string_view text)>;

struct HintBlockResolution {
  std::string Text;
  // False when a block had no endhints after it, or its code did not encode
  // (the encoder's message was shown): the rest of the text from that block
  // on is as it came.
  bool Complete = true;
  // The subroutines added, in order; each added 1 to FontChanged.
  std::vector<int> AddedSubrs;
  // How the listing's lines moved, one insertion per subroutine added.
  std::vector<ListingChange> LineChanges;
};

// Every block becomes "N 4 callsubr" (subroutine 4 standard) or
// "N 1 3 callothersubr pop callsubr", N being the first subroutine whose body
// equals the block's code with a return, else the one subroutine the block
// only calls, else a new last subroutine; an empty block becomes a blank,
// and so does every block when subroutine 3 is not a bare return (then no
// subroutine is added). Added subroutines are reported in the status line.
HintBlockResolution ResolveHintBlocks(FontModel& font, Host& host, std::string_view text,
                                      const BindFunction& bind = {});

}  // namespace vorn
