// The widgets of the file commands: the bridge started with QProcess, the
// in-process Open and Save dialogs, the combined Save window and the
// enhanced Open dialog.
#pragma once

#include <QDialog>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/file_commands.h"
#include "app/open_dialog_names.h"
#include "app/settings.h"

class QCheckBox;
class QFrame;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vorn::ui {

// dlgprx32 beside the editor's own program.
std::string BridgeProgramPath();

// A filter in the Windows form ("description|pattern|...", patterns
// separated by ";") as Qt's name filters; each pattern in both cases, as
// the file system keeps them, and "*.*" as "*" (names without a dot too).
QStringList QtNameFilters(const std::string& windowsFilter);

class QProcessRunner : public ProcessRunner {
 public:
  // window: disabled while a dialog job runs (with the active modal window).
  explicit QProcessRunner(QWidget* window) : window_(window) {}
  bool Start(const std::string& program, const std::vector<std::string>& arguments, bool dialog) override;
  bool Running() override;
  void SetCallerEnabled(bool enabled) override;
  // Gives the keyboard back to the window after a dialog job that no
  // dialog of ours was waiting for.
  void SetFocusBack(std::function<void()> focusBack) { focusBack_ = std::move(focusBack); }

 private:
  QWidget* window_;
  std::function<void()> focusBack_;
  std::unique_ptr<QProcess> process_;
  QWidget* disabledModal_ = nullptr;
};

// The combined Save window.
class SaveWindow : public QDialog {
  Q_OBJECT
 public:
  SaveWindow(save_window_rules::Window& window, const std::string& title,
             std::function<void(save_window_rules::Which)> browse, QWidget* parent = nullptr);
  int Answer() const { return answer_; }
  QCheckBox* FontBox() const { return fontBox_; }
  QCheckBox* MetricBox() const { return metricBox_; }
  QLineEdit* FontName() const { return fontName_; }
  QLineEdit* MetricFolder() const { return metricFolder_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* DontSaveButton() const { return dontSave_; }
  QPushButton* FontBrowse() const { return fontBrowse_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  void Finish(int answer);
  save_window_rules::Window& window_;
  std::function<void(save_window_rules::Which)> browse_;
  int answer_ = 2;
  QCheckBox* fontBox_;
  QCheckBox* metricBox_;
  QLineEdit *fontName_, *fontFolder_, *metricName_, *metricFolder_;
  QPushButton *fontBrowse_, *metricBrowse_, *save_, *dontSave_, *cancel_;
  QLabel *fontExists_, *metricExists_;
};

// The enhanced Open dialog; it keeps its folder, type and kind between uses.
class OpenFontDialog : public QDialog {
  Q_OBJECT
 public:
  OpenFontDialog(int autoListFilesMax, int nameKind, QWidget* parent = nullptr);
  // Moves to folder (on first use or when it changed outside).
  void SetFolder(const std::string& folder);
  // Shown again: the files are listed anew (the names stay when the files
  // are the same), the name field shows the pattern, nothing is selected.
  void Reshow();
  void SetAutoListFilesMax(int value) { autoListFilesMax_ = value; }
  // Answers the "~" label; unset, the label keeps its caption.
  void SetLongNameQuery(LongNameQuery query) { longName_ = std::move(query); }
  std::string Folder() const { return folder_; }
  std::string ChosenPath() const { return chosen_; }
  bool LaunchNew() const { return launchNew_; }
  void SetFileType(int index);
  void ReadNames();
  QListWidget* Files() const { return files_; }
  QListWidget* Names() const { return names_; }
  QListWidget* Folders() const { return folders_; }
  QComboBox* Drives() const { return drives_; }
  QLineEdit* NameField() const { return nameField_; }
  QLabel* NameFieldLabel() const { return nameLabel_; }
  QPushButton* OkButton() const { return ok_; }
  QLabel* CountLabel() const { return count_; }
  QLabel* FolderLabel() const { return folderLabel_; }
  QRadioButton* Kind(int i) const { return kinds_[i]; }
  QFrame* FocusFrame() const { return focusFrame_; }
  void Accept();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Refill();
  void UpdateKinds();
  void FillPlaces();
  void FileChosen(int row);
  void PlaceFocusFrame(QWidget* control);
  std::string folder_;
  std::string pattern_ = std::string(open_dialog::FontFilesPattern);
  std::vector<std::string> fileNames_;
  std::vector<open_dialog::FolderEntry> tree_;
  std::vector<open_dialog::Place> places_;
  std::string chosen_;
  int autoListFilesMax_;
  int kind_;
  bool launchNew_ = false;
  LongNameQuery longName_;
  QLabel* nameLabel_;
  QLabel* namesLabel_;
  QLineEdit* nameField_;
  QListWidget* files_;
  QListWidget* folders_;
  QComboBox* drives_;
  QLabel* folderLabel_;
  QLabel* count_;
  QLabel* progress_;
  QComboBox* types_;
  QListWidget* names_;
  QRadioButton* kinds_[4];
  QPushButton* ok_;
  QPushButton* cancel_;
  QFrame* focusFrame_;
  QWidget* framed_ = nullptr;  // the control the frame follows
};

class QtFileDialogs : public FileDialogs {
 public:
  QtFileDialogs(QWidget* window, const Settings& settings) : window_(window), settings_(settings) {}
  std::string SystemDialog(const SystemDialogRequest& request) override;
  EnhancedOpenResult EnhancedOpen(const std::string& folder, const LongNameQuery& longName) override;
  int SaveWindow(save_window_rules::Window& window, const std::string& title,
                 const std::function<void(save_window_rules::Which)>& browse) override;
  void LaunchNew(const std::string& path) override;
  void RestoreFocus() override {
    if (FocusBack) FocusBack();
  }
  // Gives the keyboard back to the window's lists.
  std::function<void()> FocusBack;
  // Unloads the enhanced Open dialog (EnhancedOpenDialog was switched off
  // in the Settings dialog); the next use builds it anew.
  void DropEnhancedOpenDialog();
  bool EnhancedOpenDialogLoaded() const { return open_ != nullptr; }
  OpenFontDialog* EnhancedOpenDialog() const { return open_.get(); }
  // Tests fill the modal dialogs in through this; the default runs exec().
  std::function<int(QDialog&)> Runner;

 private:
  int Run(QDialog& dialog) { return Runner ? Runner(dialog) : dialog.exec(); }
  QWidget* window_;
  const Settings& settings_;
  std::unique_ptr<OpenFontDialog> open_;  // stays loaded between uses
};

}  // namespace vorn::ui
