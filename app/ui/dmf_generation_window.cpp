/*
 * Runs the modal window that turns dot matrix data into a code text file. The member values_ is
 * the working copy of the parameters: ReadSettings fills it from the file DmfPath names, and edits
 * in the fields go through DmfEnteredValue or DmfSteppedValue into values_, back into the box as
 * text, and on to the preview. The button commands first take over the focused field and leave
 * revert mode, and a save belonging to the old file has to come before the path changes. Two
 * pieces of state hold handlers back: guard_ while the window updates itself, generating_ while a
 * generation runs.
 */
#include "app/ui/dmf_generation_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "app/dmf_generation.h"
#include "app/dmf_settings.h"
#include "app/ui/dmf_preview_widget.h"
#include "core/app_title.h"
#include "core/host.h"
#include "core/paths.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/ui/dm_editor_window.h"

namespace vorn::ui {

namespace {

namespace msg = dmf_messages;

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Returns -1 when stat fails, so one test for <= 0 covers a missing file and an empty one.
long long SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Where each field sits: its frame's caption (with the access key) and its
// own label within the frame.
struct FieldPlace {
  DmfField Field;
  const char* Frame;
  const char* Label;
};
// The order here is the order of the grid rows. A null Frame means the row continues the frame
// named above it and gets no caption or access key of its own. The widgets are stored by the value
// of Field, not by row, and each value must stay below the 8 slots of fields_, ups_ and downs_.
constexpr FieldPlace Places[] = {
    {DmfField::GridWidth, "Gr&id", "Width"},   {DmfField::GridHeight, nullptr, "Height"},
    {DmfField::DotWidth, "&Dot", "Width"},     {DmfField::DotHeight, nullptr, "Height"},
    {DmfField::TrackKern, "Tr&ack kern", ""},  {DmfField::Baseline, "&Baseline", ""},
    {DmfField::SlantOffset, "S&lant", "Offset"}, {DmfField::SlantDot, nullptr, "Dot"},
};

}  // namespace

DmfGenerationWindow::DmfGenerationWindow(GenDMFSettings& settings, Host& host, DmfGenerationHooks hooks,
                                         QWidget* parent)
    : QDialog(parent), settings_(settings), host_(host), hooks_(std::move(hooks)) {
  setWindowTitle(Q(AppTitle) + Q(msg::GenerateWindowTitle));
  BuildControls();
  // Has to run before ReadSettings, which builds its path from these same two settings.
  ResolveDmfFile(settings_.DMFFolder, settings_.DMFName, ProgramFolder());
  // The first item added to an empty combo box becomes current and emits currentIndexChanged; the
  // guard keeps that from being taken as a choice of dot type.
  ++guard_;
  for (const std::string_view name : msg::DotTypeNames) typeList_->addItem(Q(name));
  saveAlways_->setChecked(settings_.SaveAlways != 0);
  // Set by hand because the handler of saveAlways_ listens to clicked, which setChecked does not
  // emit.
  saveData_->setEnabled(settings_.SaveAlways == 0);
  --guard_;
  ReadSettings();
  // Installed on the application rather than on this window, so that Alt and the FocusOut of the
  // single fields are seen whichever child has the focus. The destructor takes it out again.
  qApp->installEventFilter(this);
}

DmfGenerationWindow::~DmfGenerationWindow() {
  if (qApp) qApp->removeEventFilter(this);
}

std::string DmfGenerationWindow::DmfPath() const { return JoinPath(settings_.DMFFolder, settings_.DMFName); }

void DmfGenerationWindow::BuildControls() {
  auto* top = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  pathBox_ = new QLineEdit(this);
  pathBox_->setReadOnly(true);
  pathBox_->setMinimumWidth(320);
  chooseButton_ = new QPushButton(QStringLiteral("&>>"), this);
  editButton_ = new QPushButton(QStringLiteral("&Edit"), this);
  fileRow->addWidget(pathBox_, 1);
  fileRow->addWidget(chooseButton_);
  fileRow->addWidget(editButton_);
  top->addLayout(fileRow);

  auto* middle = new QHBoxLayout;
  auto* frame = new QGroupBox(QStringLiteral("Settings"), this);
  auto* grid = new QGridLayout(frame);
  int row = 0;
  for (const FieldPlace& place : Places) {
    const std::size_t i = static_cast<std::size_t>(place.Field);
    auto* field = new QLineEdit(frame);
    field->setMaximumWidth(80);
    fields_[i] = field;
    auto* up = new QToolButton(frame);
    up->setArrowType(Qt::UpArrow);
    // The arrows refuse the focus, so clicking one does not by itself take the focus out of the
    // field being edited; Step then moves it to its own field.
    up->setFocusPolicy(Qt::NoFocus);
    up->setFixedSize(18, 12);
    auto* down = new QToolButton(frame);
    down->setArrowType(Qt::DownArrow);
    down->setFocusPolicy(Qt::NoFocus);
    down->setFixedSize(18, 12);
    ups_[i] = up;
    downs_[i] = down;
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(up);
    upDown->addWidget(down);
    if (place.Frame) {
      auto* caption = new QLabel(QString::fromUtf8(place.Frame), frame);
      // The buddy makes the caption's access key jump to this field.
      caption->setBuddy(field);
      grid->addWidget(caption, row, 0);
    }
    grid->addWidget(new QLabel(QString::fromUtf8(place.Label), frame), row, 1);
    grid->addWidget(field, row, 2);
    grid->addLayout(upDown, row, 3);
    ++row;
    const DmfField f = place.Field;
    connect(field, &QLineEdit::editingFinished, this, [this, f] { FieldLeft(f); });
    connect(up, &QToolButton::clicked, this, [this, f] { Step(f, 1); });
    connect(down, &QToolButton::clicked, this, [this, f] { Step(f, -1); });
  }
  typeList_ = new QComboBox(frame);
  auto* typeLabel = new QLabel(QStringLiteral("&Type"), frame);
  typeLabel->setBuddy(typeList_);
  grid->addWidget(typeLabel, row, 0);
  grid->addWidget(typeList_, row, 1, 1, 3);
  ++row;
  standardSubrs_ = new QCheckBox(QStringLiteral("Include standard s&ubroutines"), frame);
  grid->addWidget(standardSubrs_, row, 0, 1, 4);
  middle->addWidget(frame);
  preview_ = new DmfPreviewWidget(this);
  middle->addWidget(preview_, 1);
  top->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout;
  saveAlways_ = new QCheckBox(QStringLiteral("Save al&ways"), this);
  saveData_ = new QPushButton(QStringLiteral("&Save data"), this);
  closeButton_ = new QPushButton(QStringLiteral("Close"), this);
  generateButton_ = new QPushButton(QStringLiteral("&Generate"), this);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
  // then press one of them.
  for (QPushButton* b : {chooseButton_, editButton_, saveData_, closeButton_, generateButton_}) b->setAutoDefault(false);
  buttons->addWidget(saveAlways_);
  buttons->addStretch(1);
  buttons->addWidget(saveData_);
  buttons->addWidget(closeButton_);
  buttons->addWidget(generateButton_);
  top->addLayout(buttons);

  connect(chooseButton_, &QPushButton::clicked, this, &DmfGenerationWindow::ChooseFileCommand);
  connect(editButton_, &QPushButton::clicked, this, &DmfGenerationWindow::EditCommand);
  connect(saveData_, &QPushButton::clicked, this, &DmfGenerationWindow::SaveDataCommand);
  // Both signals are needed: pressed stores the mode, clicked uses it. A click() from code emits
  // pressed as well, so Enter handled in eventFilter takes the same path.
  connect(closeButton_, &QPushButton::pressed, this, [this] { pressedAsRevert_ = revertMode_; });
  connect(closeButton_, &QPushButton::clicked, this, [this] { CloseOrRevert(pressedAsRevert_); });
  connect(generateButton_, &QPushButton::clicked, this, &DmfGenerationWindow::GenerateCommand);
  // The index is cast straight to DmfDotType, so DotTypeNames must keep the order of that enum.
  // ShowValues relies on the same match in the other direction.
  connect(typeList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (guard_ || index < 0) return;
    values_.DotType = static_cast<DmfDotType>(index);
    preview_->SetParameters(values_);
  });
  connect(standardSubrs_, &QCheckBox::clicked, this, [this](bool on) {
    if (!guard_) values_.IncludeStandardSubroutines = on;
  });
  connect(saveAlways_, &QCheckBox::clicked, this, [this](bool on) {
    SetRevertMode(false);
    settings_.SaveAlways = on ? 1 : 0;
    saveData_->setEnabled(!on);
  });
}

