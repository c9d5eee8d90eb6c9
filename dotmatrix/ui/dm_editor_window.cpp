#include "dotmatrix/ui/dm_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>

#include "core/host.h"
#include "dotmatrix/dm_editor.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/ui/dm_grid_widget.h"
#include "dotmatrix/ui/dm_preview_widget.h"

namespace vorn {

namespace {

// The engine's texts are Latin-1 bytes.
QString FromEngine(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string ToEngine(const QString& text) { return text.toLatin1().toStdString(); }

// Where the parts stand; the grid's cells fill what is left.
constexpr int Margin = 8;
constexpr int ListWidth = 150;
constexpr int GridLeft = Margin + ListWidth + Margin;
constexpr int ControlsTop = Margin;
constexpr int PreviewBox = MatrixColumns + 4;
constexpr int GridTop = ControlsTop + PreviewBox + Margin;
constexpr int RightMargin = 10;
constexpr int BottomMargin = 30;
constexpr int ListShrink = 20;
constexpr int ListMinimum = 65;

}  // namespace

DmEditorWindow::DmEditorWindow(std::string path, Host& host, QWidget* parent)
    : QMainWindow(parent), path_(std::move(path)), host_(host), editor_(std::make_unique<DmEditor>(path_, host)) {
  setWindowTitle(FromEngine(dmf_messages::EditorTitle));
  setObjectName(QStringLiteral("dmEditorWindow"));

  central_ = new QWidget(this);
  setCentralWidget(central_);
  central_->installEventFilter(this);

  list_ = new QListWidget(central_);
  list_->setObjectName(QStringLiteral("dmList"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->installEventFilter(this);
  connect(list_, &QListWidget::itemSelectionChanged, this, &DmEditorWindow::OnListSelectionChanged);
  connect(list_, &QListWidget::currentRowChanged, this, &DmEditorWindow::OnListCurrentChanged);
  connect(list_, &QListWidget::itemClicked, this, [this] {
    if (syncing_) return;
    editor_->SetCurrent(list_->currentRow());
    Refresh();
  });

  grid_ = new DmGridWidget(*editor_, central_);
  grid_->setObjectName(QStringLiteral("dmGrid"));
  connect(grid_, &DmGridWidget::Edited, this, [this] {
    RefreshGrid();
    RefreshLabels();
  });
  connect(grid_, &DmGridWidget::LeaveRequested, this, &DmEditorWindow::FocusList);
  connect(grid_, &DmGridWidget::Hovered, this,
          [this](int column, int row) { cursorLabel_->setText(QStringLiteral("%1,%2").arg(column).arg(row)); });

  previewFrame_ = new QFrame(central_);
  previewFrame_->setFrameShape(QFrame::Box);
  previewFrame_->setGeometry(GridLeft, ControlsTop, PreviewBox, PreviewBox);
  preview_ = new DmPreviewWidget(*editor_, central_);
  preview_->setObjectName(QStringLiteral("dmPreview"));

  columnsBar_ = new QScrollBar(Qt::Horizontal, central_);
  columnsBar_->setObjectName(QStringLiteral("dmColumns"));
  columnsBar_->setRange(DmGridMinimum, MatrixColumns);
  // Reachable by Tab from the list, so that the keyboard alone sets the grid.
  columnsBar_->setFocusPolicy(Qt::TabFocus);
  columnsBar_->installEventFilter(this);
  rowsBar_ = new QScrollBar(Qt::Vertical, central_);
  rowsBar_->setObjectName(QStringLiteral("dmRows"));
  rowsBar_->setRange(DmGridMinimum, MatrixRows);
  rowsBar_->setFocusPolicy(Qt::TabFocus);
  columnsLabel_ = new QLabel(central_);
  rowsLabel_ = new QLabel(central_);
  connect(columnsBar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    editor_->SetGridColumns(value);
    Refresh();
  });
  connect(rowsBar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    editor_->SetGridRows(value);
    Refresh();
  });

  cursorLabel_ = new QLabel(central_);
  cursorLabel_->setObjectName(QStringLiteral("dmCursor"));
  change_ = new QPushButton(QStringLiteral("&Change"), central_);
  change_->setObjectName(QStringLiteral("dmChange"));
  change_->setAutoDefault(false);
  // "&Change" and "&Character" share Alt+C: the menu bar keeps it, and the
  // grid, where a character is drawn, hands it to the button.
  change_->setShortcut(QKeySequence());
  connect(change_, &QPushButton::clicked, this, &DmEditorWindow::ChangeClicked);
  connect(grid_, &DmGridWidget::ChangeRequested, change_, &QPushButton::click);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("dmStatus"));
  statusBar()->addWidget(status_, 1);
  statusBar()->setSizeGripEnabled(true);

