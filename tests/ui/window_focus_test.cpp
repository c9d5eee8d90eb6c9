// The window around its dialogs and long operations: where the keyboard
// goes after a dialog, the menu and the status line while busy, a late
// Esc, the Settings dialog's access keys, and status-line hints.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <string>

#include "app/settings_dialog_rules.h"
#include "app/ui/code_box.h"
#include "app/ui/file_dialogs.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "app/ui/settings_dialog.h"
#include "core/host.h"
#include "glyph/glyph_messages.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

// StartWithFont() opens this installed font; on a machine without it, the tests that need it skip.
const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the watched widget, so counting a paint does not suppress it.
    return false;
  }
};

}  // namespace

class WindowFocusTest : public QObject {
  Q_OBJECT

 private:
  // A member, so both temporary folders last as long as the test object and are still there for
  // every window its tests open.
  vorn::test::PrivateFolders folders_;

  // Opens a window with fresh settings. The settings file is removed first, so nothing an earlier
  // test's window saved carries over. The handler installed after StartUp() answers Cancel to each
  // message, so no message waits for a user.
  std::unique_ptr<MainWindow> Start(const std::string& tail = "") {
    QFile::remove(folders_.HomeFile("VORN(TM).INI"));
    auto w = std::make_unique<MainWindow>();
    w->StartUp(tail);
    w->Host().SetMessageHandler([](std::string_view, int, std::string_view) { return vorn::answer::Cancel; });
    // The in-process dialogs, which the tests fill in.
    w->Session().Config().Main.UseComDlg32 = 0;
    w->Session().Config().OpenDlg.EnhancedOpenDialog = 0;
    return w;
  }

  // The path is quoted as on a command line. Returns null when the font is missing, and the caller
  // then does the skipping itself: QSKIP returns only from the function it stands in, so here it
  // could not end the test.
  std::unique_ptr<MainWindow> StartWithFont() {
    if (!QFile::exists(QString::fromLatin1(kFont))) return nullptr;
    auto w = Start(std::string("\"") + kFont + "\"");
    // The tests start from a font marked unchanged, whatever opening it left in the flag.
    w->Session().Font().FontChanged = 0;
    return w;
  }

