/*
 * Shows the kern pairs as a single-selection list with a label beside it that tells how many there
 * are. ShowPairs refills the rows and ends with one currentRowChanged for listeners, while the
 * model's signals keep the label's text current. Because the label is a sibling and not a child,
 * the move, resize, show and hide handlers must carry it along with the list.
 */
#include "metrics/ui/kern_pair_list_widget.h"

#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "metrics/metrics_messages.h"

namespace vorn {

namespace {
constexpr int kLabelGap = 4;
}

KernPairListWidget::KernPairListWidget(QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The label lies beside the list, on the glyph area: a sibling.
  count_ = new QLabel(parent);
  count_->setTextFormat(Qt::PlainText);
  count_->setAutoFillBackground(true);
  count_->hide();
  QAbstractItemModel* rows = model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(); });
  connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateCount(); });
  connect(rows, &QAbstractItemModel::modelReset, this, [this] { UpdateCount(); });
  UpdateCount();
}

void KernPairListWidget::ShowPairs(const KernPairItems& pairs, int selected) {
  {
    // One selection signal at the end, not one per row.
    const QSignalBlocker quiet(this);
    clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(pairs.size()));
    for (const KernPairItem& pair : pairs) texts.append(QString::fromLatin1(pair.Text.data(), static_cast<qsizetype>(pair.Text.size())));
    addItems(texts);
  }
  UpdateCount();
  if (count() == 0) {
    // The signals were blocked during the refill, so an empty list has to announce by hand that no
    // row is current.
    emit currentRowChanged(-1);
    return;
  }
  // A row past the end falls back to the last one: 12 in a list of 5 gives 4.
  const int row = selected < 0 ? -1 : std::min(selected, count() - 1);
  if (row < 0) {
    emit currentRowChanged(-1);
    return;
  }
  setCurrentRow(row);
  scrollToItem(item(row));
}

void KernPairListWidget::SetPairText(int index, std::string_view text) {
  if (QListWidgetItem* entry = item(index))
    entry->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void KernPairListWidget::UpdateCount() {
  const std::string text = metrics_msg::PairsCount(static_cast<std::size_t>(count()));
  count_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  count_->adjustSize();
}

void KernPairListWidget::PlaceCount() {
  count_->adjustSize();
  // QRect::right() is the last column inside the list, hence the 1: a list at x 10 with width 100
  // puts the label at 109 + 1 + 4 = 114.
  count_->move(geometry().right() + 1 + kLabelGap, geometry().top());
  count_->raise();
}

void KernPairListWidget::moveEvent(QMoveEvent* event) {
  QListWidget::moveEvent(event);
  PlaceCount();
}

void KernPairListWidget::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  PlaceCount();
}

// The label is placed before it is shown, so it does not appear at an old position first.
void KernPairListWidget::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  PlaceCount();
  count_->show();
}

void KernPairListWidget::hideEvent(QHideEvent* event) {
  QListWidget::hideEvent(event);
  count_->hide();
}

}  // namespace vorn
