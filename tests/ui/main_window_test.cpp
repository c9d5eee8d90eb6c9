// The main window: start-up, modes, menu groups, Esc, closing.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "app/menu_groups.h"
#include "core/paths.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "glyph/ui/glyph_widget.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_window.h"
#include "app/ui/qt_host.h"
#include "core/host.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

// One message box as the handler saw it. The text and title are owned strings because the handler
// is given string views, which need not stay valid after the call returns.
struct Asked {
  std::string text;
  int style;
  std::string title;
};

// Answers message boxes from a queue and records them.
struct ScriptedAnswers {
  // Replies still to be given, taken from the front. A box with just an OK button does not use one
  // up, so queue replies for the boxes that offer a choice.
  std::vector<int> answers;
  std::vector<Asked> asked;
  // The handler keeps a pointer to this object, so the object must stay at the same address for as
  // long as the window can raise a box.
  void Install(MainWindow& w) {
    w.Host().SetMessageHandler([this](std::string_view text, int style, std::string_view title) {
      asked.push_back({std::string(text), style, std::string(title)});
      // Only the button bits decide here. A style of Ok with an icon flag still counts as an OK
      // box, so it is recorded and answered without touching the queue.
      if ((style & vorn::mb::ButtonMask) == vorn::mb::Ok) return vorn::answer::Ok;
      // A box that no reply was queued for gets Cancel instead of blocking the run, and it still
      // shows up in asked.
      if (answers.empty()) return vorn::answer::Cancel;
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
};

// Binary mode keeps line ends exactly as given. The stream closes when the function returns, so
// the file is complete for whatever opens it next.
void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << bytes;
}

}  // namespace

// QTest runs the private slots in order. Each test slot builds a window of its own, drives it
// through key events, actions or direct calls, and then reads the result from the widgets and from
// the session behind them. The slots share the private folders, so a file that one slot leaves
// there is visible to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;

  // A started window with the settings file given (none by default).
  std::unique_ptr<MainWindow> Start(const std::string& tail = "", const std::string& settings = "") {
    // The folders outlive a single slot, so a settings file from an earlier window would change
    // the defaults here. The file is put in its final state before the window is built.
    QFile::remove(folders_.HomeFile("VORN(TM).INI"));
    if (!settings.empty()) WriteFile(folders_.HomeFile("VORN(TM).INI"), settings);
    auto w = std::make_unique<MainWindow>();
    // The tail is the command line's text after the program name, such as -K or a path in quotes.
    w->StartUp(tail);
    return w;
  }

  // Commands of later parts, so that the group rules can be seen on their
  // entries (an entry without a command stays disabled).
  static void StubCommands(MainWindow& w, std::initializer_list<const char*> ids) {
    // An empty command is enough, since the tests look at whether the entry is enabled and not at
    // what it does.
    for (const char* id : ids) w.RegisterCommand(id, [] {});
  }

  static void Activate(MainWindow& w) {
    // The About window comes up at start-up as a window of its own, so it is hidden before the
    // main window is activated.
    w.About()->hide();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }

 private slots:
  void initTestCase() {
    // Start deletes and writes the settings file through these folders, so they must be set up
    // first. QTest runs this slot before the others and skips them if it fails.
    QVERIFY(folders_.Use());
  }

