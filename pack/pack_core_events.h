// What the packer's cores show besides their status texts: the ranking
// list and a progress summary, handed to the observer each time the window
// is let process its events, so that the list is sent at most once a poll
// and only when it changed. Both cores poll through this at the same points.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_observer.h"

namespace vorn {

class Host;

class PackCoreEvents {
 public:
  PackCoreEvents(Host& host, PackObserver* observer) : host_(host), observer_(observer) {}

  // The ranking list: visible and empty as the core starts, emptied and
  // hidden as it ends, however it ends.
  void Begin();
  void End();
  // The core's ranking list changed; its texts are asked for at the next poll.
  void RankingTouched() { rankingTouched_ = true; }

  // Lets the window process its events, after telling the observer the
  // progress and, when it changed, the ranking list (rankingTexts gives its
  // texts in ascending order).
  void Poll(const PackProgress& progress, const std::function<std::vector<std::string>()>& rankingTexts);
  // Lets the window process its events without telling the observer (the
  // inner polls of a cross search).
  void PollQuietly();

 private:
  Host& host_;
  PackObserver* observer_;
  bool begun_ = false;
  bool rankingTouched_ = false;
  std::vector<std::string> sent_;
};

}  // namespace vorn
