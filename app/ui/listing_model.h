// The listing as a list model over FontListing: the view asks only for the
// rows it shows, so fonts with thousands of lines stay fast.
#pragma once

#include <QAbstractListModel>
#include <functional>

namespace vorn {
class FontModel;
}

namespace vorn::ui {

class ListingModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit ListingModel(const FontModel& font, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // After the whole listing changed (a font was read).
  void Reload();
  // While frozen the views see an empty listing: a long operation such as
  // reading a font changes FontListing under them between its event steps.
  // Thawing reloads.
  void SetFrozen(bool frozen);
  bool Frozen() const { return frozen_; }
  // After the texts of lines first..last changed.
  void LinesChanged(int first, int last);
  // Runs change, which inserts count lines at first (or removes them), so
  // that the views see the change announced as it happens.
  void InsertLines(int first, int count, const std::function<void()>& change);
  void RemoveLines(int first, int count, const std::function<void()>& change);

 private:
  const FontModel& font_;
  bool frozen_ = false;
};

}  // namespace vorn::ui
