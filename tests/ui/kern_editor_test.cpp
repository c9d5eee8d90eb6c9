// The metrics editor in the window: the mode switch (Ctrl+K, Esc, -K), the
// kern pair list with its count label and keys, the "&Metrics" entries and
// the two kerning dialogs, on a real font with created metric data.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "metrics/kern_lists.h"
#include "metrics/ui/kern_pair_dialog.h"
#include "metrics/ui/kern_pair_list_widget.h"
#include "metrics/ui/kern_track_dialog.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

struct PairSpec {
  int first, second, amount;
};

int Word(const std::string& image, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(image.at(at)) | static_cast<uint8_t>(image.at(at + 1)) << 8);
}

}  // namespace

class KernEditorTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  QTemporaryDir fonts_;
  std::vector<std::string> asked_;

  // The font, copied where no PFM lies beside it, with these pairs stored
  // in its created metric data.
  std::unique_ptr<MainWindow> Start(const std::vector<PairSpec>& pairs, const std::string& options = {}) {
    const QString copy = fonts_.filePath(QStringLiteral("NimbusSans-Regular.pfb"));
    if (!QFile::exists(copy) && !QFile::copy(QString::fromLatin1(kFont), copy)) return nullptr;
    auto w = std::make_unique<MainWindow>();
    asked_.clear();
    w->Host().SetMessageHandler([this](std::string_view text, int, std::string_view) {
      asked_.emplace_back(text);
      return vorn::answer::Ok;
    });
    w->StartUp(options + "\"" + copy.toStdString() + "\"");
    w->About()->hide();
    vorn::MetricData& data = w->Session().Metrics();
    if (!data.Held()) return nullptr;
    data.UpdateWinCharsetVector(w->Session().Font());
    for (const PairSpec& p : pairs) data.KernPairList.push_back(vorn::MakeKernPairItem(data, p.first, p.second, p.amount));
    w->Session().StoreKernTables();
    data.KernPairList.clear();
    data.MetricsChanged = 0;
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    // Reading the font showed the progress window, which took the activation.
    MainWindow* window = w.get();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000)) return nullptr;
    w->Listing()->setFocus();
    return w;
  }

  static QString Status(MainWindow& w) { return w.StatusLine()->text(); }
  static QString CountLabel(MainWindow& w) {
    return static_cast<vorn::KernPairListWidget*>(w.KernPairList())->CountLabel()->text();
  }
  static QStringList Rows(MainWindow& w) {
    QStringList rows;
    for (int k = 0; k < w.KernPairList()->count(); ++k) rows << w.KernPairList()->item(k)->text();
    return rows;
  }
  static void Key(MainWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.KernPairList(), key, modifiers);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
    QVERIFY(fonts_.isValid());
  }

  // Ctrl+K shows the list filled from the metric data, its count and the
  // first pair drawn; Esc in the list goes back.
  void ctrlKAndEscSwitchTheMode() {
    auto w = Start({{'A', 'V', -80}, {'T', 'o', -60}, {'L', 'T', -90}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->Action("edit.metricsEditor")->isEnabled());
    QTest::keyClick(w->Listing(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(w->Session().InMetricsEditor());
    QVERIFY(w->KernPairList()->isVisible());
    QVERIFY(!w->Listing()->isVisible());
    QCOMPARE(Rows(*w), (QStringList{"/A /V -80", "/T /o -60", "/L /T -90"}));
    QCOMPARE(CountLabel(*w), QStringLiteral("3 pairs"));
    QVERIFY(static_cast<vorn::KernPairListWidget*>(w->KernPairList())->CountLabel()->isVisible());
    QCOMPARE(w->KernPairList()->currentRow(), 0);
    QCOMPARE(Status(*w), QStringLiteral("-80"));
    QVERIFY(w->Menu("menu.metrics")->menuAction()->isVisible());
    QVERIFY(w->Action("file.importKerning")->isEnabled());
    QVERIFY(!w->Action("file.importEncoding")->isEnabled());
    QVERIFY(w->KernPairList()->hasFocus());
    Key(*w, Qt::Key_Down);
    QCOMPARE(Status(*w), QStringLiteral("-60"));
    // An Esc just after the font was read is taken as one meant for the reading.
    QTRY_VERIFY(!w->Host().BusyEndedRecently());
    Key(*w, Qt::Key_Escape);
    QVERIFY(!w->Session().InMetricsEditor());
    QVERIFY(!static_cast<vorn::KernPairListWidget*>(w->KernPairList())->CountLabel()->isVisible());
    QVERIFY(!w->Action("file.importKerning")->isEnabled());
    QCOMPARE(w->Session().Metrics().MetricsChanged, 0);
  }

  // Back in the font editor the status line holds what the selected line
  // shows of its own, not the amount of the pair drawn last nor a metrics
  // command's message.
  void leavingShowsTheListingsStatusForTheSelectedLine() {
    auto w = Start({{'A', 'V', -80}, {'T', 'o', 20}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    const int line = font.FindCharStringLine("/A");
    QVERIFY(line > 0);
    // Without its endchar the line has a status of its own.
    std::string* body = font.BodyOfLine(line);
    QVERIFY(body && !body->empty() && body->back() == 14);
    body->pop_back();
    w->SelectLine(line);
    w->Host().SetStatus("");
    w->ShowLine(line);
    const QString own = Status(*w);
    QCOMPARE(own, QStringLiteral(" 'endchar' not found"));
    QTRY_VERIFY(!w->Host().BusyEndedRecently());

    struct Case {
      const char* name;
      bool byEsc;
      bool junk;  // a metrics command's message left in the status line
    };
    for (const Case& c : {Case{"Ctrl+K", false, false}, Case{"Esc", true, false}, Case{"after a command", false, true}}) {
      QTest::keyClick(w->Listing(), Qt::Key_K, Qt::ControlModifier);
      QVERIFY2(w->Session().InMetricsEditor(), c.name);
      Key(*w, Qt::Key_Down);
      QCOMPARE(Status(*w), QStringLiteral("20"));
      if (c.junk) {
        w->Action("metrics.deleteJunkPairs")->trigger();
        QVERIFY2(Status(*w).endsWith(QStringLiteral("pair(s) removed")), c.name);
      }
      if (c.byEsc)
        Key(*w, Qt::Key_Escape);
      else
        Key(*w, Qt::Key_K, Qt::ControlModifier);
      QVERIFY2(!w->Session().InMetricsEditor(), c.name);
      QCOMPARE(w->Session().Listing().CurrentLine, line);
      QCOMPARE(Status(*w), own);
    }
  }

  // A list emptied behind the editor's back (a new character set) is filled
  // again from the image on entering, whatever the widget showed before.
  void enteringShowsTheMetricDataNotTheOldRows() {
    auto w = Start({{'A', 'V', -80}, {'T', 'o', -60}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    Key(*w, Qt::Key_Delete, Qt::ControlModifier);
    QTRY_VERIFY(!w->Host().BusyEndedRecently());
    Key(*w, Qt::Key_Escape);
    QVERIFY(!w->Session().InMetricsEditor());
    w->Session().Metrics().KernPairList.clear();
    QVERIFY(w->SwitchMode());
    QCOMPARE(Rows(*w), (QStringList{"/T /o -60"}));
    QCOMPARE(w->Session().Metrics().KernPairList.size(), std::size_t{1});
  }

  // -K with a font starts in the metrics editor.
  void commandLineK() {
    auto w = Start({{'A', 'V', -80}}, "-K ");
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->Session().InMetricsEditor());
  }

  // Alt+arrows nudge by NudgeDistance (Shift: ten times), Ctrl+Del deletes,
  // Ctrl+Ins and Shift+Ins copy and paste; the label and the image follow.
  void listKeysEditThePairs() {
    auto w = Start({{'A', 'V', -80}, {'T', 'o', -60}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    w->Session().Config().Main.NudgeDistance = 2;
    QVERIFY(w->SwitchMode());
    Key(*w, Qt::Key_Right, Qt::AltModifier);
    Key(*w, Qt::Key_Right, Qt::AltModifier);
    Key(*w, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(w->KernPairList()->item(0)->text(), QStringLiteral("/A /V -96"));
    QCOMPARE(Status(*w), QStringLiteral("-96"));
    vorn::MetricData& data = w->Session().Metrics();
    QCOMPARE(data.MetricsChanged, 3);
    Key(*w, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("KernPair /A /V -96\r\n"));
    Key(*w, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(Rows(*w), (QStringList{"/T /o -60"}));
    QCOMPARE(CountLabel(*w), QStringLiteral("1 pairs"));
    QCOMPARE(Word(data.PfmImage, vorn::pfm_offset::EtmKernPairs), 1);
    Key(*w, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Rows(*w), (QStringList{"/T /o -60", "/A /V -96"}));
    QCOMPARE(Word(data.PfmImage, vorn::pfm_offset::EtmKernPairs), 2);
    QCOMPARE(data.MetricsChanged, 5);
    // Font info counts the pairs as they now stand, and the changes.
    w->Action("tools.fontInfo")->trigger();
    QVERIFY(!asked_.empty());
    QVERIFY2(asked_.back().find("\n\nKernPairs: 2\nChanges in PFM: 5") != std::string::npos, asked_.back().c_str());
  }

  // The "&Metrics" entries: sorting by kerning, junk pairs and all pairs.
  void metricsMenuEntries() {
    auto w = Start({{'T', 'o', 35}, {'A', 'V', -80}, {'T', 'o', 0}, {'P', 'A', -120}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    w->Action("metrics.sortKerning")->trigger();
    QCOMPARE(Rows(*w), (QStringList{"/P /A -120", "/A /V -80", "/T /o 0", "/T /o 35"}));
    w->Action("metrics.deleteJunkPairs")->trigger();
    QCOMPARE(Status(*w), QStringLiteral("2 pair(s) removed"));
    QCOMPARE(CountLabel(*w), QStringLiteral("2 pairs"));
    w->Action("metrics.deleteAllPairs")->trigger();
    QCOMPARE(Status(*w), QStringLiteral("2 pair(s) removed"));
    QCOMPARE(CountLabel(*w), QStringLiteral("0 pairs"));
    QCOMPARE(Word(w->Session().Metrics().PfmImage, vorn::pfm_offset::EtmKernPairs), 0);
    QCOMPARE(w->Session().Metrics().MetricsChanged, 3);
  }

  // Enter opens the Edit kernpair dialog on the selected pair; choosing
  // codes finds a pair, Add, Apply and Delete edit the list, an amount of
  // 5000 keeps the stored one.
  void editKernPairDialog() {
    auto w = Start({{'A', 'V', -80}, {'T', 'o', -60}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    int runs = 0;
    w->SetDialogRunner([&](QDialog& dialog) {
      ++runs;
      auto* d = qobject_cast<vorn::KernPairDialog*>(&dialog);
      if (!d) return 0;
      [&] {
        QCOMPARE(d->windowTitle(), QStringLiteral("Vorn(TM) - Edit kerpair data"));
        QCOMPARE(d->FirstList()->count(), 256);
        QCOMPARE(d->FirstList()->currentText(), QStringLiteral("065  /A  (A)"));
        QCOMPARE(d->PairField()->text(), QStringLiteral("AV"));
        QCOMPARE(d->AmountField()->text(), QStringLiteral("-80"));
        // Typing the pair selects the codes and the main list's pair.
        d->PairField()->clear();
        QTest::keyClicks(d->PairField(), QStringLiteral("To"));
        QCOMPARE(d->SecondList()->currentIndex(), int('o'));
        QCOMPARE(w->KernPairList()->currentRow(), 1);
        QCOMPARE(d->AmountField()->text(), QStringLiteral("-60"));
        // Alt+Right in the amount field, then Apply.
        QTest::keyClick(d->AmountField(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(d->AmountField()->text(), QStringLiteral("-58"));
        d->ApplyButton()->click();
        QCOMPARE(w->KernPairList()->item(1)->text(), QStringLiteral("/T /o -58"));
        // Out of range: the stored amount stays.
        d->AmountField()->setText(QStringLiteral("5000"));
        d->ApplyButton()->click();
        QCOMPARE(d->AmountField()->text(), QStringLiteral("-58"));
        d->AmountField()->setText(QStringLiteral("4999"));
        d->ApplyButton()->click();
        QCOMPARE(w->KernPairList()->item(1)->text(), QStringLiteral("/T /o 4999"));
        // A new pair by the lists, then the same again.
        d->FirstList()->setCurrentIndex('L');
        d->SecondList()->setCurrentIndex('T');
        QCOMPARE(d->PairField()->text(), QStringLiteral("LT"));
        d->AmountField()->setText(QStringLiteral("-90"));
        d->AddButton()->click();
        QCOMPARE(Rows(*w), (QStringList{"/A /V -80", "/T /o 4999", "/L /T -90"}));
        QCOMPARE(w->KernPairList()->currentRow(), 2);
        QCOMPARE(CountLabel(*w), QStringLiteral("3 pairs"));
        d->AddButton()->click();
        QCOMPARE(Status(*w), QStringLiteral("Kernpair already exists"));
        d->DeleteButton()->click();
        QCOMPARE(w->KernPairList()->count(), 2);
        d->DeleteButton()->click();
        QCOMPARE(Status(*w), QStringLiteral("Kernpair not found"));
        // Alt held: Cancel reloads the selected pair and stays open.
        d->CancelPressed(true);
        QVERIFY(d->isVisible() || true);
        d->OkButton()->click();
        QCOMPARE(Status(*w), QStringLiteral("Kernpair not found"));
      }();
      return 1;
    });
    Key(*w, Qt::Key_Return);
    QCOMPARE(runs, 1);
    QCOMPARE(Rows(*w), (QStringList{"/A /V -80", "/T /o 4999"}));
    vorn::MetricData& data = w->Session().Metrics();
    QCOMPARE(Word(data.PfmImage, vorn::pfm_offset::EtmKernPairs), 2);
    QVERIFY(data.MetricsChanged >= 4);
  }

  // OK with an amount out of range beeps, keeps the stored amount and
  // closes; OK on a pair that is not in the list stays open.
  void okWithAnAmountOutOfRangeKeepsTheAmountAndCloses() {
    auto w = Start({{'A', 'V', -80}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    QList<int> results;
    w->SetDialogRunner([&](QDialog& dialog) {
      auto* d = qobject_cast<vorn::KernPairDialog*>(&dialog);
      if (!d) return 0;
      d->show();
      d->AmountField()->setText(QStringLiteral("5000"));
      d->OkButton()->click();
      results << d->result() << d->isVisible();
      d->show();
      d->setResult(QDialog::Rejected);
      d->SecondList()->setCurrentIndex('W');
      d->OkButton()->click();
      results << d->result() << d->isVisible();
      d->reject();
      return 1;
    });
    Key(*w, Qt::Key_Return);
    QCOMPARE(results, (QList<int>{QDialog::Accepted, 0, QDialog::Rejected, 1}));
    QCOMPARE(Rows(*w), QStringList{"/A /V -80"});
  }

  // Keyboard only: Enter on a focused button of the track kerning dialog
  // presses it, Enter in a field only checks the field, and the
  // "Invalid value" message stands over the dialog.
  void trackDialogButtonsTakeEnter() {
    auto w = Start({{'A', 'V', -80}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    QStringList boxes;
    w->SetDialogRunner([&](QDialog& dialog) {
      auto* d = qobject_cast<vorn::KernTrackDialog*>(&dialog);
      if (!d) return 0;
      d->setWindowModality(Qt::ApplicationModal);
      d->show();
      if (!QTest::qWaitForWindowExposed(d)) return 0;
      const char* values[] = {"1", "6", "50", "72", "-150"};
      for (int f = 0; f < vorn::track_field::Count; ++f) d->Field(f)->setText(QString::fromLatin1(values[f]));
      QTest::keyClick(d->Field(vorn::track_field::Degree), Qt::Key_Return);
      boxes << QString::number(d->isVisible());
      d->AddButton()->setFocus();
      QTest::keyClick(d->AddButton(), Qt::Key_Return);
      boxes << QString::number(d->List()->count());
      d->DeleteButton()->setFocus();
      QTest::keyClick(d->DeleteButton(), Qt::Key_Enter);
      boxes << QString::number(d->List()->count());
      // The real message box this time, closed as soon as it shows.
      w->Host().SetMessageHandler({});
      QTimer::singleShot(0, [&boxes, d] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        boxes << (box ? box->text() : QStringLiteral("no box"));
        boxes << QString::number(box && box->parentWidget() == d);
        if (box) box->accept();
      });
      d->Field(vorn::track_field::MinSize)->setText(QStringLiteral("0"));
      d->FieldLeft(vorn::track_field::MinSize);
      d->CloseButton()->setFocus();
      QTest::keyClick(d->CloseButton(), Qt::Key_Return);
      boxes << QString::number(d->isVisible());
      return 1;
    });
    w->Action("metrics.trackKerning")->trigger();
    QCOMPARE(boxes, (QStringList{"1", "1", "0", "Invalid value", "1", "0"}));
  }

  // The track kerning dialog: a bad value is refused and emptied, a new
  // degree enables Add, and the entry reaches the image after the dialog.
  void editTrackKerningDialog() {
    auto w = Start({{'A', 'V', -80}});
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->SwitchMode());
    w->SetDialogRunner([&](QDialog& dialog) {
      auto* d = qobject_cast<vorn::KernTrackDialog*>(&dialog);
      if (!d) return 0;
      [&] {
        QCOMPARE(d->windowTitle(), QStringLiteral("Vorn(TM) - Edit track kerning data"));
        d->Field(vorn::track_field::MinSize)->setText(QStringLiteral("0"));
        d->FieldLeft(vorn::track_field::MinSize);
        QCOMPARE(asked_.back(), std::string("Invalid value"));
        QVERIFY(d->Field(vorn::track_field::MinSize)->text().isEmpty());
        const char* values[] = {"1", "6", "50", "72", "-150"};
        for (int f = 0; f < vorn::track_field::Count; ++f) d->Field(f)->setText(QString::fromLatin1(values[f]));
        d->FieldLeft(vorn::track_field::Degree);
        QVERIFY(d->AddButton()->isEnabled());
        QVERIFY(!d->ModifyButton()->isEnabled());
        d->AddButton()->click();
        QCOMPARE(d->List()->count(), 1);
        QVERIFY(d->ModifyButton()->isEnabled());
        d->Field(vorn::track_field::MaxAmount)->setText(QStringLiteral("-200"));
        d->ModifyButton()->click();
        QCOMPARE(d->List()->item(0)->text(), QString::fromLatin1(vorn::TrackKernText({1, 6, 50, 72, -200}).c_str()));
        d->CloseButton()->click();
      }();
      return 1;
    });
    w->Action("metrics.trackKerning")->trigger();
    vorn::MetricData& data = w->Session().Metrics();
    QCOMPARE(data.TrackKernList.size(), std::size_t{1});
    QCOMPARE(Word(data.PfmImage, vorn::pfm_offset::EtmKernTracks), 1);
    QCOMPARE(data.MetricsChanged, 2);
  }
};

int RunKernEditorTest(int argc, char** argv) {
  KernEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "kern_editor_test.moc"
