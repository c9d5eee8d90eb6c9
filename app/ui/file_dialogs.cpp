#include "app/ui/file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "app/paths.h"
#include "app/save_check.h"
#include "app/ui/text_codec.h"
#include "core/app_title.h"
#include "core/host.h"

namespace vorn::ui {

namespace rules = save_window_rules;
namespace od = open_dialog;

namespace {

QString Local(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// "desc|pattern|desc|pattern" to Qt's "desc (pattern);;...".
QStringList QtFilters(const std::string& windowsFilter) {
  const QStringList parts = QString::fromStdString(windowsFilter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    const QString pattern = parts[i + 1];
    // The description may already name the pattern; Qt reads the last parentheses.
    if (!desc.contains(QLatin1Char('('))) desc += QStringLiteral(" (") + pattern + QLatin1Char(')');
    // Both cases, as the file system keeps them.
    desc.replace(pattern, pattern.toLower() + QLatin1Char(' ') + pattern.toUpper());
    out << desc;
  }
  return out;
}

}  // namespace

std::string BridgeProgramPath() { return Local(QCoreApplication::applicationDirPath() + QStringLiteral("/dlgprx32")); }

// --- the bridge's process -----------------------------------------------------------

bool QProcessRunner::Start(const std::string& program, const std::vector<std::string>& arguments, bool) {
  process_ = std::make_unique<QProcess>();
  QStringList args;
  for (const std::string& a : arguments) args << Local(a);
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->start(Local(program), args);
  return process_->waitForStarted(5000);
}

bool QProcessRunner::Running() { return process_ && process_->state() != QProcess::NotRunning; }

void QProcessRunner::SetCallerEnabled(bool enabled) {
  if (!enabled) {
    disabledModal_ = QApplication::activeModalWidget();
    if (window_) window_->setEnabled(false);
    if (disabledModal_) disabledModal_->setEnabled(false);
  } else {
    if (window_) window_->setEnabled(true);
    if (disabledModal_) disabledModal_->setEnabled(true);
    disabledModal_ = nullptr;
  }
}

// --- the in-process dialogs -----------------------------------------------------------

std::string QtFileDialogs::SystemDialog(const SystemDialogRequest& request) {
  QFileDialog dialog(window_, FromEngine(request.Title), Local(request.InitialFolder));
  dialog.setNameFilters(QtFilters(request.Filter));
  if (request.Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
    if (!request.InitialName.empty()) dialog.selectFile(Local(request.InitialName));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Local(dialog.selectedFiles().front());
}

void QtFileDialogs::LaunchNew(const std::string& path) {
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {Local(path)});
}

int QtFileDialogs::SaveWindow(rules::Window& window, const std::string& title,
                              const std::function<void(rules::Which)>& browse) {
  ui::SaveWindow dialog(window, title, browse, window_);
  Run(dialog);
  return dialog.Answer();
}

EnhancedOpenResult QtFileDialogs::EnhancedOpen(const std::string& folder) {
  if (!open_) open_ = std::make_unique<OpenFontDialog>(settings_.OpenDlg.AutoListFilesMax, settings_.OpenDlg.FontNames, window_);
  if (open_->Folder().empty()) open_->SetFolder(folder);
  EnhancedOpenResult result;
  if (Run(*open_) != QDialog::Accepted) return result;
  result.Path = open_->ChosenPath();
  result.Ok = !result.Path.empty();
  result.LaunchNew = open_->LaunchNew();
  return result;
}

// --- the combined Save window -------------------------------------------------------------

SaveWindow::SaveWindow(rules::Window& window, const std::string& title, std::function<void(rules::Which)> browse,
                       QWidget* parent)
    : QDialog(parent), window_(window), browse_(std::move(browse)) {
  setWindowTitle(FromEngine(title));
  auto* grid = new QGridLayout(this);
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
  for (QPushButton* b : {fontBrowse_, metricBrowse_, save_, dontSave_, cancel_}) b->setAutoDefault(false);

  fontBox_->setChecked(window_.Font.Checked);
  metricBox_->setChecked(window_.Metric.Checked);
  connect(fontBox_, &QCheckBox::toggled, this, [this](bool on) {
    window_.Font.Checked = on;
    Refresh();
  });
  connect(metricBox_, &QCheckBox::toggled, this, [this](bool on) {
    window_.Metric.Checked = on;
    Refresh();
  });
  auto more = [this](rules::Which which) {
    if (browse_) browse_(which);
    Refresh();
    save_->setFocus();
  };
  connect(fontBrowse_, &QPushButton::clicked, this, [more] { more(rules::Which::Font); });
  connect(metricBrowse_, &QPushButton::clicked, this, [more] { more(rules::Which::Metric); });
  connect(save_, &QPushButton::clicked, this, [this] { Finish(window_.SaveAnswer()); });
  connect(dontSave_, &QPushButton::clicked, this, [this] {
    fontBox_->setChecked(false);
    metricBox_->setChecked(false);
    Finish(answer::No);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { Finish(answer::Cancel); });
  Refresh();
}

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
}

void SaveWindow::Finish(int answer) {
  answer_ = answer;
  done(answer == answer::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

bool SaveWindow::eventFilter(QObject* watched, QEvent* event) {
  // The fields show names; only the caret moves in them.
  if (qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int k = key->key();
      const int vk = k == Qt::Key_Home ? 36 : k == Qt::Key_End ? 35 : k == Qt::Key_Left ? 37 : k == Qt::Key_Right ? 39 : 0;
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape) return false;
      return !rules::FieldTakesKey(vk);
    }
    if (event->type() == QEvent::InputMethod || event->type() == QEvent::Drop) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SaveWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && event->modifiers() == Qt::NoModifier) {
    const int a = rules::WindowLetterAnswer(window_, text.at(0).toLatin1());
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

OpenFontDialog::OpenFontDialog(int autoListFilesMax, int nameKind, QWidget* parent)
    : QDialog(parent), autoListFilesMax_(autoListFilesMax), kind_(nameKind >= 0 && nameKind < 4 ? nameKind : 0) {
  setWindowTitle(FromEngine(std::string(AppTitle) + std::string(od::TitleOpenFont)));
  auto* grid = new QGridLayout(this);
  nameField_ = new QLineEdit(this);
  files_ = new QListWidget(this);
  folders_ = new QListWidget(this);
  folderLabel_ = new QLabel(this);
  count_ = new QLabel(this);
  progress_ = new QLabel(this);
  types_ = new QComboBox(this);
  names_ = new QListWidget(this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  for (std::string_view t : od::FileTypes) types_->addItem(FromEngine(t));
  auto* nameLabel = new QLabel(QStringLiteral("File &Name:"), this);
  nameLabel->setBuddy(nameField_);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(nameField_, 1, 0);
  grid->addWidget(files_, 2, 0);
  grid->addWidget(count_, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("&Folders:"), this), 0, 1);
  grid->addWidget(folderLabel_, 1, 1);
  grid->addWidget(folders_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("List Files of &Type:"), this), 4, 0);
  grid->addWidget(types_, 5, 0);
  grid->addWidget(new QLabel(QStringLiteral("Font N&ames:"), this), 0, 2);
  grid->addWidget(names_, 1, 2, 2, 1);
  for (int i = 0; i < 4; ++i) {
    kinds_[i] = new QRadioButton(FromEngine(od::NameKindCaptions[i]), this);
    grid->addWidget(kinds_[i], 3 + i, 2);
    connect(kinds_[i], &QRadioButton::clicked, this, [this, i] {
      kind_ = i;
      ReadNames();
    });
  }
  grid->addWidget(progress_, 7, 0);
  grid->addWidget(ok_, 0, 3);
  grid->addWidget(cancel, 1, 3);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &OpenFontDialog::Accept);
  connect(types_, &QComboBox::currentIndexChanged, this, &OpenFontDialog::SetFileType);
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row >= static_cast<int>(fileNames_.size())) return;
    nameField_->setText(FromEngine(fileNames_[static_cast<std::size_t>(row)]));
    for (int i = 0; i < names_->count(); ++i)
      if (names_->item(i)->data(Qt::UserRole).toInt() == row) {
        QSignalBlocker block(names_);
        names_->setCurrentRow(i);
        break;
      }
  });
  connect(names_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    files_->setCurrentRow(names_->item(row)->data(Qt::UserRole).toInt());
    files_->scrollToItem(files_->currentItem(), QAbstractItemView::PositionAtCenter);
  });
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
  connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    SetFolder(Local(QDir(Local(folder_)).absoluteFilePath(item->text()).append(QString())));
  });
  connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int at = od::FirstFileStartingWith(fileNames_, ToLatin1(text));
    if (at >= 0) files_->scrollToItem(files_->item(at), QAbstractItemView::PositionAtTop);
  });
  qApp->installEventFilter(this);
  UpdateKinds();
}

