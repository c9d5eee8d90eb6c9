// vorn: the PostScript Type 1 font editor.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/ui/main_window.h"
#include "app/ui/render_png.h"

int main(int argc, char** argv) {
  {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    switch (vorn::FindInfoOption(arguments)) {
      case vorn::InfoOption::Help:
        std::fputs(vorn::EditorHelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
      case vorn::InfoOption::Version:
        std::fputs(vorn::EditorVersionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
      case vorn::InfoOption::None:
        break;
    }
  }
  // vorn --render draws into a PNG and ends; it makes its own offscreen
  // application before any window exists.
  if (vorn::IsRenderCommand(argc, argv)) return vorn::RunRenderCommand(argc, argv);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vorn"));
  QApplication::setApplicationVersion(QStringLiteral("1.075"));

  // QApplication has taken its own options out of argv; the rest is ours,
  // as the bytes the file system uses.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  vorn::ui::MainWindow window;
  window.StartUp(vorn::CommandTail(arguments));
  return app.exec();
}
