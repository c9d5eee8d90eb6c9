// The main window's editing commands: applying the code box, undo, the
// clipboard commands, the nudges, find, rename and the double-acute make,
// attached to their menu entries and keys.
#include <QAction>
#include <QTextCursor>

#include "app/apply_code.h"
#include "app/edit_clipboard.h"
#include "app/find_text.h"
#include "app/key_table.h"
#include "app/make_hungarumlaut.h"
#include "app/nudge.h"
#include "app/rename.h"
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_clipboard.h"
#include "app/ui/qt_host.h"
#include "app/ui/text_codec.h"
#include "app/ui/window_edit_view.h"
#include "glyph/charstring_display.h"
#include "glyph/ui/glyph_widget.h"

namespace vorn::ui {

namespace lc = listing_command;

// Gate for the editing commands: each one registered below reaches the engine through here, and
// nothing happens while no font is loaded. RegisterEditCommands must have run first, because it
// creates the editView_ and editContext_ used here. CommandStarts comes before the command, so the
// view is told before anything changes.
void MainWindow::RunEdit(const std::function<void(EditContext&)>& command) {
  if (!session_.FontLoaded()) return;
  editView_->CommandStarts();
  // The shown line keeps its code cursor, whatever the command does to the
  // lines around it.
  FontModel& font = session_.Font();
  const GlyphView& view = glyph_->View();
  // ShownLine may be negative or lie past the end of the listing, and then there is no line to
  // store a cursor for. With 300 lines, 0 to 299 pass.
  if (view.ShownLine() >= 0 && view.ShownLine() < font.LineCount())
    session_.Listing().SetCursorMemory(view.ShownLine(), view.Cursor.Pack());
  command(*editContext_);
}

void MainWindow::ClearEditUndo() {
  // Callers may come before RegisterEditCommands has built the context; there is no undo record to
  // drop then.
  if (editContext_) ClearUndo(*editContext_);
}

void MainWindow::RegisterEditCommands() {
  // The context is built from *clipboard_ and *editView_, so both are made before it, and host_
  // and interpreter_ must already exist. All commands share this one context and, through it,
  // editState_.
  clipboard_ = std::make_unique<QtClipboard>();
  editView_ = std::make_unique<WindowEditView>(*this);
  editContext_ = std::make_unique<EditContext>(
      EditContext{session_.Font(), session_.Metrics(), session_.Listing(), session_.Config(), *host_, *interpreter_,
                  *clipboard_, *editView_, editState_});
  // Undo waits for its record.
  HoldEntryDisabled("edit.undo", true);

  RegisterCommand("code.change", [this] {
    // Text and cursor are read before RunEdit, so the command gets what the box held when it was
    // called, whatever CommandStarts does to the view.
    const QTextCursor cursor = codeBox_->textCursor();
    const std::string text = ToLatin1(codeBox_->toPlainText());
    RunEdit([&](EditContext& ctx) { ApplyCodeEdit(ctx, text, cursor.position()); });
  });
  RegisterCommand("edit.undo", [this] { RunEdit(UndoToggle); });
  RegisterCommand("edit.cut", [this] { RunEdit(CutCommand); });
  // Copy and append are one engine command; the flag is false here and true for the append entry
  // below.
  RegisterCommand("edit.copy", [this] { RunEdit([](EditContext& ctx) { CopyCommand(ctx, false); }); });
  RegisterCommand(std::string(lc::CopyAppend), [this] { RunEdit([](EditContext& ctx) { CopyCommand(ctx, true); }); });
  RegisterCommand("edit.paste", [this] { RunEdit(PasteCommand); });
  RegisterCommand("edit.delete", [this] { RunEdit(DeleteCommand); });
  RegisterCommand("edit.duplicate", [this] { RunEdit(DuplicateCommand); });
  RegisterCommand("edit.insertTextLine", [this] { RunEdit(InsertTextLineCommand); });
  RegisterCommand("edit.find", [this] { RunEdit([](EditContext& ctx) { FindCommand(ctx); }); });
  RegisterCommand("edit.findNext",
                  [this] { RunEdit([](EditContext& ctx) { FindAgainCommand(ctx, FindDirection::Forwards); }); });
  RegisterCommand("edit.findPrevious",
                  [this] { RunEdit([](EditContext& ctx) { FindAgainCommand(ctx, FindDirection::Backwards); }); });
  RegisterCommand(std::string(lc::FindCharName),
                  [this] { RunEdit([](EditContext& ctx) { FindCharName(ctx, CharNameSearch::Ask); }); });
  RegisterCommand(std::string(lc::FindCharNameNext),
                  [this] { RunEdit([](EditContext& ctx) { FindCharName(ctx, CharNameSearch::Next); }); });
  RegisterCommand(std::string(lc::FindCharNamePrevious),
                  [this] { RunEdit([](EditContext& ctx) { FindCharName(ctx, CharNameSearch::Previous); }); });
  RegisterCommand("edit.rename", [this] { RunEdit([](EditContext& ctx) { RenameCommand(ctx, false); }); });
  RegisterCommand(std::string(lc::RenameWithEncoding),
                  [this] { RunEdit([](EditContext& ctx) { RenameCommand(ctx, true); }); });
  RegisterCommand(std::string(lc::MakeHungarumlaut), [this] {
    // The setting is read at every call, not at registration, so a changed configuration takes
    // effect at once. At 0 the command stays registered but does nothing.
    if (session_.Config().Main.hungarumlaut == 0) return;
    RunEdit(MakeHungarumlaut);
  });

  // The nudges step by NudgeDistance (the Shift keys by ten of them), or by units.
  RegisterKeyCommand(std::string(lc::NudgeNumber), [this](int steps) {
    // The distance is also read when the key is pressed. With NudgeDistance 5, a key argument of
    // -1 gives -5 and one of -10 gives -50.
    const int delta = steps * session_.Config().Main.NudgeDistance;
    RunEdit([delta](EditContext& ctx) { NudgeNumber(ctx, delta); });
  });
  RegisterKeyCommand(std::string(lc::NudgeNumberByUnit),
                     [this](int units) { RunEdit([units](EditContext& ctx) { NudgeNumber(ctx, units); }); });
  RegisterKeyCommand(std::string(lc::NudgeAccentX), [this](int steps) {
    // Same step rule as NudgeNumber; only the axis differs between this command and the next.
    const int delta = steps * session_.Config().Main.NudgeDistance;
    RunEdit([delta](EditContext& ctx) { NudgeAccent(ctx, SeacAxis::X, delta); });
  });
  RegisterKeyCommand(std::string(lc::NudgeAccentY), [this](int steps) {
    const int delta = steps * session_.Config().Main.NudgeDistance;
    RunEdit([delta](EditContext& ctx) { NudgeAccent(ctx, SeacAxis::Y, delta); });
  });
}

}  // namespace vorn::ui
