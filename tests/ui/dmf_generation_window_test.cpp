// The generation window: its fields, up-down controls, type list and
// preview, "Save al&ways" and "&Save data", Close and "&Revert" with Alt,
// "&>>", "&Edit" with the create question, "&Generate" with and without a
// font; and "&Generate from dot matrix..." in the main window, which
// disables Cut and Copy around the window and imports what it generated.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dmf_settings.h"
#include "app/ui/about_window.h"
#include "app/ui/dmf_generation_window.h"
#include "app/ui/dmf_preview_widget.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "dotmatrix/dmf_file.h"
#include "tests/support/scripted_host.h"
#include "tests/ui_support/private_folders.h"

using vorn::DmfField;
using vorn::ui::DmfGenerationWindow;

namespace {

// The bytes come back unchanged, since the file is opened without the text flag; checks that look
// for "\r\n" depend on that. A file that cannot be opened reads as an empty string, so the
// caller's own comparison is what fails.
std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Opening for writing only truncates, so an earlier file of the same name is fully replaced. The
// line ends go out as given, not translated for the platform.
void WriteAll(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Sample data for nearly every test. It sets only three keys, so a value such as grid height 100
// or dot width 88 in the window was not read from here. It holds two characters, /A with two rows
// and /.notdef with none, which is why the tests expect Chars.size() to be 2.
const char* const Dmf =
    "[Settings]\r\nDMFPixelGridWidth = 120\r\nDMFDotType = 0\r\nDMFBaseline = 1\r\n\r\n"
    "\"/A,,2\"\r\n\"@\"\r\n\"@@\"\r\n\r\n\"/.notdef\"\r\n\r\n";

}  // namespace

class DmfGenerationWindowTest : public QObject {
  Q_OBJECT

 private:
  // Must be switched on with Use() before the first window is created; Home() then names the
  // program folder that the create question falls back to.
  vorn::test::PrivateFolders folders_;
  // Removed with its contents when the test object goes. Each test writes its own file name here,
  // so what one test saves cannot change the values another one opens with.
  QTemporaryDir files_;

  std::string File(const char* name) const { return (files_.path() + "/" + name).toStdString(); }

  // Settings that make the window open on the given file in files_. SaveAlways is 0, so the file
  // changes only when a test asks for it. The window writes its choices back into this struct, so
  // each test declares it before the window and lets it outlive the window.
  vorn::GenDMFSettings Remembered(const char* name) {
    vorn::GenDMFSettings s;
    s.DMFFolder = files_.path().toStdString();
    s.DMFName = name;
    s.SaveAlways = 0;
    return s;
  }

 private slots:
  // Qt Test runs this before the other slots and skips them all if a check here fails, so no test
  // runs without its folders.
  void initTestCase() {
    QVERIFY(folders_.Use());
    QVERIFY(files_.isValid());
  }

