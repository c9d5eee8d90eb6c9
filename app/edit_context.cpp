/*
 * Stores the undo record before telling the view, which gets the stored one.
 */
#include "app/edit_context.h"

namespace vorn {

void SetUndo(EditContext& ctx, UndoRecord record) {
  ctx.State.Undo = std::move(record);
  ctx.View.UndoChanged(ctx.State.Undo);
}

void ClearUndo(EditContext& ctx) { SetUndo(ctx, UndoRecord{}); }

}  // namespace vorn
