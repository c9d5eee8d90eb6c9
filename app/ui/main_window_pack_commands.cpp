// The main window's "&Pack font", attached to its Tools entry.
#include <QTimer>

#include "app/menu_groups.h"
#include "app/ui/code_box.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_pack.h"
#include "app/ui/qt_host.h"

namespace vorn::ui {

namespace {

// The list stands at the right edge of the glyph area, wide enough for its
// five digits and a scroll bar.
constexpr int kRankingWidth = 90;

}  // namespace

PackWindowSide::PackWindowSide(MainWindow& window)
    : window_(window), list_(new RankingList(window.Client())), observer_(*list_, [this] { PlaceList(); }) {}

void PackWindowSide::PlaceList() {
  const QRect area = window_.freeArea_;
  const int width = std::min(kRankingWidth, std::max(0, area.width()));
  list_->setGeometry(area.right() - width + 1, area.top(), width, area.height());
}

void PackWindowSide::PackingChanged(bool on) {
  if (on) {
    window_.CodeTimer()->stop();
    // The focus may move while the window processes its events (the menu
    // closing gives it back to the listing): the group stays held.
    window_.Session().Groups().Hold(menu_group::Packing);
    window_.DisableGroup(menu_group::Packing);
    window_.CodeBoxWidget()->setEnabled(false);
    eventIntervalBefore_ = window_.Host().SetEventInterval(eventIntervalMs_);
  } else {
    window_.Host().SetEventInterval(eventIntervalBefore_);
    window_.CodeBoxWidget()->setEnabled(true);
    window_.Session().Groups().Release(menu_group::Packing);
    window_.EnableGroup(menu_group::Packing);
    // However the core ended, the list is not left on the screen.
    observer_.HideRanking();
  }
}

bool PackWindowSide::PlaySound(const std::string& path) {
  if (player_) return player_(path);
  return sound_.Play(path);
}

void MainWindow::RegisterPackCommands() {
  packSide_ = std::make_unique<PackWindowSide>(*this);
  RegisterCommand("tools.packFont", [this] {
    RunEdit([this](EditContext& ctx) {
      PackFontCommand(ctx, session_.TempFiles(), session_.Config().PackFont, session_.Random(), *packSide_);
    });
    ReturnFocusToList();
  });
}

}  // namespace vorn::ui
