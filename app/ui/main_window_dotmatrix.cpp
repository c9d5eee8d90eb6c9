// The main window's way into the dot matrix editor: Open given a ".DMF" file.
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/paths.h"
#include "dotmatrix/ui/dm_editor_window.h"

namespace vorn::ui {

void MainWindow::OpenDotMatrixEditor(const std::string& path) {
  GenDMFSettings& dmf = session_.Config().GenDMF;
  SplitPath(path, dmf.DMFFolder, dmf.DMFName);
  if (hooks_.OpenDotMatrix) {
    hooks_.OpenDotMatrix(path);
    return;
  }
  DmEditorWindow editor(JoinPath(dmf.DMFFolder, dmf.DMFName), *host_, this);
  editor.ExecModal();
}

}  // namespace vorn::ui
