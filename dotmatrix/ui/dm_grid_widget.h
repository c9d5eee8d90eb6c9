// The dot matrix editor's grid: the shown character's cells enlarged, the
// cursor frame, the baseline tick right of the grid and the sidebearing and
// width marks under it. Mouse buttons paint, the keys of the grid's table
// go to the editor; the window redraws the rest on Edited().
#pragma once

#include <QWidget>

namespace vorn {

class DmEditor;

class DmGridWidget : public QWidget {
  Q_OBJECT

 public:
  // Room right of and under the grid for the ticks.
  static constexpr int TickRoom = 8;
  static constexpr int MarkRoom = 12;

  explicit DmGridWidget(DmEditor& editor, QWidget* parent = nullptr);

  // The cell size in pixels; the widget becomes the grid and the room for
  // the ticks.
  void SetCellSize(int width, int height);
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  // The grid itself: cell size x cells + 3 pixels each way.
  QSize GridSize() const;
  // The cell under a point of the widget (column, row); may lie outside.
  QPoint CellAt(QPoint position) const;

 signals:
  // The working character or the cursor changed.
  void Edited();
  // Tab or Esc: the list takes the focus.
  void LeaveRequested();
  // Alt+C in the grid: the window's "&Change" (the Character menu shares
  // the letter; from the grid the button has it).
  void ChangeRequested();
  // The mouse is over a cell (its position label follows it).
  void Hovered(int column, int row);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Handles a key of the grid's table; false for any other key.
  bool HandleKey(const QKeyEvent& event);
  // Paints every cell from the last one the mouse passed to cell.
  void PaintTo(QPoint cell);

  DmEditor& editor_;
  int cellWidth_ = 16;
  int cellHeight_ = 16;
  int paintButton_ = 0;  // 1 left (set), 2 right (clear), 0 none
  QPoint lastCell_;
};

}  // namespace vorn
