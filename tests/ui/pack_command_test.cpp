// "&Pack font" in the window on a real font: the code box and the menu group
// held disabled while it runs, the ranking list shown while the core works
// and hidden at its end, the sound, the listing shown again after the
// import, and Esc from the listing (before the core: nothing changes; in the
// search: the font is packed as far as it got).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_groups.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_pack.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "core/host.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

const char* const kFont = "/usr/share/fonts/X11/Type1/StandardSymbolsPS.pfb";

// What the window looked like at one event step of the pack.
struct Sample {
  std::string status;
  bool rankingVisible = false;
  int rankingEntries = 0;
  bool codeBoxEnabled = false;
  bool cutGroup = false;
  bool copyGroup = false;
  bool busy = false;
};

bool InCore(const std::string& status) {
  for (const char* text : {"Subroutinizing", "Searching for matches", "Replacing code"})
    if (status.rfind(text, 0) == 0) return true;
  return false;
}

}  // namespace

class PackCommandTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  std::vector<std::string> asked_;
  std::vector<std::string> played_;
  std::vector<Sample> samples_;

  std::unique_ptr<MainWindow> Start(const char* file = kFont, const char* glyph = "/alpha") {
    if (!QFile::exists(QString::fromLatin1(file))) return nullptr;
    auto w = std::make_unique<MainWindow>();
    asked_.clear();
    played_.clear();
    samples_.clear();
    w->Host().SetMessageHandler([this](std::string_view text, int, std::string_view) {
      asked_.emplace_back(text);
      return vorn::answer::Cancel;
    });
    w->Packing().SetSoundPlayer([this](const std::string& path) {
      played_.push_back(path);
      return true;
    });
    // These tests look at the window at every poll.
    w->Packing().SetEventInterval(0);
    w->StartUp(std::string("\"") + file + "\"");
    w->About()->hide();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    w->Listing()->setFocus();
    w->SelectLine(w->Session().Font().FindCharStringLine(glyph));
    return w;
  }

  // Samples the window at every event step while the pack runs; onStep may
  // act on a sample (press Esc).
  void Watch(MainWindow& w, QTimer& timer, std::function<void(const Sample&)> onStep = {}) {
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &w, [&w, this, onStep] {
      if (!w.Host().Busy()) return;
      Sample s;
      s.status = w.Host().Status();
      s.rankingVisible = w.Packing().List().isVisible();
      s.rankingEntries = w.Packing().List().count();
      s.codeBoxEnabled = w.CodeBoxWidget()->isEnabled();
      s.cutGroup = w.Session().Groups().IsEnabled(vorn::menu_group::Cut);
      s.copyGroup = w.Session().Groups().IsEnabled(vorn::menu_group::Copy);
      s.busy = true;
      samples_.push_back(s);
      if (onStep) onStep(s);
    });
    timer.start();
  }

  // Packs the font, pressing Esc once as the status line first begins with
  // statusPrefix; whether Esc was pressed.
  bool PackPressingEscAt(MainWindow& w, const char* statusPrefix) {
    bool pressed = false;
    QTimer timer;
    Watch(w, timer, [&](const Sample& s) {
      if (pressed || s.status.rfind(statusPrefix, 0) != 0) return;
      pressed = true;
      QTest::keyClick(w.Listing(), Qt::Key_Escape);
    });
    w.Action("tools.packFont")->trigger();
    timer.stop();
    return pressed;
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
  }

  void packFontThroughItsEntry() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    const int subrs = font.SubrCount;
    const int groups = w->Session().Groups().EnabledMask();
    QVERIFY(w->Action("tools.packFont")->isEnabled());
    QTimer timer;
    Watch(*w, timer);
    w->Action("tools.packFont")->trigger();
    timer.stop();

    QVERIFY2(asked_.empty(), asked_.empty() ? "" : asked_[0].c_str());
    QVERIFY(font.SubrCount > subrs);
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(font.LineText(w->Session().Listing().CurrentLine), std::string("/alpha"));
    QCOMPARE(w->Listing()->currentIndex().row(), w->Session().Listing().CurrentLine);

    // While it ran: the code box and the group 1 + 4 + 16 + 64 off (Copy
    // stays in the group), the ranking list shown while the core worked.
    QVERIFY(!samples_.empty());
    int inCore = 0;
    int replacing = 0;
    int listed = 0;
    for (const Sample& s : samples_) {
      QVERIFY2(!s.codeBoxEnabled, s.status.c_str());
      QVERIFY2(!s.cutGroup, s.status.c_str());
      QVERIFY2(s.copyGroup, s.status.c_str());
      if (InCore(s.status)) {
        ++inCore;
        QVERIFY2(s.rankingVisible, s.status.c_str());
      }
      // A round empties the list before it replaces code.
      if (s.status.rfind("Replacing code", 0) == 0) {
        ++replacing;
        QVERIFY2(s.rankingEntries == 0, s.status.c_str());
      }
      if (s.rankingEntries > 0) ++listed;
      if (s.status.rfind("Writing", 0) == 0 || s.status.rfind("Converting", 0) == 0)
        QVERIFY2(!s.rankingVisible, s.status.c_str());
    }
    QVERIFY(inCore > 0);
    QVERIFY(replacing > 0);
    QVERIFY(listed > 0);

    // At the end all is back; the list is hidden and empty.
    QVERIFY(!w->Packing().List().isVisible());
    QCOMPARE(w->Packing().List().count(), 0);
    QVERIFY(w->CodeBoxWidget()->isEnabled());
    QCOMPARE(w->Session().Groups().EnabledMask(), groups);
    QVERIFY(!w->Host().Busy());
    QVERIFY(!w->Host().AbortRequested());
    QVERIFY(w->Action("tools.packFont")->isEnabled());
    // The search ended: the sound, from the program folder.
    QCOMPARE(played_.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(played_[0]), folders_.HomeFile(QStringLiteral("vorntify.wav")));
    QVERIFY(QFile::exists(folders_.HomeFile(QStringLiteral("vorntify.wav"))));
    QCOMPARE(QString::fromStdString(w->Session().Config().PackFont.NotificationSound),
             folders_.HomeFile(QStringLiteral("vorntify.wav")));
  }

  void escWhileConvertingChangesNothing() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    const std::vector<std::string> bodies = font.CharStringBodies;
    const int subrs = font.SubrCount;
    QVERIFY(PackPressingEscAt(*w, "Writing chars...  10/"));
    QCOMPARE(font.SubrCount, subrs);
    QVERIFY(font.CharStringBodies == bodies);
    QCOMPARE(font.FontChanged, 0);
    QVERIFY(played_.empty());
    QVERIFY(!w->Host().Busy());
    QVERIFY(!w->Host().AbortRequested());
    QVERIFY(w->CodeBoxWidget()->isEnabled());
    QVERIFY(!w->Packing().List().isVisible());
    // A late Esc does not quit or switch anything.
    QVERIFY(w->isVisible());
  }

  void escInTheSearchKeepsWhatWasPacked() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    const int subrs = font.SubrCount;
    QVERIFY(PackPressingEscAt(*w, "Replacing code"));
    QCOMPARE(font.FontChanged, 1);
    QVERIFY(font.SubrCount > subrs);
    // The search did not end: no sound.
    QVERIFY(played_.empty());
    QVERIFY(!w->Host().AbortRequested());
    QVERIFY(!w->Packing().List().isVisible());
  }

  // As the program runs it: the window processes its events at most every
  // few milliseconds while the font is packed (the first poll always), far
  // fewer times than the packer polls; Esc still reaches the pack, and the
  // interval is the window's own again afterwards.
  void eventsAreProcessedAtIntervalsAndEscStillReachesThePack() {
    auto w = Start("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb", "/a");
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    w->Packing().SetEventInterval(vorn::ui::PackWindowSide::kEventIntervalMs);
    vorn::FontModel& font = w->Session().Font();
    const std::vector<std::string> bodies = font.CharStringBodies;
    QVERIFY(PackPressingEscAt(*w, "Writing"));
    QVERIFY(font.CharStringBodies == bodies);
    QCOMPARE(font.FontChanged, 0);
    QVERIFY(!w->Host().AbortRequested());
    QVERIFY(!w->Host().Busy());
    QCOMPARE(w->Host().SetEventInterval(0), 0);
    // Packed to its end, the same.
    w->Action("tools.packFont")->trigger();
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(played_.size(), std::size_t{1});
    QCOMPARE(w->Host().SetEventInterval(0), 0);
  }
};

int RunPackCommandTest(int argc, char** argv) {
  PackCommandTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "pack_command_test.moc"
