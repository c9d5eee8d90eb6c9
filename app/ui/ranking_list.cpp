/*
 * Keeps the packer's match candidates in a text-sorted child list that the observer empties,
 * places and shows, refills, then hides.
 */
#include "app/ui/ranking_list.h"

namespace vorn::ui {

RankingList::RankingList(QWidget* parent) : QListWidget(parent) {
  // Items compare as text, so only equal width gives numeric order: "00098" precedes "00102", but
  // "98" would follow "102".
  setSortingEnabled(true);
  setUniformItemSizes(true);
  // It only shows the search; the keyboard stays with the listing (Esc).
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::NoSelection);
  hide();
}

void RankingList::SetEntries(const std::vector<std::string>& texts) {
  setUpdatesEnabled(false);
  clear();
  for (const std::string& text : texts) addItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  setUpdatesEnabled(true);
}

std::vector<std::string> RankingList::Entries() const {
  std::vector<std::string> out;
  // Rows come back in sorted order, not the order given to SetEntries.
  for (int i = 0; i < count(); ++i) out.push_back(item(i)->text().toStdString());
  return out;
}

void RankingListObserver::ShowRanking() {
  list_.clear();
  if (place_) place_();
  list_.show();
  list_.raise();
  ++shown_;
}

// Repeating this on a hidden list changes nothing.
void RankingListObserver::HideRanking() {
  list_.clear();
  list_.hide();
}

void RankingListObserver::RankingChanged(const std::vector<std::string>& texts) { list_.SetEntries(texts); }

}  // namespace vorn::ui
