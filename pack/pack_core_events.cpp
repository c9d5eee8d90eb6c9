/*
 * sent_ mirrors what the observer last received, so Poll compares fresh texts with it and forwards
 * only a difference; without an observer only the host's events are processed.
 */
#include "pack/pack_core_events.h"

#include "core/host.h"

namespace vorn {

void PackCoreEvents::Begin() {
  begun_ = true;
  rankingTouched_ = false;
  sent_.clear();
  if (observer_) observer_->ShowRanking();
}

void PackCoreEvents::End() {
  if (!begun_) return;
  begun_ = false;
  if (!observer_) return;
  if (!sent_.empty()) {
    sent_.clear();
    // sent_ is empty by now, so the observer gets an empty list before it is hidden.
    observer_->RankingChanged(sent_);
  }
  observer_->HideRanking();
}

void PackCoreEvents::Poll(const PackProgress& progress,
                          const std::function<std::vector<std::string>()>& rankingTexts) {
  if (observer_) {
    if (rankingTouched_) {
      rankingTouched_ = false;
      std::vector<std::string> texts = rankingTexts();
      if (texts != sent_) {
        sent_ = std::move(texts);
        observer_->RankingChanged(sent_);
      }
    }
    observer_->Progress(progress);
  }
  host_.DoEvents();
}

void PackCoreEvents::PollQuietly() { host_.DoEvents(); }

}  // namespace vorn
