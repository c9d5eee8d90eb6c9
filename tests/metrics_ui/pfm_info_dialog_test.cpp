// The PFM Info dialog: its fields loaded, the numeric ranges when a field
// is left, the Pitch&Family and Charset rules, the menu name's warning and
// OK, the keyboard order, OK and Cancel; and "Edit &PFM info..." in the
// window on a real font, whose created metric data takes the changes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_info_rules.h"
#include "metrics/pfm_layout.h"
#include "metrics/ui/pfm_info_dialog.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;
using vorn::ui::PfmInfoDialog;
namespace pi = vorn::pfm_info;

namespace {

const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

pi::Values Sample() {
  pi::Values v;
  v.Numbers = {718, 523, 718, -207, -500, 250, 500, 500, 33, 0};
  v.MenuName = "Nimbus Sans";
  v.PsName = "NimbusSans-Regular";
  v.Copyright = "Copyright URW";
  v.Bold = true;
  return v;
}

void Leave(QLineEdit* field, QWidget* next) {
  field->setFocus();
  next->setFocus();
}

}  // namespace

class PfmInfoDialogTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;

  static std::unique_ptr<PfmInfoDialog> Shown(const pi::Values& values = Sample()) {
    auto dialog = std::make_unique<PfmInfoDialog>(values, std::vector<std::string>{"Copyright URW", "(c) Other"});
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get())) return nullptr;
    return dialog;
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
  }

  void loadsTheValuesAndTitle() {
    auto d = Shown();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("PFM Info - Nimbus Sans, Bold"));
    QCOMPARE(d->MenuNameField()->text(), QStringLiteral("Nimbus Sans"));
    QCOMPARE(d->PsNameLabel()->text(), QStringLiteral("NimbusSans-Regular"));
    QCOMPARE(d->CopyrightList()->currentText(), QStringLiteral("Copyright URW"));
    QCOMPARE(d->CopyrightList()->count(), 2);
    QCOMPARE(d->NumberField(3)->text(), QStringLiteral("-207"));
    QVERIFY(d->BoldBox()->isChecked());
    QVERIFY(!d->ItalicBox()->isChecked());
    // 33: Swiss, proportional; charset 0: no symbol.
    QCOMPARE(d->FamilyList()->currentText(), QStringLiteral("Swiss"));
    QVERIFY(d->ProportionalBox()->isChecked());
    QVERIFY(!d->SymbolBox()->isChecked());
    QVERIFY(d->WarningLabel()->isHidden());
    // The focus starts in the menu name, its text selected.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->MenuNameField()));
    QCOMPARE(d->MenuNameField()->selectedText(), QStringLiteral("Nimbus Sans"));
    QCOMPARE(d->Result(), Sample());
  }

  void numbersAreLimitedWhenLeft() {
    auto d = Shown();
    QVERIFY(d);
    const struct {
      std::size_t field;
      const char* typed;
      const char* shown;
    } cases[] = {{0, "70000", "32767"}, {1, "-99999", "-32767"}, {2, "abc", "0"}, {3, "12.6", "13"},
                 {8, "300", "255"},     {9, "-3", "0"},          {4, " 77 ", "77"}};
    for (const auto& c : cases) {
      QLineEdit* field = d->NumberField(c.field);
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, QString::fromLatin1(c.typed));
      QTest::keyClick(field, Qt::Key_Tab);
      QCOMPARE(field->text(), QString::fromLatin1(c.shown));
    }
    // Out of range on opening: checked once when shown.
    pi::Values wide = Sample();
    wide.Numbers[0] = 40000;
    auto e = Shown(wide);
    QVERIFY(e);
    QCOMPARE(e->NumberField(0)->text(), QStringLiteral("32767"));
  }

  void pitchFamilyAndCharsetRules() {
    auto d = Shown();
    QVERIFY(d);
    QLineEdit* pitch = d->NumberField(pi::PitchAndFamilyField);
    QLineEdit* charset = d->NumberField(pi::CharSetField);
    // Choosing Roman keeps the pitch bits: 33 becomes 17.
    d->FamilyList()->setFocus();
    QTest::keyClick(d->FamilyList(), Qt::Key_Up);
    QCOMPARE(d->FamilyList()->currentText(), QStringLiteral("Roman"));
    QCOMPARE(pitch->text(), QStringLiteral("17"));
    // "Other" keeps the value.
    d->FamilyList()->setCurrentIndex(pi::OtherFamily);
    emit d->FamilyList()->activated(pi::OtherFamily);
    QCOMPARE(pitch->text(), QStringLiteral("17"));
    QTest::mouseClick(d->ProportionalBox(), Qt::LeftButton);
    QCOMPARE(pitch->text(), QStringLiteral("16"));
    // Typing a value moves the family list and the box.
    pitch->setFocus();
    pitch->selectAll();
    QTest::keyClicks(pitch, QStringLiteral("97"));
    QCOMPARE(d->FamilyList()->currentText(), QStringLiteral("Other"));
    QVERIFY(d->ProportionalBox()->isChecked());
    pitch->selectAll();
    QTest::keyClicks(pitch, QStringLiteral("64"));
    QCOMPARE(d->FamilyList()->currentText(), QStringLiteral("Script"));
    QVERIFY(!d->ProportionalBox()->isChecked());

    QTest::mouseClick(d->SymbolBox(), Qt::LeftButton);
    QCOMPARE(charset->text(), QStringLiteral("2"));
    charset->setFocus();
    charset->selectAll();
    QTest::keyClicks(charset, QStringLiteral("1"));
    QVERIFY(!d->SymbolBox()->isChecked());
    QTest::keyClicks(charset, QStringLiteral("0"));  // "10": bit 1 set
    QVERIFY(d->SymbolBox()->isChecked());
  }

  void menuNameWarningAndOk() {
    auto d = Shown();
    QVERIFY(d);
    QLineEdit* name = d->MenuNameField();
    name->setText(QString(32, QLatin1Char('M')));
    QVERIFY(!d->WarningLabel()->isHidden());
    QCOMPARE(d->WarningLabel()->text(), QStringLiteral("  MenuName exceeds 31 characters "));
    QVERIFY(d->OkButton()->isEnabled());
    name->setText(QString(31, QLatin1Char('M')));
    QVERIFY(d->WarningLabel()->isHidden());
    name->clear();
    QVERIFY(!d->OkButton()->isEnabled());
    // Enter cannot confirm an empty name.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
  }

  // Tab visits the fields in a fixed order, and a field reached has its text selected.
  void tabOrderAndSelection() {
    auto d = Shown();
    QVERIFY(d);
    QList<QWidget*> expected = {d->CopyrightList(),   d->BoldBox(),        d->ItalicBox(),
                                d->FamilyList(),      d->ProportionalBox(), d->NumberField(8),
                                d->NumberField(9),    d->SymbolBox(),      d->NumberField(0),
                                d->NumberField(1),    d->NumberField(2),   d->NumberField(3),
                                d->NumberField(4),    d->NumberField(5),   d->NumberField(6),
                                d->NumberField(7),    d->OkButton(),       d->CancelButton(),
                                d->MenuNameField()};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      QVERIFY2(focus == next || focus->parentWidget() == next, qPrintable(focus->objectName()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), d->CancelButton());
    for (int k = 0; k < 9; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), d->NumberField(0));
    QTest::qWait(20);
    QCOMPARE(d->NumberField(0)->selectedText(), QStringLiteral("718"));
  }

  // Enter confirms with the field being left checked; Esc cancels.
  void enterAndEscape() {
    auto d = Shown();
    QVERIFY(d);
    QLineEdit* cap = d->NumberField(0);
    cap->setFocus();
    cap->selectAll();
    QTest::keyClicks(cap, QStringLiteral("70000"));
    QTest::keyClick(cap, Qt::Key_Return);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->Result().Numbers[0], 32767);

    auto e = Shown();
    QVERIFY(e);
    e->MenuNameField()->setText(QStringLiteral("Changed"));
    QTest::keyClick(e->MenuNameField(), Qt::Key_Escape);
    QCOMPARE(e->result(), int(QDialog::Rejected));
    QVERIFY(!e->isVisible());
  }

  // The copyright's editable list: its text is selected when the keyboard
  // brings the focus, and Enter there confirms like in any other field.
  void copyrightSelectsAndEnterConfirms() {
    auto d = Shown();
    QVERIFY(d);
    QTest::keyClick(d.get(), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(20);
    QComboBox* list = d->CopyrightList();
    QVERIFY(list->hasFocus() || list->lineEdit()->hasFocus());
    QCOMPARE(list->lineEdit()->selectedText(), QStringLiteral("Copyright URW"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Copyright New"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(!d->isVisible());
    QCOMPARE(d->Result().Copyright, std::string("Copyright New"));

    // Also untouched, its text one of the list's entries.
    auto e = Shown();
    QVERIFY(e);
    QTest::keyClick(e.get(), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(e->result(), int(QDialog::Accepted));
    QVERIFY(!e->isVisible());
  }

  // The window's command on a real font without a PFM: the created metric
  // data is shown, and OK writes the changed fields.
  void windowCommandWritesTheChanges() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    QTemporaryDir fonts;
    QVERIFY(QFile::copy(QString::fromLatin1(kFont), fonts.filePath(QStringLiteral("Nimbus.pfb"))));
    MainWindow w;
    w.Host().SetMessageHandler([](std::string_view, int, std::string_view) { return vorn::answer::Ok; });
    w.StartUp("\"" + fonts.filePath(QStringLiteral("Nimbus.pfb")).toStdString() + "\"");
    w.About()->hide();
    vorn::MetricData& metrics = w.Session().Metrics();
    QVERIFY(metrics.Held());
    QVERIFY(w.Action("edit.pfmInfo")->isEnabled());
    QCOMPARE(w.Action("edit.pfmInfo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    bool groupsHeld = false;
    w.SetDialogRunner([&](QDialog& dialog) {
      auto* info = qobject_cast<PfmInfoDialog*>(&dialog);
      if (!info) return int(QDialog::Rejected);
      // The menu groups are held for the dialog: Ctrl+C belongs to its fields.
      groupsHeld = !w.Action("edit.copy")->isEnabled();
      info->MenuNameField()->setText(QStringLiteral("Nimbus Sans Test"));
      info->ItalicBox()->setChecked(true);
      info->NumberField(0)->setText(QStringLiteral("700"));
      return int(QDialog::Accepted);
    });
    const std::string before = metrics.PfmImage;
    w.Action("edit.pfmInfo")->trigger();
    QVERIFY(groupsHeld);
    QVERIFY(w.Action("edit.copy")->isEnabled());
    const pi::Values now = pi::Load(metrics.PfmImage);
    QCOMPARE(now.MenuName, std::string("Nimbus Sans Test"));
    QVERIFY(now.Italic);
    QCOMPARE(now.Numbers[0], 700);
    QCOMPARE(metrics.MetricsChanged, 3);
    QCOMPARE(metrics.PfmImage.size() + pi::Load(before).MenuName.size(), before.size() + now.MenuName.size());

    // Cancel changes nothing.
    w.SetDialogRunner([](QDialog& dialog) {
      if (auto* info = qobject_cast<PfmInfoDialog*>(&dialog)) info->MenuNameField()->setText(QStringLiteral("X"));
      return int(QDialog::Rejected);
    });
    const std::string edited = metrics.PfmImage;
    w.Action("edit.pfmInfo")->trigger();
    QCOMPARE(metrics.PfmImage, edited);
    QCOMPARE(metrics.MetricsChanged, 3);

    // An edited encoding that is no longer StandardEncoding makes the
    // metric data a symbol set, counted as a change.
    QCOMPARE(int(metrics.PfmImage[vorn::pfm_layout::CharSet]), 0);
    w.Session().Font().EncodingVector[65] = "/B";
    w.Hooks().EncodingChanged();
    QCOMPARE(int(metrics.PfmImage[vorn::pfm_layout::CharSet]), 2);
    QCOMPARE(metrics.MetricsChanged, 4);
    QCOMPARE(metrics.WinCharsetVector[65], std::string("/B"));
  }
};

QTEST_MAIN(PfmInfoDialogTest)
#include "pfm_info_dialog_test.moc"
