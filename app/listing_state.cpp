/*
 * Keeps one value per line in a vector that grows on demand; lines outside it read as 0.
 */
#include "app/listing_state.h"

namespace vorn {

int32_t ListingState::CursorMemory(int line) const {
  return line >= 0 && static_cast<std::size_t>(line) < memory_.size() ? memory_[static_cast<std::size_t>(line)] : 0;
}

void ListingState::SetCursorMemory(int line, int32_t packed) {
  if (line < 0) return;
  if (static_cast<std::size_t>(line) >= memory_.size()) {
    // Such a line already reads as 0, so the vector need not grow.
    if (packed == 0) return;
    memory_.resize(static_cast<std::size_t>(line) + 1, 0);
  }
  memory_[static_cast<std::size_t>(line)] = packed;
}

void ListingState::Reset() {
  CurrentLine = -1;
  memory_.clear();
}

}  // namespace vorn