// Replaces values_ as a whole, so edits not written to the file are lost; "&Revert" is built on
// exactly that.
void DmfGenerationWindow::ReadSettings() {
  values_ = ReadDmfSettings(DmfPath());
  ShowValues();
}

// Pushes values_ into every control under the guard, so the combo box handler stays quiet and the
// preview is set once, at the end. The guard is a counter, not a flag, which lets guarded sections
// nest.
void DmfGenerationWindow::ShowValues() {
  ++guard_;
  pathBox_->setText(QString::fromStdString(DmfPath()));
  for (const DmfFieldLimits& limits : DmfFields())
    fields_[static_cast<std::size_t>(limits.Field)]->setText(Q(DmfFieldText(DmfFieldValue(values_, limits.Field))));
  typeList_->setCurrentIndex(static_cast<int>(values_.DotType));
  standardSubrs_->setChecked(values_.IncludeStandardSubroutines);
  preview_->SetParameters(values_);
  --guard_;
}

// May run twice for one departure, from the FocusOut branch of eventFilter and again from
// editingFinished. The second run reads the text the first one wrote.
void DmfGenerationWindow::FieldLeft(DmfField field) {
  if (guard_) return;
  QLineEdit* box = fields_[static_cast<std::size_t>(field)];
  const double value = DmfEnteredValue(DmfFieldLimitsOf(field), box->text().toStdString());
  SetDmfFieldValue(values_, field, value);
  ++guard_;
  box->setText(Q(DmfFieldText(value)));
  // Selected for the next edit; a box the focus left shows no selection,
  // which would look like a second focus (Tab selects it again on return).
  if (box->hasFocus()) box->selectAll();
  --guard_;
  preview_->SetParameters(values_);
}

