// Applying the edited code box ("&Change", Enter in the code box) and
// undoing or redoing the last edit ("&Undo", Ctrl+Z).
#pragma once

#include <string>
#include <string_view>

#include "app/edit_context.h"

namespace vorn {

// Applies text, the code box's content with its caret, to the selected
// line (CurrentLine): a charstring or subroutine body is
// compiled, any other line takes the trimmed text. A text that does not
// compile, or a line that cannot take it, changes nothing, and the focus
// stays in the code box with the text.
void ApplyCodeEdit(EditContext& ctx, std::string text, int caret);

// Sets the text of a line that is no subroutine or charstring as an edit
// does: the version, FontName, FullName and FontBBox lines' cached values
// are derived again, and an edited Encoding line makes the encoding count
// as changed (one that names a built-in vector takes that vector over).
// False (nothing changed) for a /Subrs or /CharStrings line that would lose
// its key or its count, and for a line that would open either array ahead
// of the real one.
bool SetEditedLineText(EditContext& ctx, int line, std::string_view text);

// The undo record's toggle: the record's state and the current one swap,
// the caption flips between its undo and redo forms, and FontChanged goes
// down by one on undo and up again on redo.
void UndoToggle(EditContext& ctx);

// The view state an undo record keeps: the listing's scroll position and
// the code cursor.
UndoView CurrentUndoView(const EditContext& ctx);

}  // namespace vorn
