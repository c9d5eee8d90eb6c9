// The Edit kernpair dialog: the two code lists, the pair field and the
// amount, with Add, Apply, Delete, OK and Cancel (Reset while Alt is held).
// It edits the metric data's pair list directly; the main list follows
// through the callbacks.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "metrics/kern_pair_editing.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vorn {

class Host;

struct KernPairDialogLinks {
  // The main list's selected row (-1: none) and how to move it.
  std::function<int()> SelectedPair;
  std::function<void(int row)> SelectPair;
  // The pair list changed (an item added, set or removed).
  std::function<void()> ListChanged;
};

class KernPairDialog : public QDialog {
  Q_OBJECT

 public:
  KernPairDialog(MetricData& data, Host& host, int nudgeDistance, KernPairDialogLinks links,
                 QWidget* parent = nullptr);

  QComboBox* FirstList() const { return first_; }
  QComboBox* SecondList() const { return second_; }
  QLineEdit* PairField() const { return pair_; }
  QLineEdit* AmountField() const { return amount_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // The actions of the buttons.
  void AddPair();
  KernEditOutcome ApplyPair();
  void DeletePair();
  void OkPressed();
  // Cancel closes; with Alt held it reads "&Reset" and reloads the pair.
  void CancelPressed(bool altHeld);
  // Loads the main list's selected pair into the fields.
  void LoadSelected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CodesChosen();
  void PairTyped(const QString& text);
  void ShowCodes(int first, int second);
  void NudgeAmount(int delta);
  void SetAltCaption(bool altHeld);
  void Report(KernEditOutcome outcome);

  MetricData& data_;
  Host& host_;
  int nudgeDistance_;
  KernPairDialogLinks links_;
  KernPairEditor editor_;
  bool filling_ = false;

  QComboBox* first_ = nullptr;
  QComboBox* second_ = nullptr;
  QLineEdit* pair_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vorn
