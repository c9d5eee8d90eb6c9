// What the window shows of the listing, kept beside the font: the line in
// the code box and each line's code-cursor memory. The commands that add
// and remove lines keep it in step (Follow).
#pragma once

#include <cstdint>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class ListingState {
 public:
  // The listing line shown in the code box; -1 right after a read.
  int CurrentLine = -1;

  // A line's code-cursor memory: caret position (low 16 bits) and the
  // caret's number byte, or the negated command byte (high 16 bits); 0 for
  // a line never shown.
  int32_t CursorMemory(int line) const;
  void SetCursorMemory(int line, int32_t packed);

  // The memories move with their lines through an edit of the model.
  void Follow(const std::vector<ListingChange>& changes) { FollowListingChanges(memory_, changes); }

  // A font was read or made: nothing shown, nothing remembered.
  void Reset();

 private:
  std::vector<int32_t> memory_;  // by line; lines past its end hold 0
};

}  // namespace vorn
