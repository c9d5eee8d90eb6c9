// The window "Generate font from dot matrix data": the dot matrix file and
// its "&>>" and "&Edit" buttons, the generation parameters of the file's
// "[Settings]" section (each numeric field with an up-down control), the
// dot type, the standard subroutines, a preview of four dots, "Save
// al&ways", "&Save data", "Close" ("&Revert" while Alt is held) and
// "&Generate". A successful "&Generate" writes the code text file and
// closes the window with the import flag set; the caller imports.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/dmf_generation_form.h"
#include "app/settings.h"
#include "dotmatrix/dmf_generate.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vorn {
class Host;
}

namespace vorn::ui {

class DmfPreviewWidget;

// What the window needs from the program around it.
struct DmfGenerationHooks {
  // Whether a font is open in the main window ("&Generate" needs one).
  std::function<bool()> FontOpen;
  // The code text file to write; empty when there is none (said there).
  std::function<std::string()> CodeTextPath;
  // "&>>": the file chosen in the Open dialog (title, the current file
  // preset); empty when cancelled. Unset: Qt's file dialog.
  std::function<std::string(const std::string& title, const std::string& current)> ChooseFile;
  // "&Edit": the dot matrix editor, modal, on the file. Unset: the editor window.
  std::function<void(const std::string& path)> OpenEditor;
};

class DmfGenerationWindow : public QDialog {
  Q_OBJECT

 public:
  // settings: the remembered file and "Save al&ways", changed by the window.
  DmfGenerationWindow(GenDMFSettings& settings, Host& host, DmfGenerationHooks hooks, QWidget* parent = nullptr);
  ~DmfGenerationWindow() override;

  // Set by a successful "&Generate": the code text file is ready to import.
  bool ImportFlag() const { return importFlag_; }
  const std::string& CodeTextFile() const { return codeTextFile_; }
  std::string DmfPath() const;
  const DmfParameters& Values() const { return values_; }

  // The buttons' commands (a click runs them too).
  void ChooseFileCommand();
  void EditCommand();
  void SaveDataCommand();
  void GenerateCommand();
  // "Close", or "&Revert" in revert mode.
  void SetRevertMode(bool on);
  bool RevertMode() const { return revertMode_; }

  // The parts, for the tests.
  QLineEdit* PathBox() const { return pathBox_; }
  QLineEdit* Field(DmfField field) const { return fields_[static_cast<std::size_t>(field)]; }
  QToolButton* UpButton(DmfField field) const { return ups_[static_cast<std::size_t>(field)]; }
  QToolButton* DownButton(DmfField field) const { return downs_[static_cast<std::size_t>(field)]; }
  QComboBox* TypeList() const { return typeList_; }
  QCheckBox* StandardSubrsBox() const { return standardSubrs_; }
  QCheckBox* SaveAlwaysBox() const { return saveAlways_; }
  QPushButton* ChooseButton() const { return chooseButton_; }
  QPushButton* EditButton() const { return editButton_; }
  QPushButton* SaveDataButton() const { return saveData_; }
  QPushButton* CloseButton() const { return closeButton_; }
  QPushButton* GenerateButton() const { return generateButton_; }
  DmfPreviewWidget* Preview() const { return preview_; }

 protected:
  // Esc and the close box close as "Close" does.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void CloseOrRevert(bool revert);
  // ReadDmfSettings of the shown file, all values shown.
  void ReadSettings();
  void ShowValues();
  void FieldLeft(DmfField field);
  void Step(DmfField field, int step);
  // WriteDmfSettings(false) when "Save al&ways" is set.
  void SaveIfAlways();
  // A field that holds the focus when a button acts is taken as left.
  void CommitFocusedField();

  GenDMFSettings& settings_;
  Host& host_;
  DmfGenerationHooks hooks_;
  DmfParameters values_;
  bool importFlag_ = false;
  bool revertMode_ = false;
  // What the Close button read when it went down: Alt+R clicks it a moment
  // later, when Alt may already be up again.
  bool pressedAsRevert_ = false;
  bool generating_ = false;
  // Keeps the handlers from reacting to the window's own updates.
  int guard_ = 0;
  std::string codeTextFile_;

  QLineEdit* pathBox_ = nullptr;
  QPushButton* chooseButton_ = nullptr;
  QPushButton* editButton_ = nullptr;
  std::array<QLineEdit*, 8> fields_{};
  std::array<QToolButton*, 8> ups_{};
  std::array<QToolButton*, 8> downs_{};
  QComboBox* typeList_ = nullptr;
  QCheckBox* standardSubrs_ = nullptr;
  DmfPreviewWidget* preview_ = nullptr;
  QCheckBox* saveAlways_ = nullptr;
  QPushButton* saveData_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* generateButton_ = nullptr;
};

}  // namespace vorn::ui
