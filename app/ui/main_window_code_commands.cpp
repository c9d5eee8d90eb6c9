// The main window's code transformations: expanding and binding subroutine
// calls, one call expanded, the jump to a called subroutine, a selection
// made a subroutine and Decompose, attached to their menu entries and keys
// (the listing's and the code box's).
#include "app/code_transforms.h"
#include "app/key_table.h"
#include "app/ui/main_window.h"

namespace vorn::ui {

namespace lc = listing_command;

void MainWindow::RegisterCodeCommands() {
  const auto expand = [this](ExpandMode mode) {
    return [this, mode] { RunEdit([mode](EditContext& ctx) { ExpandCallsCommand(ctx, mode); }); };
  };
  RegisterCommand("edit.expoundSubrs", expand(ExpandMode::Expound));
  RegisterCommand("edit.copyUnbound", expand(ExpandMode::CopyUnbound));
  // Alt+Z works on a charstring only.
  RegisterCommand(std::string(lc::Rebind), [this] {
    if (!session_.Font().IsCharStringLine(session_.Listing().CurrentLine)) return;
    RunEdit([](EditContext& ctx) { ExpandCallsCommand(ctx, ExpandMode::Rebind); });
  });
  RegisterCommand(std::string(lc::ExpoundCall), [this] { RunEdit(ExpandOneCallCommand); });
  RegisterCommand(std::string(lc::JumpToSubr), [this] { RunEdit(JumpToSubrCommand); });
  RegisterCommand("edit.subroutinize", [this] { RunEdit(SubroutinizeCommand); });
  RegisterCommand("edit.decompose", [this] { RunEdit(DecomposeCommand); });
}

}  // namespace vorn::ui
