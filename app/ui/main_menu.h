// The main window's menu bar and the listing's pop-up menu, built from one
// table. Entries are named by id ("file.open", "view.Grid"); menus by
// "menu." ids. Commands are attached by id elsewhere.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace vorn::ui {

struct MenuRow {
  int level;            // 0 a menu of the bar, 1 its entry, 2 an entry of a sub-menu
  const char* id;       // nullptr for a separator
  const char* caption;  // "-" for a separator
  const char* shortcut;
  int start;            // menu_start bits
};

namespace menu_start {
inline constexpr int Enabled = 0;
inline constexpr int Disabled = 1;
inline constexpr int Hidden = 2;
inline constexpr int Checkable = 4;
}  // namespace menu_start

// The whole tree, in order.
const std::vector<MenuRow>& MenuTable();

// The View entries that show a View setting as their check mark.
struct ViewToggle {
  const char* id;
  int ViewSettings::*flag;
};
const std::vector<ViewToggle>& ViewToggles();

class MainMenu {
 public:
  // Builds every menu into bar; "&Popup" is hidden in the bar and serves as
  // the listing's context menu.
  void Build(QMenuBar* bar);

  QAction* Action(std::string_view id) const;
  QMenu* Menu(std::string_view id) const;
  // Every entry id that Build made, in table order.
  const std::vector<std::string>& EntryIds() const { return entryIds_; }

 private:
  std::map<std::string, QAction*, std::less<>> actions_;
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::vector<std::string> entryIds_;
};

}  // namespace vorn::ui
