/*
 * Builds the menu bar from one static table and keeps its menus and actions reachable by id. Build
 * walks the rows in order, remembering the current top menu and submenu, and files what it
 * creates; Action and Menu look there, so they find nothing before Build has run. An event filter
 * on the bar swallows the access keys of hidden menus. A second table ties the view entries to the
 * settings they stand for.
 */
#include "app/ui/main_menu.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace vorn::ui {

namespace {
using namespace menu_start;
constexpr int Check = Checkable;

// The bar answers the access key of a hidden menu too ("&Metrics" in the
// font editor, "&Popup" always) and then keeps the keyboard with nothing to
// show; such a key is dropped instead.
class HiddenMenuKeys : public QObject {
 public:
  using QObject::QObject;

  // Returning true ends the event here, returning false lets the bar handle it. Only shortcut
  // events of a menu bar are examined, so mouse and ordinary key events pass through.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* bar = qobject_cast<QMenuBar*>(watched);
    if (!bar || event->type() != QEvent::Shortcut) return false;
    const QKeySequence& key = static_cast<QShortcutEvent*>(event)->key();
    // Visibility is read when the key arrives, so a menu shown later gets its key back without
    // further work. With Metrics hidden, Alt+M equals the mnemonic of "&Metrics" and the result is
    // true; Alt+F meets the visible "&File" and gives false.
    for (const QAction* action : bar->actions())
      if (QKeySequence::mnemonic(action->text()) == key) return !action->isVisible();
    return false;
  }
};
}  // namespace