void DmfGenerationWindow::Step(DmfField field, int step) {
  QLineEdit* box = fields_[static_cast<std::size_t>(field)];
  // Steps from the text in the box and not from values_, so a number just typed but not yet
  // entered is the starting point.
  const double value = DmfSteppedValue(DmfFieldLimitsOf(field), box->text().toStdString(), step);
  SetDmfFieldValue(values_, field, value);
  ++guard_;
  box->setText(Q(DmfFieldText(value)));
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  --guard_;
  preview_->SetParameters(values_);
}

// Needed because a command can run while the focus stays in a field, as with Esc; without it the
// typed text would not be in values_ when that is saved or generated from. At most one field holds
// the focus, so at most one is taken over.
void DmfGenerationWindow::CommitFocusedField() {
  for (const DmfFieldLimits& limits : DmfFields())
    if (fields_[static_cast<std::size_t>(limits.Field)]->hasFocus()) FieldLeft(limits.Field);
}

void DmfGenerationWindow::SaveIfAlways() {
  if (settings_.SaveAlways) WriteDmfSettings(values_, DmfPath(), false, host_);
}

void DmfGenerationWindow::SetRevertMode(bool on) {
  if (revertMode_ == on) return;
  revertMode_ = on;
  closeButton_->setText(on ? QStringLiteral("&Revert") : QStringLiteral("Close"));
}

