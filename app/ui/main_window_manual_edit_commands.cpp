// The main window's "&Manual edit" commands: "&Export" and "&Import" of the
// code text file, attached to their Tools entries.
#include "app/manual_edit.h"
#include "app/ui/main_window.h"

namespace vorn::ui {

void MainWindow::RegisterManualEditCommands() {
  RegisterCommand("tools.manualExport",
                  [this] { RunEdit([this](EditContext& ctx) { ManualEditExport(ctx, session_.TempFiles()); }); });
  RegisterCommand("tools.manualImport",
                  [this] { RunEdit([this](EditContext& ctx) { ManualEditImport(ctx, session_.TempFiles()); }); });
}

}  // namespace vorn::ui