// Rows stand in display order and nest by level: 0 is a menu on the bar, 1 an entry in it, 2 an
// entry of the submenu opened last. A null id marks a separator, and a level 1 id starting with
// "menu." opens a submenu. Moving a row can therefore change its parent: "view.zoomIn" belongs to
// Zoom because it follows "menu.zoom". Ids must stay unique, being the lookup keys.
const std::vector<MenuRow>& MenuTable() {
  static const std::vector<MenuRow> table = {
      {0, "menu.file", "&File", "", Enabled},
      {1, "file.open", "&Open...", "Ctrl+O", Enabled},
      {1, "file.save", "&Save", "Ctrl+S", Disabled},
      {1, "file.saveAs", "Save &As...", "", Disabled},
      {1, "file.reopen", "&Reopen", "Ctrl+R", Disabled},
      {1, nullptr, "-", "", Enabled},
      {1, "file.createPsFile", "&Create PS file", "", Disabled},
      {1, nullptr, "-", "", Enabled},
      {1, "file.importEncoding", "&Import Encoding...", "", Enabled},
      {1, "file.importKerning", "Import &kerning from AFM", "", Hidden},
      {1, "file.exportEncoding", "&Export Encoding...", "", Disabled},
      {1, "file.exportCharStrings", "Expor&t CharStrings list...", "", Disabled},
      {1, nullptr, "-", "", Enabled},
      {1, "file.exit", "E&xit", "", Enabled},

      {0, "menu.edit", "&Edit", "", Enabled},
      {1, "edit.undo", "&Undo", "Ctrl+Z", Disabled},
      {1, "edit.cut", "Cut", "Ctrl+X", Enabled},
      {1, "edit.copy", "Copy", "Ctrl+C", Enabled},
      {1, "edit.copyUnbound", "Copy un&bound", "Ctrl+B", Enabled},
      {1, "edit.paste", "Paste", "Ctrl+V", Enabled},
      {1, "edit.duplicate", "&Duplicate", "Ctrl+D", Enabled},
      // The key names after four blanks become right-aligned at start-up;
      // the keys themselves reach the listing's own key handling.
      {1, "edit.delete", "De&lete    Ctrl+Del", "", Enabled},
      {1, "edit.insertTextLine", "Insert &text line    Alt+Ins", "", Enabled},
      {1, "edit.expoundSubrs", "&Expound subrs    Alt+C", "", Enabled},
      {1, "edit.subroutinize", "Subr&outinize code    Alt+S", "", Enabled},
      {1, "edit.decompose", "Decompose    Alt+D", "", Enabled},
      {1, nullptr, "-", "", Enabled},
      {1, "edit.find", "&Find...", "Ctrl+F", Enabled},
      {1, "edit.findNext", "Find &Next", "F3", Enabled},
      {1, "edit.findPrevious", "Find Pre&vious", "Shift+F3", Enabled},
      {1, nullptr, "-", "", Enabled},
      {1, "edit.rename", "&Rename charstring...", "Ctrl+Y", Enabled},
      {1, "edit.pfmInfo", "Edit &PFM info...", "Ctrl+P", Disabled},
      {1, "edit.metricsEditor", "&Metrics editor", "Ctrl+K", Disabled},
      {1, "edit.savingOptions", "Sav&ing options...", "Ctrl+I", Disabled},
      {1, "edit.settings", "&Settings...", "", Enabled},
      {1, "edit.saveSettings", "S&ave settings", "", Enabled},

      {0, "menu.view", "&View", "", Enabled},
      {1, "menu.zoom", "&Zoom", "", Enabled},
      {2, "view.zoomIn", "Zoom &in", "", Enabled},
      {2, "view.zoomOut", "Zoom &out", "", Enabled},
      {2, "view.resetView", "&Reset view", "Shift+F4", Enabled},
      {1, nullptr, "-", "", Enabled},
      {1, "view.Character", "Character", "", Hidden | Check},
      {1, "view.Closepath", "clos&epath", "Ctrl+E", Check},
      {1, "view.Setcurrentpoint", "&setcurrentpoint", "Ctrl+Q", Check},
      {1, "view.Subroutines", "S&ubroutines", "Ctrl+U", Check},
      {1, "view.PenDownPoints", "&Pen down points", "", Check},
      {1, "view.AnchorPoints", "&Anchor points", "Ctrl+A", Check},
      {1, "view.ControlPoints", "Con&trol points", "Ctrl+T", Check},
      {1, "view.PathDirection", "Path &direction", "", Check},
      {1, "view.Coordinates", "&Coordinates", "", Check},
      {1, "view.CharacterWidth", "Character &width", "Ctrl+W", Check},
      {1, "view.Hinting", "&Hinting", "Ctrl+H", Check},
      {1, "view.HintReplacement", "Hi&nt replacement", "Ctrl+N", Check},
      {1, "view.Background", "Wh&ite background", "", Check},
      {1, "view.Grid", "&Grid", "Ctrl+G", Check},
      {1, "view.Guideline", "Guide&line", "Ctrl+L", Check},
      {1, "view.BoundingBox", "Font &bounding box", "", Check},
      {1, "view.CharStrFilled", "CharStrings &filled", "", Check},
      {1, "view.AlternateFill", "Alte&rnate fill mode", "", Check},
      {1, "view.RedrawFromMemory", "Redraw from &memory", "Ctrl+M", Check},

      {0, "menu.metrics", "&Metrics", "", Hidden},
      {1, "metrics.editKernPair", "&Edit kernpair...", "", Enabled},
      {1, "metrics.trackKerning", "Edit &track kerning...", "", Enabled},
      {1, "menu.sortKernPairs", "&Sort kernpairs", "", Enabled},
      {2, "metrics.sortFirst", "&First char", "", Enabled},
      {2, "metrics.sortSecond", "&Second char", "", Enabled},
      {2, "metrics.sortKerning", "&Kerning", "", Enabled},
      {1, "metrics.addKernPairs", "&Add kernpairs", "", Enabled},
      {1, "metrics.deleteJunkPairs", "&Delete junk pairs", "", Enabled},
      {1, "metrics.deleteAllPairs", "De&lete all pairs", "", Enabled},

      {0, "menu.tools", "&Tools", "", Enabled},
      {1, "tools.fontInfo", "&Font info", "", Enabled},
      {1, "tools.checkBoundingBox", "&Check font bounding box", "", Enabled},
      {1, "tools.removeJunkSubrs", "Remove junk &subroutines", "", Enabled},
      {1, "menu.manualEdit", "&Manual edit", "", Enabled},
      {2, "tools.manualExport", "&Export", "", Enabled},
      {2, "tools.manualImport", "&Import", "", Enabled},
      {1, "tools.packFont", "&Pack font", "", Enabled},
      {1, "tools.generateFromDotMatrix", "&Generate from dot matrix...", "", Enabled},

      {0, "menu.help", "&Help", "", Enabled},
      {1, "help.help", "&Help", "F1", Enabled},
      {1, nullptr, "-", "", Enabled},
      {1, "help.about", "&About Vorn(TM)...", "", Enabled},

      {0, "menu.popup", "&Popup", "", Hidden},
      {1, "popup.cut", "C&ut", "", Enabled},
      {1, "popup.copy", "&Copy", "", Enabled},
      {1, "popup.copyUnbound", "Copy un&bound", "", Enabled},
      {1, "popup.paste", "&Paste", "", Enabled},
      {1, "popup.duplicate", "&Duplicate", "", Enabled},
      {1, "popup.delete", "De&lete", "", Enabled},
      {1, "popup.rename", "&Rename", "", Enabled},
      {1, "popup.insertTextLine", "Insert &text line", "", Enabled},
      {1, "popup.expoundSubrs", "&Expound subrs", "", Enabled},
      {1, "popup.decompose", "Dec&ompose", "", Enabled},
  };
  return table;
}

