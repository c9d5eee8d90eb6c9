// The dot matrix editor window: the list, the grid's keys and mouse, the
// controls, the menus and the save prompt on closing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_host.h"
#include "dotmatrix/dm_editor.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/ui/dm_editor_window.h"
#include "dotmatrix/ui/dm_grid_widget.h"
#include "dotmatrix/ui/dm_preview_widget.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// Three characters whose header lines hold a name, a sidebearing and an advance width: /A has 1
// and 5, /B leaves the sidebearing out, /C has 2 and 7. The widest row of /A has 4 cells, so the
// tests expect a grid of 4 columns. Its dots are at columns 2 and 3 of row 0 and columns 0 and 3
// of row 1. The editor's stored blocks hold the same lines without the quotes.
const char* const Font =
    "[Settings]\r\nDMFBaseline = 2\r\n\r\n"
    "\"/A,1,5\"\r\n\"  @@\"\r\n\"@  @\"\r\n\r\n"
    "\"/B,,6\"\r\n\"@@@\"\r\n\r\n"
    "\"/C,2,7\"\r\n\"@\"\r\n\r\n";

// A key held with Shift, without the Shift key's own press and release
// around it (which QTest adds, and which end a stroke).
void ShiftArrow(QWidget* widget, Qt::Key key) {
  // The Shift modifier is carried in the event itself, so the grid sees a shifted arrow although
  // no Shift key was pressed.
  QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier);
  QApplication::sendEvent(widget, &release);
}

// A left-button move over the grid, as a drag delivers it.
void DragTo(QWidget* widget, QPoint at, Qt::MouseButton button) {
  // A move is caused by no button, hence NoButton first; the button held during the drag goes in
  // the second, "buttons" argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, button,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

}  // namespace

