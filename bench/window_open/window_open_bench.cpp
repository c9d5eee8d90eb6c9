// Opening fonts in the editor's window, as "&Open..." does after its
// dialog: the read with its progress texts, the listing, the last line
// selected and drawn, and the paint that follows. Prints the best of RUNS
// opens of each font in milliseconds and its charstring count, one line a
// font:
//
//   window_open_bench FONT.pfb ...      (RUNS=5 by default)
//
// Runs on the display it is given (DISPLAY, or QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_open_bench FONT.pfb ...\n");
    return 2;
  }
  const char* runsText = std::getenv("RUNS");
  const int runs = runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 5;

  vorn::ui::MainWindow window;
  window.StartUp("");
  window.About()->hide();
  std::string said;
  // A question would stop the clock; the safe answers are taken, and a
  // message makes the font's time worthless.
  window.Host().SetMessageHandler([&](std::string_view text, int style, std::string_view) {
    said = text;
    return (style & vorn::mb::ButtonMask) == vorn::mb::Ok ? vorn::answer::Ok : vorn::answer::No;
  });
  QApplication::processEvents();

  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    qint64 best = -1;
    for (int run = 0; run < runs; ++run) {
      said.clear();
      QElapsedTimer clock;
      clock.start();
      const vorn::ReadOutcome outcome = window.OpenFontFile(path);
      QApplication::processEvents();
      const qint64 ms = clock.elapsed();
      if (outcome.kind != vorn::ReadOutcome::Done || !said.empty()) {
        std::fprintf(stderr, "window_open_bench: %s did not open: %s\n", path.c_str(), said.c_str());
        ++failed;
        best = -1;
        break;
      }
      if (best < 0 || ms < best) best = ms;
    }
    if (best >= 0)
      std::printf("%lld\t%d\t%s\n", static_cast<long long>(best), window.Session().Font().CharStringCount,
                  path.c_str());
  }
  return failed == 0 ? 0 : 1;
}
