// "&Pack font" in the editor's window (status line, ranking list, the
// window processing its events at every poll) against PackFont on the same
// font with a host that shows nothing. Prints per font the best of RUNS
// runs of each in milliseconds and the number of polls (DoEvents calls):
//
//   window_pack_bench FONT.pfb ...      (RUNS=3 by default)
//
// Runs on the display it is given (DISPLAY, or QT_QPA_PLATFORM=offscreen).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/pack_commands.h"
#include "bench/ok_host.h"
#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_pack.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "pack/pack_font.h"

namespace {

// The quiet leg answers as the window's does: OK to "Pack font anyway?".
class CountingHost : public vorn::bench::OkHost {
 public:
  bool DoEvents() override {
    ++polls;
    return OkHost::DoEvents();
  }
  long polls = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_pack_bench FONT.pfb ...\n");
    return 2;
  }
  const char* runsText = std::getenv("RUNS");
  const int runs = runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
  QTemporaryDir home;
  qputenv("VORN_HOME", home.path().toUtf8());

  vorn::ui::MainWindow window;
  window.StartUp("");
  window.About()->hide();
  window.show();
  // OK to the packer's questions; No to saving the packed font before the
  // next open.
  window.Host().SetMessageHandler([](std::string_view, int style, std::string_view) {
    return (style & vorn::mb::ButtonMask) == vorn::mb::Ok || (style & vorn::mb::ButtonMask) == vorn::mb::OkCancel
               ? vorn::answer::Ok
               : vorn::answer::No;
  });
  window.Packing().SetSoundPlayer([](const std::string&) { return true; });
  QApplication::processEvents();

  std::printf("window_ms\tquiet_ms\tpolls\tfont\n");
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    qint64 bestWindow = -1, bestQuiet = -1;
    long polls = 0;
    for (int run = 0; run < runs; ++run) {
      if (window.OpenFontFile(path).kind != vorn::ReadOutcome::Done) {
        std::fprintf(stderr, "window_pack_bench: %s did not open\n", path.c_str());
        ++failed;
        break;
      }
      vorn::FontModel copy = window.Session().Font();
      QApplication::processEvents();
      QElapsedTimer clock;
      clock.start();
      window.Action("tools.packFont")->trigger();
      QApplication::processEvents();
      const qint64 ms = clock.elapsed();
      if (bestWindow < 0 || ms < bestWindow) bestWindow = ms;

      CountingHost quiet;
      QTemporaryDir dir;
      clock.restart();
      vorn::PackFont(copy, quiet, vorn::PackCoreSettingsFrom(window.Session().Config().PackFont),
                     dir.path().toStdString(), "VORNTM1.TXT");
      const qint64 quietMs = clock.elapsed();
      if (bestQuiet < 0 || quietMs < bestQuiet) bestQuiet = quietMs;
      polls = quiet.polls;
    }
    std::printf("%lld\t%lld\t%ld\t%s\n", static_cast<long long>(bestWindow), static_cast<long long>(bestQuiet), polls,
                path.c_str());
  }
  return failed == 0 ? 0 : 1;
}
