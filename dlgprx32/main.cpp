// dlgprx32: the editor's dialog bridge. One job per run: a name query, a
// copy, or an Open or Save dialog whose answer goes to the answer file.
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "dlgprx32/bridge_job.h"
#include "dlgprx32/bridge_messages.h"
#include "dlgprx32/file_dialog.h"

int main(int argc, char** argv) {
  static char fallbackName[] = "dlgprx32";
  char* const self = (argc > 0 && argv[0]) ? argv[0] : fallbackName;
  const std::string programPath = self;
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  // The QApplication exists only for a dialog job, so that name queries and
  // copies run without a display. Qt gets no arguments of ours to interpret.
  auto showDialog = [&](vorn::bridge::Job job, const std::string& startingPoint) -> std::optional<std::string> {
    if (!vorn::bridge::DisplayAvailable()) {
      std::cerr << programPath << vorn::bridge_msg::NoDisplay << std::flush;
      return std::nullopt;
    }
    int qtArgc = 1;
    char* qtArgv[] = {self, nullptr};
    QApplication application(qtArgc, qtArgv);
    return vorn::bridge::ShowFileDialog(job, startingPoint);
  };
  return vorn::bridge::RunBridge(programPath, arguments, showDialog, std::cerr);
}
