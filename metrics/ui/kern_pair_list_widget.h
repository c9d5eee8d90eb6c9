// The metrics editor's kern pair list, with the count label beside it
// (the item count & " pairs"), which follows the list's rows by itself.
#pragma once

#include <QListWidget>
#include <string_view>

#include "metrics/kern_pair.h"

class QLabel;

namespace vorn {

class KernPairListWidget : public QListWidget {
  Q_OBJECT

 public:
  explicit KernPairListWidget(QWidget* parent = nullptr);

  // The pairs' texts, with the row selected (clamped to the list; -1 keeps
  // none).
  void ShowPairs(const KernPairItems& pairs, int selected);
  void SetPairText(int index, std::string_view text);
  QLabel* CountLabel() const { return count_; }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void UpdateCount();
  void PlaceCount();

  QLabel* count_ = nullptr;
};

}  // namespace vorn
