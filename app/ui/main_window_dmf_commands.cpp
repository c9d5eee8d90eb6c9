// The main window's "&Generate from dot matrix..." in Tools: the
// generation window over the remembered dot matrix file, then the import
// of the code text file it wrote.
#include "app/manual_edit.h"
#include "app/ui/dmf_generation_window.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "fontfile/new_font.h"

namespace vorn::ui {

void MainWindow::RegisterDmfCommands() {
  RegisterCommand("tools.generateFromDotMatrix", [this] { GenerateFromDotMatrixCommand(); });
}

void MainWindow::GenerateFromDotMatrixCommand() {
  if (!session_.FontLoaded()) {
    // The generated code needs a font to go into.
    ReadIntoWindow([this] {
      FontModel& font = session_.Font();
      CreateNewFont(font, *host_);
      session_.SetCaption(FontCaption(font));
      ReadOutcome outcome;
      outcome.kind = ReadOutcome::Done;
      outcome.selectLine = font.LineCount() - 1;
      return outcome;
    });
  }
  DmfGenerationHooks hooks;
  hooks.FontOpen = [this] { return session_.FontLoaded(); };
  hooks.CodeTextPath = [this] { return CodeTextFilePath(session_.TempFiles(), *host_); };
  if (fileChooser_) {
    hooks.ChooseFile = [this](const std::string& title, const std::string& current) {
      FileDialogRequest request;
      request.Title = title;
      request.Filter = "Dot Matrix File (*.DMF);;All Files (*)";
      request.DefaultSuffix = "DMF";
      std::string name;
      SplitPath(current, request.Folder, name);
      return fileChooser_(request);
    };
  }
  DmfGenerationWindow window(session_.Config().GenDMF, *host_, std::move(hooks), this);
  RunDialog(window);
  ReturnFocusToList();
  if (!window.ImportFlag()) return;
  RunEdit([this](EditContext& ctx) { ManualEditImport(ctx, session_.TempFiles()); });
}

}  // namespace vorn::ui
