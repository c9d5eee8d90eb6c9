#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/save_check.h"
#include "app/ui/file_dialogs.h"

using namespace vorn;
namespace rules = vorn::save_window_rules;

class FileDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void TypingIntoANameFieldChangesNothing() {
    rules::Window w = rules::Open(save_window::FontChanged | save_window::FromSaveCheck, "a.pfb", "/f", "a.pfm", "/f");
    ui::SaveWindow dialog(w, "Vorn(TM) - Save", {});
    dialog.show();
    dialog.FontName()->setFocus();
    QTest::keyClicks(dialog.FontName(), "xyz");
    QTest::keyClick(dialog.FontName(), Qt::Key_Backspace);
    QCOMPARE(dialog.FontName()->text(), QStringLiteral("a.pfb"));
    QTest::keyClick(dialog.FontName(), Qt::Key_Home);
    QCOMPARE(dialog.FontName()->cursorPosition(), 0);
    QVERIFY(!dialog.MetricBox()->isEnabled());
    QVERIFY(dialog.DontSaveButton()->isEnabled());
  }

  void BrowseFillsBothFramesAndSaveAnswers() {
    rules::Window w = rules::Open(save_window::FontChanged | save_window::MetricsChanged |
                                      save_window::MetricDataExists,
                                  "a.pfb", "/f", "a.pfm", "/f");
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
    dialog.FontBox()->setChecked(false);
    QVERIFY(!dialog.SaveButton()->isEnabled());
  }

  void EnhancedOpenListsTheNamesOfRealFonts() {
    const QString folder = QStringLiteral("/usr/share/fonts/X11/Type1");
    if (QDir(folder).entryList({QStringLiteral("*.pfb")}).isEmpty()) QSKIP("no Type 1 fonts");
    ui::OpenFontDialog dialog(100, 0);
    dialog.SetFolder(folder.toStdString());
    QVERIFY(dialog.Files()->count() > 0);
    QCOMPARE(dialog.Names()->count(), dialog.Files()->count());
    for (int i = 0; i < dialog.Names()->count(); ++i) QVERIFY(dialog.Names()->item(i)->text() != "[N/A]");
    dialog.Names()->setCurrentRow(3);
    QVERIFY(dialog.Files()->currentRow() >= 0);
    QVERIFY(!dialog.NameField()->text().contains('*'));
    dialog.Accept();
    QVERIFY(!dialog.ChosenPath().empty());

    // Above AutoListFilesMax no names until a kind is chosen.
    ui::OpenFontDialog few(1, 1);
    few.SetFolder(folder.toStdString());
    QCOMPARE(few.Names()->count(), 0);
    few.Kind(2)->click();
    QCOMPARE(few.Names()->count(), few.Files()->count());
  }
};

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
