// The File menu's open and save commands, through the dialogs and the
// dialog bridge.
#include <QGuiApplication>

#include "app/menu_groups.h"
#include "app/ui/file_drop.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/paths.h"

namespace vorn::ui {

void MainWindow::RegisterFileCommands() {
  bridgeRunner_ = std::make_unique<QProcessRunner>(this);
  bridgeRunner_->SetFocusBack([this] { ReturnFocusToList(); });
  bridge_ = std::make_unique<Bridge>(*bridgeRunner_, *host_, BridgeProgramPath(), session_.Platform().OnWin31);
  session_.SetBridge(bridge_.get());
  fileDialogs_ = std::make_unique<QtFileDialogs>(this, session_.Config());
  fileDialogs_->FocusBack = [this] { ReturnFocusToList(); };

  FileCommandHooks hooks;
  hooks.SaveCheck = [this] { return SaveCheck(); };
  hooks.OpenFont = [this](const std::string& path) { OpenFontFile(path); };
  hooks.ReopenFont = [this] { ReopenFontFile(); };
  hooks.FontSaved = [this] {
    ClearEditUndo();
    if (hooks_.ClearUndo) hooks_.ClearUndo();
    RefreshCaption();
  };
  hooks.CaptionChanged = [this] { RefreshCaption(); };
  hooks.SetEditGroupsEnabled = [this](bool on) {
    if (on)
      EnableGroup(menu_group::DialogEdit);
    else
      DisableGroup(menu_group::DialogEdit);
  };
  fileCommands_ = std::make_unique<FileCommands>(session_, *host_, *bridge_, *fileDialogs_, hooks);

  RegisterCommand("file.open", [this] {
    // Ctrl is held for Ctrl+O itself; the enhanced dialog reads the keys
    // for "&Launch new" on its own.
    fileCommands_->Open((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  RegisterCommand("file.save", [this] { fileCommands_->Save(); });
  RegisterCommand("file.saveAs", [this] { fileCommands_->SaveAs(); });
  RegisterCommand("file.reopen", [this] { fileCommands_->Reopen(); });
  fileDrop_ = std::make_unique<FileDropOpener>(
      *this, [this](const std::string& path) { OpenDroppedFile(path); }, [this] { return host_->Busy(); });
  saveActions_.ShowSaveWindow = [this](int mode) { return fileCommands_->ShowSaveWindow(mode); };
  // A PFM that exists is written in place; created metric data asks for a name.
  saveActions_.SaveMetricFile = [this] { fileCommands_->SaveMetricFile(); };
  saveActions_.CreateMetricFile = [this] { fileCommands_->SaveMetricFile(); };
  saveActions_.SaveFont = [this] {
    const FontModel& font = session_.Font();
    fileCommands_->WriteFontTo(JoinPath(font.FontFolder.empty() ? "." : font.FontFolder, font.FontFileName));
  };
}

void MainWindow::OpenDroppedFile(const std::string& path) {
  if (SaveCheck() == answer::Cancel) return;
  OpenFontFile(path);
}

}  // namespace vorn::ui
