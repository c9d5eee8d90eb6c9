/*
 * Turns keys and mouse strokes on an enlarged cell grid into calls on a shared DmEditor and draws
 * that editor's state. The widget itself keeps only the cell size and the stroke in progress;
 * dots, cursor, grid size and marks are read from the editor at each paint. The input handlers do
 * not repaint: they emit Edited, and the listener has to refresh the widget. The fixed widget size
 * is computed in SetCellSize alone, so that must be called again when the number of columns or
 * rows changes.
 */
#include "dotmatrix/ui/dm_grid_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "dotmatrix/dm_editor.h"

namespace vorn {

namespace {

const QColor Background(192, 192, 192);
const QColor GridLine(128, 128, 128);
const QColor DotColour(0, 0, 0);
const QColor CursorColour(255, 0, 0);
const QColor MarkColour(0, 0, 160);

// Qt reports Shift+Tab as Key_Backtab, so both codes map to Tab. A key without a mapping ends up
// in the base class.
std::optional<DmKey> GridKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return DmKey::Left;
    case Qt::Key_Right: return DmKey::Right;
    case Qt::Key_Up: return DmKey::Up;
    case Qt::Key_Down: return DmKey::Down;
    case Qt::Key_Home: return DmKey::Home;
    case Qt::Key_End: return DmKey::End;
    case Qt::Key_PageUp: return DmKey::PageUp;
    case Qt::Key_PageDown: return DmKey::PageDown;
    case Qt::Key_Space: return DmKey::Space;
    case Qt::Key_Insert: return DmKey::Insert;
    case Qt::Key_Delete: return DmKey::Delete;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return DmKey::Tab;
    case Qt::Key_Escape: return DmKey::Escape;
    default: return std::nullopt;
  }
}

DmModifiers ModifiersOf(Qt::KeyboardModifiers m) {
  return DmModifiers{(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0};
}

bool IsAltC(const QKeyEvent& event) {
  // Only Shift, Ctrl and Alt are compared, so other modifier flags do not matter, while Ctrl+Alt+C
  // does not match.
  return event.key() == Qt::Key_C &&
         (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier;
}

// Whether the grid claims a key before the window's menu shortcuts: the
// keys of its table, but not Ctrl+Delete (the Edit menu's Delete).
bool ClaimsKey(const QKeyEvent& event) {
  const std::optional<DmKey> key = GridKeyOf(event.key());
  if (!key) return false;
  const DmModifiers m = ModifiersOf(event.modifiers());
  // Insert with Ctrl or Shift and Shift+Delete are left out too, being customary clipboard keys.
  // HandleKey asks the same question, so these presses also go on to the base class.
  if ((*key == DmKey::Delete || *key == DmKey::Insert) && (m.Ctrl || m.Shift)) return false;
  return true;
}

}  // namespace

DmGridWidget::DmGridWidget(DmEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, and Hovered would not follow a
  // free mouse.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void DmGridWidget::SetCellSize(int width, int height) {
  // CellAt divides by both sizes, so neither may be zero.
  cellWidth_ = std::max(width, 1);
  cellHeight_ = std::max(height, 1);
  const QSize grid = GridSize();
  setFixedSize(grid.width() + TickRoom, grid.height() + MarkRoom);
  update();
}

QSize DmGridWidget::GridSize() const {
  // The 3 pixels are the two sides of the outer frame and the closing grid line. Ten columns of 16
  // pixels have lines at x = 1 to 161 and the frame at 0 and 162, so the width is 163.
  return QSize(cellWidth_ * editor_.GridColumns() + 3, cellHeight_ * editor_.GridRows() + 3);
}

QPoint DmGridWidget::CellAt(QPoint position) const {
  const int x = position.x() - 1, y = position.y() - 1;
  // Integer division rounds toward zero, so -1 / 16 would give column 0; negative offsets are
  // therefore set to -1 first. At width 16, positions 1 to 16 are column 0 and 17 starts column 1.
  // There is no upper limit.
  const int column = x < 0 ? -1 : x / cellWidth_;
  const int row = y < 0 ? -1 : y / cellHeight_;
  return QPoint(column, row);
}

bool DmGridWidget::event(QEvent* event) {
  // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
  // triggering a menu shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (ClaimsKey(*key) || IsAltC(*key)) {
      event->accept();
      return true;
    }
  }
  // Tab and Backtab would move the focus along the chain; here they leave
  // the grid for the list.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

bool DmGridWidget::HandleKey(const QKeyEvent& event) {
  if (!ClaimsKey(event)) return false;
  // The key can be dereferenced because ClaimsKey has already found its mapping.
  const DmKeyResult result = editor_.GridKey(*GridKeyOf(event.key()), ModifiersOf(event.modifiers()));
  if (result == DmKeyResult::Ignored) return false;
  emit Edited();
  if (result == DmKeyResult::FocusList) emit LeaveRequested();
  return true;
}

void DmGridWidget::keyPressEvent(QKeyEvent* event) {
  if (IsAltC(*event)) {
    event->accept();
    emit ChangeRequested();
    return;
  }
  if (HandleKey(*event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DmGridWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) editor_.ShiftReleased();
  QWidget::keyReleaseEvent(event);
}

void DmGridWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();  // the frame shows where the keys go
}

void DmGridWidget::focusOutEvent(QFocusEvent* event) {
  // A Shift released elsewhere must not carry its stroke over.
  editor_.ShiftReleased();
  QWidget::focusOutEvent(event);
  update();
}

