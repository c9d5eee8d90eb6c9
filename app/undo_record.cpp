/*
 * Joins fixed words and a tag into undo captions, and turns a caption into its redo form or back
 * in place.
 */
#include "app/undo_record.h"

namespace vorn {

std::string UndoChangeCaption(std::string_view tag) {
  return std::string(undo_caption::UndoPrefix) + std::string(tag) + std::string(undo_caption::Change);
}

std::string UndoRenameCaption(std::string_view tag) {
  return std::string(undo_caption::RenamePrefix) + std::string(tag);
}

std::string UndoMakeCaption(std::string_view tag) {
  return std::string(undo_caption::UndoPrefix) + std::string(tag) + std::string(undo_caption::Make);
}

bool FlipUndoCaption(std::string& caption) {
  if (caption.size() < 3) return false;
  if (caption.starts_with("&U")) {
    // Only three characters change: "&Undo nudge" becomes "&Redo nudge".
    caption.replace(0, 3, "&Re");
    return true;
  }
  caption.replace(0, 3, "&Un");
  return false;
}

}  // namespace vorn