  // Focus checks mean nothing until the window is active. The result of qWaitFor is dropped, so
  // the last line asks again and gives false when the wait timed out.
  static bool Activate(MainWindow& w) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; });
    return QApplication::activeWindow() == &w;
  }

  // Null when no widget of the application has the focus, so callers check before they use it for
  // a message.
  static QWidget* Focused() { return QApplication::focusWidget(); }

 private slots:
  // Runs before the first test function, so the environment already names the private folders when
  // the first window is made. If it fails, the other tests do not run.
  void initTestCase() {
    QVERIFY(folders_.Use());
  }

  void keyboardReturnsToTheListAfterEveryDialog() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(Activate(*w));
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.pfb"));
    auto* dialogs = w->FileDialogWidgets();
    QVERIFY(dialogs);
    // Each dialog answers as a user would; the code box had the keyboard before.
    const auto cancel = [](QDialog&) { return int(QDialog::Rejected); };
    // Picks the target in a file dialog and accepts it; a dialog of another type is cancelled, so
    // an unexpected one cannot be accepted by mistake.
    const auto choose = [&](QDialog& d) {
      auto* file = qobject_cast<QFileDialog*>(&d);
      if (!file) return int(QDialog::Rejected);
      file->selectFile(target);
      return int(QDialog::Accepted);
    };
    struct Step {
      const char* what;
      const char* command;
      std::function<int(QDialog&)> runner;
    };
    const Step steps[] = {
        {"cancelled Open", "file.open", cancel},
        {"cancelled Save As", "file.saveAs", cancel},
        {"completed Save As", "file.saveAs", choose},
        {"cancelled Save window", "file.save", cancel},
        {"cancelled encoding import", "file.importEncoding", cancel},
    };
    for (const Step& step : steps) {
      // Starting in the code box makes the check below meaningful: the listing can have the
      // keyboard afterwards only if the command moved it there.
      w->CodeBoxWidget()->setFocus(Qt::OtherFocusReason);
      QVERIFY2(Focused() == w->CodeBoxWidget(), Focused() ? Focused()->metaObject()->className() : "none");
      dialogs->Runner = step.runner;
      w->RunCommand(step.command);
      // The activation comes back through the event loop.
      QTRY_VERIFY2(Focused() == w->Listing(), step.what);
      QVERIFY2(!w->ChangeButton()->isVisible(), step.what);
    }
    // Only the completed Save As names this file, so its existence shows that the accepted answer
    // was really carried out and not treated as a cancel.
    QVERIFY(QFile::exists(target));

    // The encoding list keeps the keyboard it had.
    w->SelectLine(w->Session().Font().EncodingLine);
    // Return on the encoding line moves the keyboard to the encoding list, and this must have
    // happened by the time keyClick returns.
    QTest::keyClick(w->Listing(), Qt::Key_Return);
    QCOMPARE(Focused(), static_cast<QWidget*>(w->EncodingList()));
    dialogs->Runner = cancel;
    w->RunCommand("file.saveAs");
    QTRY_COMPARE(Focused(), static_cast<QWidget*>(w->EncodingList()));
  }

  void listingHasTheKeyboardWhileAFontIsRead() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(Activate(*w));
    w->CodeBoxWidget()->setFocus(Qt::OtherFocusReason);
    QWidget* duringRead = nullptr;
    // Stands in for the real reader: it notes who has the focus at the moment reading starts and
    // reads nothing. If it is not called, duringRead stays null and the comparison at the end
    // fails.
    w->Session().SetFontReader([&](vorn::EditorSession&, vorn::Host&, bool) {
      duringRead = Focused();
      return vorn::ReadOutcome{};
    });
    w->FileDialogWidgets()->Runner = [&](QDialog& d) {
      auto* file = qobject_cast<QFileDialog*>(&d);
      if (file) file->selectFile(QString::fromLatin1(kFont));
      return int(QDialog::Accepted);
    };
    w->RunCommand("file.open");
    QCOMPARE(duringRead, static_cast<QWidget*>(w->Listing()));
  }

  void aDialogJobGivesTheKeyboardBack() {
    // Disabling the window for the bridge's dialog takes the focus away.
    QWidget window;
    // The window owns the list as its child and deletes it.
    auto* list = new QListView(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    QVERIFY(list->hasFocus());
    vorn::ui::QProcessRunner runner(&window);
    int called = 0;
    runner.SetFocusBack([&] {
      ++called;
      list->setFocus();
    });
    runner.SetCallerEnabled(false);
    QVERIFY(!list->hasFocus());
    runner.SetCallerEnabled(true);
    // One count covers both calls: had disabling run the callback too, it would be 2 here.
    QCOMPARE(called, 1);
    QVERIFY(list->hasFocus());
  }

  void whileBusyOnlyExitIsEnabledAndTheStatusLineKeepsUp() {
    auto w = Start();
    QVERIFY(w->Action("file.open")->isEnabled());
    QVERIFY(w->Action("help.about")->isEnabled());
    PaintCounter counter;
    // The counter is declared after the window, so it is destroyed first, and Qt then drops it as
    // a filter.
    w->StatusLine()->installEventFilter(&counter);

    w->Host().SetBusy(true);
    QVERIFY(!w->Action("file.open")->isEnabled());
    QVERIFY(!w->Action("file.importEncoding")->isEnabled());
    QVERIFY(!w->Action("help.help")->isEnabled());
    QVERIFY(w->Action("file.exit")->isEnabled());
    // A read posts a text for every charstring: the host always knows the
    // last one, the window paints a few of them.
    QElapsedTimer clock;
    clock.start();
    std::string last;
    for (int i = 0; i < 3000; ++i) {
      last = "Reading charstrings: " + std::to_string(i);
      w->Host().SetStatus(last);
      // Events run at i = 0, 20, ... 2980, which is 150 times in 3000 texts. Paint events are
      // delivered here, so a window that painted at each chance would reach about 150.
      if (i % 20 == 0) w->Host().DoEvents();
    }
    const qint64 spent = clock.elapsed();
    QCOMPARE(QString::fromStdString(w->Host().Status()), QString::fromStdString(last));
    QVERIFY(counter.paints >= 1);
    // The limit grows with the time taken, so a slow machine does not fail. If StatusPaintMs were
    // 50 and the loop took 120 ms, 120 / 50 + 2 allows 4 paints; the 2 covers the rounding down
    // and a paint at the start.
    QVERIFY2(counter.paints <= spent / vorn::ui::QtHost::StatusPaintMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(spent)));
    // An abort request the operation did not take up ends with it.
    w->Host().SetAbortRequested(true);
    w->Host().SetBusy(false);
    QVERIFY(!w->Host().AbortRequested());
    // The last text is shown.
    QCOMPARE(w->StatusLine()->text(), QString::fromStdString(last));
    QVERIFY(w->Action("file.open")->isEnabled());
    QVERIFY(w->Action("help.about")->isEnabled());
    // Outside a long operation every text is shown at once.
    w->Host().SetStatus("one");
    w->Host().SetStatus("two");
    // No events run between the two texts and this check, so the label has to change inside
    // SetStatus() itself.
    QCOMPARE(w->StatusLine()->text(), QStringLiteral("two"));
  }

  void anEscMeantForALongOperationNeverQuits() {
    auto w = Start();
    QVERIFY(Activate(*w));
    // Without this setting Esc would not quit anyway, and the visible window below would prove
    // nothing.
    QVERIFY(w->Session().Config().Main.EscapeQuits != 0);
    // The save ended just before the key arrived.
    w->Host().SetBusy(true);
    w->Host().SetBusy(false);
    QTest::keyClick(w->Listing(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(!w->Host().AbortRequested());
    // Waits until the time for a late Esc is over, with 100 ms to spare. From here on only the
    // repeat flag can keep the next key from quitting.
    QTest::qWait(vorn::ui::QtHost::LateEscMs + 100);
    // A held Esc: its repeats do not quit either.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    // keyClick sends fresh presses only, so the event is built by hand with its auto-repeat
    // argument set to true.
    QApplication::sendEvent(w->Listing(), &repeat);
    QVERIFY(w->isVisible());
    // A fresh Esc later still quits.
    QTest::keyClick(w->Listing(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
  }

  // The same key on the same line is tried with different texts in the status line: a hint gives
  // way to the bounding box, while a diagnostic is kept. Only the text differs, so the text must
  // decide.
  void keyHintsAreNoDiagnostics() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    w->SelectLine(w->Session().Font().FindCharStringLine("/A"));
    for (std::string_view hint : {vorn::glyph_messages::ExpoundOrJump, vorn::glyph_messages::DecomposeHint}) {
      w->Host().SetStatus(hint);
      QVERIFY(w->ListingKey(372));  // Shift+F5
      QVERIFY2(w->StatusLine()->text().startsWith(QStringLiteral("Char bounding box: { ")),
               qPrintable(w->StatusLine()->text()));
    }
    // A diagnostic stays.
    w->Host().SetStatus(" Stack overflow");
    QVERIFY(w->ListingKey(372));
    QCOMPARE(w->StatusLine()->text(), QStringLiteral(" Stack overflow"));
  }

  void aStoppedReadSaysSoAndClaimsNoFile() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->windowTitle().contains(QStringLiteral("NimbusSans-Regular.pfb")));
    // Esc during the read: the reader stops where it got to.
    w->Session().SetFontReader([](vorn::EditorSession& session, vorn::Host& host, bool) {
      vorn::BusyScope busy(host);
      // The caption already names the new file when the read stops, so the window has to take that
      // name back, not merely leave the old title alone.
      session.SetCaption("Vorn(TM) - Other  (/fonts/other.pfb)");
      vorn::ReadOutcome outcome;
      outcome.kind = vorn::ReadOutcome::Aborted;
      // Lines count from 0, so this is the last line listed.
      outcome.selectLine = session.Font().LineCount() - 1;
      return outcome;
    });
    w->OpenFontFile("/fonts/other.pfb");
    QCOMPARE(w->windowTitle(), QStringLiteral("Vorn(TM)"));
    // The message gives the file name without its folder.
    QCOMPARE(w->StatusLine()->text(), QStringLiteral(" Reading stopped: only part of other.pfb is listed"));
    QVERIFY(!w->Action("file.save")->isEnabled());
  }

  void settingsAccessKeysSelectAFieldsText() {
    vorn::settings_dialog::Values values;
    values.GridText = "100";
    values.NudgeText = "2";
    values.FlatnessText = "8";
    values.GuidelineText = "0";
    vorn::ui::SettingsDialog dialog(values, 0.75);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    struct Field {
      Qt::Key key;
      QLineEdit* edit;
    };
    const Field fields[] = {{Qt::Key_G, dialog.GridField()},
                            {Qt::Key_N, dialog.NudgeField()},
                            {Qt::Key_F, dialog.FlatnessField()},
                            {Qt::Key_L, dialog.GuidelineField()}};
    for (const Field& f : fields) {
      // From another field, and again when the field has the focus already.
      for (int round = 0; round < 2; ++round) {
        f.edit->setText(QStringLiteral("100"));
        // Puts the cursor behind the text with nothing selected. If the access key only moved the
        // focus, typing 50 would give 10050; the result is 50 only when the key selected the whole
        // text.
        f.edit->setCursorPosition(3);
        QTest::keyClick(&dialog, f.key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edit));
        QTest::keyClicks(f.edit, QStringLiteral("50"));
        QCOMPARE(f.edit->text(), QStringLiteral("50"));
      }
    }
  }
};

// The test object lives for the whole qExec call. The result is nonzero when a test failed, and
// main adds it to the total.
int RunWindowFocusTest(int argc, char** argv) {
  WindowFocusTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_focus_test.moc"