void OpenFontDialog::SetFolder(const std::string& folder) {
  folder_ = Local(QDir::cleanPath(QDir(Local(folder)).absolutePath()));
  folders_->clear();
  for (const std::string& f : od::SubFolders(folder_)) folders_->addItem(FromEngine(f));
  folderLabel_->setText(FromEngine(od::FolderLabel(folder_, 40)));
  Refill();
}

void OpenFontDialog::SetFileType(int index) {
  if (index < 0 || index >= 3) return;
  pattern_ = od::PatternOf(od::FileTypes[index]);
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
  fileNames_ = od::MatchingFiles(folder_, pattern_);
  files_->clear();
  names_->clear();
  for (const std::string& f : fileNames_) files_->addItem(FromEngine(f));
  count_->setText(QString::number(fileNames_.size()) + FromEngine(od::FilesSuffix));
  nameField_->setText(QString::fromStdString(pattern_));
  if (od::ListAtOnce(fileNames_.size(), autoListFilesMax_)) ReadNames();
}

void OpenFontDialog::ReadNames() {
  names_->clear();
  const int total = static_cast<int>(fileNames_.size());
  const od::NameList list = od::ReadNames(folder_, fileNames_, static_cast<od::NameKind>(kind_), [&](int count) {
    progress_->setText(FromEngine(std::string(od::Reading) + std::to_string(count) + std::string(od::ReadingOf)) +
                       QLatin1Char(' ') + QString::number(total));
    QCoreApplication::processEvents();
    return true;
  });
  progress_->clear();
  for (const od::NameEntry& e : list.Names) {
    auto* item = new QListWidgetItem(FromLatin1(e.Name), names_);
    item->setData(Qt::UserRole, e.FileIndex);
  }
  if (list.TooMuch) QMessageBox::information(this, FromEngine(AppTitle), FromEngine(list.Message));
}

