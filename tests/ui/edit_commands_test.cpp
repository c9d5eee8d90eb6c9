// The editing commands in the window, driven by the keys and entries a
// user presses, and the font the save writes afterwards.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/engine_settings.h"
#include "app/settings.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_clipboard.h"
#include "app/ui/qt_host.h"
#include "core/quiet_host.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/outline_block_writer.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

// The installed font is only ever copied, never opened for saving. Each test skips itself when it
// is missing.
const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// Records message boxes and answers questions from a queue (Cancel when empty).
struct Answers {
  // The front entry is the next answer, and each one is used once.
  std::vector<int> queue;
  std::vector<std::string> asked;
  // The handler keeps a pointer to this object, so it must stay in place for as long as the window
  // can show a message.
  void Install(MainWindow& w) {
    w.Host().SetMessageHandler([this](std::string_view text, int style, std::string_view) {
      asked.emplace_back(text);
      // A box with only an OK button is recorded but takes no answer from the queue, so a notice
      // in between cannot shift the answers meant for questions. The mask leaves out the icon bits
      // of the style.
      if ((style & vorn::mb::ButtonMask) == vorn::mb::Ok) return vorn::answer::Ok;
      // An unplanned question gets Cancel, which the checks on SaveCheck() then notice.
      if (queue.empty()) return vorn::answer::Cancel;
      const int a = queue.front();
      queue.erase(queue.begin());
      return a;
    });
  }
};

// Reads the saved file into a model of its own, apart from the window, so the tests compare what
// is on disk and not what the window remembers. True only when the reader finished.
bool ReadBack(const QString& folder, const QString& name, vorn::FontModel& model) {
  model.FontFolder = folder.toStdString();
  model.FontFileName = name.toStdString();
  model.DisplayName = model.FontFileName;
  vorn::QuietHost host;
  vorn::VornDll library;
  vorn::Settings settings;
  settings.Main.FixAnswer = 0;
  return vorn::ReadFont(model, vorn::ReaderSettingsFrom(settings), host, library).kind == vorn::ReadOutcome::Done;
}

// Names in listing order, from the line after the heading up to and including the last charstring.
// Comparing two such lists checks order, number and duplicates at once.
std::vector<std::string> CharStringNames(const vorn::FontModel& font) {
  std::vector<std::string> names;
  for (int i = font.CharStringsLine + 1; i <= font.LastCharStringLine; ++i) names.push_back(font.LineText(i));
  return names;
}

}  // namespace

class EditCommandsTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  QTemporaryDir fonts_;
  // A member and not a local, because the window's handler points to it; StartOnCopy() empties it
  // for each new window.
  Answers answers_;

  // A window on a copy of the real font, so that it can be saved.
  std::unique_ptr<MainWindow> StartOnCopy(const QString& name) {
    const QString path = fonts_.filePath(name);
    // QFile::copy() does not overwrite, so a copy left from before would make it fail.
    QFile::remove(path);
    if (!QFile::copy(QString::fromLatin1(kFont), path)) return nullptr;
    // The copy takes over the permissions of the installed file, which may be read-only; saving
    // needs write access.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto w = std::make_unique<MainWindow>();
    // Clears the answers and questions of the test before. Assigning keeps the object where it is,
    // so the pointer that Install() captures stays valid.
    answers_ = {};
    answers_.Install(*w);
    // The path is passed in quotes, as on a command line, so that a space in the folder name does
    // not split it.
    w->StartUp("\"" + path.toStdString() + "\"");
    w->About()->hide();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    // Reading the font showed the progress window, which took the activation.
    MainWindow* window = w.get();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000)) return nullptr;
    // The tests send their keys to the listing, which is where the editing commands start from.
    w->Listing()->setFocus();
    return w;
  }

  // Gives 0 when there is no such name. Cutting, pasting and duplicating shift the lines below, so
  // the tests look a line up again instead of keeping its number.
  static int Line(MainWindow& w, const char* name) { return w.Session().Font().FindCharStringLine(name); }

  // Types text into the code box of the selected line and presses Enter.
  static void EditCodeBox(MainWindow& w, const QString& text) {
    QTest::keyClick(w.Listing(), Qt::Key_Tab);
    QVERIFY(w.CodeBoxWidget()->hasFocus());
    QVERIFY(w.ChangeButton()->isVisible());
    // The typed text must replace the old code; without the selection it would be inserted into
    // it.
    w.CodeBoxWidget()->selectAll();
    QTest::keyClicks(w.CodeBoxWidget(), text);
    QTest::keyClick(w.CodeBoxWidget(), Qt::Key_Return);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
    QVERIFY(fonts_.isValid());
  }

  void anEditAppliedWithEnterIsWhatTheSaveWrites() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Edited.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    w->SelectLine(Line(*w, "/A"));
    // A complete charstring with left sidebearing 10 and width 640, so that it can be encoded,
    // saved and decoded again word for word.
    const QString code = QStringLiteral("10 640 hsbw 0 0 rmoveto 600 0 rlineto 0 700 rlineto closepath endchar");
    EditCodeBox(*w, code);
    // FontChanged counts the edits since the last save; the save check asks its question only when
    // it is not 0.
    QCOMPARE(font.FontChanged, 1);
    QVERIFY(w->Listing()->hasFocus());
    QVERIFY(!w->ChangeButton()->isVisible());
    QCOMPARE(w->ChangeButton()->text(), QStringLiteral("&Change"));
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Undo CharString change"));
    // Decoding puts a space after every word, the last one included, hence the extra space here
    // and in the comparison with the saved file.
    QVERIFY(w->Action("edit.undo")->isEnabled());
    // The code box shows the applied code.
    QCOMPARE(w->CodeBoxWidget()->toPlainText(), code + QStringLiteral(" "));

    answers_.queue = {vorn::answer::Yes};
    QVERIFY(w->SaveCheck() != vorn::answer::Cancel);
    QCOMPARE(answers_.asked.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(answers_.asked[0]),
             QStringLiteral("Edited.pfb was changed.\n\nSave current changes?"));
    // Saving sets the count back and also drops the undo step.
    QCOMPARE(font.FontChanged, 0);
    QVERIFY(!w->Action("edit.undo")->isEnabled());

    vorn::FontModel saved;
    QVERIFY(ReadBack(fonts_.path(), QStringLiteral("Edited.pfb"), saved));
    const int a = saved.FindCharStringLine("/A");
    // Has to hold before the body is fetched, since 0 means not found and is no charstring line.
    QVERIFY(a > 0);
    QCOMPARE(QString::fromStdString(vorn::DecodeCharString(*saved.BodyOfLine(a))), code + QStringLiteral(" "));
    QCOMPARE(CharStringNames(saved), CharStringNames(font));
  }

  void anEditUndoneWithCtrlZLeavesNothingToSave() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Undone.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    w->SelectLine(Line(*w, "/O"));
    // A copy of the bytes, not the pointer: the edit changes the body, and the comparison after
    // the undo needs the old content.
    const std::string before = *font.BodyOfLine(w->Session().Listing().CurrentLine);
    EditCodeBox(*w, QStringLiteral("0 500 hsbw endchar"));
    QCOMPARE(font.FontChanged, 1);
    QTest::keyClick(w->Listing(), Qt::Key_Z, Qt::ControlModifier);
    // Undo takes its edit off the count again, here from 1 to 0, so the font counts as unchanged
    // and not as changed twice.
    QCOMPARE(font.FontChanged, 0);
    QVERIFY(*font.BodyOfLine(w->Session().Listing().CurrentLine) == before);
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Redo CharString change"));
    // Nothing to save: the save check asks nothing.
    QVERIFY(w->SaveCheck() != vorn::answer::Cancel);
    QVERIFY(answers_.asked.empty());
    // Redo brings the edit back, and with it the question.
    QTest::keyClick(w->Listing(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Undo CharString change"));
    answers_.queue = {vorn::answer::No};
    QCOMPARE(w->SaveCheck(), vorn::answer::No);
    QCOMPARE(answers_.asked.size(), std::size_t{1});
    // Clears the count, so nothing is left unsaved when the window is destroyed.
    font.FontChanged = 0;
  }

  void cutPasteAndDuplicateGiveTheLinesAndCounts() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Moved.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    // The counts are taken from the font itself, so the checks below hold for whatever number of
    // glyphs and subroutines it has.
    const int charStrings = font.CharStringCount;
    const int subrs = font.SubrCount;

    // Ctrl+D on /A: a second /A right after it, selected.
    const int a = Line(*w, "/A");
    w->SelectLine(a);
    QTest::keyClick(w->Listing(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(font.CharStringCount, charStrings + 1);
    QCOMPARE(w->Session().Listing().CurrentLine, a + 1);
    QCOMPARE(QString::fromLatin1(font.LineText(a + 1)), QStringLiteral("/A"));
    QCOMPARE(w->Listing()->currentIndex().row(), a + 1);

    // Shift+Del cuts /B onto the clipboard; Shift+Ins pastes it at the front.
    w->SelectLine(Line(*w, "/B"));
    QTest::keyClick(w->Listing(), Qt::Key_Delete, Qt::ShiftModifier);
    // One more from the duplicate and one less from the cut gives the starting number again.
    QCOMPARE(font.CharStringCount, charStrings);
    QCOMPARE(Line(*w, "/B"), 0);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("CharString /B ")));
    QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("\r\n")));
    // A paste goes in front of the selected line, so selecting the first charstring makes /B the
    // new first one.
    w->SelectLine(font.CharStringsLine + 1);
    QTest::keyClick(w->Listing(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(font.CharStringCount, charStrings + 1);
    QCOMPARE(QString::fromLatin1(font.LineText(font.CharStringsLine + 1)), QStringLiteral("/B"));
    // The heading line carries the number of charstrings in its own text, and that has to follow
    // the count.
    QVERIFY(QString::fromLatin1(font.LineText(font.CharStringsLine))
                .contains(QStringLiteral("/CharStrings %1 ").arg(charStrings + 1)));

    // Ctrl+X on a subroutine other than the last only empties it.
    QVERIFY(subrs >= 3);
    w->SelectLine(font.SubrsLine + 2);
    // Makes sure the chosen line is a subroutine and not the last one, the case the next steps are
    // about.
    const int number = font.SubrNumberOfLine(w->Session().Listing().CurrentLine);
    QVERIFY(number >= 0 && number < subrs - 1);
    QVERIFY(w->Action("edit.cut")->isEnabled());
    w->Action("edit.cut")->trigger();
    // Charstrings call subroutines by number. Removing one from the middle would renumber all that
    // follow, so its body is emptied and its place kept.
    QCOMPARE(font.SubrCount, subrs);
    QVERIFY(font.SubrBodies[static_cast<std::size_t>(number)].empty());
    // Duplicate, cut, paste and cut: four edits, none of them undoable.
    QCOMPARE(font.FontChanged, 4);
    QVERIFY(!w->Action("edit.undo")->isEnabled());

    answers_.queue = {vorn::answer::Yes};
    QVERIFY(w->SaveCheck() != vorn::answer::Cancel);
    QCOMPARE(font.FontChanged, 0);
    vorn::FontModel saved;
    QVERIFY(ReadBack(fonts_.path(), QStringLiteral("Moved.pfb"), saved));
    QCOMPARE(saved.CharStringCount, charStrings + 1);
    QCOMPARE(saved.SubrCount, subrs);
    QCOMPARE(CharStringNames(saved), CharStringNames(font));
    // The duplicate stands right after /A; a lookup by name finds the later one.
    const int savedA = saved.FindCharStringLine("/A") - 1;
    QCOMPARE(QString::fromLatin1(saved.LineText(savedA)), QStringLiteral("/A"));
    QVERIFY(*saved.BodyOfLine(savedA + 1) == *saved.BodyOfLine(savedA));
    // The emptied subroutine keeps its number through saving and reading, still without a body.
    QCOMPARE(saved.SubrBodies[static_cast<std::size_t>(number)].size(), std::size_t{0});
  }

  void padPlusNudgesTheNumberUnderTheCodeCursor() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Nudged.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    w->SelectLine(Line(*w, "/H"));
    std::string text = vorn::DecodeCharString(*font.BodyOfLine(w->Session().Listing().CurrentLine));
    // The text starts with the sidebearing and the width. With "10 640 hsbw" the first space is at
    // 2, the rest from 3 is "640 hsbw", and stoi() stops at the next space and gives 640.
    const int width = std::stoi(text.substr(text.find(' ') + 1));
    // Right moves the code cursor onto the second word, the width.
    QTest::keyClick(w->Listing(), Qt::Key_Right);
    // The keypad modifier marks this as the pad's plus key. One press adds 2.
    QTest::keyClick(w->Listing(), Qt::Key_Plus, Qt::KeypadModifier);
    text = vorn::DecodeCharString(*font.BodyOfLine(w->Session().Listing().CurrentLine));
    QCOMPARE(std::stoi(text.substr(text.find(' ') + 1)), width + 2);
    QTest::keyClick(w->Listing(), Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier);
    text = vorn::DecodeCharString(*font.BodyOfLine(w->Session().Listing().CurrentLine));
    // Shift makes the step ten times as large: 2 up and then 20 down leave the width 18 below
    // where it began.
    QCOMPARE(std::stoi(text.substr(text.find(' ') + 1)), width + 2 - 20);
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Undo nudge"));
    QCOMPARE(font.FontChanged, 2);
    QTest::keyClick(w->Listing(), Qt::Key_Z, Qt::ControlModifier);
    text = vorn::DecodeCharString(*font.BodyOfLine(w->Session().Listing().CurrentLine));
    // Each nudge is an edit of its own, so one undo takes back only the step of 20 and leaves the
    // first step of 2.
    QCOMPARE(std::stoi(text.substr(text.find(' ') + 1)), width + 2);
    font.FontChanged = 0;
  }

  void findAndRenameThroughTheirEntries() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Found.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    std::vector<std::string> prompts;
    // Used in order: the first answers Find, the second the rename. The new name has no slash, yet
    // the line must read "/Angstrom", so the rename adds it.
    std::vector<std::string> replies = {"/Aring", "Angstrom"};
    w->Host().SetInputHandler([&](std::string_view prompt, std::string_view, std::string_view) {
      prompts.emplace_back(prompt);
      // Stays without a value once the replies have run out, so a third prompt gets no text.
      std::optional<std::string> reply;
      if (!replies.empty()) {
        reply = replies.front();
        replies.erase(replies.begin());
      }
      return reply;
    });
    w->Action("edit.find")->trigger();
    QCOMPARE(QString::fromLatin1(font.LineText(w->Session().Listing().CurrentLine)), QStringLiteral("/Aring"));
    QTest::keyClick(w->Listing(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QString::fromLatin1(font.LineText(w->Session().Listing().CurrentLine)), QStringLiteral("/Angstrom"));
    // The list shows what its model returns, and its rows are the line numbers of the font. This
    // catches a rename that reaches the font but not the list.
    QCOMPARE(w->ListingData()->data(w->ListingData()->index(w->Session().Listing().CurrentLine)).toString(), QStringLiteral("/Angstrom"));
    QCOMPARE(prompts.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(prompts[1]), QStringLiteral("Enter new name for charstring '/Aring':"));
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Undo rename CharString "));
    font.FontChanged = 0;
  }

  void aClipboardOutlineBlockPastesAsANewCharstring() {
    if (!QFile::exists(QString::fromLatin1(kFont))) QSKIP("fonts-urw-base35 is not installed");
    auto w = StartOnCopy(QStringLiteral("Outline.pfb"));
    QVERIFY(w);
    vorn::FontModel& font = w->Session().Font();
    const int charStrings = font.CharStringCount;

    // A square glyph "box" with a stem of each kind, as another program
    // puts it on the clipboard under one of the outline formats' types.
    vorn::test::BlockOutline outline;
    outline.Name = "box";
    outline.Width = 700;
    // The outline has only three lines. The fourth side, from (50, 600) back to (50, 0), is drawn
    // by closepath, so the expected code has no lineto for it.
    outline.Segments = {{vorn::test::BlockSegment::Move, {50, 0}, {}, {}},
                        {vorn::test::BlockSegment::Line, {650, 0}, {}, {}},
                        {vorn::test::BlockSegment::Line, {650, 600}, {}, {}},
                        {vorn::test::BlockSegment::Line, {50, 600}, {}, {}}};
    // Each stem is a position and a width. A vertical stem is written relative to the left
    // sidebearing, so x 50 with sidebearing 50 becomes "0 90 vstem"; the horizontal one stays "0
    // 80 hstem".
    outline.HStems = {{0, 80}};
    outline.VStems = {{50, 90}};
    const auto block = vorn::test::WriteOutlineBlock(outline, {});
    QVERIFY(block.has_value());
    const auto offer = [&](std::string_view type, bool withText) {
      // The clipboard takes ownership of the data object, so each offer needs a new one and none
      // is deleted here.
      auto* data = new QMimeData;
      data->setData(QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())),
                    QByteArray(block->data(), static_cast<qsizetype>(block->size())));
      if (withText) data->setText(QStringLiteral("Textline not a charstring\r\n"));
      QApplication::clipboard()->setMimeData(data);
    };

    for (const std::string_view type : vorn::ui::OutlineMimeTypes) {
      offer(type, false);
      w->SelectLine(Line(*w, "/A"));
      QTest::keyClick(w->Listing(), Qt::Key_Insert, Qt::ShiftModifier);
      const int box = Line(*w, "/box");
      QVERIFY(box > 0);
      // The paste went in front of /A and selected the new line. In the second round there are two
      // charstrings named /box, and the lookup finds the later one, which is the one just pasted.
      QCOMPARE(w->Session().Listing().CurrentLine, Line(*w, "/A") - 1);
      QCOMPARE(QString::fromStdString(vorn::DecodeCharString(*font.BodyOfLine(box))),
               QStringLiteral("50 700 hsbw 0 90 vstem 0 80 hstem 0 vmoveto 600 hlineto 600 vlineto -600 hlineto "
                              "closepath endchar "));
    }
    // One charstring and one edit for each clipboard type.
    QCOMPARE(font.CharStringCount, charStrings + 2);
    QCOMPARE(font.FontChanged, 2);

    // Text on the clipboard is pasted as text: nothing in the charstrings.
    offer(vorn::ui::OutlineMimeTypes[0], true);
    w->SelectLine(Line(*w, "/A"));
    QTest::keyClick(w->Listing(), Qt::Key_Insert, Qt::ShiftModifier);
    // The block is on the clipboard as well, so an unchanged count shows that the text beside it
    // is preferred.
    QCOMPARE(font.CharStringCount, charStrings + 2);

    // A damaged block pastes nothing and says why in the status line.
    auto* cut = new QMimeData;
    // The last three bytes are missing, so the block ends before its content does.
    cut->setData(QString::fromLatin1(vorn::ui::OutlineMimeTypes[1].data()),
                 QByteArray(block->data(), static_cast<qsizetype>(block->size() - 3)));
    QApplication::clipboard()->setMimeData(cut);
    QTest::keyClick(w->Listing(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(font.CharStringCount, charStrings + 2);
    QVERIFY(QString::fromStdString(w->Host().Status()).contains(QStringLiteral("Clipboard outline")));
    font.FontChanged = 0;
  }
};

// Runs the test class from a main() elsewhere, which must have created the QApplication first
// because the tests build widgets. The result is 0 when all tests passed.
int RunEditCommandsTest(int argc, char** argv) {
  EditCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "edit_commands_test.moc"
