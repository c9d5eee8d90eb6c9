// The dot matrix editor window "Vorn(DM) - Dot Matrix Font Editor": the
// character list, the enlarged grid of the shown character, its 1:1
// preview, the grid-size controls, the cursor label, the status line and
// the menus. It reads the file when it opens and writes it on Save or when
// the user agrees on closing. The commands are DmEditor's; the window lays
// out, dispatches and shows.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace vorn {

class DmEditor;
class DmGridWidget;
class DmPreviewWidget;
class Host;
enum class DmOperation;

class DmEditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // path: the dot matrix file; host: the message boxes and input boxes (the
  // window keeps a status line of its own). The host must outlive the window.
  DmEditorWindow(std::string path, Host& host, QWidget* parent = nullptr);
  ~DmEditorWindow() override;

  // Reads the file, shows the window modally and returns once it has closed.
  void ExecModal();
  // Reads the file and shows the window without waiting for it to close.
  void Open();

  // The parts, for the tests.
  DmEditor& Editor() { return *editor_; }
  QListWidget* List() const { return list_; }
  DmGridWidget* Grid() const { return grid_; }
  DmPreviewWidget* Preview() const { return preview_; }
  QLabel* StatusLine() const { return status_; }
  QLabel* CursorLabel() const { return cursorLabel_; }
  QScrollBar* ColumnsBar() const { return columnsBar_; }
  QScrollBar* RowsBar() const { return rowsBar_; }
  QLabel* ColumnsLabel() const { return columnsLabel_; }
  QLabel* RowsLabel() const { return rowsLabel_; }
  QPushButton* ChangeButton() const { return change_; }
  // A menu command by its object name ("file.save", "character.mirror.horizontal", ...).
  QAction* Action(const char* name) const;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void LayOut();
  // Shows what the editor holds: the list, the grid, the preview, the labels.
  void Refresh();
  void RefreshList();
  void RefreshGrid();
  void RefreshLabels();
  bool ListKey(QKeyEvent& event);
  void OnListSelectionChanged();
  void OnListCurrentChanged(int row);

  void Reopen();
  void Copy();
  void Cut();
  void Paste();
  void Delete();
  void Apply(DmOperation operation);
  void ChangeClicked();
  void FocusGrid();
  void FocusList();

  std::string path_;
  Host& host_;
  std::unique_ptr<DmEditor> editor_;
  QWidget* central_ = nullptr;
  QListWidget* list_ = nullptr;
  DmGridWidget* grid_ = nullptr;
  QFrame* previewFrame_ = nullptr;
  DmPreviewWidget* preview_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* cursorLabel_ = nullptr;
  QScrollBar* columnsBar_ = nullptr;
  QScrollBar* rowsBar_ = nullptr;
  QLabel* columnsLabel_ = nullptr;
  QLabel* rowsLabel_ = nullptr;
  QPushButton* change_ = nullptr;
  bool syncing_ = false;  // the window sets the list itself: no echo to the editor
};

}  // namespace vorn
