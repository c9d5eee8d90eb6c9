/*
 * Works out the control rectangles from the client size alone, touching no widget; differences are
 * held at zero so that a tiny window gives no negative sizes.
 */
#include "app/window_layout.h"

#include <algorithm>

namespace vorn {

std::optional<Size> SnapToMinimum(Size window) {
  // One short side is enough to snap, and the other is kept: 400 by 600 becomes 496 by 600.
  if (window.Width >= layout::MinWidth && window.Height >= layout::MinHeight) return std::nullopt;
  return Size{std::max(window.Width, layout::MinWidth), std::max(window.Height, layout::MinHeight)};
}

MainLayout ComputeMainLayout(const LayoutInput& input) {
  using namespace layout;
  const int width = input.Client.Width;
  const int height = input.Client.Height;
  const int listHeight = std::max(0, height - ListBottomMargin);
  // A quarter of the width within limits: 1000 gives 250, 400 gives 150 and 1600 gives 320.
  const int listingWidth = std::clamp(width / 4, MinListingWidth, MaxListingWidth);

  MainLayout out;
  out.Listing = {0, 0, listingWidth, listHeight};
  out.KernPairList = out.Listing;
  out.EncodingList = {listingWidth + Gap, 0, EncodingListWidth, listHeight};

  const int codeLeft = listingWidth + Gap;
  out.CodeBox = {codeLeft, 0, std::max(0, width - CodeBoxRightMargin - codeLeft), input.CodeBoxHeight};
  out.ChangeButton = {codeLeft, out.CodeBox.Bottom() + ChangeButtonGap, input.ChangeButton.Width,
                      input.ChangeButton.Height};

  out.StatusLine = {Gap, std::max(0, height - StatusFromBottom), std::max(0, width - 2 * Gap), StatusFromBottom};

  // The glyph takes the rest: right of the list, below the code box.
  const int glyphTop = input.CodeBoxShown ? out.CodeBox.Bottom() + Gap : 0;
  // Ends where the status line starts. A hidden code box gives its height to the glyph.
  out.GlyphArea = {codeLeft, glyphTop, std::max(0, width - codeLeft), std::max(0, out.StatusLine.Y - glyphTop)};
  return out;
}

int CodeBoxHeightForLines(int lines, int lineSpacing, int frame) {
  // 20 lines count as 15, and 0 as 1.
  return std::clamp(lines, 1, 15) * lineSpacing + 2 * frame;
}

}  // namespace vorn
