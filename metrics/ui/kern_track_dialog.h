// The Edit track kerning dialog: the track kerning list, the five fields
// of the selected entry (each checked when it is left), and Add, Modify,
// Delete and Close. It edits the metric data's track list directly.
#pragma once

#include <QDialog>
#include <array>

#include "metrics/kern_track_editing.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class Host;

class KernTrackDialog : public QDialog {
  Q_OBJECT

 public:
  KernTrackDialog(MetricData& data, Host& host, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QLineEdit* Field(int field) const { return fields_[static_cast<std::size_t>(field)]; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* ModifyButton() const { return modify_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* CloseButton() const { return close_; }

  // What leaving a field does: the check, and after a valid degree the
  // search for its entry.
  void FieldLeft(int field);
  void AddEntry();
  void ModifyEntry();
  void DeleteEntry();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList(int selected);
  void EntrySelected(int row);
  void SetButtons(bool entryChosen);
  std::optional<TrackKernEntry> FieldsEntry();

  MetricData& data_;
  Host& host_;
  QListWidget* list_ = nullptr;
  std::array<QLineEdit*, 5> fields_{};
  QPushButton* add_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* close_ = nullptr;
  bool checking_ = false;
};

}  // namespace vorn
