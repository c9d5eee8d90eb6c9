// The clipboard commands on the listing, the encoding list and the kern
// pair list: cut, copy (appending with Ctrl+Shift+Ins), delete into the
// delete buffer, paste, duplicate, and "Insert &text line". Every line is
// added through InsertRecords.
#pragma once

#include <string>
#include <string_view>

#include "app/edit_context.h"
#include "app/insert_records.h"

namespace vorn {

// --- the listing -------------------------------------------------------------
// Builds the line's record; copy puts it on the clipboard (after the
// clipboard's text with append, when that ends with CR LF), otherwise it goes
// to the delete buffer; remove takes the line out (a subroutine other than
// the last is only emptied; a landmark line is refused with a beep);
// reselect selects the same index, or the one before when the last line went.
// Returns the record.
std::string CutCopyDelete(EditContext& ctx, int line, bool remove, bool copy, bool reselect, bool append = false);
// Inserts record text at line through InsertRecords; anything inserted
// clears the undo record; with reselect line is selected afterwards.
InsertResult InsertAtLine(EditContext& ctx, int line, std::string_view text, bool reselect);
// The clipboard's text (or a private outline format's record) at line.
InsertResult PasteAtLine(EditContext& ctx, int line);
// A copy of the line through InsertRecords: a charstring's copy follows it
// and is selected, a subroutine's becomes the last one and is selected, a
// text line's goes above it and the copied line stays selected.
InsertResult DuplicateLine(EditContext& ctx, int line);
// Where "Insert &text line" may insert: header lines from line 1 up to the
// /Subrs line, and lines at least two after the last charstring.
bool TextLineInsertAllowed(const FontModel& font, int line);
// "Insert &text line": an empty text line at the selection, which moves to it.
void InsertTextLineCommand(EditContext& ctx);

// --- the encoding list ----------------------------------------------------------
std::string EncodingCutCopyDelete(EditContext& ctx, int code, bool remove, bool copy, bool append = false);
// Consecutive "Encoding " records into the slot and the following ones; a
// record of another kind beeps and stops.
void PasteEncoding(EditContext& ctx, int code, std::string_view text);
// The slot's name into the next slot, which is then selected.
void DuplicateEncodingSlot(EditContext& ctx, int code);

// --- the kern pair list -----------------------------------------------------------
std::string KernCutCopyDelete(EditContext& ctx, int index, bool remove, bool copy, bool append = false);
// Every "KernPair " record whose two names are encoded goes in after the
// pair at index (-1: at the front); the others beep.
void PasteKernPairs(EditContext& ctx, int index, std::string_view text);
void DuplicateKernPair(EditContext& ctx, int index);

// --- the Edit menu's entries on whichever list is active ---------------------------
void CutCommand(EditContext& ctx);
void CopyCommand(EditContext& ctx, bool append);
void DeleteCommand(EditContext& ctx);
void PasteCommand(EditContext& ctx);
void DuplicateCommand(EditContext& ctx);

}  // namespace vorn
