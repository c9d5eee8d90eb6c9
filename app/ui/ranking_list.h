// The ranking list: the longest match candidates of the packer's search
// round, as a sorted list control of the main window, visible only while
// the packer's core runs. RankingListObserver feeds it from the pack.
#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "pack/pack_observer.h"

namespace vorn::ui {

class RankingList : public QListWidget {
  Q_OBJECT

 public:
  explicit RankingList(QWidget* parent = nullptr);

  // The entries, each a five-digit length; the list keeps them sorted.
  void SetEntries(const std::vector<std::string>& texts);
  std::vector<std::string> Entries() const;
};

class RankingListObserver : public PackObserver {
 public:
  // place puts the list where the window wants it before it shows.
  RankingListObserver(RankingList& list, std::function<void()> place) : list_(list), place_(std::move(place)) {}

  void ShowRanking() override;
  void HideRanking() override;
  void RankingChanged(const std::vector<std::string>& texts) override;
  void Progress(const PackProgress& progress) override { last_ = progress; }

  // The last progress heard, and how often the list was shown.
  const PackProgress& LastProgress() const { return last_; }
  int TimesShown() const { return shown_; }

 private:
  RankingList& list_;
  std::function<void()> place_;
  PackProgress last_;
  int shown_ = 0;
};

}  // namespace vorn::ui
