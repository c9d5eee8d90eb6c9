// The main window's side of "&Pack font": the code box and the menu group
// held disabled while the font is packed, the ranking list shown while the
// core searches, and the sound at the end.
#pragma once

#include <functional>

#include "app/pack_commands.h"
#include "app/ui/pack_sound.h"
#include "app/ui/ranking_list.h"

namespace vorn::ui {

class MainWindow;

class PackWindowSide : public PackFrontEnd {
 public:
  explicit PackWindowSide(MainWindow& window);

  void PackingChanged(bool on) override;
  PackObserver* Observer() override { return &observer_; }
  bool PlaySound(const std::string& path) override;

  RankingList& List() { return *list_; }
  RankingListObserver& Ranking() { return observer_; }
  // While a font is packed the window processes its events at most every
  // this many milliseconds: the packer polls some twenty thousand times a
  // pack, and each run of the event loop costs more than the packing
  // between two polls. Tests that watch every poll set 0.
  static constexpr int kEventIntervalMs = 20;
  void SetEventInterval(int milliseconds) { eventIntervalMs_ = milliseconds; }
  // Tests replace the sound (the offscreen platform has none to hear).
  void SetSoundPlayer(std::function<bool(const std::string& path)> player) { player_ = std::move(player); }

 private:
  void PlaceList();

  MainWindow& window_;
  RankingList* list_;  // a child of the window's client area
  RankingListObserver observer_;
  PackSound sound_;
  std::function<bool(const std::string&)> player_;
  int eventIntervalMs_ = kEventIntervalMs;
  int eventIntervalBefore_ = 0;
};

}  // namespace vorn::ui
