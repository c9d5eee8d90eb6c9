// The one-step undo: the record of the last edit, which Undo swaps with the
// current state, so that the same entry undoes and redoes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// The listing's scroll position and the code cursor (as a line's cursor
// memory packs it) when the record was written.
struct UndoView {
  int ListingTop = -1;  // -1: no view state to restore
  int32_t Cursor = 0;
  friend bool operator==(const UndoView&, const UndoView&) = default;
};

struct UndoRecord {
  // A ClipTags tag and its data: "CharString " name hex, "Subroutine "
  // number hex, "Textline " old text, "Encoding " code old name. Empty when
  // there is nothing to undo.
  std::string Text;
  // The listing index it belongs to; -1 for an encoding slot.
  int Line = -1;
  UndoView View;
  std::string Caption = "&Undo";

  bool Pending() const { return !Text.empty(); }
};

namespace undo_caption {
inline constexpr std::string_view Undo = "&Undo";
inline constexpr std::string_view UndoPrefix = "&Undo ";
inline constexpr std::string_view Change = "change";
inline constexpr std::string_view Nudge = "&Undo nudge";
inline constexpr std::string_view RenamePrefix = "&Undo rename ";
inline constexpr std::string_view Make = "make";
}  // namespace undo_caption

// "&Undo " + tag + "change" (the tag keeps its blank: "&Undo CharString change").
std::string UndoChangeCaption(std::string_view tag);
// "&Undo rename " + tag.
std::string UndoRenameCaption(std::string_view tag);
// "&Undo " + tag + "make".
std::string UndoMakeCaption(std::string_view tag);
// The undo caption becomes the redo caption ("&Un" -> "&Re") and back.
// Returns whether the new caption is the redo form.
bool FlipUndoCaption(std::string& caption);

}  // namespace vorn
