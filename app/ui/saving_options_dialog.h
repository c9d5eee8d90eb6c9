// The Saving options dialog: the packer's options, the encoding change
// request, the PFM and backup options, the charstring order and the
// procedure token names. It edits a copy of the values; the window stores
// them and carries out the encoding change.
#pragma once

#include <QDialog>

#include "app/saving_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorn::ui {

class SavingOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SavingOptionsDialog(const saving_options::Values& values, QWidget* parent = nullptr);

  saving_options::Values Result() const;

  QCheckBox* PlaySoundBox() const { return playSound_; }
  QCheckBox* KeepSubrsBox() const { return keepSubrs_; }
  QComboBox* SubrStartList() const { return subrStart_; }
  QComboBox* ShortestMatchList() const { return shortestMatch_; }
  QCheckBox* ChangeEncodingBox() const { return changeEncoding_; }
  QPushButton* TargetButton(int target) const;
  QLabel* TargetLabel() const { return targetLabel_; }
  QCheckBox* UpdatePfmBox() const { return updatePfm_; }
  QCheckBox* CreateBackupBox() const { return createBackup_; }
  QCheckBox* SortedBox() const { return sorted_; }
  QRadioButton* AlphabeticallyOption() const { return alphabetically_; }
  QRadioButton* ByListOption() const { return byList_; }
  QLineEdit* RdField() const { return rd_; }
  QLineEdit* NpField() const { return np_; }
  QLineEdit* NdField() const { return nd_; }

 private:
  void ChooseTarget(int target);
  void SortedToggled(bool on);

  int target_ = 0;
  QCheckBox* playSound_ = nullptr;
  QCheckBox* keepSubrs_ = nullptr;
  QComboBox* subrStart_ = nullptr;
  QComboBox* shortestMatch_ = nullptr;
  QCheckBox* changeEncoding_ = nullptr;
  QPushButton* standard_ = nullptr;
  QPushButton* isoLatin1_ = nullptr;
  QPushButton* ce_ = nullptr;
  QLabel* targetLabel_ = nullptr;
  QCheckBox* updatePfm_ = nullptr;
  QCheckBox* createBackup_ = nullptr;
  QCheckBox* sorted_ = nullptr;
  QRadioButton* alphabetically_ = nullptr;
  QRadioButton* byList_ = nullptr;
  QLineEdit* rd_ = nullptr;
  QLineEdit* np_ = nullptr;
  QLineEdit* nd_ = nullptr;
};

}  // namespace vorn::ui
