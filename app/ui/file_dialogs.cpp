/*
 * Shows the program's file dialogs and starts the separate bridge process that can stand in for
 * them. QtFileDialogs runs Qt's own dialog, the combined Save window or the enhanced Open dialog
 * and turns the outcome into engine strings. SaveWindow edits the caller's rules::Window in place
 * and redraws itself from it after each change. OpenFontDialog is kept between calls; its folder
 * and pattern determine fileNames_, and the rows of the file list are indexes into that vector,
 * which the names list refers to as well. Signal blockers keep the linked lists from answering
 * each other.
 */
#include "app/ui/file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringList>

#include "app/save_check.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"
#include "core/host.h"
#include "core/paths.h"

namespace vorn::ui {

namespace rules = save_window_rules;
namespace od = open_dialog;

namespace {

// The two overloads convert in opposite directions, chosen by the argument type. Paths go through
// the file name encoding here, while text for display goes through FromEngine.
QString Local(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Turns "description|patterns" pairs into Qt's form. "Font (*.PFB)|*.PFB|All files|*.*" becomes
// "Font (*.PFB *.pfb)" and "All files (*)". A last part without a partner, such as the one a
// closing "|" leaves, is dropped.
QStringList QtNameFilters(const std::string& windowsFilter) {
  const QStringList parts = FromEngine(windowsFilter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    // The description names its patterns; they are written anew below.
    if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
      desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      // Each pattern is given in upper and lower case, since file names may be case-sensitive.
      // "*.*" becomes "*" because a name without a dot would not match it otherwise. A pattern
      // without letters gives the same text twice and is kept once.
      for (const QString& form : pattern == QStringLiteral("*.*")
                                     ? QStringList{QStringLiteral("*")}
                                     : QStringList{pattern.toUpper(), pattern.toLower()})
        if (!patterns.contains(form)) patterns << form;
    }
    out << desc + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

std::string BridgeProgramPath() { return Local(QCoreApplication::applicationDirPath() + QStringLiteral("/dlgprx32")); }

// --- the bridge's process -----------------------------------------------------------

bool QProcessRunner::Start(const std::string& program, const std::vector<std::string>& arguments, bool) {
  // Replacing the pointer destroys an earlier QProcess, and that kills its program if it is still
  // running.
  process_ = std::make_unique<QProcess>();
  QStringList args;
  for (const std::string& a : arguments) args << Local(a);
  // What the started program prints comes out on this program's own output channels.
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->start(Local(program), args);
  // Blocks for up to 5000 ms; false means that the program did not start in that time or could not
  // be started.
  return process_->waitForStarted(5000);
}

// False before the first Start; a process that is still starting counts as running.
bool QProcessRunner::Running() { return process_ && process_->state() != QProcess::NotRunning; }

// The calls come in pairs: the disabling call remembers the active modal window, and the enabling
// call needs it to know where the activation goes back to. With no such window, focusBack_ decides
// if it is set.
void QProcessRunner::SetCallerEnabled(bool enabled) {
  if (!enabled) {
    disabledModal_ = QApplication::activeModalWidget();
    if (window_) window_->setEnabled(false);
    if (disabledModal_) disabledModal_->setEnabled(false);
  } else {
    if (window_) window_->setEnabled(true);
    // Disabling took the focus from the caller; the bridge's window had
    // the activation. Both come back to the window that waited.
    if (disabledModal_) {
      disabledModal_->setEnabled(true);
      disabledModal_->activateWindow();
    } else if (focusBack_) {
      focusBack_();
    }
    disabledModal_ = nullptr;
  }
}

// --- the in-process dialogs -----------------------------------------------------------

std::string QtFileDialogs::SystemDialog(const SystemDialogRequest& request) {
  QFileDialog dialog(window_, FromEngine(request.Title), Local(request.InitialFolder));
  dialog.setNameFilters(QtNameFilters(request.Filter));
  if (request.Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added to a name typed without an extension. It is set for saving only, as opening accepts
    // existing files alone.
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
    if (!request.InitialName.empty()) dialog.selectFile(Local(request.InitialName));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  // An empty string is how the caller learns that nothing was chosen.
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Local(dialog.selectedFiles().front());
}

void QtFileDialogs::LaunchNew(const std::string& path) {
  // Runs this same program again with the file as its argument. Being detached, the new instance
  // lives on when this one closes.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {Local(path)});
}

int QtFileDialogs::SaveWindow(rules::Window& window, const std::string& title,
                              const std::function<void(rules::Which)>& browse) {
  // The qualifier is needed: inside this member function plain SaveWindow names the function, not
  // the dialog class.
  ui::SaveWindow dialog(window, title, browse, window_);
  Run(dialog);
  return dialog.Answer();
}

// The dialog object outlives the call, so the folder, pattern and names already read are there at
// the next opening. The folder argument therefore counts only for a new dialog or one without a
// folder, and FontNames only at creation; the list limit and the long-name query are renewed on
// each call.
EnhancedOpenResult QtFileDialogs::EnhancedOpen(const std::string& folder, const LongNameQuery& longName) {
  const bool fresh = !open_;
  if (fresh) open_ = std::make_unique<OpenFontDialog>(settings_.OpenDlg.AutoListFilesMax, settings_.OpenDlg.FontNames, window_);
  open_->SetAutoListFilesMax(settings_.OpenDlg.AutoListFilesMax);
  open_->SetLongNameQuery(longName);
  if (fresh || open_->Folder().empty())
    open_->SetFolder(folder);
  else
    open_->Reshow();
  EnhancedOpenResult result;
  const int shown = Run(*open_);
  // A drop while it was shown (no caller does) leaves nothing to read.
  if (!open_ || shown != QDialog::Accepted) return result;
  result.Path = open_->ChosenPath();
  result.Ok = !result.Path.empty();
  result.LaunchNew = open_->LaunchNew();
  return result;
}

void QtFileDialogs::DropEnhancedOpenDialog() {
  if (!open_) return;
  if (open_->isVisible()) {
    // Still in its event loop: end it and let the loop unwind first.
    open_->reject();
    // release() empties open_ at once, which is what EnhancedOpen tests when its loop returns. The
    // object itself is deleted later, from the event loop, because its own functions are still on
    // the stack.
    open_.release()->deleteLater();
    return;
  }
  open_.reset();
}

// --- the combined Save window -------------------------------------------------------------

SaveWindow::SaveWindow(rules::Window& window, const std::string& title, std::function<void(rules::Which)> browse,
                       QWidget* parent)
    : QDialog(parent), window_(window), browse_(std::move(browse)) {
  setWindowTitle(FromEngine(title));
  auto* grid = new QGridLayout(this);
  // Builds one block of three grid rows and hands the widgets back through the reference
  // parameters. The font block starts at row 0 and the metric block at row 3, which leaves row 6
  // for the buttons.
  auto frame = [&](const char* caption, QCheckBox*& box, QLineEdit*& name, QLineEdit*& folder, QPushButton*& more,
                   QLabel*& exists, int row) {
    box = new QCheckBox(QString::fromLatin1(caption), this);
    name = new QLineEdit(this);
    folder = new QLineEdit(this);
    more = new QPushButton(QStringLiteral(">>"), this);
    exists = new QLabel(QStringLiteral("(file exists)"), this);
    for (QLineEdit* field : {name, folder}) field->installEventFilter(this);
    grid->addWidget(box, row, 0, 1, 3);
    grid->addWidget(name, row + 1, 0);
    grid->addWidget(more, row + 1, 1);
    grid->addWidget(exists, row + 1, 2);
    grid->addWidget(folder, row + 2, 0, 1, 3);
  };
  frame("Save &font file", fontBox_, fontName_, fontFolder_, fontBrowse_, fontExists_, 0);
  frame("Save &metric file", metricBox_, metricName_, metricFolder_, metricBrowse_, metricExists_, 3);
  save_ = new QPushButton(QStringLiteral("S&ave"), this);
  dontSave_ = new QPushButton(QStringLiteral("&Don't save"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  grid->addWidget(save_, 6, 0);
  grid->addWidget(dontSave_, 6, 1);
  grid->addWidget(cancel_, 6, 2);
  // Return presses a focused button, else the default one: "S&ave" while it
  // can save, else "Cancel" (Refresh), so that Return always answers.
  for (QPushButton* b : {fontBrowse_, metricBrowse_, save_, dontSave_, cancel_}) b->setAutoDefault(true);

  // Both boxes are set before their signals are connected, so this does not run the handlers
  // below.
  fontBox_->setChecked(window_.Font.Checked);
  metricBox_->setChecked(window_.Metric.Checked);
  // Listens to toggled, not clicked, because the "&Don't save" button unchecks the boxes from code
  // and window_ has to follow.
  connect(fontBox_, &QCheckBox::toggled, this, [this](bool on) {
    window_.Font.Checked = on;
    Refresh();
  });
  connect(metricBox_, &QCheckBox::toggled, this, [this](bool on) {
    window_.Metric.Checked = on;
    Refresh();
  });
  // The browse callback may change names and folders in window_; the Refresh after it brings them
  // into the fields.
  auto more = [this](rules::Which which) {
    if (browse_) browse_(which);
    Refresh();
    // The dialog that ">>" showed had the activation.
    activateWindow();
    save_->setFocus();
  };
  connect(fontBrowse_, &QPushButton::clicked, this, [more] { more(rules::Which::Font); });
  connect(metricBrowse_, &QPushButton::clicked, this, [more] { more(rules::Which::Metric); });
  connect(save_, &QPushButton::clicked, this, [this] { Finish(window_.SaveAnswer()); });
  connect(dontSave_, &QPushButton::clicked, this, [this] {
    // Unchecking writes Checked = false into the caller's window through the toggled handlers, so
    // the answer No and the two marks agree.
    fontBox_->setChecked(false);
    metricBox_->setChecked(false);
    Finish(answer::No);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { Finish(answer::Cancel); });
  Refresh();
  // The keyboard starts on the first box: Space checks it, Return answers.
  fontBox_->setFocus(Qt::OtherFocusReason);
}

// Copies window_ into the widgets, except for the check marks, which flow the other way. Anything
// that changes window_ has to be followed by this call, or the fields, the enabled states and the
// default button go stale.
void SaveWindow::Refresh() {
  fontName_->setText(FromEngine(window_.Font.Name));
  fontFolder_->setText(FromEngine(window_.Font.Folder));
  metricName_->setText(FromEngine(window_.Metric.Name));
  metricFolder_->setText(FromEngine(window_.Metric.Folder));
  metricBox_->setEnabled(window_.Metric.Enabled);
  const bool font = window_.Font.FieldsEnabled(), metric = window_.Metric.FieldsEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{fontName_, fontFolder_, fontBrowse_, fontExists_}) w->setEnabled(font);
  for (QWidget* w : std::initializer_list<QWidget*>{metricName_, metricFolder_, metricBrowse_, metricExists_})
    w->setEnabled(metric);
  fontExists_->setVisible(window_.Font.Exists);
  metricExists_->setVisible(window_.Metric.Exists);
  save_->setEnabled(window_.SaveEnabled());
  dontSave_->setEnabled(window_.DontSaveEnabled());
  (window_.SaveEnabled() ? save_ : cancel_)->setDefault(true);
}

void SaveWindow::Finish(int answer) {
  answer_ = answer;
  // Parameter and namespace share the name answer; before "::" only the namespace is considered,
  // so the comparison works.
  done(answer == answer::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

bool SaveWindow::eventFilter(QObject* watched, QEvent* event) {
  // The fields show names; only the caret moves in them.
  if (qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int k = key->key();
      // FieldTakesKey expects Windows virtual key codes, so the four caret keys are translated,
      // Home to 36 for example. Any other key is passed as 0.
      const int vk = k == Qt::Key_Home ? 36 : k == Qt::Key_End ? 35 : k == Qt::Key_Left ? 37 : k == Qt::Key_Right ? 39 : 0;
      // These must get through, or the keyboard could neither leave the field nor close the window
      // from it.
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape) return false;
      return !rules::FieldTakesKey(vk);
    }
    // Composed input and dropped text would change a field without any key press.
    if (event->type() == QEvent::InputMethod || event->type() == QEvent::Drop) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SaveWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && event->modifiers() == Qt::NoModifier) {
    const int a = rules::WindowLetterAnswer(window_, text.at(0).toLatin1());
    // No goes through the button so that the boxes are unchecked as well; other answers finish
    // directly. An answer of 0 means the letter has no use here, and the key goes on to QDialog.
    if (a == answer::No) {
      dontSave_->click();
      return;
    }
    if (a != 0) {
      Finish(a);
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// --- the enhanced Open dialog ------------------------------------------------------------------

namespace {

// The folder list shows the tree by indenting.
QString TreeText(const od::FolderEntry& entry) {
  // Two blanks for each level: an entry of depth 3 is indented by six.
  return QString(entry.Depth * 2, QLatin1Char(' ')) + FromEngine(entry.Label);
}

constexpr std::size_t kFolderLabelLimit = 40;  // characters of the current-folder label
constexpr int kFrameOffset = 2;                 // the focus frame's shift right and down

}  // namespace

// A nameKind outside 0 to 3 falls back to 0, so kind_ can index the four radio buttons.
OpenFontDialog::OpenFontDialog(int autoListFilesMax, int nameKind, QWidget* parent)
    : QDialog(parent), autoListFilesMax_(autoListFilesMax), kind_(nameKind >= 0 && nameKind < 4 ? nameKind : 0) {
  setWindowTitle(FromEngine(std::string(AppTitle) + std::string(od::TitleOpenFont)));
  // The focus frame first, so that it lies under every control.
  focusFrame_ = new QFrame(this);
  focusFrame_->setObjectName(QStringLiteral("focusFrame"));
  focusFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  focusFrame_->setLineWidth(kFrameOffset);
  focusFrame_->setFocusPolicy(Qt::NoFocus);
  focusFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
  {
    QPalette palette = focusFrame_->palette();
    // A plain box frame is drawn in the WindowText colour, so replacing that one entry colours the
    // whole frame.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    focusFrame_->setPalette(palette);
  }
  focusFrame_->hide();

  auto* grid = new QGridLayout(this);
  nameField_ = new QLineEdit(this);
  files_ = new QListWidget(this);
  folders_ = new QListWidget(this);
  drives_ = new QComboBox(this);
  folderLabel_ = new QLabel(this);
  count_ = new QLabel(this);
  progress_ = new QLabel(this);
  types_ = new QComboBox(this);
  names_ = new QListWidget(this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  // Filled before currentIndexChanged is connected; the first item becomes current at once and
  // would otherwise start SetFileType on a half-built dialog.
  for (std::string_view t : od::FileTypes) types_->addItem(FromEngine(t));
  nameLabel_ = new QLabel(FromEngine(od::NameLabel), this);
  nameLabel_->setBuddy(nameField_);
  auto* foldersLabel = new QLabel(QStringLiteral("&Folders:"), this);
  foldersLabel->setBuddy(folders_);
  auto* drivesLabel = new QLabel(QStringLiteral("Dri&ves:"), this);
  drivesLabel->setBuddy(drives_);
  auto* typesLabel = new QLabel(QStringLiteral("List Files of &Type:"), this);
  typesLabel->setBuddy(types_);
  namesLabel_ = new QLabel(QStringLiteral("Font N&ames:"), this);
  namesLabel_->setBuddy(names_);
  namesLabel_->installEventFilter(this);  // Alt+A reads the names

  grid->addWidget(nameLabel_, 0, 0);
  grid->addWidget(nameField_, 1, 0);
  grid->addWidget(files_, 2, 0, 4, 1);
  grid->addWidget(count_, 6, 0);
  grid->addWidget(typesLabel, 7, 0);
  grid->addWidget(types_, 8, 0);
  grid->addWidget(foldersLabel, 0, 1);
  grid->addWidget(folderLabel_, 1, 1);
  grid->addWidget(folders_, 2, 1, 5, 1);
  grid->addWidget(drivesLabel, 7, 1);
  grid->addWidget(drives_, 8, 1);
  grid->addWidget(namesLabel_, 0, 2);
  grid->addWidget(names_, 1, 2, 4, 1);
  for (int i = 0; i < 4; ++i) {
    kinds_[i] = new QRadioButton(FromEngine(od::NameKindCaptions[i]), this);
    grid->addWidget(kinds_[i], 5 + i, 2);
    // Runs only for the user's click. UpdateKinds checks the buttons from code, which emits no
    // clicked and so reads no names.
    connect(kinds_[i], &QRadioButton::clicked, this, [this, i] {
      kind_ = i;
      ReadNames();
    });
  }
  grid->addWidget(progress_, 9, 0);
  grid->addWidget(ok_, 1, 3);
  grid->addWidget(cancel_, 2, 3, Qt::AlignTop);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 4);
  folderLabel_->setMinimumWidth(fontMetrics().averageCharWidth() * static_cast<int>(kFolderLabelLimit) / 2);

  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &OpenFontDialog::Accept);
  connect(types_, &QComboBox::currentIndexChanged, this, &OpenFontDialog::SetFileType);
  connect(files_, &QListWidget::currentRowChanged, this, &OpenFontDialog::FileChosen);
  connect(names_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    // A row in the names list is not a row in the file list; the file's index travels with the
    // item. Selecting that file runs FileChosen, which selects the name again with the names list
    // blocked, so the two do not call each other in a circle.
    const int file = names_->item(row)->data(Qt::UserRole).toInt();
    files_->setCurrentRow(file);
    files_->scrollToItem(files_->item(od::TopRowForFourth(file)), QAbstractItemView::PositionAtTop);
  });
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
  connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = folders_->row(item);
    if (row >= 0 && row < static_cast<int>(tree_.size())) SetFolder(tree_[static_cast<std::size_t>(row)].Path);
  });
  connect(drives_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(places_.size())) SetFolder(places_[static_cast<std::size_t>(index)].Path);
  });
  connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing scrolls to the first file beginning with the text but selects nothing, since
    // selecting would overwrite the field being typed in. textEdited does not fire for setText.
    const int at = od::FirstFileStartingWith(fileNames_, ToLatin1(text));
    if (at >= 0) files_->scrollToItem(files_->item(at), QAbstractItemView::PositionAtTop);
  });
  for (QWidget* control : std::initializer_list<QWidget*>{nameField_, files_, folders_, drives_, types_, names_, ok_,
                                                          cancel_, kinds_[0], kinds_[1], kinds_[2], kinds_[3]})
    control->installEventFilter(this);
  // The controls are filtered for the focus frame; the application is filtered too, so that a held
  // modifier is noticed wherever the keyboard is.
  qApp->installEventFilter(this);
  UpdateKinds();
}

// Reads the mounts anew each time, so places_ and the combo box rows always change together and an
// index fits both.
void OpenFontDialog::FillPlaces() {
  places_ = od::Places(Local(QDir::homePath()), od::ReadMounts());
  QSignalBlocker block(drives_);
  drives_->clear();
  for (const od::Place& p : places_) {
    drives_->addItem(FromEngine(p.Label));
    drives_->setItemData(drives_->count() - 1, Local(p.Path), Qt::ToolTipRole);
  }
}

void OpenFontDialog::SetFolder(const std::string& folder) {
  // The argument may refer to an element of tree_ or places_, or to folder_ itself. It is used up
  // in this line, before any of them is replaced, and must not be read further down.
  folder_ = Local(QDir::cleanPath(QDir(Local(folder)).absolutePath()));
  tree_ = od::FolderTree(folder_);
  {
    QSignalBlocker block(folders_);
    folders_->clear();
    for (const od::FolderEntry& e : tree_) folders_->addItem(TreeText(e));
    folders_->setCurrentRow(od::CurrentInTree(tree_));
  }
  folderLabel_->setText(FromEngine(od::FolderLabel(folder_, kFolderLabelLimit)));
  folderLabel_->setToolTip(Local(folder_));
  FillPlaces();
  {
    QSignalBlocker block(drives_);
    drives_->setCurrentIndex(od::PlaceOf(places_, folder_));
  }
  // Comes last because it lists folder_ and may go on to read the font names.
  Refill();
}

// Compares the folder's present listing with fileNames_. Any difference means a full SetFolder;
// otherwise the names list is kept, which spares reading the fonts again, and only the tree,
// selection and name field are reset.
void OpenFontDialog::Reshow() {
  if (od::MatchingFiles(folder_, pattern_) != fileNames_) {
    SetFolder(folder_);
    return;
  }
  // The same files: the names read before still hold.
  {
    QSignalBlocker block(folders_);
    tree_ = od::FolderTree(folder_);
    folders_->clear();
    for (const od::FolderEntry& e : tree_) folders_->addItem(TreeText(e));
    folders_->setCurrentRow(od::CurrentInTree(tree_));
  }
  // Without the blockers, clearing the current rows would run the handlers that tie the two lists
  // together.
  QSignalBlocker blockFiles(files_), blockNames(names_);
  files_->setCurrentRow(-1);
  names_->setCurrentRow(-1);
  files_->clearSelection();
  names_->clearSelection();
  nameField_->setText(QString::fromStdString(pattern_));
  nameLabel_->setText(FromEngine(od::NameLabel));
  chosen_.clear();
}

void OpenFontDialog::SetFileType(int index) {
  if (index < 0 || index >= 3) return;
  pattern_ = od::PatternOf(od::FileTypes[index]);
  // The new pattern may not allow the present kind, so kind_ passes through KindFor before the
  // buttons and the names use it.
  kind_ = od::KindFor(pattern_, static_cast<od::NameKind>(kind_));
  UpdateKinds();
  Refill();
}

void OpenFontDialog::UpdateKinds() {
  for (int i = 0; i < 4; ++i) {
    kinds_[i]->setEnabled(od::KindAllowed(pattern_, static_cast<od::NameKind>(i)));
    QSignalBlocker block(kinds_[i]);
    kinds_[i]->setChecked(i == kind_);
  }
}

void OpenFontDialog::Refill() {
  // From here on the rows of the file list are indexes into this vector. Both lists are emptied
  // with it, because names left over would point at files of the old listing.
  fileNames_ = od::MatchingFiles(folder_, pattern_);
  {
    QSignalBlocker blockFiles(files_), blockNames(names_);
    files_->clear();
    names_->clear();
    for (const std::string& f : fileNames_) files_->addItem(FromEngine(f));
  }
  count_->setText(QString::number(fileNames_.size()) + FromEngine(od::FilesSuffix));
  nameField_->setText(QString::fromStdString(pattern_));
  nameLabel_->setText(FromEngine(od::NameLabel));
  chosen_.clear();
  // When the limit rules out reading at once, the names list stays empty until Alt+A or a click on
  // a kind button calls ReadNames.
  if (od::ListAtOnce(fileNames_.size(), autoListFilesMax_)) ReadNames();
}

void OpenFontDialog::FileChosen(int row) {
  // The row is -1 when the list loses its current item.
  if (row < 0 || row >= static_cast<int>(fileNames_.size())) return;
  const std::string& name = fileNames_[static_cast<std::size_t>(row)];
  nameField_->setText(FromEngine(name));
  // A "~" in a listed name may hide a longer one; the bridge knows it.
  std::string longName;
  // Asked only for names WantsLongName picks and only when a query is set; an empty reply keeps
  // the ordinary label.
  if (longName_ && od::WantsLongName(name)) longName = longName_(JoinPath(folder_, name));
  nameLabel_->setText(FromEngine(longName.empty() ? std::string(od::NameLabel) : od::NameLabelFor(longName)));
  for (int i = 0; i < names_->count(); ++i)
    if (names_->item(i)->data(Qt::UserRole).toInt() == row) {
      QSignalBlocker block(names_);
      names_->setCurrentRow(i);
      names_->scrollToItem(names_->item(od::TopRowForFourth(i)), QAbstractItemView::PositionAtTop);
      break;
    }
}

void OpenFontDialog::ReadNames() {
  {
    QSignalBlocker block(names_);
    names_->clear();
  }
  const int total = static_cast<int>(fileNames_.size());
  const od::NameList list = od::ReadNames(folder_, fileNames_, static_cast<od::NameKind>(kind_), [&](int count) {
    progress_->setText(FromEngine(std::string(od::Reading) + std::to_string(count) + std::string(od::ReadingOf)) +
                       QLatin1Char(' ') + QString::number(total));
    // The reading runs inside this call, so the progress text would not be painted until the end
    // without this.
    QCoreApplication::processEvents();
    return true;
  });
  progress_->clear();
  QSignalBlocker block(names_);
  for (const od::NameEntry& e : list.Names) {
    // Giving the list as parent appends the item. The file index is stored with it because a
    // name's position need not be its file's position.
    auto* item = new QListWidgetItem(FromLatin1(e.Name), names_);
    item->setData(Qt::UserRole, e.FileIndex);
  }
  // The selected file keeps its name selected.
  const int file = files_->currentRow();
  for (int i = 0; file >= 0 && i < names_->count(); ++i)
    if (names_->item(i)->data(Qt::UserRole).toInt() == file) names_->setCurrentRow(i);
  if (list.TooMuch) QMessageBox::information(this, FromEngine(AppTitle), FromEngine(list.Message));
}

// Tries the possible meanings of OK in a fixed order: a different folder selected in the tree, a
// pattern, a listed file, then an existing file that is not listed. The first two keep the dialog
// open, and so does the warning when nothing fits.
void OpenFontDialog::Accept() {
  // A folder chosen in the list is opened first.
  const int folderRow = folders_->currentRow();
  if (folderRow >= 0 && folderRow < static_cast<int>(tree_.size()) &&
      tree_[static_cast<std::size_t>(folderRow)].Path != folder_) {
    SetFolder(tree_[static_cast<std::size_t>(folderRow)].Path);
    return;
  }
  const std::string name = ToLatin1(nameField_->text());
  // A "*" makes the text a new pattern: "A*.PFB" lists the files it matches in the current folder.
  if (name.find('*') != std::string::npos) {
    pattern_ = name;
    Refill();
    return;
  }
  const auto it = std::find(fileNames_.begin(), fileNames_.end(), name);
  std::string path;
  if (it != fileNames_.end()) {
    // This can run FileChosen, which rewrites the name field; name was copied before and is not
    // affected.
    files_->setCurrentRow(static_cast<int>(it - fileNames_.begin()));
    path = JoinPath(folder_, name);
  } else if (!name.empty()) {
    // Named but not listed (another type): the file named is opened, not
    // whatever the list has selected.
    const QFileInfo info(QDir(Local(folder_)), nameField_->text());
    // isFile refuses folders. An absolute path in the field is taken as it is, a relative one
    // starts from folder_.
    if (info.isFile()) path = Local(info.absoluteFilePath());
  }
  if (path.empty()) {
    QMessageBox::warning(this, FromEngine(AppTitle),
                         FromEngine(std::string(od::NotFoundStart) + name + std::string(od::NotFoundEnd)));
    nameField_->setFocus();
    return;
  }
  chosen_ = path;
  // The button's caption is the only record of a held modifier: eventFilter changes it, and it is
  // read here.
  launchNew_ = ok_->text() != QStringLiteral("OK");
  accept();
}

void OpenFontDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored, not opened
  // Each opening starts in the name field, whichever control had the
  // keyboard when it closed: typing names a file, Return opens it.
  nameField_->setFocus(Qt::OtherFocusReason);
  nameField_->selectAll();
}

void OpenFontDialog::PlaceFocusFrame(QWidget* control) {
  framed_ = control;
  // Under the control and shifted, it shows as a border on the right and below.
  focusFrame_->setGeometry(control->geometry().translated(kFrameOffset, kFrameOffset));
  // Works only between widgets with the same parent, which is why eventFilter lets through only
  // direct children of the dialog.
  focusFrame_->stackUnder(control);
  focusFrame_->show();
}

bool OpenFontDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control && control != this && control->parentWidget() == this) {
    switch (event->type()) {
      case QEvent::FocusIn:
        PlaceFocusFrame(control);
        break;
      case QEvent::FocusOut:
        // If another control has already taken the frame, this late FocusOut must not hide it.
        if (framed_ == control) {
          focusFrame_->hide();
          framed_ = nullptr;
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        // Follows the control when the layout changes. Moving the frame sends events for the frame
        // itself, which is never framed_, so this does not repeat endlessly.
        if (framed_ == control) PlaceFocusFrame(control);
        break;
      case QEvent::Shortcut:
        // Alt+A: the names are read when they are not listed yet.
        if (watched == namesLabel_ && names_->count() == 0 && !fileNames_.empty()) ReadNames();
        break;
      default:
        break;
    }
  }
  // Shift, Ctrl or Alt held: "OK" becomes "&Launch new".
  if (isVisible() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    // modifiers() gives the state after the event, so pressing Shift already counts as held and
    // releasing it no longer does.
    const auto mods = static_cast<QKeyEvent*>(event)->modifiers();
    const bool held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ok_->setText(held ? FromEngine(od::LaunchNew) : QStringLiteral("OK"));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn::ui
