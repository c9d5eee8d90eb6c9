/*
 * Serves the listing's lines to Qt views straight from the font model, without a copy, so whoever
 * changes the font must announce it through this class.
 */
#include "app/ui/listing_model.h"

#include "app/ui/text_codec.h"
#include "core/font_model.h"

namespace vorn::ui {

ListingModel::ListingModel(const FontModel& font, QObject* parent) : QAbstractListModel(parent), font_(font) {}

int ListingModel::rowCount(const QModelIndex& parent) const {
  // Lines have no children, so a valid parent has no rows.
  return parent.isValid() || frozen_ ? 0 : font_.LineCount();
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  if (frozen_ || !index.isValid() || index.row() < 0 || index.row() >= font_.LineCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return FromLatin1(font_.LineText(index.row()));
  return {};
}

void ListingModel::Reload() {
  // An empty reset is enough: the views discard what they know and ask again.
  beginResetModel();
  endResetModel();
}

void ListingModel::SetFrozen(bool frozen) {
  if (frozen == frozen_) return;
  beginResetModel();
  frozen_ = frozen;
  endResetModel();
}

void ListingModel::LinesChanged(int first, int last) {
  if (frozen_ || first > last || first < 0) return;
  emit dataChanged(index(first), index(last), {Qt::DisplayRole});
}

void ListingModel::InsertLines(int first, int count, const std::function<void()>& change) {
  if (count <= 0) {
    change();
    return;
  }
  beginInsertRows(QModelIndex(), first, first + count - 1);
  // The change must run between begin and end, as Qt requires; 3 lines inserted at 10 are
  // announced as rows 10 to 12.
  change();
  endInsertRows();
}

void ListingModel::RemoveLines(int first, int count, const std::function<void()>& change) {
  if (count <= 0) {
    change();
    return;
  }
  beginRemoveRows(QModelIndex(), first, first + count - 1);
  change();
  endRemoveRows();
}

}  // namespace vorn::ui
