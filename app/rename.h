// Renaming a charstring or a subroutine line, and editing one slot of the
// encoding vector.
#pragma once

#include <string>
#include <string_view>

#include "app/edit_context.h"

namespace vorn {

// What is wrong with a charstring name (with its slash), as bits: 1 longer
// than 32 characters, 2 a character after the slash outside letters, digits,
// "_" and ".", 4 a digit or "." right after the slash (except "/.notdef").
namespace name_problem {
inline constexpr int TooLong = 1;
inline constexpr int InvalidCharacter = 2;
inline constexpr int InvalidStart = 4;
}  // namespace name_problem
int CharNameProblems(std::string_view name);
// " Name too long and contains invalid character(s) " ...; empty for 0.
std::string CharNameDiagnostic(int problems);
// Whether a name (with its slash) can stand in a font program as one
// PostScript name at all: something after the slash, and no white space,
// control character or delimiter. Other names would break the saved font.
bool IsWritableName(std::string_view name);

// "&Rename charstring...", Shift+F6 (and Ctrl+F6 with updateEncoding) on
// the selected line: a charstring is renamed, a subroutine line renumbered.
void RenameCommand(EditContext& ctx, bool updateEncoding);
// Asks for the new name of the charstring on line and renames it; with
// updateEncoding every encoding slot of the old name gets the new one.
void RenameCharstring(EditContext& ctx, int line, bool updateEncoding);
// The subroutine line's rename: a numbered line goes to the "Rearrange
// calls for subr" question (app/font_check_commands.h); otherwise the line
// is asked for a number and takes it when no other line holds it and it
// lies below SubrCount (this repairs a damaged line).
void RenameSubroutine(EditContext& ctx, int line);

// Double click or Enter in the encoding list: asks for the slot's name.
void EditEncodingSlot(EditContext& ctx, int code);
// Stores a name into a slot as an edit (a leading "/" added): the undo
// record, FontChanged, EncodingChanged and the lists. False when the name
// is the slot's already or cannot be written (a beep then).
bool StoreEncodingSlot(EditContext& ctx, int code, std::string_view name);

}  // namespace vorn
