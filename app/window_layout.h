// The main window's layout pass: the minimum size and where each control
// goes for a client area of a given size. Pixels throughout.
#pragma once

#include <optional>

#include "glyph/view_transform.h"

namespace vorn {

namespace layout {
inline constexpr int MinWidth = 496;
inline constexpr int MinHeight = 150;
inline constexpr int ListBottomMargin = 20;   // the lists end this far above the bottom
inline constexpr int CodeBoxRightMargin = 20;  // the code box ends this far from the right
inline constexpr int StatusFromBottom = 14;   // the status line's top, above the bottom
inline constexpr int ChangeButtonGap = 6;     // "&Change" sits this far below the code box
inline constexpr int Gap = 4;
inline constexpr int MinListingWidth = 150;
inline constexpr int MaxListingWidth = 320;
inline constexpr int EncodingListWidth = 180;
}  // namespace layout

struct Size {
  int Width = 0;
  int Height = 0;
  bool operator==(const Size&) const = default;
};

// The size a resize below the minimum is answered with; nullopt when the
// size is allowed (the layout pass then runs).
std::optional<Size> SnapToMinimum(Size window);

struct LayoutInput {
  Size Client;
  int CodeBoxHeight = 0;
  Size ChangeButton;
  bool CodeBoxShown = true;  // font editor; the metrics editor hides it
};

struct MainLayout {
  PixelRect Listing;
  PixelRect EncodingList;
  PixelRect KernPairList;
  PixelRect CodeBox;
  PixelRect ChangeButton;
  PixelRect StatusLine;
  PixelRect GlyphArea;
};

MainLayout ComputeMainLayout(const LayoutInput& input);

// The code box's height for a number of text lines (1 to 15).
int CodeBoxHeightForLines(int lines, int lineSpacing, int frame);

}  // namespace vorn