// Pairs each checkable entry of MenuTable with its setting as a pointer to member, so a loop can
// handle them all without naming each one. The ids must be spelled as in MenuTable; a new
// checkable row needs a line here to be paired with a setting.
const std::vector<ViewToggle>& ViewToggles() {
  static const std::vector<ViewToggle> toggles = {
      {"view.Character", &ViewSettings::Character},
      {"view.Closepath", &ViewSettings::Closepath},
      {"view.Setcurrentpoint", &ViewSettings::Setcurrentpoint},
      {"view.Subroutines", &ViewSettings::Subroutines},
      {"view.PenDownPoints", &ViewSettings::PenDownPoints},
      {"view.AnchorPoints", &ViewSettings::AnchorPoints},
      {"view.ControlPoints", &ViewSettings::ControlPoints},
      {"view.PathDirection", &ViewSettings::PathDirection},
      {"view.Coordinates", &ViewSettings::Coordinates},
      {"view.CharacterWidth", &ViewSettings::CharacterWidth},
      {"view.Hinting", &ViewSettings::Hinting},
      {"view.HintReplacement", &ViewSettings::HintReplacement},
      {"view.Background", &ViewSettings::Background},
      {"view.Grid", &ViewSettings::Grid},
      {"view.Guideline", &ViewSettings::Guideline},
      {"view.BoundingBox", &ViewSettings::BoundingBox},
      {"view.CharStrFilled", &ViewSettings::CharStrFilled},
      {"view.AlternateFill", &ViewSettings::AlternateFill},
      {"view.RedrawFromMemory", &ViewSettings::RedrawFromMemory},
  };
  return toggles;
}

// Call it once: each call appends the whole table to the bar and to entryIds_.
void MainMenu::Build(QMenuBar* bar) {
  // The bar becomes the filter's parent and deletes it, so no pointer is kept.
  bar->installEventFilter(new HiddenMenuKeys(bar));
  QMenu* top = nullptr;
  QMenu* sub = nullptr;
  for (const MenuRow& row : MenuTable()) {
    const QString caption = QString::fromUtf8(row.caption);
    if (row.level == 0) {
      top = bar->addMenu(caption);
      // Clearing sub keeps a level 2 row from landing in a submenu of the previous top menu.
      sub = nullptr;
      menus_.emplace(row.id, top);
      // The bar shows a menu through its action; hiding that leaves the menu itself intact and
      // still found by Menu.
      if (row.start & Hidden) top->menuAction()->setVisible(false);
      continue;
    }
    // A level 1 row goes to top even while sub is still set: after "metrics.sortKerning",
    // "metrics.addKernPairs" lands in Metrics itself. A row without a parent is skipped silently.
    QMenu* parent = row.level == 2 ? sub : top;
    if (!parent) continue;
    // This test must come before the prefix test, which would build a string_view from the null
    // id.
    if (!row.id) {
      parent->addSeparator();
      continue;
    }
    // Submenus are filed with the menus and not in entryIds_, and their start flags are not
    // applied.
    if (std::string_view(row.id).starts_with("menu.")) {
      sub = parent->addMenu(caption);
      menus_.emplace(row.id, sub);
      continue;
    }
    QAction* action = parent->addAction(caption);
    action->setObjectName(QString::fromUtf8(row.id));
    if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
    if (row.start & Checkable) action->setCheckable(true);
    // Qt ignores the shortcut of a disabled action, so Ctrl+S does nothing until "file.save" is
    // enabled.
    if (row.start & Disabled) action->setEnabled(false);
    if (row.start & Hidden) action->setVisible(false);
    actions_.emplace(row.id, action);
    entryIds_.emplace_back(row.id);
  }
}

// Null for an unknown id and also for the id of a menu or submenu, so callers must check before
// use.
QAction* MainMenu::Action(std::string_view id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Covers top menus and submenus alike, such as "menu.zoom"; null for the id of a plain entry.
QMenu* MainMenu::Menu(std::string_view id) const {
  const auto it = menus_.find(id);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace vorn::ui