  void startWithoutArgumentShowsAboutAndEmptyListing() {
    auto w = Start();
    QVERIFY(w->isVisible());
    // Whether a window really becomes maximized depends on the platform, so the minimum width of
    // 496 is accepted as well. resizingBelowTheMinimumSnapsBack checks the same number.
    QVERIFY(w->isMaximized() || w->width() >= 496);
    QVERIFY(w->About()->isVisible());
    QCOMPARE(w->ListingData()->rowCount(), 0);
    // This is the font editor's layout with nothing open. The encoding list waits for the Encoding
    // line, the kern pair list for the metrics editor, and the Change button for focus in the code
    // box.
    QVERIFY(w->Listing()->isVisible());
    QVERIFY(w->CodeBoxWidget()->isVisible());
    QVERIFY(!w->EncodingList()->isVisible());
    QVERIFY(!w->KernPairList()->isVisible());
    QVERIFY(!w->ChangeButton()->isVisible());
    QVERIFY(w->Glyph()->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Vorn(TM)"));
    // The timer is there, one-shot and idle.
    QCOMPARE(w->CodeTimer()->interval(), 600);
    QVERIFY(w->CodeTimer()->isSingleShot());
    QVERIFY(!w->CodeTimer()->isActive());
    // The Edit captions' key names became right-aligned.
    QCOMPARE(w->Action("edit.delete")->text(), QStringLiteral("De&lete\tCtrl+Del"));
    // On the NT family "Import kerning from AFM" is visible but disabled.
    QVERIFY(w->Action("file.importKerning")->isVisible());
    QVERIFY(!w->Action("file.importKerning")->isEnabled());
    QVERIFY(!w->Menu("menu.metrics")->menuAction()->isVisible());
    QVERIFY(!w->Menu("menu.popup")->menuAction()->isVisible());
    // F1's user guide is there to be opened.
    QVERIFY(!vorn::FindDataFile("help/index.html").empty());
    QCOMPARE(w->Action("help.help")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w->Action("edit.metricsEditor")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  }

  void aboutWindowMessageAndScrolling() {
    auto w = Start();
    vorn::ui::AboutWindow* about = w->About();
    QVERIFY(about->isVisible());
    QVERIFY(!about->MessageLine()->isVisible());
    QTest::keyClick(about, Qt::Key_Right);
    QTest::keyClick(about, Qt::Key_Down);
    // One press was made along each axis and the two offsets are compared together, so a key that
    // moved the wrong axis would fail here.
    QCOMPARE(about->PictureOffset(), QPoint(4, 4));

    QTest::keyClick(about, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(about->MessageLine()->isVisible());
    const QString first = about->MessageLine()->text();
    QVERIFY(!first.isEmpty());
    // Further Ctrl+Alt keys do nothing until the window is shown again.
    QTest::keyClick(about, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(about->MessageLine()->text(), first);
    // Kept before the window is shown again, because the next message must differ from this one.
    const int previous = w->Session().LastAboutMessage();

    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    // The window was hidden, not destroyed, so the about pointer still holds. Showing it again
    // clears the message line and lets one more Ctrl+Alt key work.
    w->ShowAbout();
    QVERIFY(!about->MessageLine()->isVisible());
    QTest::keyClick(about, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(w->Session().LastAboutMessage() != previous);
  }

  void metricsOptionWithoutFontLeavesFontEditor() {
    auto w = Start("-K");
    QVERIFY(!w->Session().InMetricsEditor());
    QVERIFY(w->Listing()->isVisible());
    QVERIFY(!w->KernPairList()->isVisible());
    QCOMPARE(w->Action("edit.metricsEditor")->text(), QStringLiteral("&Metrics editor"));
    // SwitchMode returns false when it refuses. The checks above show that the start-up option was
    // turned down in the same way.
    QVERIFY(!w->SwitchMode());
  }

  void missingCommandLineFileShowsNotFound() {
    // The message box comes during start-up, so answer it from a timer.
    auto w = std::make_unique<MainWindow>();
    // The handler has to go in between construction and StartUp, because StartUp itself raises the
    // box. The Start helper would return too late for that.
    ScriptedAnswers script;
    script.Install(*w);
    w->StartUp("\"No Such Font.pfb\"");
    // QCOMPARE leaves the slot when it fails, so this size check also guards the reads of asked[0]
    // below.
    QCOMPARE(script.asked.size(), std::size_t{1});
    QVERIFY(script.asked[0].text.starts_with("File 'No Such Font.pfb' not found in\n"));
    QCOMPARE(script.asked[0].style, vorn::mb::Ok | vorn::mb::IconExclamation);
    QCOMPARE(QString::fromStdString(script.asked[0].title), QStringLiteral("Vorn(TM)"));
    // A command line argument keeps the About window away even when the file it names cannot be
    // found.
    QVERIFY(!w->About()->isVisible());
    QCOMPARE(w->ListingData()->rowCount(), 0);
  }

  void escapeQuitsOnlyWithTheSetting() {
    {
      // Each case has its own block, so the first window is gone before the second Start rewrites
      // the settings file. With no file at all, Esc quits.
      auto w = Start();
      Activate(*w);
      QTest::keyClick(w->Listing(), Qt::Key_Escape);
      QVERIFY(!w->isVisible());
    }
    {
      auto w = Start("", "[Settings]\nEscapeQuits=0\n");
      // Shows that the setting was read, so that the window surviving Esc below can be put down to
      // it.
      QCOMPARE(w->Session().Config().Main.EscapeQuits, 0);
      Activate(*w);
      QTest::keyClick(w->Listing(), Qt::Key_Escape);
      QVERIFY(w->isVisible());
    }
  }

  void resizingBelowTheMinimumSnapsBack() {
    auto w = Start();
    // The window may have started maximized, so it is put into the normal state before it is given
    // sizes.
    w->showNormal();
    // Each side is limited on its own: 300 is raised to 496 here, and in the next call 700 is wide
    // enough while the height of 100 is raised to 150.
    w->resize(300, 400);
    QCOMPARE(w->width(), 496);
    w->resize(700, 100);
    QCOMPARE(w->height(), 150);
    w->resize(800, 600);
    // Lets pending resize and layout events run before the geometry is read.
    QCoreApplication::processEvents();
    // The layout pass: lists end 20 pixels above the bottom, the code box
    // 20 from the right, the status line 14 above the bottom.
    const int clientWidth = w->Client()->width();
    const int clientHeight = w->Client()->height();
    QCOMPARE(w->Listing()->height(), clientHeight - 20);
    // QRect::right() is the last pixel inside, left + width - 1, so 1 is added to get the edge. A
    // box at 100 that is 200 wide has right() 299 and its edge at 300.
    QCOMPARE(w->CodeBoxWidget()->geometry().right() + 1, clientWidth - 20);
    QCOMPARE(w->StatusLine()->y(), clientHeight - 14);
  }

  void focusProtocolSwitchesTheGroups() {
    auto w = Start();
    // Without a command these entries would stay disabled whatever their group says, and the
    // checks for the enabled state would fail.
    StubCommands(*w, {"edit.cut", "edit.copy", "edit.paste", "edit.copyUnbound"});
    Activate(*w);
    const char* groupEntries[] = {"edit.cut", "edit.copy", "edit.paste", "file.importEncoding"};

    w->CodeBoxWidget()->setFocus();
    QVERIFY(w->Session().CodeBoxHasFocus());
    QVERIFY(w->ChangeButton()->isVisible());
    for (const char* id : groupEntries) QVERIFY2(!w->Action(id)->isEnabled(), id);
    QVERIFY(!w->Menu("menu.popup")->isEnabled());
    // This entry got a command too but is in none of the groups that the code box turns off, so it
    // shows that the focus change does not disable everything.
    QVERIFY(w->Action("edit.copyUnbound")->isEnabled());

    w->Listing()->setFocus();
    QVERIFY(!w->Session().CodeBoxHasFocus());
    QVERIFY(!w->ChangeButton()->isVisible());
    for (const char* id : groupEntries) QVERIFY2(w->Action(id)->isEnabled(), id);
    QVERIFY(w->Menu("menu.popup")->isEnabled());
    // Import kerning belongs to no focus group.
    QVERIFY(!w->Action("file.importKerning")->isEnabled());

    // Tab in the listing moves into the code box; Esc there comes back.
    QTest::keyClick(w->Listing(), Qt::Key_Tab);
    QVERIFY(w->CodeBoxWidget()->hasFocus());
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_Escape);
    QVERIFY(w->Listing()->hasFocus());
    // Esc quits by default, so this shows that the code box used the key itself to go back to the
    // listing.
    QVERIFY(w->isVisible());

    // The dialog bracket: disable-group(1+2) and back.
    w->DisableGroup(vorn::menu_group::DialogEdit);
    // The dialog's group covers Cut but leaves Paste alone. Each DisableGroup call needs its
    // EnableGroup, or the entry stays off.
    QVERIFY(!w->Action("edit.cut")->isEnabled());
    QVERIFY(w->Action("edit.paste")->isEnabled());
    w->EnableGroup(vorn::menu_group::DialogEdit);
    QVERIFY(w->Action("edit.cut")->isEnabled());
  }

  void modeSwitchChangesTheMenus() {
    auto w = Start();
    StubCommands(*w, {"file.importKerning"});
    Activate(*w);
    // No font is open, so the metrics entry is enabled by hand. Triggering a disabled action does
    // nothing.
    w->EnableMetricsCommands(true);
    // Writing the option directly goes past its menu action, so the session has to be told.
    // HintDisplay must then go off in the metrics editor and come back afterwards.
    w->Session().Config().View.Hinting = 1;
    w->Session().HintingToggled();
    int stored = 0, cleared = 0;
    vorn::MetricData& metrics = w->Session().Metrics();
    metrics.PfmImage.assign(300, '\0');  // metric data is held
    // A packed pair holds the amount and the two character codes: 65 and 86 are A and V, 84 and
    // 111 are T and o. The text beside it is what the list shows.
    metrics.KernPairList = {{"/A /V -80", vorn::PackKernPair(-80, 65, 86)}, {"/T /o -60", vorn::PackKernPair(-60, 84, 111)}};
    // Both procedures are replaced by counters. Entering the metrics editor must raise cleared
    // once, and leaving it must raise stored once.
    w->Session().MetricProcedures().StoreKernTables = [&](vorn::MetricData&) { ++stored; };
    w->Hooks().ClearUndo = [&] { ++cleared; };

    w->Action("edit.metricsEditor")->trigger();
    QVERIFY(w->Session().InMetricsEditor());
    QVERIFY(!w->Listing()->isVisible());
    QVERIFY(!w->CodeBoxWidget()->isVisible());
    QVERIFY(!w->EncodingList()->isVisible());
    QVERIFY(w->KernPairList()->isVisible());
    QCOMPARE(w->KernPairList()->currentRow(), 0);
    // The list shows the metric data's pairs.
    QCOMPARE(w->KernPairList()->count(), 2);
    QCOMPARE(w->KernPairList()->item(1)->text(), QStringLiteral("/T /o -60"));
    QCOMPARE(cleared, 1);
    QVERIFY(w->Menu("menu.metrics")->menuAction()->isVisible());
    QVERIFY(!w->Action("view.RedrawFromMemory")->isVisible());
    QVERIFY(w->Action("file.importEncoding")->isVisible());
    // The two import entries swap: in the metrics editor encoding is off and kerning is on, and
    // back in the font editor it is the other way round.
    QVERIFY(!w->Action("file.importEncoding")->isEnabled());
    QVERIFY(w->Action("file.importKerning")->isVisible());
    QVERIFY(w->Action("file.importKerning")->isEnabled());
    QVERIFY(!w->Action("view.Hinting")->isEnabled());
    QVERIFY(!w->Session().HintDisplay());
    QCOMPARE(w->Action("edit.metricsEditor")->text(), QStringLiteral("Bac&k to font editor"));

    // Esc in the kern pair list returns to the font editor.
    QTest::keyClick(w->KernPairList(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(!w->Session().InMetricsEditor());
    QCOMPARE(stored, 1);
    QVERIFY(w->Listing()->isVisible());
    QVERIFY(w->Listing()->hasFocus());
    QVERIFY(!w->KernPairList()->isVisible());
    QVERIFY(!w->Menu("menu.metrics")->menuAction()->isVisible());
    QVERIFY(w->Action("view.RedrawFromMemory")->isVisible());
    QVERIFY(w->Action("file.importEncoding")->isEnabled());
    QVERIFY(!w->Action("file.importKerning")->isEnabled());
    QVERIFY(w->Action("view.Hinting")->isEnabled());
    QVERIFY(w->Session().HintDisplay());
    QCOMPARE(w->Action("edit.metricsEditor")->text(), QStringLiteral("&Metrics editor"));

    // The list is filled only when it is empty.
    w->SwitchMode();
    // A second filling would have made this 4.
    QCOMPARE(w->KernPairList()->count(), 2);
  }

  void closingRunsTheSaveCheck() {
    auto w = Start();
    ScriptedAnswers script;
    script.Install(*w);
    w->Session().Font().FontChanged = 1;
    w->Session().Font().FontFileName = "Test.pfb";

    // Cancel must stop the close. QWidget::close() returns false when the window refuses the close
    // event.
    script.answers = {vorn::answer::Cancel};
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(script.asked.size(), std::size_t{1});
    QCOMPARE(script.asked[0].text, std::string("Test.pfb was changed.\n\nSave current changes?"));
    QCOMPARE(script.asked[0].style, 35);
    QCOMPARE(script.asked[0].title, std::string("Vorn(TM) - Font file changed"));

    // Yes with a save that fails keeps the window open too.
    script.answers = {vorn::answer::Yes};
    QVERIFY(!w->close());

    // No closes and deletes the packer's temporary files.
    const std::string folder = vorn::PrivateTempFolder();
    QVERIFY(!folder.empty());
    // The file is planted after the two refused closes, so its removal can be put down to the
    // close that succeeds.
    const std::string packFile = vorn::JoinPath(folder, "~VORNTM.TMP");
    WriteFile(QString::fromStdString(packFile), "records");
    script.answers = {vorn::answer::No};
    QVERIFY(w->close());
    QVERIFY(!QFile::exists(QString::fromStdString(packFile)));
  }

  void closeIsRefusedWhileBusy() {
    auto w = Start();
    ScriptedAnswers script;
    script.Install(*w);
    // With an unsaved change a normal close would ask about saving. That asked stays empty shows
    // that the busy state is checked first.
    w->Session().Font().FontChanged = 1;
    w->Host().SetStatus("Packing...");
    w->Host().SetBusy(true);

    // The system's close request is refused without a message.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(script.asked.empty());
    QCOMPARE(QString::fromStdString(w->Host().Status()), QStringLiteral("Packing..."));
    QVERIFY(!w->Host().AbortRequested());

    // E&xit asks the operation to stop.
    w->Action("file.exit")->trigger();
    QVERIFY(w->isVisible());
    QVERIFY(w->Host().AbortRequested());
    // The host holds the new text at once, while the label may lag behind it, which is why the
    // label is waited for below.
    QCOMPARE(QString::fromStdString(w->Host().Status()), QStringLiteral("Packing... Esc pressed..."));
    // While busy the status line is painted at a human rate, the last text always.
    QTRY_COMPARE(w->StatusLine()->text(), QStringLiteral("Packing... Esc pressed..."));

    // So does Esc, even with EscapeQuits off; other commands do nothing.
    w->Host().SetAbortRequested(false);
    w->Session().Config().Main.EscapeQuits = 0;
    Activate(*w);
    QTest::keyClick(w->Listing(), Qt::Key_Escape);
    QVERIFY(w->Host().AbortRequested());
    // Also from the code box and the encoding list, which otherwise use Esc
    // to go back to the listing.
    for (QWidget* control : {static_cast<QWidget*>(w->CodeBoxWidget()), static_cast<QWidget*>(w->EncodingList())}) {
      // An abort request stays set until it is cleared. Without this reset the second control
      // would pass on the request left by the first.
      w->Host().SetAbortRequested(false);
      QTest::keyClick(control, Qt::Key_Escape);
      QVERIFY(w->Host().AbortRequested());
    }
    w->Action("help.about")->trigger();
    QVERIFY(!w->About()->isVisible());
    QVERIFY(script.asked.empty());

    // Both reasons for refusing are removed, the running operation and the unsaved change, so the
    // last close goes through without a question.
    w->Host().SetBusy(false);
    w->Session().Font().FontChanged = 0;
    QVERIFY(w->close());
  }

  void progressWindowCannotBeClosed() {
    auto w = Start();
    w->Host().ShowProgress("Parsing TEST.PFB");
    w->Host().SetProgress("Reading font dictionaries", "12");
    vorn::ui::ProgressWindow* p = w->Progress();
    QVERIFY(p->isVisible());
    QCOMPARE(p->windowTitle(), QStringLiteral("Parsing TEST.PFB"));
    QCOMPARE(p->StepText(), QStringLiteral("Reading font dictionaries"));
    QCOMPARE(p->CounterText(), QStringLiteral("12"));
    QVERIFY(!p->close());
    QVERIFY(p->isVisible());
    // Trying to close the window counts as a request to stop, just like the Cancel button. The
    // flag is cleared in between so that each way is tested by itself.
    QVERIFY(w->Host().AbortRequested());
    w->Host().SetAbortRequested(false);
    p->CancelButton()->click();
    QVERIFY(w->Host().AbortRequested());
    // DoEvents returns true once a stop was requested, which is how a running operation can learn
    // of it.
    QVERIFY(w->Host().DoEvents());
    w->Host().HideProgress();
    QVERIFY(!p->isVisible());
  }

  void listingShowsTheFontLines() {
    auto w = Start();
    ScriptedAnswers script;
    script.Install(*w);
    // A reader that fills a big listing, to show the model keeps up.
    w->Session().SetFontReader([](vorn::EditorSession& s, vorn::Host&, bool) {
      auto& font = s.Font();
      font.FontListing.push_back({"%!PS-AdobeFont-1.0: Test 001.000"});
      font.FontListing.push_back({"/Encoding StandardEncoding def"});
      for (int i = 0; i < 20000; ++i) font.FontListing.push_back({"/g" + std::to_string(i)});
      font.EncodingLine = 1;
      s.SetCaption("Vorn(TM) - Test");
      vorn::ReadOutcome done;
      done.kind = vorn::ReadOutcome::Done;
      // The two fixed lines and 20000 glyph lines make 20002, so the last index is 20001 and its
      // text is /g19999.
      done.selectLine = font.LineCount() - 1;
      return done;
    });
    const QString path = folders_.HomeFile("Test.pfb");
    // The file needs only to exist, because the reader set above never looks at its bytes.
    WriteFile(path, "x");
    QCOMPARE(w->OpenFontFile(path.toStdString()).kind, vorn::ReadOutcome::Done);
    QCOMPARE(w->ListingData()->rowCount(), 20002);
    QCOMPARE(w->Session().Listing().CurrentLine, 20001);
    QCOMPARE(w->CodeBoxWidget()->toPlainText(), QStringLiteral("/g19999"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Vorn(TM) - Test"));
    QVERIFY(w->Action("file.save")->isEnabled());
    // The Encoding line opens the encoding list; F9 memory keeps the previous line.
    w->SelectLine(1);
    QVERIFY(w->EncodingList()->isVisible());
    QCOMPARE(w->Session().Font().ReturnLine, 20001);
    w->SelectLine(0);
    QVERIFY(!w->EncodingList()->isVisible());
    QCOMPARE(w->CodeBoxWidget()->toPlainText(), QStringLiteral("%!PS-AdobeFont-1.0: Test 001.000"));
    w->Session().Font().FontChanged = 0;
  }

  void commandLineOpensARealFont() {
    const QString path = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");
    if (!QFile::exists(path)) QSKIP("fonts-urw-base35 is not installed");
    auto w = Start("\"" + path.toStdString() + "\"");
    QVERIFY(!w->About()->isVisible());
    // A loose bound, so that the exact number of lines in the installed font does not matter.
    QVERIFY(w->ListingData()->rowCount() > 100);
    QCOMPARE(w->Listing()->currentIndex().row(), w->ListingData()->rowCount() - 1);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Vorn(TM) - Nimbus Sans")));
    // The two titles come from different places: the window shows the font's own name, the task
    // title the name of its file.
    QCOMPARE(QString::fromStdString(w->Host().TaskTitle()), QStringLiteral("Vorn(TM) - NimbusSans-Regular.pfb"));
    QVERIFY(w->Action("file.save")->isEnabled());
    QVERIFY(w->Action("file.reopen")->isEnabled());
    // The line shown in the code box is the selected one.
    QCOMPARE(w->CodeBoxWidget()->toPlainText(),
             QString::fromLatin1(w->Session().Font().LineText(w->Session().Listing().CurrentLine)));
  }
};

// Returns what qExec returns, 0 when all the tests pass. Widgets need a QApplication, so the
// caller must have created one.
int RunMainWindowTest(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