  // Tab from the list: the two grid-size controls, "&Change", the grid; Tab
  // in the grid goes back to the list.
  setTabOrder(list_, columnsBar_);
  setTabOrder(columnsBar_, rowsBar_);
  setTabOrder(rowsBar_, change_);
  setTabOrder(change_, grid_);

  BuildMenus();
  resize(820, 620);
  Refresh();
}

DmEditorWindow::~DmEditorWindow() = default;

QAction* DmEditorWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void DmEditorWindow::BuildMenus() {
  const auto add = [this](QMenu* menu, const char* name, const char* text, auto slot,
                          const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add(file, "file.reopen", "&Reopen", [this] { Reopen(); });
  add(file, "file.save", "&Save", [this] {
    editor_->Save();
    Refresh();
  });
  file->addSeparator();
  add(file, "file.exit", "E&xit", [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  add(edit, "edit.cut", "Cut", [this] { Cut(); });
  add(edit, "edit.copy", "Copy", [this] { Copy(); });
  add(edit, "edit.paste", "Paste", [this] { Paste(); });
  add(edit, "edit.delete", "&Delete", [this] { Delete(); }, QKeySequence(Qt::CTRL | Qt::Key_Delete));

  QMenu* character = menuBar()->addMenu(QStringLiteral("&Character"));
  add(character, "character.new", "&New...", [this] {
    editor_->NewCharacter();
    Refresh();
  });
  add(character, "character.rename", "&Rename...", [this] {
    editor_->RenameCharacter();
    Refresh();
  });
  add(character, "character.width", "Set &width", [this] {
    editor_->SetWidth();
    Refresh();
  });
  add(character, "character.sidebearing", "Set &left sidebearing", [this] {
    editor_->SetSidebearing();
    Refresh();
  });
  QMenu* mirror = character->addMenu(QStringLiteral("&Mirror"));
  add(mirror, "character.mirror.horizontal", "&Horizontal", [this] { Apply(DmOperation::MirrorHorizontal); });
  add(mirror, "character.mirror.vertical", "Ver&tical", [this] { Apply(DmOperation::MirrorVertical); });
  QMenu* scroll = character->addMenu(QStringLiteral("&Scroll"));
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  add(scroll, "character.scroll.left", "&Left", [this] { Apply(DmOperation::ScrollLeft); },
      QKeySequence(ctrlAlt | Qt::Key_Left));
  add(scroll, "character.scroll.right", "&Right", [this] { Apply(DmOperation::ScrollRight); },
      QKeySequence(ctrlAlt | Qt::Key_Right));
  add(scroll, "character.scroll.up", "&Up", [this] { Apply(DmOperation::ScrollUp); },
      QKeySequence(ctrlAlt | Qt::Key_Up));
  add(scroll, "character.scroll.down", "&Down", [this] { Apply(DmOperation::ScrollDown); },
      QKeySequence(ctrlAlt | Qt::Key_Down));
  add(character, "character.invert", "&Invert", [this] { Apply(DmOperation::Invert); });
  add(character, "character.crop", "&Crop", [this] { Apply(DmOperation::Crop); });
  add(character, "character.clear", "Cl&ear", [this] { Apply(DmOperation::Clear); });
}

// --- opening and closing ---

void DmEditorWindow::Open() {
  editor_->Open();
  Refresh();
  show();
  FocusList();
}

void DmEditorWindow::ExecModal() {
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &DmEditorWindow::Closed, &loop, &QEventLoop::quit);
  Open();
  loop.exec();
}

void DmEditorWindow::closeEvent(QCloseEvent* event) {
  if (!editor_->ConfirmDiscard()) {
    event->ignore();
    Refresh();
    return;
  }
  event->accept();
  emit Closed();
}

void DmEditorWindow::Reopen() {
  editor_->Reopen();
  Refresh();
  FocusList();
}

// --- the commands ---

void DmEditorWindow::Copy() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(FromEngine(editor_->Copy()));
}

void DmEditorWindow::Cut() {
  Copy();
  editor_->DeleteSelected();
  Refresh();
}

void DmEditorWindow::Paste() {
  editor_->Paste(ToEngine(QApplication::clipboard()->text()));
  Refresh();
}

void DmEditorWindow::Delete() {
  editor_->DeleteSelected();
  Refresh();
}

void DmEditorWindow::Apply(DmOperation operation) {
  editor_->ApplyToSelected(operation);
  Refresh();
}

void DmEditorWindow::ChangeClicked() {
  editor_->Change();
  FocusList();
  Refresh();
}

void DmEditorWindow::FocusGrid() {
  if (grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
}

void DmEditorWindow::FocusList() {
  if (isVisible()) list_->setFocus(Qt::OtherFocusReason);
}

// --- the list ---

void DmEditorWindow::OnListSelectionChanged() {
  if (syncing_) return;
  for (int i = 0; i < list_->count(); ++i) editor_->SetSelected(i, list_->item(i)->isSelected());
}

void DmEditorWindow::OnListCurrentChanged(int row) {
  if (syncing_) return;
  editor_->SetCurrent(row);
  RefreshGrid();
  RefreshLabels();
}

bool DmEditorWindow::ListKey(QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = event.key();
  if (m == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    FocusGrid();
    return true;
  }
  if (m == Qt::NoModifier && key == Qt::Key_Escape) {
    close();
    return true;
  }
  if (m == Qt::ShiftModifier && key == Qt::Key_Insert) {
    Paste();
    return true;
  }
  if (m == Qt::ShiftModifier && key == Qt::Key_Delete) {
    Cut();
    return true;
  }
  if (m == Qt::ControlModifier && key == Qt::Key_Insert) {
    Copy();
    return true;
  }
  if (m == Qt::ControlModifier && key == Qt::Key_A) {
    editor_->SelectAll();
    Refresh();
    return true;
  }
  // A typed character selects the entry of its name; Ctrl and Alt
  // combinations are the menus'.
  if ((m & (Qt::ControlModifier | Qt::AltModifier)) == 0 && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() <= 255) {
      editor_->TypeCharacter(text.at(0).unicode());
      Refresh();
      return true;
    }
  }
  return false;
}

bool DmEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == central_ && event->type() == QEvent::Resize) LayOut();
  if (watched == list_ && event->type() == QEvent::KeyPress && ListKey(*static_cast<QKeyEvent*>(event))) return true;
  if (watched == columnsBar_ && event->type() == QEvent::KeyPress) {
    // Right widens the grid and Left narrows it, as the bar's arrows do.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      columnsBar_->triggerAction(key->key() == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                             : QAbstractSlider::SliderSingleStepSub);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- showing ---

void DmEditorWindow::Refresh() {
  RefreshList();
  RefreshGrid();
  RefreshLabels();
  LayOut();
}

void DmEditorWindow::RefreshList() {
  syncing_ = true;
  const DmEditor& e = *editor_;
  bool same = list_->count() == e.Count();
  for (int i = 0; same && i < e.Count(); ++i) same = list_->item(i)->text() == FromEngine(e.Name(i));
  if (!same) {
    list_->clear();
    for (int i = 0; i < e.Count(); ++i) list_->addItem(FromEngine(e.Name(i)));
  }
  if (e.Current() >= 0)
    list_->setCurrentRow(e.Current(), QItemSelectionModel::NoUpdate);
  else
    list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  for (int i = 0; i < e.Count(); ++i) list_->item(i)->setSelected(e.IsSelected(i));
  syncing_ = false;
}

void DmEditorWindow::RefreshGrid() {
  const bool enabled = editor_->GridEnabled();
  if (!enabled && grid_->hasFocus()) FocusList();
  grid_->setEnabled(enabled);
  grid_->update();
  preview_->Resize();
  preview_->update();
}

void DmEditorWindow::RefreshLabels() {
  status_->setText(FromEngine(editor_->Status()));
  cursorLabel_->setText(FromEngine(editor_->CursorLabel()));
  syncing_ = true;
  columnsBar_->setValue(editor_->GridColumns());
  rowsBar_->setValue(editor_->GridRows());
  syncing_ = false;
  columnsLabel_->setNum(editor_->GridColumns());
  rowsLabel_->setNum(editor_->GridRows());
}

void DmEditorWindow::LayOut() {
  const int width = central_->width(), height = central_->height();
  const int listHeight = height - ListShrink > ListMinimum ? height - ListShrink : ListMinimum;
  list_->setGeometry(Margin, Margin, ListWidth, listHeight);

  int x = GridLeft;
  preview_->move(x + 2, ControlsTop + 2);
  x += PreviewBox + Margin;
  columnsBar_->setGeometry(x, ControlsTop, 160, 18);
  columnsLabel_->setGeometry(x + 166, ControlsTop, 30, 18);
  rowsBar_->setGeometry(x, ControlsTop + 24, 18, 44);
  rowsLabel_->setGeometry(x + 24, ControlsTop + 24, 30, 18);
  x += 210;
  change_->setGeometry(x, ControlsTop, 90, 28);
  cursorLabel_->setGeometry(x, ControlsTop + 36, 90, 18);

  const int cellWidth = DmCellPixels(width, GridLeft, RightMargin, editor_->GridColumns());
  const int cellHeight = DmCellPixels(height, GridTop, BottomMargin, editor_->GridRows());
  grid_->SetCellSize(cellWidth, cellHeight);
  grid_->move(GridLeft, GridTop);
}

}  // namespace vorn
