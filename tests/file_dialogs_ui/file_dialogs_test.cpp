/*
 * Exercises the font Open dialog, the loader that keeps it between uses, the filter conversion and
 * the Save window by working their real controls with clicks, key events and row changes. Tests of
 * the Open dialog build a temporary folder, hand it over with SetFolder and then compare the
 * lists, the name field and the chosen path. Tests of the loader put a Runner in place of a user,
 * and it works the dialog and returns its result code. Save window tests start from a
 * rules::Window built from mode flags and check the answer. Focus and shortcuts depend on an
 * active window, so ShowActive comes before those checks.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/save_check.h"
#include "app/settings.h"
#include "app/ui/file_dialogs.h"
#include "core/host.h"
#include "tests/support/real_fonts.h"

using namespace vorn;
namespace rules = vorn::save_window_rules;

namespace {

// A folder of small PFB heads with their names in them.
void WriteFonts(const QString& folder, int count, const QString& prefix = QStringLiteral("f")) {
  // With the default prefix, number 7 becomes "f007.pfb". The padding to three digits makes name
  // order equal number order, so row 30 of a sorted list is f030.pfb.
  for (int i = 0; i < count; ++i) {
    QFile file(QStringLiteral("%1/%2%3.pfb").arg(folder, prefix).arg(i, 3, 10, QLatin1Char('0')));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length 6 is given because the bytes contain zeros, at which a plain C string would end.
    // The number in the font name is not padded: f007.pfb holds "Font7", which lets a test tell a
    // file name from a font name.
    file.write(QByteArray("\x80\x01\x00\x01\x00\x00", 6) + "/FontName /Font" + QByteArray::number(i) + " def\r");
  }
}

// Leaves an empty file, for tests where the name alone matters.
void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// The dialog on screen and active, so that focus and shortcuts work.
void ShowActive(QWidget& w) {
  // Activation arrives as an event after show(), so the wait is needed before a caller may check
  // hasFocus() or send a shortcut. A failed QVERIFY here leaves this helper, not the calling test,
  // which runs on with the failure recorded.
  w.show();
  QApplication::setActiveWindow(&w);
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

// QtTest runs the private slots in the order they are declared. The class has no fields, so a test
// can rely on nothing from an earlier one.
class FileDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void WindowsFiltersBecomeQtFilters() {
    // The input holds descriptions and patterns in turn, split at '|'. A pattern comes out in
    // upper and lower case, so "*.pfb" gives "*.PFB *.pfb", and it replaces a pattern in brackets
    // at the end of the description. Other brackets, as in "(TM)", stay. "*.*" becomes "*", which
    // in Qt also matches names without a dot. An empty string gives an empty list.
    const std::pair<const char*, QStringList> cases[] = {
        {"PS Type 1 fonts (*.PFB)|*.pfb|All Files (*.*)|*.*",
         {QStringLiteral("PS Type 1 fonts (*.PFB *.pfb)"), QStringLiteral("All Files (*)")}},
        {"Vorn(TM) encodings (*.VRE)|*.VRE", {QStringLiteral("Vorn(TM) encodings (*.VRE *.vre)")}},
        {"Both|*.PFB;*.PFM", {QStringLiteral("Both (*.PFB *.pfb *.PFM *.pfm)")}},
        {"PS Type 1 fonts (*.PFB)|*.pfb;*.pfa;*.t1|All Files (*.*)|*.*",
         {QStringLiteral("PS Type 1 fonts (*.PFB *.pfb *.PFA *.pfa *.T1 *.t1)"), QStringLiteral("All Files (*)")}},
        {"", {}},
    };
    for (const auto& [windows, qt] : cases) QCOMPARE(ui::QtNameFilters(windows), qt);
  }

  void FocusFrameFollowsTheFocusedControl() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 3);
    // The first argument is the number of files up to which the font names are read without being
    // asked for. Three files are well under 100, so the Names list is filled and can be tried as a
    // focus target.
    ui::OpenFontDialog dialog(100, 1);
    dialog.SetFolder(dir.path().toStdString());
    ShowActive(dialog);
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.NameField(), dialog.Files(), dialog.Names(),
                                                            dialog.Drives(), dialog.OkButton()}) {
      control->setFocus(Qt::TabFocusReason);
      QVERIFY(control->hasFocus());
      QVERIFY(dialog.FocusFrame()->isVisible());
      // The frame has the size of the control and sits two pixels right and down: a control at
      // (10, 20) has its frame at (12, 22).
      QCOMPARE(dialog.FocusFrame()->geometry(), control->geometry().translated(2, 2));
    }
    // Nothing of the dialog focused: no frame.
    QWidget other;
    // The dialog itself stays shown behind the other window, so a hidden frame here comes from the
    // lost focus and not from a hidden parent.
    ShowActive(other);
    QVERIFY(!dialog.FocusFrame()->isVisible());
  }

  void DrivesAndFoldersMoveToTheCurrentFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    WriteFonts(dir.path(), 2);
    // Five files here against two in the parent: the counts alone tell which folder is being
    // listed.
    WriteFonts(dir.path() + QStringLiteral("/sub"), 5, QStringLiteral("s"));
    ui::OpenFontDialog dialog(100, 1);
    dialog.SetFolder(dir.path().toStdString());
    ShowActive(dialog);
    QCOMPARE(dialog.Files()->count(), 2);
    // The current folder is selected in its tree, its subfolder after it.
    QListWidget* folders = dialog.Folders();
    // Rows are taken relative to the current one, since the number of folders above it depends on
    // where the temporary folder lies. trimmed() keeps the checks free of any indent in the list.
    const int current = folders->currentRow();
    QCOMPARE(folders->item(current)->text().trimmed(), QDir(dir.path()).dirName());
    QCOMPARE(folders->item(current + 1)->text().trimmed(), QStringLiteral("sub"));
    QCOMPARE(dialog.Drives()->itemText(0), QStringLiteral("/"));
    QVERIFY(dialog.Drives()->currentIndex() >= 0);

    // A folder chosen in the list opens on OK instead of a file.
    folders->setCurrentRow(current + 1);
    // Selecting the row has not moved the dialog yet. OK does that and must neither accept nor
    // close, which is why visibility is checked first.
    dialog.OkButton()->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(QString::fromStdString(dialog.Folder()), dir.path() + QStringLiteral("/sub"));
    QCOMPARE(dialog.Files()->count(), 5);
    QCOMPARE(dialog.Names()->count(), 5);
    // After a change of folder the field holds the pattern again, so no file name from the former
    // folder is left to open.
    QCOMPARE(dialog.NameField()->text(), QStringLiteral("*.pfb;*.pfa;*.t1"));

    // The root entry of the drive list moves to the root.
    dialog.Drives()->setCurrentIndex(0);
    // QComboBox emits activated() for a choice by the user, not for setCurrentIndex(), so the test
    // sends the signal itself.
    emit dialog.Drives()->activated(0);
    QCOMPARE(QString::fromStdString(dialog.Folder()), QStringLiteral("/"));
    QCOMPARE(dialog.FolderLabel()->text(), QStringLiteral("/"));
  }

  void ChosenFileIsTheFourthRowAndNamesFollow() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 60);
    ui::OpenFontDialog dialog(100, 1);
    dialog.SetFolder(dir.path().toStdString());
    // The height must be too small for 60 rows. If they all fitted, the list could not scroll and
    // row 27 would never reach the top.
    dialog.resize(600, 400);
    ShowActive(dialog);
    QCOMPARE(dialog.Names()->count(), 60);
    dialog.Names()->setCurrentRow(30);
    QCOMPARE(dialog.Files()->currentRow(), 30);
    QCOMPARE(dialog.NameField()->text(), QStringLiteral("f030.pfb"));
    // indexAt near the corner gives the topmost visible row. With row 30 chosen, rows 27, 28 and
    // 29 stand above it, which makes it the fourth.
    QCOMPARE(dialog.Files()->indexAt(QPoint(1, 1)).row(), 27);
    // And the other way round.
    dialog.Files()->setCurrentRow(40);
    QCOMPARE(dialog.Names()->currentItem()->text(), QStringLiteral("Font40"));
    // The same rule in the other list: 40 - 3 = 37.
    QCOMPARE(dialog.Names()->indexAt(QPoint(1, 1)).row(), 37);
  }

  void TildeNamesShowTheirLongName() {
    QTemporaryDir dir;
    Touch(dir.path() + QStringLiteral("/LONGNA~1.PFB"));
    Touch(dir.path() + QStringLiteral("/plain.pfb"));
    ui::OpenFontDialog dialog(100, 1);
    std::vector<std::string> asked;
    // Installed before SetFolder, so it is in place when the first row is selected. It records the
    // paths asked for, which lets the test check how often and with what the dialog asks.
    dialog.SetLongNameQuery([&](const std::string& path) {
      asked.push_back(path);
      return std::string("Long Name & Co.pfb");
    });
    dialog.SetFolder(dir.path().toStdString());
    dialog.Files()->setCurrentRow(0);
    // A single '&' in the label would mark a shortcut letter, so the one in the long name has to
    // be doubled. The '&' before "Name" is such a mark and stays single.
    QCOMPARE(dialog.NameFieldLabel()->text(), QStringLiteral("File &Name: Long Name && Co.pfb"));
    QCOMPARE(asked, std::vector<std::string>{(dir.path() + QStringLiteral("/LONGNA~1.PFB")).toStdString()});
    dialog.Files()->setCurrentRow(1);
    QCOMPARE(dialog.NameFieldLabel()->text(), QStringLiteral("File &Name:"));
    // Still one query: a name without a tilde is not looked up, and the label drops the long name
    // of the row before.
    QCOMPARE(asked.size(), std::size_t{1});
  }

  void AltAReadsTheNames() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 4);
    // Four files exceed the limit of 2, so the Names list starts empty and the shortcut has
    // something to do.
    ui::OpenFontDialog dialog(2, 1);
    dialog.SetFolder(dir.path().toStdString());
    ShowActive(dialog);
    QCOMPARE(dialog.Names()->count(), 0);
    // The key goes to the dialog, not to a control, as the shortcut must work wherever the focus
    // is. It reads the names despite the limit and moves the focus to their list.
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(dialog.Names()->count(), 4);
    QVERIFY(dialog.Names()->hasFocus());
    QCOMPARE(dialog.Names()->item(2)->text(), QStringLiteral("Font2"));
  }

  void OkOpensTheNamedFile() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 2);
    // The .pfm is outside the pattern, so it is not among the listed files and can be reached by
    // typing its name.
    Touch(dir.path() + QStringLiteral("/metric.pfm"));
    ui::OpenFontDialog dialog(100, 1);
    dialog.SetFolder(dir.path().toStdString());
    ShowActive(dialog);
    dialog.Files()->setCurrentRow(0);
    // Named but of another type: that file, not the selected one.
    dialog.NameField()->setText(QStringLiteral("metric.pfm"));
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.ChosenPath()), dir.path() + QStringLiteral("/metric.pfm"));

    // A missing name: the message, and the dialog stays.
    ShowActive(dialog);
    // The result is still Accepted from the first half. Without this reset the last check could
    // not show that the missing file was refused.
    dialog.setResult(QDialog::Rejected);
    QString message;
    // The message box runs its own event loop inside click(), so the closing has to be queued
    // beforehand. If no box comes up, message stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        message = box->text();
        box->accept();
      }
    });
    dialog.NameField()->setText(QStringLiteral("gone.pfb"));
    dialog.OkButton()->click();
    QCOMPARE(message, QStringLiteral("File 'gone.pfb' not found"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  void DialogStaysLoadedUntilDropped() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")));
    // Both folders get an f000.pfb, so the paths below differ in the folder alone and show which
    // one the dialog was in.
    WriteFonts(dir.path() + QStringLiteral("/a"), 3);
    WriteFonts(dir.path(), 1);
    Settings settings;
    settings.OpenDlg.EnhancedOpenDialog = 1;
    ui::QtFileDialogs dialogs(nullptr, settings);
    int shown = 0;
    QString field;
    // Takes the place of a user at the dialog; EnhancedOpen turns the returned result code into Ok
    // and Path. The cast holds because EnhancedOpen passes an OpenFontDialog.
    dialogs.Runner = [&](QDialog& d) {
      ++shown;
      auto& open = static_cast<ui::OpenFontDialog&>(d);
      // Read before anything is touched, so it is what a user would find on opening.
      field = open.NameField()->text();
      // Just the first run changes the folder. The later ones take the first file wherever the
      // dialog happens to be.
      if (shown == 1) open.SetFolder((dir.path() + QStringLiteral("/a")).toStdString());
      open.Files()->setCurrentRow(0);
      open.Accept();
      return open.result();
    };
    EnhancedOpenResult r = dialogs.EnhancedOpen(dir.path().toStdString(), {});
    QVERIFY(r.Ok);
    QCOMPARE(QString::fromStdString(r.Path), dir.path() + QStringLiteral("/a/f000.pfb"));
    // Again: the folder it was left in, the pattern in the name field.
    r = dialogs.EnhancedOpen(dir.path().toStdString(), {});
    // The call passed the top folder again, yet the file comes from "/a": while the dialog is
    // loaded, the folder it was left in wins over the argument.
    QCOMPARE(field, QStringLiteral("*.pfb;*.pfa;*.t1"));
    QCOMPARE(QString::fromStdString(r.Path), dir.path() + QStringLiteral("/a/f000.pfb"));
    QVERIFY(dialogs.EnhancedOpenDialogLoaded());
    // Switched off in the Settings dialog: unloaded; the next use starts afresh.
    dialogs.DropEnhancedOpenDialog();
    QVERIFY(!dialogs.EnhancedOpenDialogLoaded());
    r = dialogs.EnhancedOpen(dir.path().toStdString(), {});
    // A new dialog has no folder of its own to return to, so the argument counts again.
    QCOMPARE(QString::fromStdString(r.Path), dir.path() + QStringLiteral("/f000.pfb"));
    QCOMPARE(shown, 3);
  }

  void TypingIntoANameFieldChangesNothing() {
    rules::Window w = rules::Open(save_window::FontChanged | save_window::FromSaveCheck, "a.pfb", "/f", "a.pfm", "/f");
    ui::SaveWindow dialog(w, "Vorn(TM) - Save", {});
    dialog.show();
    dialog.FontName()->setFocus();
    QTest::keyClicks(dialog.FontName(), "xyz");
    QTest::keyClick(dialog.FontName(), Qt::Key_Backspace);
    QCOMPARE(dialog.FontName()->text(), QStringLiteral("a.pfb"));
    // The field refuses changes to its text but still takes cursor keys, so a long name can be
    // read to its ends.
    QTest::keyClick(dialog.FontName(), Qt::Key_Home);
    QCOMPARE(dialog.FontName()->cursorPosition(), 0);
    // No metric flag was passed, so there are no metrics to save. "Don't save" is available
    // because of FromSaveCheck; the next test opens without that flag and finds it disabled.
    QVERIFY(!dialog.MetricBox()->isEnabled());
    QVERIFY(dialog.DontSaveButton()->isEnabled());
  }

  void BrowseFillsBothFramesAndSaveAnswers() {
    rules::Window w = rules::Open(save_window::FontChanged | save_window::MetricsChanged |
                                      save_window::MetricDataExists,
                                  "a.pfb", "/f", "a.pfm", "/f");
    // Plays the file dialog behind ">>": it writes the choice "/fonts/name.pfb" into w, and the
    // Save window then shows it. w must therefore outlive the dialog. The inner function answers
    // whether a folder exists, here just for "/fonts/PFM", which is why the metrics go there and
    // not to "/fonts".
    ui::SaveWindow dialog(w, "Vorn(TM) - Save", [&](rules::Which which) {
      rules::ApplyChoice(w, which, "/fonts", "name.pfb", [](const std::string& f) { return f == "/fonts/PFM"; });
    });
    dialog.show();
    QVERIFY(!dialog.DontSaveButton()->isEnabled());
    dialog.FontBrowse()->click();
    QCOMPARE(dialog.MetricFolder()->text(), QStringLiteral("/fonts/PFM"));
    dialog.MetricBox()->setChecked(false);
    dialog.SaveButton()->click();
    QCOMPARE(dialog.Answer(), save_window::SaveFontOnly);
    // With the metrics box already cleared, nothing is left to save.
    dialog.FontBox()->setChecked(false);
    QVERIFY(!dialog.SaveButton()->isEnabled());
  }

  // Return answers on every opening of the Save window: a focused button,
  // else "S&ave" while it can save, else "Cancel"; Esc cancels.
  void SaveWindowAnswersTheKeyboard() {
    // Opening leaves the focus where the window itself puts it; the other two move it to a button
    // before the keys are sent.
    enum Focus { Opening, OnCancel, OnDontSave };
    struct Case {
      // Printed when a check fails, as the loop would otherwise not show which case it was.
      const char* what;
      int mode;
      Focus focus;
      std::vector<Qt::Key> keys;
      int answer;
    };
    const int fromCheck = save_window::FromSaveCheck;
    const int font = save_window::FontChanged;
    const int both = save_window::FontChanged | save_window::MetricsChanged | save_window::MetricDataExists;
    // The third case follows a change of the default button: with mode 0 Return would cancel, but
    // Space checks the font box, Save becomes possible, and the same Return now gives
    // SaveFontOnly.
    const Case cases[] = {
        {"no changes, Return", 0, Opening, {Qt::Key_Return}, answer::Cancel},
        {"no changes with metric data, Enter", save_window::MetricDataExists, Opening, {Qt::Key_Enter},
         answer::Cancel},
        {"no changes, Space checks the font, Return saves it", 0, Opening, {Qt::Key_Space, Qt::Key_Return},
         save_window::SaveFontOnly},
        {"font changed, Return", font, Opening, {Qt::Key_Return}, save_window::SaveFontOnly},
        {"both changed, Return", both, Opening, {Qt::Key_Return}, answer::Yes},
        {"save check, Esc", fromCheck | both, Opening, {Qt::Key_Escape}, answer::Cancel},
        {"Return on a focused Cancel", font, OnCancel, {Qt::Key_Return}, answer::Cancel},
        {"Return on a focused Don't save", fromCheck | font, OnDontSave, {Qt::Key_Return}, answer::No},
    };
    for (const Case& c : cases) {
      rules::Window w = rules::Open(c.mode, "a.pfb", "/f", "a.pfm", "/f");
      ui::SaveWindow dialog(w, "Vorn(TM) - Save", {});
      ShowActive(dialog);
      QVERIFY2(dialog.FontBox()->hasFocus(), c.what);
      // Cancel is found as the last push button among the dialog's children. A button added behind
      // it would be focused in its place.
      if (c.focus == OnCancel)
        dialog.findChildren<QPushButton*>().last()->setFocus();
      else if (c.focus == OnDontSave)
        dialog.DontSaveButton()->setFocus();
      // The focus is looked up again for every key, since an earlier key may have moved it.
      for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
      QVERIFY2(!dialog.isVisible(), c.what);
      QVERIFY2(dialog.Answer() == c.answer, c.what);
    }
  }

  // Return on a focused ">>" runs it, and the keyboard goes to "S&ave".
  void SaveWindowReturnOnBrowse() {
    rules::Window w = rules::Open(save_window::FontChanged, "a.pfb", "/f", "a.pfm", "/f");
    int browsed = 0;
    ui::SaveWindow dialog(w, "Vorn(TM) - Save", [&](rules::Which) { ++browsed; });
    ShowActive(dialog);
    dialog.FontBrowse()->setFocus();
    QTest::keyClick(dialog.FontBrowse(), Qt::Key_Return);
    // Exactly one call: Return must run the focused button once and not answer the window as well.
    QCOMPARE(browsed, 1);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.SaveButton()->hasFocus());
  }

  // Each opening of the enhanced Open dialog starts in the name field;
  // Return there opens the file named, Esc cancels.
  void EnhancedOpenAnswersTheKeyboard() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 3);
    Settings settings;
    ui::QtFileDialogs dialogs(nullptr, settings);
    int shown = 0;
    // Gathers the check over both openings and is tested after them. QVERIFY cannot stand in the
    // Runner, because it leaves with a plain return and the lambda has to return an int.
    bool startedInNameField = true;
    dialogs.Runner = [&](QDialog& d) {
      auto& open = static_cast<ui::OpenFontDialog&>(d);
      ShowActive(open);
      startedInNameField = startedInNameField && open.NameField()->hasFocus();
      if (++shown == 1) {
        // Left with the keyboard elsewhere.
        open.Files()->setFocus();
        QTest::keyClick(open.Files(), Qt::Key_Escape);
      } else {
        // A name typed beside the pattern would bring up a message: closed
        // at once, the check below fails instead of waiting.
        QTimer::singleShot(0, [] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
        });
        // Nothing is cleared first. The name comes out right if the pattern is selected on
        // opening, so that the first letter replaces it.
        QTest::keyClicks(open.NameField(), "f001.pfb");
        QTest::keyClick(open.NameField(), Qt::Key_Return);
      }
      // -1 is neither Rejected (0) nor Accepted (1), so a dialog that failed to close is not taken
      // for one that answered.
      return open.isVisible() ? -1 : open.result();
    };
    EnhancedOpenResult r = dialogs.EnhancedOpen(dir.path().toStdString(), {});
    QVERIFY(!r.Ok);
    r = dialogs.EnhancedOpen(dir.path().toStdString(), {});
    QVERIFY(startedInNameField);
    QVERIFY(r.Ok);
    QCOMPARE(QString::fromStdString(r.Path), dir.path() + QStringLiteral("/f001.pfb"));
  }

  // Font Files lists the fonts with the encrypted part in hexadecimal
  // beside the PFB ones, with their names.
  void FontFilesListPfaFontsToo() {
    QTemporaryDir dir;
    WriteFonts(dir.path(), 1);
    for (const char* name : {"clear.pfa", "CLEAR2.T1"}) {
      QFile file(dir.path() + QLatin1Char('/') + QLatin1String(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The file name doubles as the font name, so the same text is expected in both lists.
      file.write(QByteArray("%!PS-AdobeFont-1.0: ") + name + "\n/FontName /" + name + " def\ncurrentfile eexec\n");
    }
    Touch(dir.path() + QStringLiteral("/metric.pfm"));
    ui::OpenFontDialog dialog(100, 1);
    dialog.SetFolder(dir.path().toStdString());
    // The two files here and f000.pfb; metric.pfm is left out. The order ignores case: "clear.pfa"
    // precedes "CLEAR2.T1" because '.' sorts before '2', while by plain character codes the
    // capitals would come first.
    QCOMPARE(dialog.Files()->count(), 3);
    QCOMPARE(dialog.Files()->item(0)->text(), QStringLiteral("clear.pfa"));
    QCOMPARE(dialog.Files()->item(1)->text(), QStringLiteral("CLEAR2.T1"));
    QCOMPARE(dialog.Names()->count(), 3);
    QCOMPARE(dialog.Names()->item(0)->text(), QStringLiteral("clear.pfa"));
    QCOMPARE(dialog.Names()->item(1)->text(), QStringLiteral("CLEAR2.T1"));
    QVERIFY(dialog.Kind(0)->isEnabled());
    QVERIFY(!dialog.Kind(3)->isEnabled());
  }

  void EnhancedOpenListsTheNamesOfRealFonts() {
    // A folder of links to the URW fonts, which have every name: fewer files
    // than AutoListFilesMax, whatever else the system has installed.
    const std::vector<std::string> fonts = vorn::test::InstalledUrwFonts();
    // Without the fonts the checks below would have nothing to list, so the test is skipped and
    // not failed.
    if (fonts.empty()) QSKIP("fonts-urw-base35 is not installed");
    QTemporaryDir links;
    QVERIFY(links.isValid());
    for (const std::string& font : fonts) {
      const QString path = QString::fromStdString(font);
      QVERIFY(QFile::link(path, links.filePath(QFileInfo(path).fileName())));
    }
    const QString folder = links.path();
    ui::OpenFontDialog dialog(100, 0);
    dialog.SetFolder(folder.toStdString());
    QVERIFY(dialog.Files()->count() > 0);
    QCOMPARE(dialog.Names()->count(), dialog.Files()->count());
    for (int i = 0; i < dialog.Names()->count(); ++i) QVERIFY(dialog.Names()->item(i)->text() != "[N/A]");
    dialog.Names()->setCurrentRow(3);
    QVERIFY(dialog.Files()->currentRow() >= 0);
    // Choosing a name has put a file name in place of the pattern.
    QVERIFY(!dialog.NameField()->text().contains('*'));
    dialog.Accept();
    QVERIFY(!dialog.ChosenPath().empty());

    // Above AutoListFilesMax no names until a kind is chosen.
    ui::OpenFontDialog few(1, 1);
    few.SetFolder(folder.toStdString());
    QCOMPARE(few.Names()->count(), 0);
    // Choosing a kind reads the names of all listed files, however far their number is above the
    // limit.
    few.Kind(2)->click();
    QCOMPARE(few.Names()->count(), few.Files()->count());
  }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include must follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