std::string OpenFontDialog::ChosenPath() const {
  const int row = files_->currentRow();
  if (row < 0 || row >= static_cast<int>(fileNames_.size())) return {};
  return JoinPath(folder_, fileNames_[static_cast<std::size_t>(row)]);
}

void OpenFontDialog::Accept() {
  const std::string name = ToLatin1(nameField_->text());
  if (name.find('*') != std::string::npos) {
    pattern_ = name;
    Refill();
    return;
  }
  const auto it = std::find(fileNames_.begin(), fileNames_.end(), name);
  if (it == fileNames_.end()) {
    QMessageBox::warning(this, FromEngine(AppTitle),
                         FromEngine(std::string(od::NotFoundStart) + name + std::string(od::NotFoundEnd)));
    nameField_->setFocus();
    return;
  }
  files_->setCurrentRow(static_cast<int>(it - fileNames_.begin()));
  launchNew_ = ok_->text() != QStringLiteral("OK");
  accept();
}

bool OpenFontDialog::eventFilter(QObject* watched, QEvent* event) {
  // Shift, Ctrl or Alt held: "OK" becomes "&Launch new".
  if (isVisible() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    const auto mods = static_cast<QKeyEvent*>(event)->modifiers();
    const bool held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ok_->setText(held ? FromEngine(od::LaunchNew) : QStringLiteral("OK"));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorn::ui