// Qt Test runs the private slots as tests, with initTestCase once before them and cleanup after
// each one. Most tests call OpenFont, send keys, clicks or menu actions to the window, and then
// compare its widgets and its editor's state. Questions are answered by the scripted host, so a
// test puts its answers and inputs there before the step that asks. The helpers stand outside the
// slots section, or they would be run as tests.
class DmEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir home_;
  test::TempDir dir_;
  test::ScriptedHost host_;
  // Declared after the host it refers to, so that it is destroyed before it.
  std::unique_ptr<DmEditorWindow> window_;

  // Writes the text as FONT.DMF and opens a new window on it with a fresh host, so no answers or
  // messages are left from before. The returned reference is good until cleanup resets the window.
  DmEditorWindow& OpenFont(const std::string& text = Font) {
    dir_.Write("FONT.DMF", text);
    host_ = test::ScriptedHost();
    window_ = std::make_unique<DmEditorWindow>(dir_.File("FONT.DMF"), host_);
    window_->Open();
    window_->activateWindow();
    // hasFocus() is true only in the active window, and the focus checks in the tests rely on
    // that.
    QApplication::setActiveWindow(window_.get());
    return *window_;
  }
  // The centre of a grid cell (column, row), in the grid's coordinates.
  QPoint CellCentre(int column, int row) const {
    // Needs an open window. The cell size is read at each call, so the point is still right after
    // the grid was resized.
    const DmGridWidget* grid = window_->Grid();
    // The cells start 2 pixels inside the widget. With cells 20 pixels wide, column 3 gives x = 2
    // + 60 + 10 = 72.
    return QPoint(2 + column * grid->CellWidth() + grid->CellWidth() / 2, 2 + row * grid->CellHeight() + grid->CellHeight() / 2);
  }
  QStringList ListTexts() const {
    QStringList texts;
    for (int i = 0; i < window_->List()->count(); ++i) texts << window_->List()->item(i)->text();
    return texts;
  }
  // Goes through the rows from the top, so the result is ascending whatever order the rows were
  // selected in.
  QList<int> SelectedRows() const {
    QList<int> rows;
    for (int i = 0; i < window_->List()->count(); ++i)
      if (window_->List()->item(i)->isSelected()) rows << i;
    return rows;
  }

 private slots:
  void initTestCase() {
    // The main window's settings and temporary files are the test's own.
    QVERIFY(home_.isValid());
    // Set before any test creates a main window; the variables stay set for the whole process, and
    // the directory lives as long as the test object.
    qputenv("VORN_HOME", home_.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home_.path().toUtf8());
  }

  // Also runs after a test that failed half way, which may leave a changed window open.
  void cleanup() {
    if (window_) {
      window_->Editor();  // unchanged windows close without a question
      // No to the save prompt drops the changes, so a changed window closes without writing its
      // file.
      host_.answers = {answer::No};
      window_->close();
    }
    // The window goes before the next test replaces the contents of the host it uses.
    window_.reset();
  }

  void opensWithTheFirstCharacterShown() {
    DmEditorWindow& w = OpenFont();
    QCOMPARE(w.windowTitle(), QStringLiteral("Vorn(DM) - Dot Matrix Font Editor"));
    QCOMPARE(ListTexts(), (QStringList{"/A", "/B", "/C"}));
    QCOMPARE(w.List()->currentRow(), 0);
    QCOMPARE(SelectedRows(), QList<int>{0});
    QCOMPARE(w.StatusLine()->text(), QStringLiteral("/A"));
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("0,0"));
    // Four columns come from the matrix of /A, not from its advance width of 5; the grid has 16
    // rows although the matrix fills two.
    QCOMPARE(w.ColumnsLabel()->text(), QStringLiteral("4"));
    QCOMPARE(w.RowsLabel()->text(), QStringLiteral("16"));
    QCOMPARE(w.ColumnsBar()->value(), 4);
    QCOMPARE(w.RowsBar()->value(), 16);
    QVERIFY(w.Grid()->isEnabled());
    QVERIFY(w.List()->hasFocus());
    QCOMPARE(w.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The preview: one pixel per cell, black dots on white.
    QCOMPARE(w.Preview()->size(), QSize(4, 16));
    const QImage preview = w.Preview()->Image();
    // Pixels are addressed as column, row: (2, 0) is the first dot of "  @@", (0, 0) the blank
    // before it, and (0, 1) the first dot of "@  @".
    QCOMPARE(preview.pixel(2, 0), qRgb(0, 0, 0));
    QCOMPARE(preview.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(preview.pixel(0, 1), qRgb(0, 0, 0));
  }

  void aMissingFileShowsItsMessageAndAnEmptyGrid() {
    host_ = test::ScriptedHost();
    window_ = std::make_unique<DmEditorWindow>(dir_.File("NONE.DMF"), host_);
    window_->Open();
    QCOMPARE(window_->StatusLine()->text(), QString::fromStdString("File '" + dir_.File("NONE.DMF") + "' not found"));
    QCOMPARE(window_->List()->count(), 0);
    QVERIFY(!window_->Grid()->isEnabled());
    // With no character to show, the grid labels give 12 by 16.
    QCOMPARE(window_->ColumnsLabel()->text(), QStringLiteral("12"));
    QCOMPARE(window_->RowsLabel()->text(), QStringLiteral("16"));
  }

  // A file that is there but too large to read: reported as unread, and
  // neither Save nor the closing prompt's Yes writes over it unasked.
  void anUnreadFileIsNotSavedOverWithoutAsking() {
    dir_.Write("FONT.DMF", Font);
    const std::string path = dir_.File("FONT.DMF");
    // One byte over the limit. The cast comes first so that the sum is made in the type truncate
    // takes.
    const auto size = static_cast<off_t>(DmfMaxFileBytes) + 1;
    // truncate lengthens the file with zero bytes, which gives the size without writing that much
    // data.
    QCOMPARE(::truncate(path.c_str(), size), 0);
    host_ = test::ScriptedHost();
    window_ = std::make_unique<DmEditorWindow>(path, host_);
    window_->Open();
    DmEditorWindow& w = *window_;
    QCOMPARE(w.StatusLine()->text(), QString::fromStdString("File '" + path + "' could not be read"));
    QCOMPARE(w.List()->count(), 0);

    // The new character is a change worth saving, so both Save and the closing prompt have
    // something to write.
    host_.inputs = {std::string("N")};
    w.Action("character.new")->trigger();
    QCOMPARE(ListTexts(), (QStringList{"/N"}));
    // Cleared so that the next comparison can demand exactly one message, the question about
    // replacing the file.
    host_.messages.clear();  // the name's input box
    const std::string question =
        path + "\nThis file exists but could not be read.\nDo you want to replace it with the characters shown here?";
    host_.answers = {answer::No};
    w.Action("file.save")->trigger();
    QCOMPARE(host_.MessageTexts(), std::vector<std::string>{question});
    // Refusing leaves the change pending; nothing counts as saved.
    QCOMPARE(w.Editor().Changed(), 1);

    QSignalSpy closed(&w, &DmEditorWindow::Closed);
    // Yes answers the save prompt and No the question about replacing that follows it. The refused
    // save must also stop the closing, or the new character would be lost.
    host_.answers = {answer::Yes, answer::No};
    w.Action("file.exit")->trigger();
    QVERIFY(w.isVisible());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(host_.MessageTexts().back(), question);
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    // The length is unchanged, so neither refused attempt cut the file short or rewrote it.
    QCOMPARE(info.st_size, size);

    host_.answers = {answer::Yes};
    w.Action("file.save")->trigger();
    QCOMPARE(w.Editor().Changed(), 0);
    // Once written, the file matches the characters shown, and the unread state ends with the
    // save.
    QVERIFY(!w.Editor().FileUnread());
    QCOMPARE(dir_.Read("FONT.DMF"), std::string("\r\n\r\n\"/N\"\r\n\r\n"));
  }

  void theCellsFillTheWindow() {
    DmEditorWindow& w = OpenFont();
    w.resize(900, 700);
    // Lets the pending resize and layout events run before the sizes are read.
    QApplication::processEvents();
    const QWidget* central = w.centralWidget();
    const int columns = w.Editor().GridColumns(), rows = w.Editor().GridRows();
    const int left = w.Grid()->x(), top = w.Grid()->y();
    // The space right of the grid's left edge, less a margin of 10, is divided in whole pixels and
    // never goes below 4 a cell. A central width of 900 with the grid at x = 150 and 4 columns
    // gives 740 / 4 = 185.
    QCOMPARE(w.Grid()->CellWidth(), std::max(4, (central->width() - left - 10) / columns));
    QCOMPARE(w.Grid()->CellHeight(), std::max(4, (central->height() - top - 30) / rows));
    // Three pixels are added to the cells in each direction: 4 columns of 185 make a width of 743.
    QCOMPARE(w.Grid()->GridSize(), QSize(w.Grid()->CellWidth() * columns + 3, w.Grid()->CellHeight() * rows + 3));
    QCOMPARE(w.List()->height(), central->height() - 20);
  }

  void gridKeysEditTheWorkingCopyAndTabShowsTheStoredOneAgain() {
    DmEditorWindow& w = OpenFont();
    QTest::keyClick(w.List(), Qt::Key_Return);
    // Return in the list hands the focus to the grid, where the editing keys work.
    QVERIFY(w.Grid()->hasFocus());
    QTest::keyClick(w.Grid(), Qt::Key_Space);
    QVERIFY(w.Editor().Dot(0, 0));
    QCOMPARE(w.Preview()->Image().pixel(0, 0), qRgb(0, 0, 0));
    QTest::keyClick(w.Grid(), Qt::Key_End);
    // End moves along the row only, and Page Down along the column only: first 3,0, then 3,15.
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("3,0"));
    QTest::keyClick(w.Grid(), Qt::Key_PageDown);
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("3,15"));
    QTest::keyClick(w.Grid(), Qt::Key_Home);
    QTest::keyClick(w.Grid(), Qt::Key_PageUp);
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("0,0"));
    QTest::keyClick(w.Grid(), Qt::Key_Tab);
    QVERIFY(w.List()->hasFocus());
    // Leaving with Tab drops the dot set by Space, as it was not stored with Change; so the font
    // does not count as changed either.
    QVERIFY(!w.Editor().Dot(0, 0));
    QCOMPARE(w.Editor().Changed(), 0);
  }

  void shiftArrowsPaintAStrokeUntilShiftIsReleased() {
    // Column 0 is blank and columns 1 to 5 hold dots, so a stroke begun at the start cell paints
    // and one begun further right clears.
    DmEditorWindow& w = OpenFont("/A\r\n @@@@@\r\n");
    w.Grid()->setFocus();
    ShiftArrow(w.Grid(), Qt::Key_Right);
    ShiftArrow(w.Grid(), Qt::Key_Right);
    // Mode 1 paints: it was chosen by the blank cell the stroke began on and holds although the
    // cursor has since passed over dots.
    QCOMPARE(w.Editor().StrokeMode(), 1);
    QVERIFY(w.Editor().Dot(0, 0));
    QTest::keyRelease(w.Grid(), Qt::Key_Shift);
    QCOMPARE(w.Editor().StrokeMode(), 0);
    // The cursor now stands on a dot: the next stroke clears.
    ShiftArrow(w.Grid(), Qt::Key_Right);
    // Two steps have brought the cursor to column 2, which holds a dot, so this stroke gets mode 2
    // and clears the cell it starts from.
    QCOMPARE(w.Editor().StrokeMode(), 2);
    QVERIFY(!w.Editor().Dot(2, 0));
  }

  void ctrlAltArrowsInTheGridScrollOnlyTheWorkingCharacter() {
    DmEditorWindow& w = OpenFont();
    w.Grid()->setFocus();
    QTest::keyClick(w.Grid(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(w.Editor().Dot(2, 1));
    QVERIFY(!w.Editor().Dot(2, 0));
    // The stored block still has its two rows at the top; the scroll is in the working copy alone.
    QCOMPARE(w.Editor().Char(0).Block, std::string("/A,1,5\r\n  @@\r\n@  @"));
    // In the list the same keys scroll the selected characters.
    w.List()->setFocus();
    w.Action("character.scroll.down")->trigger();
    // One blank row on top, not two: the scroll made in the grid was not stored and does not add
    // to this one.
    QCOMPARE(w.Editor().Char(0).Block, std::string("/A,1,5\r\n\r\n  @@\r\n@  @"));
  }

  void theMousePaintsWithTheLeftButtonAndClearsWithTheRight() {
    DmEditorWindow& w = OpenFont();
    DmGridWidget* grid = w.Grid();
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 2));
    // A single move event jumps from column 0 to column 3, so the grid itself has to fill in the
    // cells between.
    DragTo(grid, CellCentre(3, 2), Qt::LeftButton);
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 2));
    for (int c = 0; c < 4; ++c) QVERIFY(w.Editor().Dot(c, 2));
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("3,2"));
    QTest::mousePress(grid, Qt::RightButton, Qt::NoModifier, CellCentre(1, 2));
    QTest::mouseRelease(grid, Qt::RightButton, Qt::NoModifier, CellCentre(1, 2));
    QVERIFY(!w.Editor().Dot(1, 2));
    QTest::mousePress(grid, Qt::MiddleButton, Qt::NoModifier, CellCentre(1, 2));
    // The cell was just cleared by the right button; a middle press that painted would show here.
    QVERIFY(!w.Editor().Dot(1, 2));
    // Stored with "&Change", which gives the focus to the list.
    QTest::mouseClick(w.ChangeButton(), Qt::LeftButton);
    // The third row had four dots and lost column 1, giving "@ @@". The empty grid rows below it
    // are not stored.
    QCOMPARE(w.Editor().Char(0).Block, std::string("/A,1,5\r\n  @@\r\n@  @\r\n@ @@"));
    QVERIFY(w.List()->hasFocus());
    QCOMPARE(w.Editor().Changed(), 1);
  }

  void altCInTheGridStoresTheCharacter() {
    DmEditorWindow& w = OpenFont();
    w.Grid()->setFocus();
    QTest::keyClick(w.Grid(), Qt::Key_Space);
    QTest::keyClick(w.Grid(), Qt::Key_C, Qt::AltModifier);
    // Space set column 0 of "  @@", and Alt+C stored the result and moved the focus to the list,
    // as the button does.
    QCOMPARE(w.Editor().Char(0).Block, std::string("/A,1,5\r\n@ @@\r\n@  @"));
    QVERIFY(w.List()->hasFocus());
    // The button's own letter is the menu bar's.
    QVERIFY(w.ChangeButton()->shortcut().isEmpty());
    QCOMPARE(w.ChangeButton()->text(), QStringLiteral("&Change"));
  }

  void theGridSizeControlsResizeTheGridAndThePreview() {
    DmEditorWindow& w = OpenFont();
    w.ColumnsBar()->setValue(10);
    w.RowsBar()->setValue(5);
    QCOMPARE(w.Editor().GridColumns(), 10);
    QCOMPARE(w.Editor().GridRows(), 5);
    QCOMPARE(w.ColumnsLabel()->text(), QStringLiteral("10"));
    QCOMPARE(w.RowsLabel()->text(), QStringLiteral("5"));
    QCOMPARE(w.Preview()->size(), QSize(10, 5));
    w.Grid()->setFocus();
    // These two keys put the cursor at 9,4, the last cell of the 10 by 5 grid. Shrinking the grid
    // to 4 by 4 must pull it back to 3,3, or it would stand outside the matrix.
    QTest::keyClick(w.Grid(), Qt::Key_PageDown);
    QTest::keyClick(w.Grid(), Qt::Key_End);
    w.ColumnsBar()->setValue(4);
    w.RowsBar()->setValue(4);
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("3,3"));
  }

  // Keyboard only: Tab leads from the list through the two grid-size
  // controls and "&Change" to the grid, whose Tab goes back to the list; the
  // arrows on a control change the grid.
  void tabReachesTheGridSizeControls() {
    DmEditorWindow& w = OpenFont();
    // Without an active window there is no focus widget to send the keys to.
    if (!QTest::qWaitForWindowActive(&w)) QSKIP("the window does not become active here");
    w.List()->setFocus();
    QWidget* expected[] = {w.ColumnsBar(), w.RowsBar(), w.ChangeButton(), w.Grid(), w.List()};
    for (QWidget* next : expected) {
      // The key goes to whatever has the focus now, so one wrong stop makes the rest of the round
      // fail too.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(w.List(), Qt::Key_Tab);
    QTest::keyClick(w.ColumnsBar(), Qt::Key_Right);
    QTest::keyClick(w.ColumnsBar(), Qt::Key_Right);
    QTest::keyClick(w.ColumnsBar(), Qt::Key_Left);
    // From 4 columns, two steps up and one down: 4 + 2 - 1 = 5.
    QCOMPARE(w.Editor().GridColumns(), 5);
    QCOMPARE(w.ColumnsLabel()->text(), QStringLiteral("5"));
    QTest::keyClick(w.ColumnsBar(), Qt::Key_Tab);
    QTest::keyClick(w.RowsBar(), Qt::Key_Down);
    QCOMPARE(w.Editor().GridRows(), 17);
  }

  // A click below the grid, on the ticks' margin, names no cell.
  void theCursorLabelNamesGridCellsOnly() {
    DmEditorWindow& w = OpenFont();
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, CellCentre(2, 1));
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("2,1"));
    // The point is in column 1 while the cursor is in column 2, so a click wrongly taken for a
    // cell would change the label.
    const QPoint below(CellCentre(1, 0).x(), w.Grid()->height() - 2);
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, below);
    QCOMPARE(w.CursorLabel()->text(), QStringLiteral("2,1"));
  }

  void listKeysSelectCopyPasteAndDelete() {
    DmEditorWindow& w = OpenFont();
    QTest::keyClicks(w.List(), QStringLiteral("C"));
    QCOMPARE(w.List()->currentRow(), 2);
    QCOMPARE(SelectedRows(), QList<int>{2});
    // A typed letter selects the character with that code, and the status line shows the code: "C"
    // is 67.
    QCOMPARE(w.StatusLine()->text(), QStringLiteral("Char #67"));
    QTest::keyClick(w.List(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedRows(), (QList<int>{0, 1, 2}));
    // Typing "B" replaces the selection of all three, so the copy below holds /B alone.
    QTest::keyClicks(w.List(), QStringLiteral("B"));
    QTest::keyClick(w.List(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/B,,6\r\n@@@\r\n"));
    QTest::keyClicks(w.List(), QStringLiteral("A"));
    QTest::keyClick(w.List(), Qt::Key_Insert, Qt::ShiftModifier);
    // The paste goes in before the current character /A, and the pasted one becomes the selection,
    // which the cut then removes.
    QCOMPARE(ListTexts(), (QStringList{"/B", "/A", "/B", "/C"}));
    QCOMPARE(SelectedRows(), QList<int>{0});
    QTest::keyClick(w.List(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(ListTexts(), (QStringList{"/A", "/B", "/C"}));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/B,,6\r\n@@@\r\n"));
    w.Action("edit.delete")->trigger();
    // The cut left /A current in the place of the removed row, so this delete takes /A.
    QCOMPARE(ListTexts(), (QStringList{"/B", "/C"}));
    QCOMPARE(w.Action("edit.delete")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  }

  void clickingTheListShowsAndSelectsCharacters() {
    DmEditorWindow& w = OpenFont();
    QListWidget* list = w.List();
    // Item views receive their mouse events on the viewport, and visualItemRect is in its
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QCOMPARE(w.Editor().Current(), 1);
    QCOMPARE(w.StatusLine()->text(), QStringLiteral("/B"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    QVERIFY(w.Editor().IsSelected(1));
    QVERIFY(w.Editor().IsSelected(2));
    QVERIFY(!w.Editor().IsSelected(0));
    w.Action("character.invert")->trigger();
    // The inversion covers the whole grid, not just the stored rows: "@@@" is taken as 4 cells and
    // becomes "   @", and the blank rows below it become full ones.
    QCOMPARE(w.Editor().Char(1).Block, std::string("/B,,6\r\n   @\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@\r\n@@@@"));
    QCOMPARE(w.Editor().Char(0).Block, std::string("/A,1,5\r\n  @@\r\n@  @"));
  }

  void characterCommandsAskThroughTheHost() {
    DmEditorWindow& w = OpenFont();
    // Queued before the trigger, because the input box is asked and answered inside that call.
    host_.inputs = {std::string("Q")};
    w.Action("character.new")->trigger();
    QCOMPARE(ListTexts(), (QStringList{"/Q", "/A", "/B", "/C"}));
    QCOMPARE(w.StatusLine()->text(), QStringLiteral("/Q"));
    host_.inputs = {std::string("R")};
    w.Action("character.rename")->trigger();
    QCOMPARE(ListTexts(), (QStringList{"/R", "/A", "/B", "/C"}));
    host_.inputs = {std::string("4.5")};
    w.Action("character.width")->trigger();
    QCOMPARE(host_.messages.back().title, std::string("Set advance width"));
    QCOMPARE(w.Editor().Char(0).Width, 4.5);
    host_.inputs = {std::string("1")};
    w.Action("character.sidebearing")->trigger();
    QCOMPARE(w.Editor().Char(0).Sidebearing, 1.0);
    // Setting the sidebearing must leave the width entered before it as it was.
    QCOMPARE(w.Editor().WorkingWidth(), 4.5);
  }

  void theMenusHoldEveryCommand() {
    DmEditorWindow& w = OpenFont();
    const char* names[] = {"file.reopen", "file.save", "file.exit", "edit.cut", "edit.copy", "edit.paste",
                           "edit.delete", "character.new", "character.rename", "character.width",
                           "character.sidebearing", "character.mirror.horizontal", "character.mirror.vertical",
                           "character.scroll.left", "character.scroll.right", "character.scroll.up",
                           "character.scroll.down", "character.invert", "character.crop", "character.clear"};
    // The name is passed as the failure message, so a missing action is told apart from the others
    // in the loop.
    for (const char* name : names) QVERIFY2(w.Action(name) != nullptr, name);
    QCOMPARE(w.Action("character.scroll.left")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left));
  }

  void closingAsksToSaveWhenChanged() {
    DmEditorWindow& w = OpenFont();
    w.Action("edit.delete")->trigger();
    // Set up before the first attempt to close, so that it would also count a signal sent in spite
    // of Cancel.
    QSignalSpy closed(&w, &DmEditorWindow::Closed);
    host_.answers = {answer::Cancel};
    QTest::keyClick(w.List(), Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(host_.MessageTexts().back(), std::string("FONT.DMF was changed.\n\nSave current changes?"));
    host_.answers = {answer::Yes};
    w.Action("file.exit")->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!w.isVisible());
    // The file was written before the window closed: the deleted /A is no longer in it.
    QCOMPARE(dir_.Read("FONT.DMF").find("/A"), std::string::npos);
  }

  void theMainWindowsOpenNamesTheFileAndRunsTheEditor() {
    dir_.Write("FONT.DMF", Font);
    ui::MainWindow main;
    main.StartUp("");
    main.About()->hide();
    std::string opened;
    // The hook takes the place of the editor and notes the path. The folder and the name are
    // remembered in the settings in this case too.
    main.Hooks().OpenDotMatrix = [&](const std::string& path) { opened = path; };
    main.OpenFontFile(dir_.File("FONT.DMF"));
    QCOMPARE(opened, dir_.File("FONT.DMF"));
    QCOMPARE(main.Session().Config().GenDMF.DMFFolder, dir_.path());
    QCOMPARE(main.Session().Config().GenDMF.DMFName, std::string("FONT.DMF"));

    // Without a hook the editor itself runs, modally, until it is closed.
    main.Hooks().OpenDotMatrix = nullptr;
    QStringList seen;
    // Has to be armed first: OpenFontFile returns only when the editor is closed, so the timer
    // fires in the editor's own event loop and does the looking and closing there.
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<DmEditorWindow*>(top); editor && editor->isVisible()) {
          for (int i = 0; i < editor->List()->count(); ++i) seen << editor->List()->item(i)->text();
          // Adds "1" for a modal window. If no editor came up, the list would stay empty and the
          // comparison would fail.
          seen << QString::number(editor->isModal());
          editor->close();
        }
    });
    main.OpenFontFile(dir_.File("FONT.DMF"));
    QCOMPARE(seen, (QStringList{"/A", "/B", "/C", "1"}));
  }

  // The editor runs modally over the main window and asks through the main
  // window's host: its save prompt and input boxes must stand over the
  // editor (parented to it), not over the main window, which would come up
  // in front of the editor that asked.
  void questionsOfTheModalEditorStandOverIt() {
    dir_.Write("FONT.DMF", Font);
    QWidget main;
    main.show();
    ui::QtHost host(&main);
    DmEditorWindow editor(dir_.File("FONT.DMF"), host, &main);
    // Qt applies a window's modality when it is shown, so this comes before Open, which shows it.
    editor.setWindowModality(Qt::ApplicationModal);
    editor.Open();
    QStringList seen;
    // Arms a reply to the next box: it notes whose child the box is and then dismisses it. Within
    // this test the name hides the host's answer constants. The argument's first letter chooses
    // the button: "c" for Cancel, anything else for No.
    const auto answer = [&seen, &editor](const char* button) {
      QTimer::singleShot(0, [&seen, &editor, button] {
        // With no box open this is the editor itself, which is modal too; hence the comparison
        // with the editor below.
        QWidget* box = QApplication::activeModalWidget();
        seen << (box && box != &editor && box->parentWidget() == &editor ? "over the editor" : "elsewhere");
        // Tested before QDialog, because a QMessageBox is a QDialog as well and would otherwise be
        // rejected without its button.
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
          for (QAbstractButton* b : message->buttons())
            if (message->standardButton(b) == (button[0] == 'c' ? QMessageBox::Cancel : QMessageBox::No)) b->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(box)) {
          dialog->reject();
        }
      });
    };
    // Each reply is armed just before the call that opens a box, as that call blocks until the box
    // is gone.
    answer("input");
    editor.Action("character.new")->trigger();
    // Makes a change, as the rejected input box made no character; without it, closing would not
    // ask.
    editor.Action("edit.delete")->trigger();
    answer("cancel");
    editor.close();
    QVERIFY(editor.isVisible());
    answer("no");
    editor.close();
    QVERIFY(!editor.isVisible());
    QCOMPARE(seen, (QStringList{"over the editor", "over the editor", "over the editor"}));
  }

  void reopenReadsTheFileAgainAfterThePrompt() {
    DmEditorWindow& w = OpenFont();
    w.Action("edit.delete")->trigger();
    host_.answers = {answer::No};
    w.Action("file.reopen")->trigger();
    // No gives up the deletion, and /A comes back from the file, which was not written.
    QCOMPARE(ListTexts(), (QStringList{"/A", "/B", "/C"}));
    QCOMPARE(w.Editor().Changed(), 0);
  }
};

}  // namespace vorn

// Supplies main() with a QApplication, which the widgets need, and runs the test object's slots.
QTEST_MAIN(vorn::DmEditorWindowTest)
#include "dm_editor_window_test.moc"