void DmGridWidget::PaintTo(QPoint cell) {
  // Every cell between the last one and this, so that a quick stroke
  // leaves no gaps.
  const QPoint from = lastCell_;
  // The longer distance sets the step count, so no step skips a column or row. From (2,3) to (6,5)
  // there are 4 steps: (3,4), (4,4), (5,5), (6,5). The starting cell was painted before; with
  // equal cells the loop does not run, so nothing divides by zero.
  const int steps = std::max(std::abs(cell.x() - from.x()), std::abs(cell.y() - from.y()));
  for (int i = 1; i <= steps; ++i) {
    const int column = from.x() + static_cast<int>(std::lround(static_cast<double>(cell.x() - from.x()) * i / steps));
    const int row = from.y() + static_cast<int>(std::lround(static_cast<double>(cell.y() - from.y()) * i / steps));
    editor_.MousePaint(column, row, paintButton_ == 1);
  }
  lastCell_ = cell;
}

void DmGridWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint cell = CellAt(event->position().toPoint());
  // Pressing the other button during a stroke takes the stroke over, and from then on only that
  // button's release ends it.
  if (event->button() == Qt::LeftButton)
    paintButton_ = 1;
  else if (event->button() == Qt::RightButton)
    paintButton_ = 2;
  else
    return;  // other buttons do nothing
  setFocus(Qt::MouseFocusReason);
  lastCell_ = cell;
  editor_.MousePaint(cell.x(), cell.y(), paintButton_ == 1);
  // The label names cells of the grid only, not the ticks' margin.
  if (editor_.InsideGrid(cell.x(), cell.y())) emit Hovered(cell.x(), cell.y());
  emit Edited();
}

void DmGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint cell = CellAt(event->position().toPoint());
  if (editor_.InsideGrid(cell.x(), cell.y())) emit Hovered(cell.x(), cell.y());
  // The buttons held are checked as well, so a stroke whose release never arrived does not go on
  // painting with no button down.
  if (paintButton_ == 0 || !(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  // Moves within one cell change nothing, so they cause no Edited and no redraw.
  if (cell == lastCell_) return;
  PaintTo(cell);
  emit Edited();
}

void DmGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  if ((paintButton_ == 1 && event->button() == Qt::LeftButton) ||
      (paintButton_ == 2 && event->button() == Qt::RightButton))
    paintButton_ = 0;
}

void DmGridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QSize grid = GridSize();
  const int columns = editor_.GridColumns(), rows = editor_.GridRows();
  // Either the widget or the editor can disable the grid; it is then drawn paler, with grey dots
  // and no cursor.
  const bool enabled = isEnabled() && editor_.GridEnabled();
  p.fillRect(rect(), palette().window());
  p.fillRect(QRect(QPoint(0, 0), grid), enabled ? Background : Background.lighter(115));

  // Cells: a dot filled black, an empty one the background.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (editor_.Dot(c, r))
        p.fillRect(QRect(2 + c * cellWidth_, 2 + r * cellHeight_, cellWidth_ - 1, cellHeight_ - 1),
                   enabled ? DotColour : GridLine);

  p.setPen(GridLine);
  // One line more than there are cells closes the last one. At width 16 the lines of column 0 are
  // at x = 1 and 17, and its dot fills 2 to 16 between them.
  for (int c = 0; c <= columns; ++c) p.drawLine(1 + c * cellWidth_, 1, 1 + c * cellWidth_, grid.height() - 2);
  for (int r = 0; r <= rows; ++r) p.drawLine(1, 1 + r * cellHeight_, grid.width() - 2, 1 + r * cellHeight_);
  // The outer frame: the highlight colour while the grid has the keyboard.
  p.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::black));
  p.drawRect(0, 0, grid.width() - 1, grid.height() - 1);

  if (enabled) {
    QPen cursor(CursorColour);
    cursor.setWidth(2);
    p.setPen(cursor);
    p.drawRect(2 + editor_.CursorColumn() * cellWidth_, 2 + editor_.CursorRow() * cellHeight_, cellWidth_ - 2,
               cellHeight_ - 2);
  }

  // The baseline, DMFBaseline rows above the grid's bottom edge.
  p.setPen(MarkColour);
  // The baseline counts up from the bottom while y grows downward, hence the subtraction. With 16
  // rows, a baseline of 4 and cells 16 high, the tick is at 1 + 12 * 16 = 193.
  const int baseY = 1 + static_cast<int>(std::lround((rows - editor_.Baseline()) * cellHeight_));
  p.drawLine(grid.width() + 1, baseY, grid.width() + TickRoom - 1, baseY);
  // The left sidebearing, and the advance width when it is set.
  const int markTop = grid.height() + 1;
  const int sbX = 1 + static_cast<int>(std::lround(editor_.WorkingSidebearing() * cellWidth_));
  p.drawLine(sbX, markTop, sbX, markTop + MarkRoom / 2);
  // Zero stands for no width set and draws no mark. The width mark is longer than the
  // sidebearing's and has a crossbar, which tells them apart when both fall on the same x.
  if (editor_.WorkingWidth() != 0) {
    const int wX = 1 + static_cast<int>(std::lround(editor_.WorkingWidth() * cellWidth_));
    p.drawLine(wX, markTop, wX, markTop + MarkRoom - 2);
    p.drawLine(wX - 3, markTop, wX + 3, markTop);
  }
}

}  // namespace vorn