void DmfGenerationWindow::ChooseFileCommand() {
  if (generating_) return;
  CommitFocusedField();
  SetRevertMode(false);
  // Must come before DMFFolder and DMFName change below, or the current values would be written
  // into the newly chosen file instead of the one they belong to.
  SaveIfAlways();
  const std::string title = std::string(AppTitle) + std::string(msg::OpenDmfTitle);
  std::string chosen;
  if (hooks_.ChooseFile) {
    // A path from the hook skips the question about a missing file; just the length and name
    // checks below apply to it.
    chosen = hooks_.ChooseFile(title, DmfPath());
  } else {
    QFileDialog dialog(this, Q(title), QString::fromStdString(settings_.DMFFolder));
    dialog.setNameFilters({QStringLiteral("Dot Matrix File (*.DMF)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("DMF"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QString::fromStdString(DmfPath()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = LocalPath(dialog.selectedFiles().front());
      // A new name is taken only after the question.
      if (!Exists(chosen) &&
          host_.MessageBox(chosen + std::string(msg::FileDoesNotExist), mb::YesNo | mb::IconQuestion) != answer::Yes)
        chosen.clear();
    }
  }
  std::string folder, name;
  SplitPath(chosen, folder, name);
  // A cancelled choice arrives here as an empty string and ends the command. The length counts the
  // whole path: "A.DMF" has 5 characters and passes, "A.DM" has 4 and is dropped.
  if (chosen.size() < 5 || name.empty()) return;
  // A bare file name splits into an empty folder; "." keeps it meaning the current folder.
  settings_.DMFFolder = folder.empty() ? "." : folder;
  settings_.DMFName = name;
  // A missing or empty file is created with the values now on screen before ReadSettings reads the
  // path.
  if (SizeOf(DmfPath()) <= 0) CreateDmfFile(values_, DmfPath(), host_);
  ReadSettings();
}

void DmfGenerationWindow::EditCommand() {
  if (generating_) return;
  CommitFocusedField();
  SetRevertMode(false);
  SaveIfAlways();
  const std::string path = DmfPath();
  if (!Exists(path)) {
    const int reply =
        host_.MessageBox(path + std::string(msg::FileDoesNotExist), mb::YesNoCancel | mb::IconQuestion);
    // Cancel gives up the command. No goes on to the editor without creating the file, Yes creates
    // it first.
    if (reply == answer::Cancel) return;
    if (reply == answer::Yes) CreateDmfFile(values_, path, host_);
  }
  if (hooks_.OpenEditor) {
    hooks_.OpenEditor(path);
  } else {
    // Lives on the stack, so the editor is destroyed as soon as ExecModal returns.
    DmEditorWindow editor(path, host_, this);
    editor.ExecModal();
  }
}

void DmfGenerationWindow::SaveDataCommand() {
  if (generating_) return;
  CommitFocusedField();
  SetRevertMode(false);
  WriteDmfSettings(values_, DmfPath(), true, host_);
}

void DmfGenerationWindow::GenerateCommand() {
  if (generating_) return;
  CommitFocusedField();
  SetRevertMode(false);
  // Tested before SaveIfAlways, so a refusal for want of a font writes nothing. An unset hook
  // counts as a font being open.
  if (hooks_.FontOpen && !hooks_.FontOpen()) {
    host_.MessageBox(msg::NoFontForImport, mb::IconInformation, msg::GenerateFontTitle);
    return;
  }
  SaveIfAlways();
  const std::string codeText = hooks_.CodeTextPath ? hooks_.CodeTextPath() : std::string();
  if (codeText.empty()) return;
  // The generation lets the window process its events: meanwhile the
  // buttons, Esc and the close box do nothing.
  generating_ = true;
  const bool generated = GenerateFromDmf(values_, DmfPath(), codeText, host_);
  generating_ = false;
  // After a failure the window stays open with importFlag_ unchanged, and the user can correct the
  // values and try again.
  if (!generated) return;
  codeTextFile_ = codeText;
  importFlag_ = true;
  // Calls the base class directly. Closing through reject() would clear importFlag_, and the
  // caller would not import.
  QDialog::accept();
}

void DmfGenerationWindow::CloseOrRevert(bool revert) {
  pressedAsRevert_ = false;
  if (generating_) return;
  SetRevertMode(false);
  // Reads the file again without committing the focused field or saving first; with "Save al&ways"
  // set, a save here would overwrite the very values to be brought back.
  if (revert) {
    ReadSettings();
    return;
  }
  reject();
}

// Close, Esc and the close box meet here. Returning early during a generation leaves the dialog
// visible, and QDialog then ignores the close request too.
void DmfGenerationWindow::reject() {
  if (generating_) return;
  CommitFocusedField();
  SetRevertMode(false);
  SaveIfAlways();
  importFlag_ = false;
  QDialog::reject();
}

bool DmfGenerationWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isActiveWindow()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Holding Alt repeats the key press; the repeats are skipped, and the release restores
    // "Close".
    if (key->key() == Qt::Key_Alt && !key->isAutoRepeat()) SetRevertMode(type == QEvent::KeyPress);
    // No button is a default (Enter in a field only leaves it); Enter on a
    // focused button presses that button.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only Ctrl and Alt are masked, so the Enter key of the number pad, which carries the keypad
    // modifier, still counts.
    if (enter && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0)
      for (QPushButton* button : {chooseButton_, editButton_, saveData_, closeButton_, generateButton_})
        if (watched == button) {
          if (type == QEvent::KeyPress && button->isEnabled()) button->click();
          return true;
        }
  } else if (type == QEvent::WindowDeactivate && watched == this) {
    // After a switch such as Alt+Tab the release of Alt goes to another window, and the button
    // would stay on "&Revert".
    SetRevertMode(false);
  } else if (type == QEvent::FocusOut) {
    for (const DmfFieldLimits& limits : DmfFields())
      if (watched == fields_[static_cast<std::size_t>(limits.Field)] && !guard_) {
        // editingFinished comes only for a changed text; leaving always normalises.
        FieldLeft(limits.Field);
        break;
      }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn::ui
