// A file dropped on the editor window opens as "&Open..." opens the file
// chosen in its dialog: the save question first, then the read; PFA fonts
// and names with blanks included. Other drags go to the widget under them.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/code_box.h"
#include "app/ui/file_drop.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/pfa_format.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::FileDropOpener;
using vorn::ui::MainWindow;

namespace {

// Not present on every system, so the tests that read it check for it first and skip.
const QString SystemFont = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");

// Binary mode keeps the bytes of the font unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const QString& path, const std::string& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << bytes;
}

// The caller owns the result and must keep it until the drop is over, since the drag events hold a
// bare pointer to it.
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

// Drags data over target and drops it there, as a file manager does; whether
// the drop was accepted.
bool DragAndDrop(QWidget* target, const QMimeData* data) {
  const QPoint at = target->rect().center();
  // sendEvent delivers at once, so the three events arrive in the order of a real drag and their
  // accepted state can be read right after.
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Enter and drop must both be accepted. The answer to the move is not counted.
  return drop.isAccepted() && enter.isAccepted();
}

}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  QTemporaryDir files_;
  // Message texts shown since the last clear(); Start() empties it for each new window.
  std::vector<std::string> asked_;

  // Opens a window whose messages are answered from the list, front first. The handler keeps a
  // pointer to this object, so the window must not outlive it.
  std::unique_ptr<MainWindow> Start(std::vector<int> answers = {}) {
    auto w = std::make_unique<MainWindow>();
    asked_.clear();
    // Set before StartUp, so messages during the start are answered and recorded too. It is
    // mutable because it uses up its own copy of the answers.
    w->Host().SetMessageHandler([this, answers](std::string_view text, int style, std::string_view) mutable {
      asked_.emplace_back(text);
      // A message with just an OK button takes no answer from the list. Once the list is used up,
      // questions get Cancel.
      if ((style & vorn::mb::ButtonMask) == vorn::mb::Ok) return vorn::answer::Ok;
      if (answers.empty()) return vorn::answer::Cancel;
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
    w->StartUp("");
    w->show();
    return w;
  }

  // A PFA copy of the system font under a name with a blank.
  QString PfaFont() {
    // An empty path tells the caller that the conversion failed.
    const auto pfa = vorn::PfbToPfa(ReadAll(SystemFont));
    if (!pfa) return {};
    const QString path = files_.filePath(QStringLiteral("Dropped Font.pfa"));
    WriteAll(path, *pfa);
    return path;
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
    QVERIFY(files_.isValid());
  }

  void onlyOneLocalFileIsTaken() {
    // The path comes back with a real blank, not in the encoded form of a URL.
    QCOMPARE(FileDropOpener::DroppedFile(Files({QStringLiteral("/a/b c.pfb")}).get()), std::string("/a/b c.pfb"));
    QCOMPARE(FileDropOpener::DroppedFile(Files({QStringLiteral("/a.pfb"), QStringLiteral("/b.pfb")}).get()),
             std::string());
    auto remote = std::make_unique<QMimeData>();
    remote->setUrls({QUrl(QStringLiteral("https://example.org/a.pfb"))});
    QCOMPARE(FileDropOpener::DroppedFile(remote.get()), std::string());
    auto text = std::make_unique<QMimeData>();
    // Text that looks like a path is not enough; the data must carry a local file URL.
    text->setText(QStringLiteral("/a.pfb"));
    QCOMPARE(FileDropOpener::DroppedFile(text.get()), std::string());
    QCOMPARE(FileDropOpener::DroppedFile(nullptr), std::string());
  }

  void aFontDroppedOnTheListingOrTheCodeBoxOpens() {
    if (!QFile::exists(SystemFont)) QSKIP("fonts-urw-base35 is not installed");
    const QString pfa = PfaFont();
    QVERIFY(!pfa.isEmpty());
    // Every pass has a new window, so its rows can come from this drop alone.
    for (const bool onCodeBox : {false, true}) {
      auto w = Start();
      // In a scrolling widget the viewport lies under the mouse and receives the drag events.
      QWidget* target = onCodeBox ? w->CodeBoxWidget()->viewport() : w->Listing()->viewport();
      const auto data = Files({pfa});
      QVERIFY(DragAndDrop(target, data.get()));
      // The opening may finish after the drop event has returned, so the row count is polled.
      QTRY_VERIFY(w->ListingData()->rowCount() > 100);
      QCOMPARE(w->Session().Font().FontFileName, std::string("Dropped Font.pfa"));
      QVERIFY(w->Action("file.save")->isEnabled());
      // A "file:" in the text would mean that the code box had inserted the dropped URL as text.
      QVERIFY(!w->CodeBoxWidget()->toPlainText().contains(QStringLiteral("file:")));
    }
  }

  void theSaveQuestionComesFirstAndCancelKeepsTheFont() {
    if (!QFile::exists(SystemFont)) QSKIP("fonts-urw-base35 is not installed");
    const QString pfa = PfaFont();
    auto w = Start({vorn::answer::Cancel});
    const auto first = Files({SystemFont});
    QVERIFY(DragAndDrop(w->Listing()->viewport(), first.get()));
    QTRY_VERIFY(w->ListingData()->rowCount() > 100);
    QCOMPARE(w->Session().Font().FontFileName, std::string("NimbusSans-Regular.pfb"));
    // Marks the font as changed without an edit, which makes the next opening ask about saving.
    w->Session().Font().FontChanged = 1;
    // Drops earlier messages, so that a filled list below means the second drop has asked.
    asked_.clear();
    const auto second = Files({pfa});
    // The drop counts as accepted even though the opening is then cancelled: accepting says that
    // the file was taken, not that it was opened.
    QVERIFY(DragAndDrop(w->Listing()->viewport(), second.get()));
    QTRY_VERIFY(!asked_.empty());
    // Gives a read that wrongly followed the Cancel time to show up before the font is checked.
    QTest::qWait(50);
    QCOMPARE(w->Session().Font().FontFileName, std::string("NimbusSans-Regular.pfb"));
    QCOMPARE(w->Session().Font().FontChanged, 1);
  }

  void textAndSeveralFilesAreNotTaken() {
    auto w = Start();
    // These paths need not exist, as the drop is refused for the number of files.
    const auto two = Files({QStringLiteral("/a.pfb"), QStringLiteral("/b.pfb")});
    QVERIFY(!DragAndDrop(w->Listing()->viewport(), two.get()));
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("0 500 hsbw"));
    // The code box takes text as it always has; the window opens nothing.
    DragAndDrop(w->CodeBoxWidget()->viewport(), text.get());
    // An opening could come after the drop has returned, so the test waits before checking that
    // none did.
    QTest::qWait(50);
    QVERIFY(asked_.empty());
    QCOMPARE(w->Session().Font().FontFileName, std::string());
  }
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