  void opensOnTheFileWithItsValues() {
    WriteAll(File("OPEN.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("OPEN.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    QCOMPARE(w.windowTitle(), QStringLiteral("Vorn(TM) - Generate font from dot matrix data"));
    QCOMPARE(w.PathBox()->text().toStdString(), File("OPEN.DMF"));
    QCOMPARE(w.Field(DmfField::GridWidth)->text(), QStringLiteral("120"));
    // The file has no key for the height, so 100 shows what a missing key gives, while 120 and 1
    // are read from the file.
    QCOMPARE(w.Field(DmfField::GridHeight)->text(), QStringLiteral("100"));
    QCOMPARE(w.Field(DmfField::Baseline)->text(), QStringLiteral("1"));
    QCOMPARE(w.TypeList()->count(), 3);
    QCOMPARE(w.TypeList()->itemText(2), QStringLiteral("Weird Lemon"));
    QVERIFY(w.SaveDataButton()->isEnabled());
    // The preview keeps its own parameters, so a window that fills its fields but forgets the
    // preview is caught here.
    QCOMPARE(w.Preview()->Parameters().PixelGridWidth, 120);
  }

  void fieldsTakeTheirRangeDecimalsAndSteps() {
    WriteAll(File("FIELDS.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("FIELDS.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    w.show();
    // Focus moves only in a window that is shown, and the fields take their values when the focus
    // leaves them.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* track = w.Field(DmfField::TrackKern);
    track->setFocus();
    track->setText(QStringLiteral("1.23456"));
    w.Field(DmfField::SlantDot)->setFocus();  // leaving it
    // The digits after the third decimal are cut off, not rounded: rounding 1.23456 would give
    // 1.235.
    QCOMPARE(track->text(), QStringLiteral("1.234"));
    QCOMPARE(w.Values().TrackKernInPixels, 1.234);
    QVERIFY(!track->hasSelectedText());  // only the focused box shows a selection
    QLineEdit* grid = w.Field(DmfField::GridHeight);
    grid->setFocus();
    grid->setText(QStringLiteral("5000"));
    // Return applies the value without leaving the box: 5000 is brought down to the upper limit of
    // 300, and the box selects its new text.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->text(), QStringLiteral("300"));
    QCOMPARE(grid->selectedText(), QStringLiteral("300"));
    QCOMPARE(w.Preview()->Parameters().PixelGridHeight, 300);
    // The up-down control steps the integer part, focuses and selects the field.
    w.UpButton(DmfField::TrackKern)->click();
    // The field held 1.234. Stepping up gives 2 and not 2.234, so the fraction is dropped along
    // with the step.
    QCOMPARE(track->text(), QStringLiteral("2"));
    QVERIFY(track->hasFocus());
    QCOMPARE(track->selectedText(), QStringLiteral("2"));
    w.DownButton(DmfField::DotWidth)->click();
    // Down from 88, the value used when the file has no key for the dot width.
    QCOMPARE(w.Field(DmfField::DotWidth)->text(), QStringLiteral("87"));
    w.UpButton(DmfField::GridHeight)->click();
    // The field already stands at its limit of 300, so a further step up leaves it there.
    QCOMPARE(grid->text(), QStringLiteral("300"));
    // Setting the index from code emits the same change signal as a user's choice, so values and
    // preview must both follow.
    w.TypeList()->setCurrentIndex(1);
    QCOMPARE(w.Values().DotType, vorn::DmfDotType::Ellipse);
    QCOMPARE(w.Preview()->Parameters().DotType, vorn::DmfDotType::Ellipse);
    w.StandardSubrsBox()->click();
    QVERIFY(w.Values().IncludeStandardSubroutines);
  }

  // Three values tell the steps apart: 40 is saved to the file, 20 exists only in the window, and
  // after the revert 40 must be back. A revert that did nothing would leave 20.
  void saveDataWritesTheKeysAndRevertReadsThemAgain() {
    WriteAll(File("SAVE.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("SAVE.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    w.Field(DmfField::DotHeight)->setText(QStringLiteral("40"));
    // setText() does not emit editingFinished, and this window is never shown, so no focus change
    // would emit it either. Without the signal sent by hand the window would not take the value.
    emit w.Field(DmfField::DotHeight)->editingFinished();
    w.SaveDataButton()->click();
    QCOMPARE(vorn::ReadDmfSettings(File("SAVE.DMF")).DotHeight, 40);
    // Saving the settings must leave the character data in the same file intact.
    QCOMPARE(vorn::ReadDmfText(ReadAll(File("SAVE.DMF"))).Chars.size(), std::size_t{2});

    w.Field(DmfField::DotHeight)->setText(QStringLiteral("20"));
    emit w.Field(DmfField::DotHeight)->editingFinished();
    // Switches the button directly, without the Alt key that the next two tests press.
    w.SetRevertMode(true);
    QCOMPARE(w.CloseButton()->text(), QStringLiteral("&Revert"));
    w.CloseButton()->click();
    QCOMPARE(w.CloseButton()->text(), QStringLiteral("Close"));
    QCOMPARE(w.Field(DmfField::DotHeight)->text(), QStringLiteral("40"));  // read again
    QVERIFY(host.messages.empty());
  }

  void altHeldTurnsCloseIntoRevert() {
    WriteAll(File("ALT.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("ALT.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    w.show();
    w.activateWindow();
    // The key state belongs to an active window, so the test waits for activation before it
    // presses Alt.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyPress(w.Field(DmfField::GridWidth), Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(w.RevertMode());
    QCOMPARE(w.CloseButton()->text(), QStringLiteral("&Revert"));
    // Released without a modifier, as the key is no longer down; the button must change back at
    // once.
    QTest::keyRelease(w.Field(DmfField::GridWidth), Qt::Key_Alt);
    QVERIFY(!w.RevertMode());
    QCOMPARE(w.CloseButton()->text(), QStringLiteral("Close"));
  }

  // Alt+R clicks "&Revert" a moment after the key, when Alt is often up
  // again: it still reverts, and the window stays open.
  void altRRevertsEvenWhenAltIsUpBeforeTheClick() {
    WriteAll(File("ALTR.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("ALTR.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* grid = w.Field(DmfField::GridWidth);
    grid->setFocus();
    grid->setText(QStringLiteral("55"));
    // Tab leaves the box, which applies 55 to the window's values. The file is not saved, so it
    // still says 120 and a later 120 can only come from reading it again.
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(w.Values().PixelGridWidth, 55);
    // Tab moved the focus on, and a real keyboard would send the next keys to whichever widget has
    // it now.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focused, Qt::Key_R, Qt::AltModifier);
    QTest::keyRelease(focused, Qt::Key_Alt);
    // The click arrives later through the event loop, so the check has to keep processing events
    // until the text changes; a plain comparison would run too early.
    QTRY_COMPARE(grid->text(), QStringLiteral("120"));  // read again from the file
    QCOMPARE(w.Values().PixelGridWidth, 120);
    QVERIFY(w.isVisible());
    QCOMPARE(w.CloseButton()->text(), QStringLiteral("Close"));
    // Enter on a focused button presses it; without Alt Close closes.
    w.SaveDataButton()->setFocus();
    QTest::keyClick(w.SaveDataButton(), Qt::Key_Return);
    // The sample data has no DMFSlantDot key, so finding it proves that the button wrote the file.
    QVERIFY(ReadAll(File("ALTR.DMF")).find("DMFSlantDot = 0") != std::string::npos);  // saved all ten keys
    w.CloseButton()->setFocus();
    // Qt tells the keypad's Enter from the main Return key; the button above was pressed with
    // Return, this one with Enter.
    QTest::keyClick(w.CloseButton(), Qt::Key_Enter);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!w.ImportFlag());
  }

  void saveAlwaysDisablesSaveDataAndCloseSaves() {
    WriteAll(File("ALWAYS.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("ALWAYS.DMF");
    vorn::test::ScriptedHost host;
    DmfGenerationWindow w(s, host, {});
    w.SaveAlwaysBox()->click();
    // The setting changes with the click itself, not only when the window closes.
    QCOMPARE(s.SaveAlways, 1);
    QVERIFY(!w.SaveDataButton()->isEnabled());
    w.Field(DmfField::SlantOffset)->setText(QStringLiteral("-12"));
    emit w.Field(DmfField::SlantOffset)->editingFinished();
    w.CloseButton()->click();
    // Close reports Rejected even though it saves: the result and ImportFlag() say whether
    // something was generated, not whether the file was written.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.ImportFlag());
    QCOMPARE(vorn::ReadDmfSettings(File("ALWAYS.DMF")).SlantUnitsPerPixel, -12);
  }

  // With FontOpen returning false, Generate must stop at the message. CodeTextPath still names a
  // real place, so the last check would notice code text written in spite of it.
  void generateNeedsAFont() {
    WriteAll(File("GEN.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("GEN.DMF");
    vorn::test::ScriptedHost host;
    vorn::ui::DmfGenerationHooks hooks;
    hooks.FontOpen = [] { return false; };
    hooks.CodeTextPath = [this] { return File("CODE.TXT"); };
    DmfGenerationWindow w(s, host, hooks);
    w.GenerateButton()->click();
    QCOMPARE(host.messages.size(), std::size_t{1});
    QCOMPARE(host.messages[0].text,
             std::string("Cannot import code text if no font opened.\n\nOpen a font first and then try again."));
    QCOMPARE(host.messages[0].title, std::string("Generate font"));
    QCOMPARE(host.messages[0].style, vorn::mb::IconInformation);
    QVERIFY(!w.ImportFlag());
    QVERIFY(!QFile::exists(QString::fromStdString(File("CODE.TXT"))));
  }

  // The generation processes the window's events for every character: a
  // click on Close, Generate or Save data, Esc or the close box meanwhile
  // does nothing, and the generation ends as it began.
  void buttonsWaitWhileTheGenerationRuns() {
    WriteAll(File("BUSY.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("BUSY.DMF");
    s.SaveAlways = 1;
    // The generation calls DoEvents() on its host while it works, which makes that call the place
    // to slip in clicks in the middle of a run.
    struct BusyHost : vorn::test::ScriptedHost {
      std::function<void()> during;
      bool DoEvents() override {
        // The function is taken out before it is called. If one of its clicks led to another
        // DoEvents() it would not run again, and an empty member afterwards proves that it ran
        // once.
        if (during) std::exchange(during, nullptr)();
        return ScriptedHost::DoEvents();
      }
    } host;
    vorn::ui::DmfGenerationHooks hooks;
    hooks.FontOpen = [] { return true; };
    // Counts the requests for an output path. A second generation started by the inner click would
    // ask again and make this 2.
    int codeTextAsked = 0;
    hooks.CodeTextPath = [&] {
      ++codeTextAsked;
      return File("BUSY.TXT");
    };
    DmfGenerationWindow w(s, host, hooks);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    host.during = [&] {
      w.Field(DmfField::GridWidth)->setText(QStringLiteral("50"));
      w.CloseButton()->click();
      w.GenerateButton()->click();
      w.SaveDataButton()->click();
      QTest::keyClick(&w, Qt::Key_Escape);
      w.close();
      // On failure this returns from the lambda only, but Qt Test still records the test as
      // failed.
      QVERIFY(w.isVisible());
    };
    w.GenerateButton()->click();
    QVERIFY(!host.during);  // it ran
    QCOMPARE(codeTextAsked, 1);
    QVERIFY(w.ImportFlag());
    // Accepted, although Close, Esc and close() came during the run: had one of them taken effect,
    // the window would have ended as Rejected.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
  }

  void generateWritesTheCodeTextWithTheShownValues() {
    WriteAll(File("GEN2.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("GEN2.DMF");
    vorn::test::ScriptedHost host;
    vorn::ui::DmfGenerationHooks hooks;
    hooks.FontOpen = [] { return true; };
    hooks.CodeTextPath = [this] { return File("CODE2.TXT"); };
    DmfGenerationWindow w(s, host, hooks);
    w.Field(DmfField::TrackKern)->setText(QStringLiteral("0"));  // not saved: the window's value counts
    emit w.Field(DmfField::TrackKern)->editingFinished();
    w.GenerateButton()->click();
    QVERIFY(w.ImportFlag());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const std::string code = ReadAll(File("CODE2.TXT"));
    // The width 240 is two grid cells of 120, with nothing added for the track kern of 0 set in
    // the window.
    QVERIFY2(code.find("CharString_/A\r\n 0 240 hsbw\r\n") != std::string::npos, code.c_str());
    QCOMPARE(host.status, "Temp file: " + File("CODE2.TXT"));
    // The file has no key for the track kern and still reads as 1.0, so generating used the
    // window's 0 without saving it.
    QCOMPARE(vorn::ReadDmfSettings(File("GEN2.DMF")).TrackKernInPixels, 1.0);
  }

  // A folder without dot matrix files: the window opens on DMFEDIT.DMF in
  // the program folder, which does not exist yet.
  void editAsksToCreateAMissingFile() {
    // One round of the question: the answer given, then whether the file must exist and whether
    // the editor must have been opened afterwards. No opens the editor without creating the file;
    // Cancel does neither.
    struct Case {
      int answer;
      bool created, opened;
    };
    // Yes has to come last. All rounds share one path in the program folder, and a file created
    // earlier would keep the question from being asked again.
    const Case cases[] = {{vorn::answer::Cancel, false, false}, {vorn::answer::No, false, true},
                          {vorn::answer::Yes, true, true}};
    const std::string expected = (folders_.Home() + "/DMFEDIT.DMF").toStdString();
    for (const Case& c : cases) {
      // A fresh folder for each round, so neither GONE.DMF nor another dot matrix file is there to
      // open.
      QTemporaryDir empty;
      vorn::GenDMFSettings s;
      s.DMFFolder = empty.path().toStdString();
      s.DMFName = "GONE.DMF";
      s.SaveAlways = 0;
      vorn::test::ScriptedHost host;
      host.answers.push_back(c.answer);
      std::vector<std::string> opened;
      vorn::ui::DmfGenerationHooks hooks;
      hooks.OpenEditor = [&](const std::string& path) { opened.push_back(path); };
      DmfGenerationWindow w(s, host, hooks);
      QCOMPARE(w.DmfPath(), expected);
      w.EditButton()->click();
      QCOMPARE(host.messages.size(), std::size_t{1});
      QCOMPARE(host.messages[0].text, expected + "\nThis file does not exist.\nDo you want to create it?");
      QCOMPARE(host.messages[0].style, vorn::mb::YesNoCancel | vorn::mb::IconQuestion);
      QCOMPARE(QFile::exists(QString::fromStdString(expected)), c.created);
      QCOMPARE(opened, c.opened ? std::vector<std::string>{expected} : std::vector<std::string>{});
      if (c.created) {
        const vorn::DmfDocument d = vorn::ReadDmfText(ReadAll(expected));
        // The created file is not blank: it already holds two characters and reads with the usual
        // dot width of 88.
        QCOMPARE(d.Chars.size(), std::size_t{2});
        QCOMPARE(vorn::ReadDmfSettings(expected).DotWidth, 88);
      }
    }
    QFile::remove(QString::fromStdString(expected));
  }

  void chooseTakesAnotherFileAndCreatesAnEmptyOne() {
    WriteAll(File("FIRST.DMF"), Dmf);
    vorn::GenDMFSettings s = Remembered("FIRST.DMF");
    vorn::test::ScriptedHost host;
    // The hook captures these by reference, so changing answer later makes the same window's next
    // click return another path.
    std::string answer = File("OTHER.DMF"), askedTitle, askedCurrent;
    vorn::ui::DmfGenerationHooks hooks;
    hooks.ChooseFile = [&](const std::string& title, const std::string& current) {
      askedTitle = title;
      askedCurrent = current;
      return answer;
    };
    DmfGenerationWindow w(s, host, hooks);
    w.ChooseButton()->click();
    QCOMPARE(askedTitle, std::string("Vorn(TM) - Open dot matrix file..."));
    QCOMPARE(askedCurrent, File("FIRST.DMF"));
    QCOMPARE(s.DMFName, std::string("OTHER.DMF"));
    QCOMPARE(w.PathBox()->text().toStdString(), File("OTHER.DMF"));
    QCOMPARE(w.Field(DmfField::GridWidth)->text(), QStringLiteral("120"));  // the values it was created with
    // OTHER.DMF did not exist before the click, so its two characters come from the file the
    // window created.
    QCOMPARE(vorn::ReadDmfText(ReadAll(File("OTHER.DMF"))).Chars.size(), std::size_t{2});
    answer = "a.b";  // shorter than 5 characters: nothing changes
    w.ChooseButton()->click();
    QCOMPARE(s.DMFName, std::string("OTHER.DMF"));
  }

  // Tools > "&Generate from dot matrix..." without a font: the new font,
  // the window with Cut and Copy disabled, then the import.
  void theToolsEntryGeneratesIntoTheNewFont() {
    WriteAll(File("MENU.DMF"), Dmf);
    vorn::ui::MainWindow w;
    // Answers every message box at once; a real one would wait for a user and stop the test.
    w.Host().SetMessageHandler([](std::string_view, int, std::string_view) { return vorn::answer::Ok; });
    w.StartUp("");
    w.About()->hide();
    w.Session().Config().GenDMF = Remembered("MENU.DMF");
    QAction* entry = w.Action("tools.generateFromDotMatrix");
    QVERIFY(entry->isEnabled());
    // Both start as true, so finding them false later proves that the runner was called and saw
    // the entries disabled.
    bool cutDuring = true, copyDuring = true;
    // Stands in for running the dialog modally: it receives the window, clicks Generate itself and
    // hands the result back to the main window. Any dialog of another type is turned away as
    // Rejected.
    w.SetDialogRunner([&](QDialog& dialog) {
      auto* window = qobject_cast<DmfGenerationWindow*>(&dialog);
      if (!window) return int(QDialog::Rejected);
      cutDuring = w.Action("edit.cut")->isEnabled();
      copyDuring = w.Action("edit.copy")->isEnabled();
      window->GenerateButton()->click();
      return window->result();
    });
    entry->trigger();
    QVERIFY(!cutDuring);
    QVERIFY(!copyDuring);
    QVERIFY(w.Action("edit.copy")->isEnabled());
    const vorn::FontModel& font = w.Session().Font();
    // A lookup gives the line of the charstring, or 0 when there is none. On failure the status
    // line is printed, as it may tell why the import stopped.
    QVERIFY2(font.FindCharStringLine("/A") > 0, w.StatusLine()->text().toUtf8().constData());
    QCOMPARE(font.FindCharStringLine("/period"), 0);  // the template's are replaced
    // The two characters of the sample data, /A and /.notdef.
    QCOMPARE(font.CharStringCount, 2);
    QCOMPARE(font.SubrCount, 1);
  }
};

QTEST_MAIN(DmfGenerationWindowTest)
#include "dmf_generation_window_test.moc"
