// The main window's font check commands, attached to their Tools entries.
#include "app/font_check_commands.h"
#include "app/ui/main_window.h"

namespace vorn::ui {

void MainWindow::RegisterCheckCommands() {
  RegisterCommand("tools.fontInfo", [this] { RunEdit([](EditContext& ctx) { FontInfoCommand(ctx); }); });
  RegisterCommand("tools.checkBoundingBox", [this] { RunEdit([](EditContext& ctx) { CheckBoundingBoxCommand(ctx); }); });
  RegisterCommand("tools.removeJunkSubrs", [this] { RunEdit([](EditContext& ctx) { RemoveJunkCommand(ctx); }); });
}

}  // namespace vorn::ui
