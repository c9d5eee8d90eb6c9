// The menus, the listing's keys, the encoding list and the two settings
// dialogs, driven as a user drives them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "app/menu_groups.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "app/ui/saving_options_dialog.h"
#include "app/ui/settings_dialog.h"
#include "core/encoding.h"
#include "core/host.h"
#include "glyph/interpreter.h"
#include "glyph/ui/glyph_widget.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

// The tests that need real glyphs read this installed font. Names, codes and drawing results
// expected below belong to it, so another font here would need other numbers.
const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// The unnamed namespace keeps this apart from the helper of the same name in the other test, so
// both can be linked into one program.
void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << bytes;
}

// Binary mode keeps the carriage returns that several tests compare. A file that cannot be opened
// gives an empty string, so a missing export fails in the comparison that follows.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The command a key ran, and with what.
struct Recorder {
  // Empty means that no command ran, which is the expected result for the keys that the listing
  // leaves alone.
  QString command;
  int argument = 0;
  // Shows a key that runs its command twice, which the name and argument alone would not.
  int count = 0;
};

// A key of the list as a Qt key event.
struct QtKey {
  int key;
  int modifiers;
};

}  // namespace

// Most slots start a window of their own, either empty or with the installed font, send keys or
// trigger actions, and read the result from the session, the widgets or written files. The key
// table is the exception: its rows share one window and one recorder. Message boxes, input boxes,
// file choosers and dialogs are answered by functions that the tests put in, so nothing waits for
// a user.
class MenusKeysTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  // Built by the first row of keyTable and used by the rows after it, so that a window is not
  // started for each key. cleanupTestCase destroys it.
  std::unique_ptr<MainWindow> keysWindow_;
  // Written by the commands of keysWindow_ and cleared before each key.
  Recorder recorder_;

  std::unique_ptr<MainWindow> Start(const std::string& tail = "", const std::string& settings = "") {
    QFile::remove(folders_.HomeFile("VORN(TM).INI"));
    if (!settings.empty()) WriteFile(folders_.HomeFile("VORN(TM).INI"), settings);
    auto w = std::make_unique<MainWindow>();
    // Set before StartUp, so that a box raised while the command line's font is being read is
    // answered too. A test that needs another reply sets its own handler later.
    w->Host().SetMessageHandler([](std::string_view, int, std::string_view) { return vorn::answer::Ok; });
    w->StartUp(tail);
    // Hidden here so that the About window does not stand between the tests and the main window.
    w->About()->hide();
    return w;
  }

  // A window with a real font; the test is skipped without the fonts.
  std::unique_ptr<MainWindow> StartWithFont(const std::string& settings = "") {
    // The null result leaves the skipping to the caller, because QSKIP returns from the function
    // it stands in and so has to be written in the test slot itself.
    if (!QFile::exists(QString::fromLatin1(kFont))) return nullptr;
    // The path goes in as a quoted command line, so these tests open the font in the same way as a
    // user's start with a file name.
    auto w = Start(std::string("\"") + kFont + "\"", settings);
    // Several tests expect exactly 1 after one change, so the count has to begin at 0 whatever
    // reading the font left there.
    w->Session().Font().FontChanged = 0;
    return w;
  }

  static void Activate(MainWindow& w) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Reading a font showed the progress window, which took the activation.
    QTRY_VERIFY(QApplication::activeWindow() == &w);
  }

  // The name includes its slash, as in /A. The result is a line number of the listing, ready for
  // SelectLine.
  static int Line(MainWindow& w, const char* name) { return w.Session().Font().FindCharStringLine(name); }

  // Takes the line number from the session and the text from the font model, so it tells what is
  // selected without relying on what the list has painted. Font text is bytes, read here as
  // Latin-1.
  static QString CurrentText(MainWindow& w) {
    const auto& font = w.Session().Font();
    return QString::fromLatin1(font.LineText(w.Session().Listing().CurrentLine));
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
  }

  // Destroys the shared window while the recorder that its commands write to still exists.
  void cleanupTestCase() { keysWindow_.reset(); }

  // --- the key table ---------------------------------------------------------------

  void keyTable_data() {
    // The column names and types have to match the QFETCH lines in keyTable, since QTest looks the
    // values up by name.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("argument");
    // The modifiers are kept as plain integers because the column is an int. The keypad bit is
    // what tells the pad's plus, minus and slash from those on the main keys.
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier, pad = Qt::KeypadModifier;
    struct Row {
      // The number in front is the Windows key code plus 256 for Shift, 512 for Ctrl and 1024 for
      // Alt. Alt+Shift+Left is 37 + 256 + 1024 = 1317, and Ctrl+Shift+Ins is 45 + 256 + 512 = 813.
      const char* name;
      int key;
      int modifiers;
      const char* command;
      // What the key hands to its command: a signed step, a master's number or a letter's code.
      // Shift turns a step of 1 into 10, and for the accent keys it turns 'o' into 'O'.
      int argument;
    };
    const Row rows[] = {
        {"32 Space", Qt::Key_Space, 0, "listing.redraw", 0},
        {"37 Left", Qt::Key_Left, 0, "cursor.wordBack", 0},
        {"39 Right", Qt::Key_Right, 0, "cursor.wordForward", 0},
        {"293 Shift+Left", Qt::Key_Left, shift, "cursor.wordBack", 1},
        {"295 Shift+Right", Qt::Key_Right, shift, "cursor.wordForward", 1},
        {"107 pad +", Qt::Key_Plus, pad, "edit.nudgeNumber", 1},
        {"109 pad -", Qt::Key_Minus, pad, "edit.nudgeNumber", -1},
        {"363 Shift+pad +", Qt::Key_Plus, pad | shift, "edit.nudgeNumber", 10},
        {"365 Shift+pad -", Qt::Key_Minus, pad | shift, "edit.nudgeNumber", -10},
        {"1131 Alt+pad +", Qt::Key_Plus, pad | alt, "edit.nudgeNumberByUnit", 1},
        {"1133 Alt+pad -", Qt::Key_Minus, pad | alt, "edit.nudgeNumberByUnit", -1},
        {"111 pad /", Qt::Key_Slash, pad, "edit.findCharName", 0},
        {"367 Shift+pad /", Qt::Key_Slash, pad | shift, "edit.findCharNameNext", 0},
        {"623 Ctrl+pad /", Qt::Key_Slash, pad | ctrl, "edit.findCharNamePrevious", 0},
        {"115 F4", Qt::Key_F4, 0, "view.zoomOut", 0},
        {"621 Ctrl+pad -", Qt::Key_Minus, pad | ctrl, "view.zoomOut", 0},
        {"619 Ctrl+pad +", Qt::Key_Plus, pad | ctrl, "view.zoomIn", 0},
        {"560 Ctrl+0", Qt::Key_0, ctrl, "view.zoomToChar", 0},
        {"116 F5", Qt::Key_F5, 0, "listing.fontNameLine", 0},
        {"117 F6", Qt::Key_F6, 0, "listing.encodingLine", 0},
        {"118 F7", Qt::Key_F7, 0, "listing.subrsLine", 0},
        {"119 F8", Qt::Key_F8, 0, "listing.charStringsLine", 0},
        {"120 F9", Qt::Key_F9, 0, "listing.previousLine", 0},
        {"372 Shift+F5", Qt::Key_F5, shift, "view.charBoundingBox", 0},
        {"373 Shift+F6", Qt::Key_F6, shift, "edit.rename", 0},
        {"629 Ctrl+F6", Qt::Key_F6, ctrl, "edit.renameWithEncoding", 0},
        {"301 Shift+Ins", Qt::Key_Insert, shift, "edit.paste", 0},
        {"302 Shift+Del", Qt::Key_Delete, shift, "edit.cut", 0},
        {"557 Ctrl+Ins", Qt::Key_Insert, ctrl, "edit.copy", 0},
        {"813 Ctrl+Shift+Ins", Qt::Key_Insert, ctrl | shift, "edit.copyAppend", 0},
        {"558 Ctrl+Del", Qt::Key_Delete, ctrl, "edit.delete", 0},
        {"544 Ctrl+Space", Qt::Key_Space, ctrl, "view.CharStrFilled", 0},
        {"1061 Alt+Left", Qt::Key_Left, alt, "edit.nudgeAccentX", -1},
        {"1062 Alt+Up", Qt::Key_Up, alt, "edit.nudgeAccentY", 1},
        {"1063 Alt+Right", Qt::Key_Right, alt, "edit.nudgeAccentX", 1},
        {"1064 Alt+Down", Qt::Key_Down, alt, "edit.nudgeAccentY", -1},
        {"1317 Alt+Shift+Left", Qt::Key_Left, alt | shift, "edit.nudgeAccentX", -10},
        {"1318 Alt+Shift+Up", Qt::Key_Up, alt | shift, "edit.nudgeAccentY", 10},
        {"1319 Alt+Shift+Right", Qt::Key_Right, alt | shift, "edit.nudgeAccentX", 10},
        {"1320 Alt+Shift+Down", Qt::Key_Down, alt | shift, "edit.nudgeAccentY", -10},
        {"1069 Alt+Ins", Qt::Key_Insert, alt, "edit.insertTextLine", 0},
        {"1072 Alt+0", Qt::Key_0, alt, "mm.readWeightVector", 0},
        {"1216 Alt+grave", Qt::Key_QuoteLeft, alt, "mm.readWeightVector", 0},
        {"1073 Alt+1", Qt::Key_1, alt, "mm.showMaster", 1},
        {"1076 Alt+4", Qt::Key_4, alt, "mm.showMaster", 4},
        {"1081 Alt+9", Qt::Key_9, alt, "mm.showMaster", 9},
        {"1091 Alt+C", Qt::Key_C, alt, "edit.expoundSubrs", 0},
        {"1092 Alt+D", Qt::Key_D, alt, "edit.decompose", 0},
        {"1098 Alt+J", Qt::Key_J, alt, "code.jumpToSubr", 0},
        {"1107 Alt+S", Qt::Key_S, alt, "edit.subroutinize", 0},
        {"1112 Alt+X", Qt::Key_X, alt, "code.expoundCall", 0},
        {"1114 Alt+Z", Qt::Key_Z, alt, "code.rebind", 0},
        {"1103 Alt+O", Qt::Key_O, alt, "accent.next", 'o'},
        {"1359 Alt+Shift+O", Qt::Key_O, alt | shift, "accent.next", 'O'},
        {"1109 Alt+U", Qt::Key_U, alt, "accent.next", 'u'},
        {"1365 Alt+Shift+U", Qt::Key_U, alt | shift, "accent.next", 'U'},
        {"1101 Alt+M", Qt::Key_M, alt, "accent.makeHungarumlaut", 0},
        // The list's own keys and typed characters run no command.
        {"38 Up", Qt::Key_Up, 0, "", 0},
        {"40 Down", Qt::Key_Down, 0, "", 0},
        {"34 Page Down", Qt::Key_PageDown, 0, "", 0},
        {"65 A", Qt::Key_A, 0, "", 0},
        {"1065 Alt+A", Qt::Key_A, alt, "", 0},
    };
    // Each key becomes a test row with its own name, so one failing key is reported by itself and
    // the rest still run.
    for (const Row& r : rows)
      QTest::newRow(r.name) << r.key << r.modifiers << QString::fromLatin1(r.command) << r.argument;
  }

  void keyTable() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    QFETCH(int, argument);
    // The window and its recording commands are set up once, by whichever row runs first, so a
    // single row can also be run alone.
    if (!keysWindow_) {
      keysWindow_ = Start();
      // Every command of the table records that it ran.
      for (const vorn::ListingKey& k : vorn::ListingKeyTable()) {
        // The handler outlives this loop, so it captures its own copy of the name. Several keys
        // share one command, as the four rows for edit.nudgeNumber show, and their handlers are
        // alike.
        const std::string id(k.Command);
        keysWindow_->RegisterKeyCommand(id, [this, id](int a) {
          recorder_.command = QString::fromStdString(id);
          recorder_.argument = a;
          ++recorder_.count;
        });
      }
    }
    // Without this a key that runs nothing would be judged by the result of the row before it.
    recorder_ = {};
    QTest::keyClick(keysWindow_->Listing(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(recorder_.command, command);
    QCOMPARE(recorder_.argument, argument);
    // Exactly one run is expected for a key with a command, and none for a key with an empty one.
    QCOMPARE(recorder_.count, command.isEmpty() ? 0 : 1);
  }

  void codeBoxKeys() {
    auto w = Start();
    Activate(*w);
    int subroutinized = 0;
    // Takes the place of the real command, so the test sees that the key arrived without any code
    // being changed.
    w->RegisterCommand("edit.subroutinize", [&] { ++subroutinized; });
    w->CodeBoxWidget()->setFocus();
    w->CodeBoxWidget()->setPlainText(QStringLiteral("10 20 rmoveto "));
    // The listing's Alt keys have to work while the code box has the focus as well, not just in
    // the listing.
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(subroutinized, 1);
    // Enter never reaches the text.
    QTest::keyClick(w->CodeBoxWidget(), Qt::Key_Return);
    QVERIFY(!w->CodeBoxWidget()->toPlainText().contains(QLatin1Char('\n')));
  }

  // --- keys on a real font --------------------------------------------------------------

  void characterKeysSelectByTheEncoding() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    // A message already in the status line can hold back a new one, as boundingBoxAndZoomKeys
    // shows, so the line is emptied first.
    w->Host().SetStatus("");
    QTest::keyClicks(w->Listing(), QStringLiteral("A"));
    QCOMPARE(CurrentText(*w), QStringLiteral("/A"));
    // The typed letter is looked up by its code in the font's encoding: A is 65, and slot 65 names
    // /A.
    QCOMPARE(w->StatusLine()->text(), QStringLiteral("Char #65"));
    // The glyph is drawn and its code is in the code box.
    QVERIFY(w->CodeBoxWidget()->toPlainText().contains(QStringLiteral("hsbw")));
    QTest::keyClicks(w->Listing(), QStringLiteral("b"));
    QCOMPARE(CurrentText(*w), QStringLiteral("/b"));
    // A space selects nothing.
    QTest::keyClick(w->Listing(), Qt::Key_Space);
    QCOMPARE(CurrentText(*w), QStringLiteral("/b"));
  }

  void functionKeysSelectTheLandmarks() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    const auto& font = w->Session().Font();
    QTest::keyClicks(w->Listing(), QStringLiteral("A"));
    // Kept so that the test can come back to this line at the end without using a key.
    const int a = w->Session().Listing().CurrentLine;
    QTest::keyClick(w->Listing(), Qt::Key_F5);
    QCOMPARE(w->Session().Listing().CurrentLine, font.FontNameLine);
    // The index at the viewport's top left corner is the first visible row, which is how this test
    // checks the scroll position.
    QCOMPARE(w->Listing()->indexAt(QPoint(1, 1)).row(), 0);
    QTest::keyClick(w->Listing(), Qt::Key_F6);
    QCOMPARE(w->Session().Listing().CurrentLine, font.EncodingLine);
    QVERIFY(w->EncodingList()->isVisible());
    // The Encoding line selects the code of the charstring shown before.
    QCOMPARE(w->EncodingList()->currentRow(), 65);
    QTest::keyClick(w->Listing(), Qt::Key_F7);
    QCOMPARE(w->Session().Listing().CurrentLine, font.SubrsLine);
    QVERIFY(!w->EncodingList()->isVisible());
    // The 19th visible line.
    QCOMPARE(w->Listing()->indexAt(QPoint(1, 1)).row(), std::max(0, font.SubrsLine - 18));
    QTest::keyClick(w->Listing(), Qt::Key_F8);
    QCOMPARE(w->Session().Listing().CurrentLine, font.CharStringsLine);
    // The selected line is the 19th from the top, so the first row shown is 18 less. With the
    // CharStrings line at 100, row 82 would be on top.
    QCOMPARE(w->Listing()->indexAt(QPoint(1, 1)).row(), font.CharStringsLine - 18);
    QTest::keyClick(w->Listing(), Qt::Key_F9);
    // F7 and then F8 were pressed, so the line before the present one is the Subrs line.
    QCOMPARE(w->Session().Listing().CurrentLine, font.SubrsLine);
    // The same key after a selection made by code: the move to /A started from the Subrs line, so
    // F9 has to lead back there.
    w->SelectLine(a);
    QTest::keyClick(w->Listing(), Qt::Key_F9);
    QCOMPARE(w->Session().Listing().CurrentLine, font.SubrsLine);
  }

  void arrowKeysMoveTheCodeCursor() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    w->SelectLine(Line(*w, "/A"));
    const QString text = w->CodeBoxWidget()->toPlainText();
    // Empty parts are dropped, so that a trailing or double space does not shift the word numbers
    // used below.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(words.size() > 4);
    // No cursor is set yet. Counting starts at the first word, index 0, so two presses reach
    // words[2].
    QTest::keyClick(w->Listing(), Qt::Key_Right);
    QTest::keyClick(w->Listing(), Qt::Key_Right);
    // The third word is under the cursor and selected in the code box.
    QCOMPARE(w->CodeBoxWidget()->textCursor().selectedText(), words[2]);
    // The glyph view has to carry the cursor as well, since the same keys move the mark in the
    // code and on the drawing.
    QVERIFY(w->Glyph()->View().Cursor.Set());
    QTest::keyClick(w->Listing(), Qt::Key_Left);
    QCOMPARE(w->CodeBoxWidget()->textCursor().selectedText(), words[1]);
    // Shift extends the selection over the next word.
    QTest::keyClick(w->Listing(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(w->CodeBoxWidget()->textCursor().selectedText(), words[1] + QLatin1Char(' ') + words[2]);
    // Space forgets the cursor.
    QTest::keyClick(w->Listing(), Qt::Key_Space);
    QVERIFY(!w->Glyph()->View().Cursor.Set());
    // The listing keeps the selection all the while.
    QCOMPARE(CurrentText(*w), QStringLiteral("/A"));
  }

  void boundingBoxAndZoomKeys() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    w->SelectLine(Line(*w, "/A"));
    const int index = w->Session().Listing().CurrentLine - w->Session().Font().CharStringsLine - 1;
    // The expected numbers come from the interpreter and not from constants, so the test checks
    // the key and the message whatever the font's exact outline is.
    const vorn::GlyphBox box = w->Machine().CharBoundingBox(index);
    w->Host().SetStatus("");
    QTest::keyClick(w->Listing(), Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(w->StatusLine()->text(), QStringLiteral("Char bounding box: { %1 %2 %3 %4 }")
                                          .arg(box.XMin)
                                          .arg(box.YMin)
                                          .arg(box.XMax)
                                          .arg(box.YMax));
    // A diagnostic in the status line stays.
    w->Host().SetStatus(" Stack overflow");
    QTest::keyClick(w->Listing(), Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(w->StatusLine()->text(), QStringLiteral(" Stack overflow"));

    // Ctrl+0: the box with 20 units round it fills the free drawing area.
    QTest::keyClick(w->Listing(), Qt::Key_0, Qt::ControlModifier);
    // A reference to the live transform, so each comparison below sees the view as the last key
    // left it.
    const vorn::ViewTransform& t = w->Glyph()->View().Transform();
    QVERIFY(t.ViewWidth < 2400);
    // The checks are inequalities because the view has to hold the box and its margin, while its
    // exact edges depend on the size of the window.
    QVERIFY(t.ViewLeft < box.XMin - 20);
    QVERIFY(t.ViewTop > box.YMax + 20);
    // F4 zooms out, Shift+F4 resets.
    const double zoomed = t.ViewWidth;
    QTest::keyClick(w->Listing(), Qt::Key_F4);
    QVERIFY(t.ViewWidth > zoomed);
    w->Action("view.resetView")->trigger();
    QCOMPARE(t.ViewWidth, 2400.0);
    QCOMPARE(t.ViewLeft, -600.0);
  }

  void multipleMasterKeys() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    auto& font = w->Session().Font();
    w->Host().SetStatus("");
    // Not a multiple-master font: nothing happens.
    QTest::keyClick(w->Listing(), Qt::Key_2, Qt::AltModifier);
    QCOMPARE(w->StatusLine()->text(), QString());
    // As two masters on one axis would be.
    font.MasterCount = 2;
    // Setting the counts by hand is enough for the Alt+digit keys to treat the font as a multiple
    // master.
    font.AxisCount = 1;
    QTest::keyClick(w->Listing(), Qt::Key_2, Qt::AltModifier);
    // With two masters on one axis, master 2 sits at the far end, position 100, and master 1 at
    // the near end, position 0. The status line shows the position with a space after it.
    QCOMPARE(w->StatusLine()->text(), QStringLiteral("100 "));
    QCOMPARE(font.AxisPositions[0], int16_t{100});
    QTest::keyClick(w->Listing(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(font.AxisPositions[0], int16_t{0});
    // Alt+0 reads /WeightVector again; this font has none.
    QTest::keyClick(w->Listing(), Qt::Key_0, Qt::AltModifier);
    // Reading finds no weight vector, so the counts that were set by hand above are gone again.
    QCOMPARE(font.MasterCount, 0);
  }

  // In an active window the menu bar's access keys are looked up before the
  // listing sees a key: the listing's own Alt keys must still reach it, and
  // the access keys of the hidden menus ("&Metrics" in the font editor,
  // "&Popup" always) must not leave the keyboard with the menu bar.
  void listingAltKeysBeatTheHiddenMenusAccessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");
    QTest::newRow("Alt+M makes the double-acute letter") << int(Qt::Key_M) << QStringLiteral("accent.makeHungarumlaut");
    // The empty command means that nothing may run. The key is there because a hidden menu has the
    // same access key.
    QTest::newRow("Alt+P is no listing key") << int(Qt::Key_P) << QString();
  }

  void listingAltKeysBeatTheHiddenMenusAccessKeys() {
    QFETCH(int, key);
    QFETCH(QString, command);
    auto w = Start();
    // Access keys of the menu bar are looked up in an active window, so without this step the test
    // would not meet the case it is about.
    Activate(*w);
    QString ran;
    // The second command serves as a probe: F7 runs it afterwards if the listing still has the
    // keyboard.
    for (const char* id : {"accent.makeHungarumlaut", "listing.subrsLine"}) {
      const QString name = QString::fromLatin1(id);
      w->RegisterKeyCommand(id, [&ran, name](int) { ran = name; });
    }
    w->Listing()->setFocus();
    QTest::keyClick(w->Listing(), static_cast<Qt::Key>(key), Qt::AltModifier);
    QCOMPARE(ran, command);
    // The keyboard is still the listing's.
    QTest::keyClick(w->Listing(), Qt::Key_F7);
    QCOMPARE(ran, QStringLiteral("listing.subrsLine"));
    QVERIFY(!w->menuBar()->activeAction());
    // The shown menus keep their access keys.
    QTest::keyClick(w->Listing(), Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(w->Menu("menu.view")->isVisible());
    // An open menu takes the keyboard, so it is closed before the window goes away and the next
    // row starts.
    w->Menu("menu.view")->close();
  }

  void hungarianAccentKeysNeedTheSetting() {
    {
      auto w = StartWithFont();
      if (!w) QSKIP("fonts-urw-base35 is not installed");
      w->SelectLine(Line(*w, "/A"));
      // Without the setting the key has to leave the selection where it was.
      QTest::keyClick(w->Listing(), Qt::Key_O, Qt::AltModifier);
      QCOMPARE(CurrentText(*w), QStringLiteral("/A"));
    }
    // The block above has already skipped the test if the font is missing, so the result is used
    // here without a check.
    auto w = StartWithFont("[Settings]\nhungarumlaut=1\n");
    const QString first = CurrentText(*w);
    QVERIFY(first.startsWith(QStringLiteral("/O")));  // reading selects /Otilde
    // Alt+O goes round the accented small o letters of this font: ohungarumlaut, otilde,
    // ocircumflex and then ohungarumlaut again. It starts with the first of them although a
    // capital is selected.
    QTest::keyClick(w->Listing(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(CurrentText(*w), QStringLiteral("/ohungarumlaut"));
    QTest::keyClick(w->Listing(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(CurrentText(*w), QStringLiteral("/otilde"));
    QTest::keyClick(w->Listing(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(CurrentText(*w), QStringLiteral("/ocircumflex"));
    QTest::keyClick(w->Listing(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(CurrentText(*w), QStringLiteral("/ohungarumlaut"));
    // With Shift the same kind of key looks for capitals, so the selection moves from a small o to
    // /Uhungarumlaut.
    QTest::keyClick(w->Listing(), Qt::Key_U, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(CurrentText(*w), QStringLiteral("/Uhungarumlaut"));
  }

  // --- the View toggles ----------------------------------------------------------------------

  void viewTogglesFlipCheckAndRedraw() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    // A letter made of curves, so that options such as the control points have something to draw.
    w->SelectLine(Line(*w, "/O"));
    auto& view = w->Session().Config().View;
    // Goes through the program's own table of toggles, so an option added there is tested here
    // without a new line. Only those named further down must also change the picture.
    for (const vorn::ui::ViewToggle& toggle : vorn::ui::ViewToggles()) {
      if (std::string_view(toggle.id) == "view.Character") continue;  // hidden
      QAction* action = w->Action(toggle.id);
      // The table holds a pointer to member for each option, so this reads the setting that
      // belongs to the entry.
      const int before = view.*toggle.flag;
      // A copy of its own, so that redrawing cannot change the picture kept for the comparison.
      const QImage image = w->Glyph()->Image().copy();
      action->trigger();
      // The options are 0 or 1, so 1 - before is the other value. The menu's tick has to follow
      // it.
      QCOMPARE(view.*toggle.flag, 1 - before);
      QCOMPARE(action->isChecked(), view.*toggle.flag != 0);
      // Options that draw something show at once on the glyph.
      const std::string_view id = toggle.id;
      if (id == "view.Grid" || id == "view.Background" || id == "view.AnchorPoints" || id == "view.ControlPoints" ||
          id == "view.CharStrFilled" || id == "view.Hinting" || id == "view.BoundingBox")
        QVERIFY2(w->Glyph()->Image() != image, toggle.id);
      // The second trigger has to bring back the value, the tick and the picture, so each option
      // in the loop starts from the same state.
      action->trigger();
      QCOMPARE(view.*toggle.flag, before);
      QCOMPARE(action->isChecked(), before != 0);
      if (id != "view.RedrawFromMemory") QVERIFY2(w->Glyph()->Image() == image, toggle.id);
    }
    // Ctrl+Space is the same toggle as "CharStrings filled".
    QTest::keyClick(w->Listing(), Qt::Key_Space, Qt::ControlModifier);
    // The loop left this option at 0, so a single press makes it 1.
    QCOMPARE(view.CharStrFilled, 1);
    QVERIFY(w->Action("view.CharStrFilled")->isChecked());
    // Turning on the filled view hides the code box and starts the code timer, and the box comes
    // back with the code when that has run. The interval is 600 milliseconds, well within the time
    // QTRY_VERIFY waits.
    QVERIFY(!w->CodeBoxWidget()->isVisible());
    QVERIFY(w->CodeTimer()->isActive());
    QTRY_VERIFY(w->CodeBoxWidget()->isVisible());
    QVERIFY(w->CodeBoxWidget()->toPlainText().contains(QStringLiteral("hsbw")));
  }

  void saveSettingsWritesTheViewOptions() {
    auto w = Start();
    // The grid is off by default, so one trigger turns it on.
    w->Action("view.Grid")->trigger();
    w->Action("edit.saveSettings")->trigger();
    // Start removed the settings file, so a Grid=1 found here was written by the save.
    const std::string ini = ReadFile(folders_.HomeFile("VORN(TM).INI"));
    QVERIFY(ini.find("Grid=1") != std::string::npos);
  }

  // --- the menus ------------------------------------------------------------------------------

  void entriesWithoutTheirCommandStayDisabled() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    Activate(*w);
    // Cut, Copy, Paste and Import encoding are off while the code box has the focus, so the
    // listing must have it before the second list is checked.
    w->Listing()->setFocus();
    const char* later[] = {
        "edit.undo",
        "file.importKerning",
    };
    // The name is passed as the message, so a failure tells which entry of the list it was.
    for (const char* id : later) QVERIFY2(!w->Action(id)->isEnabled(), id);
    const char* now[] = {
        "edit.pfmInfo",       "edit.metricsEditor", "tools.packFont",
        "file.open",          "file.save",        "file.saveAs",     "file.reopen",        "file.createPsFile",
        "file.importEncoding", "file.exportEncoding", "file.exportCharStrings", "file.exit", "edit.savingOptions",
        "edit.settings",      "edit.saveSettings", "view.zoomIn",    "view.zoomOut",       "view.resetView",
        "edit.cut",           "edit.copy",         "edit.paste",     "edit.duplicate",     "edit.delete",
        "edit.insertTextLine", "edit.find",        "edit.findNext",  "edit.findPrevious",  "edit.rename",
        "view.Grid",          "view.Hinting",      "help.help",      "help.about",
        "tools.manualExport", "tools.manualImport", "tools.fontInfo", "tools.checkBoundingBox", "tools.removeJunkSubrs",
        "edit.copyUnbound",   "edit.expoundSubrs", "edit.subroutinize", "edit.decompose",
        "tools.generateFromDotMatrix",
    };
    for (const char* id : now) QVERIFY2(w->Action(id)->isEnabled(), id);
    // An entry with its command follows its menu group.
    QVERIFY(w->Action("edit.cut")->isEnabled());
    // Having a command is not enough: the entry is enabled only while its group is enabled too.
    w->DisableGroup(vorn::menu_group::Cut);
    QVERIFY(!w->Action("edit.cut")->isEnabled());
    w->EnableGroup(vorn::menu_group::Cut);
    // Undo waits for its record even with a command.
    w->HoldEntryDisabled("edit.undo", true);
    w->RegisterCommand("edit.undo", [] {});
    QVERIFY(!w->Action("edit.undo")->isEnabled());
    // The hold and the command are separate conditions. Registering the command did not lift the
    // hold, and once the hold is gone the entry becomes enabled without registering again.
    w->HoldEntryDisabled("edit.undo", false);
    QVERIFY(w->Action("edit.undo")->isEnabled());
  }

  // "&Manual edit": the export writes the code text file in the private
  // temporary folder and names it in the status line; the import of that
  // file gives back the same subroutines and charstrings and counts one
  // change; a file without records changes nothing.
  void manualEditExportThenImport() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    // A full copy, while font is a reference to the live model. The import replaces the contents
    // of the live one, so the old state has to be kept apart for the comparison.
    const vorn::FontModel before = font;
    w->RunCommand("tools.manualExport");
    const std::string path = folders_.RuntimeFile("vorn/VORNTM1.TXT").toStdString();
    QCOMPARE(w->StatusLine()->text().toStdString(), "Temp file: " + path);
    const std::string text = ReadFile(QString::fromStdString(path));
    // The text file uses carriage return and line feed, and each record starts with a header line
    // such as CharString_/A.
    QVERIFY(text.find("\r\nCharString_/A\r\n") != std::string::npos);

    w->RunCommand("tools.manualImport");
    QCOMPARE(font.FontChanged, 1);
    // The import leaves the selection on the first line of the listing.
    QCOMPARE(w->Session().Listing().CurrentLine, 0);
    QCOMPARE(font.SubrCount, before.SubrCount);
    QCOMPARE(font.CharStringCount, before.CharStringCount);
    // The counts were compared first, so the index is within both lists. The comparison body by
    // body shows that going out to text and back loses nothing.
    for (int n = 0; n < font.SubrCount; ++n) QVERIFY(font.SubrBodies[n] == before.SubrBodies[n]);
    for (int k = 0; k < font.CharStringCount; ++k) QVERIFY(font.CharStringBodies[k] == before.CharStringBodies[k]);
    QVERIFY(font.FontListing.size() == before.FontListing.size());

    // Overwrites the exported file with one that holds no record at all, at the same path the
    // import reads.
    WriteFile(QString::fromStdString(path), "% nothing here\r\n");
    w->RunCommand("tools.manualImport");
    QCOMPARE(w->StatusLine()->text(), QString("0 subrs and 0 chars found, there must be at least 1 entry in both arrays"));
    // Still 1 from the first import, so the refused one was not counted as a change.
    QCOMPARE(font.FontChanged, 1);
  }

  void menuTreeCaptionsAndShortcuts() {
    auto w = Start();
    struct Entry {
      const char* id;
      // An ampersand marks the access key. What follows a tab is only shown beside the caption.
      // Such a key is no shortcut of the action, so the sequence is empty, and the listing's key
      // table handles it, as with Ctrl+Del.
      const char* caption;
      QKeySequence shortcut;
    } entries[] = {
        {"file.open", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"file.save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"file.reopen", "&Reopen", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"file.exportCharStrings", "Expor&t CharStrings list...", QKeySequence()},
        {"edit.undo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"edit.copyUnbound", "Copy un&bound", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"edit.delete", "De&lete\tCtrl+Del", QKeySequence()},
        {"edit.insertTextLine", "Insert &text line\tAlt+Ins", QKeySequence()},
        {"edit.expoundSubrs", "&Expound subrs\tAlt+C", QKeySequence()},
        {"edit.subroutinize", "Subr&outinize code\tAlt+S", QKeySequence()},
        {"edit.decompose", "Decompose\tAlt+D", QKeySequence()},
        {"edit.findPrevious", "Find Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"edit.savingOptions", "Sav&ing options...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"view.resetView", "&Reset view", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {"view.Setcurrentpoint", "&setcurrentpoint", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"view.RedrawFromMemory", "Redraw from &memory", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"help.help", "&Help", QKeySequence(Qt::Key_F1)},
        {"popup.decompose", "Dec&ompose", QKeySequence()},
    };
    for (const Entry& e : entries) {
      QCOMPARE(w->Action(e.id)->text(), QString::fromLatin1(e.caption));
      QCOMPARE(w->Action(e.id)->shortcut(), e.shortcut);
    }
    QVERIFY(!w->Action("view.Character")->isVisible());
    // Character is hidden but still on, which is why viewTogglesFlipCheckAndRedraw passes over it.
    // Subroutines is on by default and the grid is off.
    QVERIFY(w->Action("view.Character")->isChecked());
    QVERIFY(w->Action("view.Subroutines")->isChecked());
    QVERIFY(!w->Action("view.Grid")->isChecked());
    // Without a font the font's entries wait.
    for (const char* id : {"file.save", "file.exportEncoding", "file.exportCharStrings", "edit.savingOptions"})
      QVERIFY2(!w->Action(id)->isEnabled(), id);
  }

  void popupEntriesFollowTheLine() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    // With an empty command behind each entry, what the pop-up enables below depends on the
    // selected line and not on whether a command exists.
    for (const char* id : {"edit.cut", "edit.copy", "edit.copyUnbound", "edit.paste", "edit.duplicate", "edit.delete",
                           "edit.rename", "edit.insertTextLine", "edit.expoundSubrs", "edit.decompose"})
      w->RegisterCommand(id, [] {});
    const auto& font = w->Session().Font();
    auto enabled = [&](const char* id) { return w->Action(id)->isEnabled(); };

    w->SelectLine(font.FontNameLine);
    // The pop-up menu is not opened in this test, so its entries are brought up to date by hand
    // after each selection.
    w->UpdatePopupEntries(w->Session().Listing().CurrentLine);
    // On a plain text line a line can be inserted and cut, but there is no charstring to rename or
    // to copy unbound.
    QVERIFY(enabled("popup.insertTextLine"));
    QVERIFY(!enabled("popup.rename"));
    QVERIFY(!enabled("popup.copyUnbound"));
    QVERIFY(enabled("popup.cut"));

    w->SelectLine(Line(*w, "/A"));
    w->UpdatePopupEntries(w->Session().Listing().CurrentLine);
    // On a charstring it is the reverse: rename and the code commands are offered, and inserting a
    // text line is not. /A is no composite, so there is nothing to decompose.
    QVERIFY(!enabled("popup.insertTextLine"));
    QVERIFY(enabled("popup.rename"));
    QVERIFY(enabled("popup.expoundSubrs"));
    QVERIFY(enabled("popup.copyUnbound"));
    QVERIFY(!enabled("popup.decompose"));

    // The line after the Subrs line is the first subroutine. It can be copied unbound like a
    // charstring.
    w->SelectLine(font.SubrsLine + 1);
    w->UpdatePopupEntries(w->Session().Listing().CurrentLine);
    QVERIFY(enabled("popup.copyUnbound"));
    QVERIFY(!enabled("popup.decompose"));

    // A pop-up entry runs the Edit command of its name.
    int renamed = 0;
    // Replaces the empty command from above, so the count shows that the pop-up entry runs the
    // command registered last.
    w->RegisterCommand("edit.rename", [&] { ++renamed; });
    w->Action("popup.rename")->trigger();
    QCOMPARE(renamed, 1);
  }

  void popupOnASeacCompositeOffersDecompose() {
    // Alt+M rebuilds the double-acute letter as a seac composite.
    auto w = StartWithFont("[Settings]\nhungarumlaut=1\n");
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    // The command behind Alt+M is left as it is, because this test needs the composite that it
    // really builds.
    for (const char* id : {"edit.copyUnbound", "edit.expoundSubrs", "edit.decompose"}) w->RegisterCommand(id, [] {});
    w->SelectLine(Line(*w, "/ohungarumlaut"));
    QTest::keyClick(w->Listing(), Qt::Key_M, Qt::AltModifier);
    // Makes sure that the letter has become a composite before the entries are judged by it.
    QVERIFY(w->CodeBoxWidget()->toPlainText().contains(QStringLiteral("seac")));
    w->UpdatePopupEntries(w->Session().Listing().CurrentLine);
    // A seac charstring only names its two parts, so taking it apart is offered and the commands
    // that work on plain code are not.
    QVERIFY(w->Action("popup.decompose")->isEnabled());
    QVERIFY(!w->Action("popup.expoundSubrs")->isEnabled());
    QVERIFY(!w->Action("popup.copyUnbound")->isEnabled());
    // A plain charstring the other way round.
    w->SelectLine(Line(*w, "/o"));
    w->UpdatePopupEntries(w->Session().Listing().CurrentLine);
    QVERIFY(!w->Action("popup.decompose")->isEnabled());
    QVERIFY(w->Action("popup.expoundSubrs")->isEnabled());
  }

  // --- the encoding list --------------------------------------------------------------------

  void encodingListShowsAndEditsSlots() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    Activate(*w);
    auto& font = w->Session().Font();
    // The order matters: the Encoding line picks the slot of the charstring that was selected
    // before it, so /A leads to row 65.
    w->SelectLine(Line(*w, "/A"));
    w->SelectLine(font.EncodingLine);
    QListWidget* list = w->EncodingList();
    QVERIFY(list->isVisible());
    // One row for each character code, so the row number is also the code, and the text shows both
    // the code and the name.
    QCOMPARE(list->count(), 256);
    QCOMPARE(list->item(66)->text(), QStringLiteral("66 /B"));
    QCOMPARE(list->currentRow(), 65);

    // Selecting a slot draws its glyph; the code box keeps the Encoding line.
    const QImage a = w->Glyph()->Image().copy();
    list->setCurrentRow(66);
    QVERIFY(w->Glyph()->Image() != a);
    QCOMPARE(w->CodeBoxWidget()->toPlainText(), QString::fromLatin1(font.LineText(font.EncodingLine)));

    // Enter in the listing goes into the list, which takes Import Encoding's group.
    w->Listing()->setFocus();
    QTest::keyClick(w->Listing(), Qt::Key_Return);
    // The long message gives the selected line, the Encoding line and the class that has the focus
    // instead, which tells a lost focus from a wrong selection.
    QVERIFY2(list->hasFocus(), qPrintable(QStringLiteral("%1 %2 %3").arg(w->Session().Listing().CurrentLine).arg(font.EncodingLine).arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")));
    QVERIFY(!w->Action("file.importEncoding")->isEnabled());

    std::string prompt, title, shown;
    // Stands for the input box and keeps what it was asked. The reply has no slash, yet the slot
    // ends up as /A, so the edit adds it.
    w->Host().SetInputHandler([&](std::string_view p, std::string_view t, std::string_view d) {
      prompt = p;
      title = t;
      shown = d;
      return std::optional<std::string>("A");
    });
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(prompt), QStringLiteral("Enter charstring name for character 66 :"));
    QCOMPARE(QString::fromStdString(title), QStringLiteral("Edit encoding"));
    QCOMPARE(QString::fromStdString(shown), QStringLiteral("/B"));
    QCOMPARE(QString::fromStdString(font.EncodingVector[66]), QStringLiteral("/A"));
    QCOMPARE(list->item(66)->text(), QStringLiteral("66 /A"));
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(font.EncodingChanged, 1);
    const vorn::UndoRecord& undo = w->EditingState().Undo;
    // The record keeps the slot and the old name in its text, which is all that is needed to put
    // the slot back. Its Line is -1 and not a line of the listing.
    QCOMPARE(QString::fromStdString(undo.Text), QStringLiteral("Encoding 66 /B"));
    QCOMPARE(undo.Line, -1);
    QCOMPARE(w->Action("edit.undo")->text(), QStringLiteral("&Undo Encoding change"));
    QVERIFY(w->Action("edit.undo")->isEnabled());

    // The same name again changes nothing and records nothing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(66)).center());
    // The double click leads to the same question, which is again answered with A. The slot
    // already holds /A, so the count stays at 1 and the record still names /B.
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(QString::fromStdString(w->EditingState().Undo.Text), QStringLiteral("Encoding 66 /B"));

    // Esc goes back to the listing without quitting.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(w->Listing()->hasFocus());
    QVERIFY(w->Action("file.importEncoding")->isEnabled());
    font.FontChanged = 0;
  }

  void importAndExportEncodings() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    auto& font = w->Session().Font();
    // The chooser below keeps the last request here and returns answer, so each step sets the
    // path, triggers the action and then checks what was asked for.
    vorn::ui::FileDialogRequest asked;
    QString answer;
    w->SetFileChooser([&](const vorn::ui::FileDialogRequest& r) {
      asked = r;
      return answer.toStdString();
    });

    // This file is used again further down, as one that just refers to StandardEncoding.
    answer = folders_.HomeFile("out.VRE");
    w->Action("file.exportEncoding")->trigger();
    QVERIFY(asked.Save);
    QCOMPARE(QString::fromStdString(asked.Title), QStringLiteral("Vorn(TM) - Export encoding table"));
    QCOMPARE(QString::fromStdString(asked.DefaultSuffix), QStringLiteral("VRE"));
    QVERIFY(QString::fromStdString(asked.Filter).startsWith(QStringLiteral("Vorn(TM) encodings (*.VRE")));
    QCOMPARE(QString::fromStdString(ReadFile(answer)),
             QStringLiteral("%Custom encoding table for importing into Vorn(TM)\r\n/Encoding StandardEncoding def\r\n"));

    answer = folders_.HomeFile("custom.VRE");
    // The loop fills all 256 slots with .notdef, and then A and B change places, so slot 65 has to
    // hold /B after the import.
    WriteFile(answer,
              "%Custom encoding table for importing into Vorn(TM)\r\n/Encoding 256 array\r\n"
              "0 1 255 {1 index exch /.notdef put} for\r\ndup 65 /B put\r\ndup 66 /A put\r\nreadonly def\r\n");
    w->Action("file.importEncoding")->trigger();
    QVERIFY(!asked.Save);
    QCOMPARE(QString::fromStdString(asked.Title), QStringLiteral("Vorn(TM) - Import encoding table"));
    QCOMPARE(QString::fromStdString(font.EncodingVector[65]), QStringLiteral("/B"));
    // Slot 32 is not named in the file. That it is now .notdef shows that the import replaces the
    // whole vector and does not merge into the old one.
    QCOMPARE(QString::fromStdString(font.EncodingVector[32]), QStringLiteral("/.notdef"));
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(w->Session().Listing().CurrentLine, font.EncodingLine);
    QVERIFY(w->EncodingList()->isVisible());
    QCOMPARE(w->EncodingList()->item(65)->text(), QStringLiteral("65 /B"));

    // A file that only names StandardEncoding asks first; No keeps the vector.
    std::string question;
    // Replaces the handler from Start, which answers OK, so that the question can be read and
    // refused.
    w->Host().SetMessageHandler([&](std::string_view text, int, std::string_view) {
      question = text;
      return vorn::answer::No;
    });
    answer = folders_.HomeFile("out.VRE");
    w->Action("file.importEncoding")->trigger();
    // The font program's accents are Latin-1.
    QCOMPARE(QString::fromLatin1(question), QString::fromUtf8("File refers to ´StandardEncoding´. Import anyway?"));
    QCOMPARE(QString::fromStdString(font.EncodingVector[65]), QStringLiteral("/B"));
    // A name too short names no file.
    answer = QStringLiteral("a.b");
    w->Action("file.importEncoding")->trigger();
    // Still 1, so neither the refused import nor the one with the short name counted as a change.
    QCOMPARE(font.FontChanged, 1);

    answer = folders_.HomeFile("names.CSL");
    w->Action("file.exportCharStrings")->trigger();
    QCOMPARE(QString::fromStdString(asked.Title), QStringLiteral("Vorn(TM) - Export list of charstring names"));
    const std::string names = ReadFile(answer);
    // The list has one line for each charstring, so counting the line feeds gives their number.
    QCOMPARE(static_cast<int>(std::count(names.begin(), names.end(), '\n')), font.CharStringCount);
    QVERIFY(names.find("/A\r\n") != std::string::npos);
    font.FontChanged = 0;
  }

  void importEncodingWithoutAFont() {
    auto w = Start();
    QVERIFY(!w->Action("file.exportEncoding")->isEnabled());
    const QString path = folders_.HomeFile("ce.VRE");
    // A vector with a single slot and no standard names, so the text of row 65 can only come from
    // this file.
    WriteFile(path, "/Encoding 256 array\r\ndup 65 /Aogonek put\r\nreadonly def\r\n");
    w->SetFileChooser([&](const vorn::ui::FileDialogRequest&) { return path.toStdString(); });
    w->Action("file.importEncoding")->trigger();
    QVERIFY(w->EncodingList()->isVisible());
    QCOMPARE(w->EncodingList()->item(65)->text(), QStringLiteral("65 /Aogonek"));
    // The import gives the window an encoding, so exporting becomes possible although no font was
    // opened.
    QVERIFY(w->Action("file.exportEncoding")->isEnabled());
    w->Session().Font().FontChanged = 0;
  }

  // --- the dialogs ----------------------------------------------------------------------------

  void settingsDialogStoresWithItsRules() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    auto& settings = w->Session().Config();
    // Set before the dialog opens, to see that its field shows the value and that OK stores the
    // same value again.
    settings.Main.Guideline = -200;
    // The dialog's state is collected in these variables and checked after it closes. QCOMPARE
    // returns from its function without a value, so it cannot stand in a function that returns
    // int.
    bool bracketed = false;
    double ratio = 0;
    int followedY = 0, originMax = 0;
    QString guidelineShown, thirdKind;
    bool autoListFollows = false;
    // Takes the place of running the dialog: the function works on the finished dialog as a user
    // would, and its result says how it was closed.
    w->SetDialogRunner([&](QDialog& d) {
      auto* s = qobject_cast<vorn::ui::SettingsDialog*>(&d);
      // Any other dialog is cancelled, which leaves the variables unset and makes the checks below
      // fail.
      if (!s) return int(QDialog::Rejected);
      // While the dialog is open, Cut and Copy are off and Paste stays on. The check after the
      // dialog shows that Cut is back.
      bracketed = !w->Session().Groups().IsEnabled(vorn::menu_group::Cut) &&
                  !w->Session().Groups().IsEnabled(vorn::menu_group::Copy) &&
                  w->Session().Groups().IsEnabled(vorn::menu_group::Paste);
      guidelineShown = s->GuidelineField()->text();
      // The field has to be off before its box is ticked and on afterwards, so both halves are
      // joined in one flag.
      autoListFollows = !s->AutoListField()->isEnabled();
      s->EnhancedOpenBox()->setChecked(true);
      autoListFollows = autoListFollows && s->AutoListField()->isEnabled();
      thirdKind = s->NameKindList()->itemText(2);
      // The entries are chosen to meet the rules that apply on OK: a grid of 5 is stored as 10 in
      // both directions, a flatness of 0 becomes 10, and from "4 units" the number 4 is kept.
      s->GridField()->setText(QStringLiteral("5"));
      s->FlatnessField()->setText(QStringLiteral("0"));
      s->NudgeField()->setText(QStringLiteral("4 units"));
      s->ArbitraryBox()->setChecked(true);
      // The vertical zoom follows the horizontal one in the proportion of the drawing area. With
      // an area of 800 by 600, a width of 1200 would give 1200 * 0.75 = 900.
      ratio = static_cast<double>(w->Glyph()->height()) / w->Glyph()->width();
      s->ZoomX()->setValue(1200);
      followedY = s->ZoomY()->value();
      originMax = s->OriginX()->maximum();
      return int(QDialog::Accepted);
    });
    w->Action("edit.settings")->trigger();
    QVERIFY(bracketed);
    QVERIFY(autoListFollows);
    QCOMPARE(thirdKind, QStringLiteral("FamilyName&Weight"));
    QVERIFY(w->Session().Groups().IsEnabled(vorn::menu_group::Cut));
    QCOMPARE(guidelineShown, QStringLiteral("-200"));
    QCOMPARE(followedY, static_cast<int>(std::lround(1200 * ratio)));
    QCOMPARE(originMax, 2400);
    QCOMPARE(settings.Main.GridFrequencyX, 10);
    QCOMPARE(settings.Main.GridFrequencyY, 10);
    QCOMPARE(settings.Main.Flatness, 10);
    QCOMPARE(settings.Main.NudgeDistance, 4);
    QCOMPARE(settings.Main.Guideline, -200);
    QCOMPARE(settings.OpenDlg.EnhancedOpenDialog, 1);
    // OK does not just store the zoom, it also applies it to the view at once.
    QCOMPARE(w->Glyph()->View().Transform().ViewWidth, 1200.0);

    // Cancel stores nothing.
    w->SetDialogRunner([&](QDialog& d) {
      // 500 would be a new grid value, so the 10 found afterwards shows that Cancel dropped it.
      if (auto* s = qobject_cast<vorn::ui::SettingsDialog*>(&d)) s->GridField()->setText(QStringLiteral("500"));
      return int(QDialog::Rejected);
    });
    w->Action("edit.settings")->trigger();
    QCOMPARE(settings.Main.GridFrequencyX, 10);
  }

  void savingOptionsChangeTheEncoding() {
    auto w = StartWithFont();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    auto& font = w->Session().Font();
    auto& settings = w->Session().Config();
    // The encoding list is shown for this line, so the last check can tell whether it takes over
    // the new names.
    w->SelectLine(font.EncodingLine);
    QString label;
    // Collects the states in the order in which they are met, so that one comparison afterwards
    // covers the whole sequence.
    std::string steps;
    bool labelHiddenWhenUnchecked = false;
    w->SetDialogRunner([&](QDialog& d) {
      auto* s = qobject_cast<vorn::ui::SavingOptionsDialog*>(&d);
      if (!s) return int(QDialog::Rejected);
      steps += s->ChangeEncodingBox()->isChecked() ? "checked " : "unchecked ";
      // Choosing a target ticks the box for changing the encoding by itself, which is why the
      // state goes from unchecked to checked.
      s->TargetButton(3)->click();
      label = s->TargetLabel()->text();
      steps += s->ChangeEncodingBox()->isChecked() ? "checked " : "unchecked ";
      s->ChangeEncodingBox()->setChecked(false);
      // isHidden gives the label's own state. isVisible would also depend on whether the dialog
      // itself is on the screen.
      labelHiddenWhenUnchecked = s->TargetLabel()->isHidden();
      // Ticked again, because the box has to be on for OK to change the encoding.
      s->ChangeEncodingBox()->setChecked(true);
      // More than is accepted: 600 is stored as 512.
      s->ShortestMatchList()->setEditText(QStringLiteral("600"));
      // The choice of order is off until sorting is turned on, and turning it on selects the
      // alphabetical order, which is stored as 1.
      steps += s->AlphabeticallyOption()->isEnabled() ? "enabled " : "disabled ";
      s->SortedBox()->setChecked(true);
      steps += s->AlphabeticallyOption()->isChecked() ? "alphabetically" : "neither";
      s->RdField()->setText(QStringLiteral("-|"));
      return int(QDialog::Accepted);
    });
    w->Action("edit.savingOptions")->trigger();
    QCOMPARE(label, QStringLiteral("to ISOL1"));
    QCOMPARE(QString::fromStdString(steps), QStringLiteral("unchecked checked disabled alphabetically"));
    QVERIFY(labelHiddenWhenUnchecked);
    QCOMPARE(settings.PackFont.ShortestMatch, 512);
    QCOMPARE(font.CharStringOrder, 1);
    QCOMPARE(QString::fromStdString(font.RdToken), QStringLiteral("-|"));
    QVERIFY(vorn::EncodingEquals(font, vorn::ISOLatin1Names));
    QCOMPARE(font.EncodingChanged, 1);
    // The encoding, the order and the token were all changed in one dialog, and together they
    // count as one change.
    QCOMPARE(font.FontChanged, 1);
    // Slot 45 is where the two encodings differ visibly: ISO Latin 1 has /minus there,
    // StandardEncoding has /hyphen.
    QCOMPARE(w->EncodingList()->item(45)->text(), QStringLiteral("45 /minus"));
    font.FontChanged = 0;
  }
};

// Runs all the slots on one test object and returns the result of qExec, 0 when everything passed.
// As with the other runner, the caller provides the QApplication.
int RunMenusKeysTest(int argc, char** argv) {
  MenusKeysTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "menus_keys_test.moc"
