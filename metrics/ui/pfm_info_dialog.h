// The PFM Info dialog: the header fields of the metric data that a font
// designer sets by hand. It shows the values it is given and hands back
// what the fields hold; pfm_info::Apply writes the changes.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "metrics/pfm_info_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn::ui {

class PfmInfoDialog : public QDialog {
  Q_OBJECT

 public:
  // copyrights: the copyright list (pfm_info::CopyrightChoices).
  PfmInfoDialog(const pfm_info::Values& values, const std::vector<std::string>& copyrights,
                QWidget* parent = nullptr);

  // The fields' values, every number read and limited as when it is left.
  pfm_info::Values Result() const;

  QLineEdit* NumberField(std::size_t index) const { return numbers_.at(index); }
  QLineEdit* MenuNameField() const { return menuName_; }
  QLabel* PsNameLabel() const { return psName_; }
  QComboBox* CopyrightList() const { return copyright_; }
  QCheckBox* BoldBox() const { return bold_; }
  QCheckBox* ItalicBox() const { return italic_; }
  QComboBox* FamilyList() const { return family_; }
  QCheckBox* ProportionalBox() const { return proportional_; }
  QCheckBox* SymbolBox() const { return symbol_; }
  QLabel* WarningLabel() const { return warning_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // A numeric field is left: its text becomes the number it reads as, all
  // selected.
  void CheckNumber(std::size_t index);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PitchAndFamilyChanged();
  void CharSetChanged();
  void MenuNameChanged();
  void FamilyChosen(int index);
  void ProportionalClicked(bool on);
  void SymbolClicked(bool on);
  void Confirm();
  int Number(std::size_t index) const;

  pfm_info::Values shown_;
  std::array<QLineEdit*, 10> numbers_{};
  QLineEdit* menuName_ = nullptr;
  QLabel* psName_ = nullptr;
  QComboBox* copyright_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QComboBox* family_ = nullptr;
  QCheckBox* proportional_ = nullptr;
  QCheckBox* symbol_ = nullptr;
  QLabel* warning_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  // The follow-up rules change other fields; those changes start no rule.
  bool following_ = false;
  bool checkedOnShow_ = false;
};

}  // namespace vorn::ui
