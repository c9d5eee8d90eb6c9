// The code transformations in the window: their menu and pop-up entries,
// the listing's keys and the code box's Alt keys on a real font.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/code_transforms.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/quiet_host.h"
#include "glyph/charstring_display.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

std::string CodeText(MainWindow& w) { return w.CodeBoxWidget()->toPlainText().toStdString(); }

}  // namespace

// Each test starts its own window on a fresh copy of the font, sends it real key clicks or
// commands, and compares the code box, the listing and the font model with what the change should
// give. The tests share only the folders and asked_, which Start empties.
class CodeCommandsTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  QTemporaryDir fonts_;
  std::vector<std::string> asked_;

  // Gives a window that has the copied font open, is active and has its listing focused, or null
  // when the copy or the activation fails; callers check it with QVERIFY.
  std::unique_ptr<MainWindow> Start() {
    const QString path = fonts_.filePath("CODE.PFB");
    // QFile::copy does not overwrite, so the copy of the previous test has to go first.
    QFile::remove(path);
    if (!QFile::copy(QString::fromLatin1(kFont), path)) return nullptr;
    // The copy takes over the system file's permissions, which may not let the user write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto w = std::make_unique<MainWindow>();
    asked_.clear();
    // Message boxes are answered with Ok at once, and their texts kept, so that none can stop a
    // test waiting for a click. The handler holds this, which outlives the window.
    w->Host().SetMessageHandler([this](std::string_view text, int, std::string_view) {
      asked_.emplace_back(text);
      return vorn::answer::Ok;
    });
    w->StartUp("\"" + path.toStdString() + "\"");
    w->About()->hide();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    MainWindow* window = w.get();
    // Key clicks depend on focus, so the main window itself must be the application's active one,
    // not the About window hidden above.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000)) return nullptr;
    w->Listing()->setFocus();
    return w;
  }

  static int Line(MainWindow& w, const char* name) { return w.Session().Font().FindCharStringLine(name); }

  // The line selected and shown, the listing keeping the keyboard.
  static void Show(MainWindow& w, int line) {
    w.SelectLine(line);
    w.Listing()->setFocus();
  }

  // A charstring whose code calls a subroutine other than the flex ones.
  static int LineCallingSubr(MainWindow& w) {
    const vorn::FontModel& font = w.Session().Font();
    for (int line = font.CharStringsLine + 1; line <= font.LastCharStringLine; ++line) {
      const std::string* body = font.BodyOfLine(line);
      // In a Type 1 charstring 0x0a is callsubr and 0x8f is the number 143 - 139 = 4, so the bytes
      // looked for read "4 callsubr".
      if (body && body->find('\x0a') != std::string::npos && body->find("\x8f\x0a") != std::string::npos) return line;
    }
    return -1;
  }

 private slots:
  // A skip or a failure here keeps the test functions below from running at all.
  void initTestCase() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("NimbusSans-Regular.pfb is not installed");
    QVERIFY(folders_.Use());
    QVERIFY(fonts_.isValid());
  }

  void theEntriesAreEnabledAndWired() {
    auto w = Start();
    QVERIFY(w);
    for (const char* id : {"edit.expoundSubrs", "edit.subroutinize", "edit.decompose", "edit.copyUnbound"}) {
      QVERIFY2(w->HasCommand(id), id);
      QVERIFY2(w->Action(id)->isEnabled(), id);
    }
    for (const char* id : {"code.jumpToSubr", "code.expoundCall", "code.rebind"}) QVERIFY2(w->HasCommand(id), id);
    const int a = Line(*w, "/A");
    QVERIFY(a > 0);
    // The pop-up's entries are set for a given line, so this comes before their state is read; for
    // /A, decompose has to be off.
    w->UpdatePopupEntries(a);
    QVERIFY(w->Action("popup.expoundSubrs")->isEnabled());
    QVERIFY(w->Action("popup.copyUnbound")->isEnabled());
    QVERIFY(!w->Action("popup.decompose")->isEnabled());
  }

  void altCInTheListingExpoundsIntoTheCodeBox() {
    auto w = Start();
    QVERIFY(w);
    const int line = LineCallingSubr(*w);
    QVERIFY(line > 0);
    Show(*w, line);
    vorn::QuietHost quiet;
    // The expected text is worked out on a copy with a quiet host, leaving the window's font and
    // messages untouched before the key is pressed.
    vorn::FontModel copy = w->Session().Font();
    const auto expected = vorn::ExpandCalls(copy, quiet, line, vorn::ExpandMode::Expound);
    QVERIFY(expected);
    QTest::keyClick(w->Listing(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(CodeText(*w), expected->Text);
    QVERIFY(w->CodeBoxWidget()->hasFocus());
    // The cursor stands after the last character of the expansion.
    QCOMPARE(w->CodeBoxWidget()->textCursor().position(), static_cast<int>(expected->Text.size()));

    // Enter applies it; the body is the expansion's.
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_Return);
    std::string text = expected->Text;
    const vorn::CharStringEncoding encoded = vorn::EncodeCharString(text, 0, 0, quiet);
    QCOMPARE(*w->Session().Font().BodyOfLine(line), encoded.Body);
  }

  void ctrlBCopiesTheUnboundRecord() {
    auto w = Start();
    QVERIFY(w);
    const int a = Line(*w, "/A");
    Show(*w, a);
    // Emptied first, so that text left from before cannot pass for the record.
    QApplication::clipboard()->clear();
    w->RunCommand("edit.copyUnbound");
    const QString record = QApplication::clipboard()->text();
    QVERIFY2(record.startsWith("UnboundChr /A "), qPrintable(record));
    QVERIFY(record.endsWith("\r\n"));
  }

  void theCodeBoxAltKeys() {
    auto w = Start();
    QVERIFY(w);
    const int line = LineCallingSubr(*w);
    QVERIFY(line > 0);
    Show(*w, line);
    const std::string shown = CodeText(*w);
    // Kept as a copy of the name, not as a line number: the new subroutine may move the
    // charstring's line, which is looked up again by this name below.
    const std::string name = w->Session().Font().LineText(line);

    // Alt+S in the code box: the selection becomes a new subroutine.
    vorn::FontModel& font = w->Session().Font();
    const int subrs = font.SubrCount;
    w->CodeBoxWidget()->setFocus();
    QTextCursor select = w->CodeBoxWidget()->textCursor();
    const auto moveto = shown.find("rmoveto");
    QVERIFY(moveto != std::string::npos);
    select.setPosition(0);
    // The selection runs from the start through the first "rmoveto", 7 letters long: found at 12,
    // it ends at 19.
    select.setPosition(static_cast<int>(moveto + 7), QTextCursor::KeepAnchor);
    w->CodeBoxWidget()->setTextCursor(select);
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(font.SubrCount, subrs + 1);
    // Subroutines count from 0, so the old count is the new one's number: with 5 before, number 5
    // is created and the count becomes 6.
    QCOMPARE(w->Host().Status(), "Subroutine " + std::to_string(subrs) + " created");
    QVERIFY(!w->CodeBoxWidget()->textCursor().hasSelection());

    // The listing's Right key walks the code cursor onto a call; Alt+X in
    // the code box puts the subroutine's code in its place, Alt+J jumps.
    Show(*w, Line(*w, name.c_str()));
    // At most 400 key presses, so a code without a reachable call fails the check on subr instead
    // of looping for ever.
    int steps = 0;
    while (w->Machine().CursorSubr() < 0 && steps++ < 400) QTest::keyClick(w->Listing(), Qt::Key_Right);
    // Read before Alt+X replaces the call, because the jump at the end is checked against this
    // number.
    const int subr = w->Machine().CursorSubr();
    QVERIFY(subr >= 0);
    const std::string before = CodeText(*w);
    w->CodeBoxWidget()->setFocus();
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_X, Qt::AltModifier);
    const std::string after = CodeText(*w);
    QVERIFY(after != before);
    // The code put in is left selected, and Alt+J is pressed in that state: it still has to lead
    // to the subroutine whose call was replaced.
    QVERIFY(w->CodeBoxWidget()->textCursor().hasSelection());
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_J, Qt::AltModifier);
    QCOMPARE(w->Session().Listing().CurrentLine, font.FindSubrLine(subr));

    // Alt+Z in the code box of a charstring: expanded and bound again.
    const int a = Line(*w, "/A");
    Show(*w, a);
    // Text that is no charstring code stands in the box, so any other text after Alt+Z shows that
    // the key rewrote it.
    w->CodeBoxWidget()->setPlainText("junk");
    w->CodeBoxWidget()->setFocus();
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_Z, Qt::AltModifier);
    QVERIFY(CodeText(*w) != "junk");
    // None of the steps since Start may have raised a message box.
    QVERIFY(asked_.empty());
  }
};

// The result is the number of failed tests, 0 when all passed.
int RunCodeCommandsTest(int argc, char** argv) {
  CodeCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "code_commands_test.moc"
