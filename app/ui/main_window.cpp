#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/app_messages.h"
#include "app/engine_settings.h"
#include "app/glyph_options.h"
#include "app/key_combination.h"
#include "app/menu_groups.h"
#include "core/paths.h"
#include "app/settings_file.h"
#include "app/window_layout.h"
#include "app/key_table.h"
#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/file_drop.h"
#include "app/ui/key_map.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window_pack.h"
#include "app/ui/progress_window.h"
#include "app/ui/qt_clipboard.h"
#include "app/ui/qt_host.h"
#include "app/ui/text_codec.h"
#include "app/ui/window_edit_view.h"
#include "app/ui/window_glyph_owner.h"
#include "app/ui/window_kern_view.h"
#include "app/metrics_editor.h"
#include "metrics/ui/kern_pair_list_widget.h"
#include "core/app_title.h"
#include "core/encoding.h"
#include "core/host.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/ps_sample.h"
#include "glyph/charstring_display.h"
#include "glyph/ui/glyph_widget.h"

namespace vorn::ui {

namespace {

constexpr int kCodeTimerMs = 600;
constexpr int kStatusPixelSize = 11;  // the status line is 14 pixels high
constexpr const char* kHelpPage = "help/index.html";
// A launcher that fails does so at once; one still running then shows the page.
constexpr qint64 kHelpLauncherMs = 5000;

// The entries that need a font, and those that need metric data.
constexpr const char* kFontEntries[] = {"file.save",           "file.saveAs",           "file.reopen",
                                        "file.createPsFile",   "file.exportEncoding",   "file.exportCharStrings",
                                        "edit.savingOptions"};
// SwitchMode refuses while its entry is disabled, so listing edit.metricsEditor here also keeps
// Esc and the command line out of the metrics editor when no metric data is held.
constexpr const char* kMetricsEntries[] = {"edit.pfmInfo", "edit.metricsEditor"};
// Entries that make sense for the font only and are hidden in the metrics editor.
constexpr const char* kFontOnlyEntries[] = {"view.RedrawFromMemory"};
// The entries the menu groups switch.
constexpr std::pair<const char*, int> kGroupEntries[] = {
    {"edit.cut", menu_group::Cut},
    {"edit.copy", menu_group::Copy},
    {"edit.paste", menu_group::Paste},
    {"file.importKerning", menu_group::ImportKerning},
    {"file.importEncoding", menu_group::ImportEncoding},
    {"edit.copyUnbound", menu_group::CopyUnbound},
};

// The comparison goes through string_view, so it compares the characters; two const char* values
// would compare addresses instead.
bool Contains(const auto& list, std::string_view id) {
  for (const auto& entry : list)
    if (id == entry) return true;
  return false;
}

// A pop-up entry runs the Edit entry of the same name.
std::string CommandIdOf(std::string_view id) {
  // For example "popup.cut" loses its first 6 characters and becomes "edit.cut". Both menus
  // therefore share one registration, and HasCommand and RunCommand must translate the id in the
  // same way.
  constexpr std::string_view popup = "popup.";
  if (id.starts_with(popup)) return "edit." + std::string(id.substr(popup.size()));
  return std::string(id);
}

std::string TitleWith(std::string_view suffix) { return std::string(AppTitle) + std::string(suffix); }

}  // namespace

MainWindow::MainWindow(PlatformFlags platform, QWidget* parent)
    : QMainWindow(parent),
      session_(platform),
      host_(std::make_unique<QtHost>(this)),
      interpreter_(std::make_unique<CharStringDisplay>(session_.Font(), *host_)),
      viewSettings_(std::make_unique<SettingsViewSettings>(session_.Config())),
      glyphOwner_(std::make_unique<WindowGlyphOwner>(*this)) {
  setMinimumSize(layout::MinWidth, layout::MinHeight);
  BuildControls();
  BuildMenus();
  RegisterBuiltInCommands();
  RegisterKeyCommands();
  RegisterEncodingAndDialogCommands();
  host_->Attach(statusLine_, progress_);
  // While a long operation runs, only E&xit takes effect: the menu says so.
  host_->SetBusyHandler([this](bool) { UpdateEntryStates(); });
  RegisterFileCommands();
  RegisterEditCommands();
  RegisterCodeCommands();
  RegisterManualEditCommands();
  RegisterCheckCommands();
  RegisterDmfCommands();
  RegisterKernCommands();
  RegisterMetricsInfoCommands();
  RegisterPackCommands();
  setWindowTitle(FromEngine(AppTitle));
  // Key-down and key-up anywhere in the window keep the shift state, and the
  // listing's keys go through the program's own key table.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // From here on no event reaches eventFilter, which uses the controls and the session, while the
  // window is being taken apart.
  qApp->removeEventFilter(this);
  // The glyph widget refers to the owner and the interpreter; it goes first.
  delete glyph_;
  // A deleted QObject leaves its parent's list of children, so the later destruction of client_
  // does not delete the glyph widget a second time.
  glyph_ = nullptr;
}

void MainWindow::BuildControls() {
  client_ = new QWidget(this);
  setCentralWidget(client_);

  // Created first so that every other control lies above the glyph: the
  // glyph view is the whole client area.
  glyph_ = new GlyphWidget(*glyphOwner_, *viewSettings_, *host_, client_);

  codeTimer_ = new QTimer(this);
  codeTimer_->setSingleShot(true);
  codeTimer_->setInterval(kCodeTimerMs);
  connect(codeTimer_, &QTimer::timeout, this, [this] {
    if (hooks_.CodeTimerFired) {
      hooks_.CodeTimerFired();
      return;
    }
    if (session_.FontLoaded()) glyph_->TimerFillCodeBox(session_.Font(), *interpreter_);
  });

  auto* kernList = new KernPairListWidget(client_);
  kernPairList_ = kernList;
  kernPairList_->hide();
  kernView_ = std::make_unique<WindowKernView>(*this, *kernList);
  // A click (or any move of the selection) shows the pair; a double click edits it.
  connect(kernPairList_, &QListWidget::currentRowChanged, this, [this](int) { ShowSelectedKernPair(); });
  // A click on the pair already selected shows it again too.
  connect(kernPairList_, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { ShowSelectedKernPair(); });
  connect(kernPairList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { EditKernPairCommand(); });

  codeBox_ = new CodeBox(client_);
  connect(codeBox_, &CodeBox::FocusEntered, this, [this] { CodeBoxEntered(); });
  connect(codeBox_, &CodeBox::EnterPressed, this, [this] {
    if (changeButton_->isVisible())
      ApplyCodeBox();
    else
      ShowLine(session_.Listing().CurrentLine);
  });
  connect(codeBox_, &CodeBox::EscapePressed, this, [this] {
    // While a long operation runs, Esc anywhere in the window asks it to stop.
    if (host_->Busy()) {
      EscapePressed();
      return;
    }
    listing_->setFocus(Qt::OtherFocusReason);
    ShowLine(session_.Listing().CurrentLine);
  });
  connect(codeBox_, &CodeBox::CtrlAltClicked, this, [this] { ChooseCodeBoxFont(); });

  changeButton_ = new QPushButton(FromEngine(app_msg::ChangeButton), client_);
  // Clicking it must not take the focus from the code box it applies.
  changeButton_->setFocusPolicy(Qt::NoFocus);
  changeButton_->hide();
  connect(changeButton_, &QPushButton::clicked, this, [this] { ApplyCodeBox(); });

  listingModel_ = new ListingModel(session_.Font(), this);
  listing_ = new QListView(client_);
  listing_->setModel(listingModel_);
  listing_->setUniformItemSizes(true);
  listing_->setSelectionMode(QAbstractItemView::SingleSelection);
  listing_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listing_->setTextElideMode(Qt::ElideRight);
  connect(listing_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) ShowLine(current.row());
          });

  encodingList_ = new QListWidget(client_);
  encodingList_->setUniformItemSizes(true);
  encodingList_->hide();
  connect(encodingList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!fillingEncodingList_ && row >= 0) EncodingSlotSelected(row);
  });
  connect(encodingList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { EditEncodingSlot(encodingList_->currentRow()); });

  statusLine_ = new QLabel(client_);
  statusLine_->setTextFormat(Qt::PlainText);
  // The glyph lies under it.
  statusLine_->setAutoFillBackground(true);
  QFont statusFont = statusLine_->font();
  statusFont.setPixelSize(kStatusPixelSize);
  statusLine_->setFont(statusFont);

  captionLabel_ = new QLabel(client_);
  captionLabel_->setTextFormat(Qt::PlainText);
  captionLabel_->setAutoFillBackground(true);
  captionLabel_->hide();

  progress_ = new ProgressWindow(this);
  progress_->SetAbortHandler([this] { host_->SetAbortRequested(true); });
  about_ = new AboutWindow(this, [this] { return session_.NextAboutMessage(); });
}

// Each action carries only its id, and the command is looked up when the entry is picked. Commands
// can therefore be registered, or replaced, after the menus are built.
void MainWindow::BuildMenus() {
  menu_.Build(menuBar());
  for (const std::string& id : menu_.EntryIds()) {
    QAction* action = menu_.Action(id);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
}

void MainWindow::RegisterBuiltInCommands() {
  RegisterCommand("file.open", [this] { OpenCommand(); });
  RegisterCommand("file.reopen", [this] {
    if (SaveCheck() == answer::Cancel) return;
    ReopenFontFile();
  });
  RegisterCommand("file.exit", [this] { ExitCommand(); });
  RegisterCommand("edit.metricsEditor", [this] { SwitchMode(); });
  RegisterCommand("edit.saveSettings", [this] {
    // Settings go back to the file the session names; the default path serves only when it names
    // none.
    const std::string path = session_.SettingsFilePath().empty() ? SettingsPath() : session_.SettingsFilePath();
    SaveSettings(session_.Config(), path, *host_);
  });
  RegisterCommand("help.help", [this] { OpenHelp(); });
  RegisterCommand("help.about", [this] { ShowAbout(); });
  for (const ViewToggle& toggle : ViewToggles()) {
    const std::string id = toggle.id;
    // The id and the member pointer are copied into the command, which runs long after the loop
    // variable is gone.
    auto flag = toggle.flag;
    RegisterCommand(id, [this, id, flag] { ToggleView(flag, id); });
  }
  RegisterCommand("view.zoomIn", [this] { glyph_->View().ZoomIn(); });
  RegisterCommand("view.zoomOut", [this] { glyph_->View().ZoomOut(); });
  RegisterCommand("view.resetView", [this] { glyph_->View().ResetView(); });
  RegisterCommand("file.save", [this] { SaveFontCommand(); });
  RegisterCommand("file.saveAs", [this] { SaveFontAsCommand(); });
  RegisterCommand("file.createPsFile", [this] {
    if (!session_.FontLoaded()) return;
    const std::string path = session_.SettingsFilePath().empty() ? SettingsPath() : session_.SettingsFilePath();
    CreatePSFile(session_.Font(), SampleSettingsFrom(session_.Config()), *host_, path);
  });
}

// Settings are ints, and anything but 0 counts as on: a stored 2 becomes 0, the next toggle makes
// it 1, and from then on only 0 and 1 occur. The check mark is set from the result, so it is also
// right when the command did not come from a click. The session hears of a change of Hinting
// before the redraw.
void MainWindow::ToggleView(int ViewSettings::*flag, const std::string& id) {
  ViewSettings& view = session_.Config().View;
  view.*flag = 1 - (view.*flag != 0 ? 1 : 0);
  if (QAction* action = Action(id)) action->setChecked(view.*flag != 0);
  if (flag == &ViewSettings::Hinting) session_.HintingToggled();
  if (hooks_.ViewChanged) hooks_.ViewChanged();
  Redisplay();
}

// setChecked makes an action send toggled but not triggered, so setting the marks here does not
// run the toggle commands again.
void MainWindow::UpdateViewChecks() {
  const ViewSettings& view = session_.Config().View;
  for (const ViewToggle& toggle : ViewToggles())
    if (QAction* action = Action(toggle.id)) action->setChecked(view.*toggle.flag != 0);
}

// A second registration under the same id replaces the first, and an empty function counts as no
// command. The entry states are refreshed because an entry without a command is disabled.
void MainWindow::RegisterCommand(const std::string& id, std::function<void()> run) {
  commands_[id] = std::move(run);
  UpdateEntryStates();
}

// Unlike RegisterCommand this leaves the entry states alone; an entry served only by a key command
// is enabled at the next UpdateEntryStates.
void MainWindow::RegisterKeyCommand(const std::string& id, std::function<void(int)> run) {
  keyCommands_[id] = std::move(run);
}

bool MainWindow::HasCommand(std::string_view id) const {
  const std::string command = CommandIdOf(id);
  const auto it = commands_.find(command);
  if (it != commands_.end() && it->second) return true;
  const auto key = keyCommands_.find(command);
  return key != keyCommands_.end() && key->second;
}

// A plain command wins over a key command of the same id, and the key command gets 0 when it is
// run from here. An id with neither does nothing. While the program is busy only file.exit passes,
// and ExitCommand then turns it into a request to stop.
void MainWindow::RunCommand(std::string_view id) {
  if (host_->Busy() && id != "file.exit") {
    // A toggled check mark goes back to the setting it shows.
    UpdateViewChecks();
    return;
  }
  const std::string command = CommandIdOf(id);
  const auto it = commands_.find(command);
  if (it != commands_.end() && it->second) {
    it->second();
    return;
  }
  const auto key = keyCommands_.find(command);
  if (key != keyCommands_.end() && key->second) key->second(0);
}

// The ids form a set, not a count: holding an entry twice and releasing it once frees it.
// Releasing does not enable the entry by itself, as the other conditions still apply.
void MainWindow::HoldEntryDisabled(const std::string& id, bool held) {
  if (held)
    heldDisabled_.insert(id);
  else
    heldDisabled_.erase(id);
  UpdateEntryStates();
}

// The one place that decides which entries are enabled. It works out each state afresh from the
// flags, so whoever changes a flag calls this afterwards, and a direct setEnabled on an entry
// would be lost at the next call.
void MainWindow::UpdateEntryStates() {
  const MenuGroups& groups = session_.Groups();
  const bool metricsEditor = session_.InMetricsEditor();
  const bool busy = host_ && host_->Busy();
  for (const std::string& id : menu_.EntryIds()) {
    QAction* action = menu_.Action(id);
    if (!action) continue;
    // Each later test can only take the permission away. For example edit.paste needs a command,
    // no hold, an idle program and its menu group; if the Paste bit is off, the entry is off
    // whatever the rest says.
    bool on = HasCommand(id) && !heldDisabled_.contains(id) && (!busy || id == "file.exit");
    // This id is also in kFontEntries, so it has to be tested first. EnableFontCommands sets
    // encodingAvailable_ when it is switched on and leaves it set when switched off, so the export
    // stays possible after a later read fails.
    if (id == "file.exportEncoding")
      on = on && (fontCommands_ || encodingAvailable_);
    else if (Contains(kFontEntries, id))
      on = on && fontCommands_;
    if (Contains(kMetricsEntries, id)) on = on && metricsCommands_;
    for (const auto& [groupId, bit] : kGroupEntries)
      if (id == groupId) on = on && groups.IsEnabled(bit);
    if (id == "view.Hinting") on = on && !metricsEditor;
    action->setEnabled(on);
  }
  if (QMenu* popup = Menu("menu.popup")) {
    popup->setEnabled(!busy && groups.IsEnabled(menu_group::Popup));
    popup->menuAction()->setEnabled(!busy && groups.IsEnabled(menu_group::Popup));
  }
}

// The steps build on each other: the settings give the code box its font and height, the layout
// needs those and the final window size, and a font named on the command line is opened last, into
// a window that is ready.
void MainWindow::StartUp(std::string_view commandTail) {
  // The platform: the import entries follow the NT family's rule.
  ShowImportEntriesForMode();
  ApplyMenuGroups();

  // The listing's line height, for the pointer's line in the listing.
  const qreal lineHeight = QFontMetricsF(listing_->font()).height();
  // Rounds to the nearest whole pixel: 15.6 gives 16 and 15.4 gives 15. A height below 2.5 is
  // taken as no usable measurement and replaced by 13.
  listingLineHeight_ = lineHeight < 2.5 ? 13 : static_cast<int>(lineHeight + 0.5);

  // Key names after four blanks are shown right-aligned.
  if (QMenu* edit = Menu("menu.edit")) {
    // Qt draws the part of a menu text after a tab in the shortcut column. Only the first four
    // blanks found are replaced, so with five of them one blank stays in front of the key name.
    for (QAction* action : edit->actions()) {
      QString text = action->text();
      const qsizetype at = text.indexOf(QStringLiteral("    "));
      if (at < 0) continue;
      text.replace(at, 4, QStringLiteral("\t"));
      action->setText(text);
    }
  }

  session_.LoadStartupSettings(SettingsPath());
  ApplySettingsToWindow();
  // StandardNames and ClipTags are constant tables of the engine.
  glyph_->View().Transform().Reset(false);
  if (hooks_.ResetView) hooks_.ResetView(false);

  // Maximised, with the layout pass held back until the window has its size.
  layoutEnabled_ = false;
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  showMaximized();
  layoutEnabled_ = true;
  // Resize events that came while layoutEnabled_ was false were ignored, so the pass has to be run
  // by hand once.
  LayoutPass();

  glyph_->View().ReferencePoint = {0, 0};
  host_->SetTaskTitle(AppTitle);
  RefreshCaption();
  listing_->setFocus(Qt::OtherFocusReason);

  bool metricsEditor = false;
  // The metrics editor is only noted here and entered after the font has been opened: reading a
  // font leaves the metrics editor, and it is the read that enables the entry SwitchMode depends
  // on.
  const StartRequest request = session_.HandleCommandLine(commandTail, *host_, &metricsEditor);
  if (request.Action == StartAction::ShowAbout) ShowAbout();
  if (request.Action == StartAction::OpenFont) OpenFontFile(request.Path);

  // Refused without a font: the entry is still disabled.
  if (metricsEditor) SwitchMode();
}

void MainWindow::ApplySettingsToWindow() {
  UpdateViewChecks();
  ApplyCodeBoxFont();
}

void MainWindow::ApplyCodeBoxFont() {
  const MainSettings& m = session_.Config().Main;
  QFont font(FromEngine(m.TextBoxFontName));
  // Qt accepts only point sizes above 0, so a missing or negative setting falls back to 7 points.
  font.setPointSizeF(m.TextBoxFontSize > 0 ? m.TextBoxFontSize : 7.0);
  font.setBold(m.TextBoxFontBold != 0);
  font.setItalic(m.TextBoxFontItalic != 0);
  codeBox_->setFont(font);
  codeBoxHeight_ =
      CodeBoxHeightForLines(m.TextBoxHeight, QFontMetrics(font).lineSpacing(), codeBox_->FrameAllowance());
  // An invalid size means that the user has not dragged the box. A new font changes the line
  // height, so the box returns to its computed size.
  codeBoxDragged_ = QSize();
  LayoutPass();
}

void MainWindow::ChooseCodeBoxFont() {
  bool ok = false;
  const QFont chosen =
      QFontDialog::getFont(&ok, codeBox_->font(), this, FromEngine(TitleWith(app_msg::TitleSelectCodeFont)));
  if (!ok) return;
  MainSettings& m = session_.Config().Main;
  m.TextBoxFontName = chosen.family().toStdString();
  // pointSizeF gives -1 for a font whose size was set in pixels; the old size is kept then.
  m.TextBoxFontSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : m.TextBoxFontSize;
  m.TextBoxFontBold = chosen.bold() ? 1 : 0;
  m.TextBoxFontItalic = chosen.italic() ? 1 : 0;
  ApplyCodeBoxFont();
}

// Asks ComputeMainLayout for the rectangles and then adjusts them for a code box the user has
// dragged. It reads the mode from the session, so a mode switch must change the session before it
// calls this.
void MainWindow::LayoutPass() {
  if (!layoutEnabled_) return;
  LayoutInput input;
  input.Client = {client_->width(), client_->height()};
  input.CodeBoxHeight = codeBoxHeight_;
  const QSize button = changeButton_->sizeHint();
  input.ChangeButton = {button.width(), button.height()};
  input.CodeBoxShown = !session_.InMetricsEditor();
  const MainLayout l = ComputeMainLayout(input);
  auto place = [](QWidget* w, const PixelRect& r) { w->setGeometry(r.X, r.Y, r.Width, r.Height); };
  place(listing_, l.Listing);
  place(kernPairList_, l.KernPairList);
  PixelRect code = l.CodeBox;
  PixelRect buttonRect = l.ChangeButton;
  // Only the size is replaced; the box keeps its computed corner. The button below it moves along,
  // and so do the encoding list and the free area, which start from code.Bottom().
  if (codeBoxDragged_.isValid()) {
    code.Width = codeBoxDragged_.width();
    code.Height = codeBoxDragged_.height();
    buttonRect.Y = code.Bottom() + layout::ChangeButtonGap;
  }
  place(codeBox_, code);
  place(changeButton_, buttonRect);
  place(statusLine_, l.StatusLine);
  // The encoding list stands below the code box, so that the Encoding
  // line's text stays in sight; it ends where the listing ends.
  const int encodingTop = session_.InMetricsEditor() ? 0 : code.Bottom() + layout::Gap;
  // A code box dragged far down can reach past the end of the list: with a top of 420 and a bottom
  // of 400 the height would be -20, so it is held at 0.
  encodingList_->setGeometry(l.EncodingList.X, encodingTop, l.EncodingList.Width,
                             std::max(0, l.EncodingList.Bottom() - encodingTop));
  // The glyph view is the whole client area; the controls lie on top.
  glyph_->setGeometry(0, 0, client_->width(), client_->height());
  const int freeTop = session_.InMetricsEditor() ? 0 : code.Bottom() + layout::Gap;
  // The part of the glyph view that no list, code box or status line covers. In the metrics editor
  // the code box is hidden, so the area starts at the top.
  freeArea_ = QRect(l.GlyphArea.X, freeTop, l.GlyphArea.Width, std::max(0, l.StatusLine.Y - freeTop));
  captionLabel_->setGeometry(l.GlyphArea.X + 4, l.GlyphArea.Y + 4, 300, 16);
  if (hooks_.ViewResized) hooks_.ViewResized();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  // The resize here brings another resize event, and this one is dropped. That ends only because a
  // size already snapped is not snapped again.
  if (const auto snapped = SnapToMinimum({width(), height()})) {
    resize(snapped->Width, snapped->Height);
    return;
  }
  QMainWindow::resizeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A window that the system never activated (no window manager) gets its
  // keys without focus events: the key itself tells which control has the
  // keyboard, before the menu shortcuts are looked up.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (watched == codeBox_ && !session_.CodeBoxHasFocus()) CodeBoxEntered();
    if (watched == listing_ && session_.CodeBoxHasFocus()) ListingEntered();
  }
  // The listing's keys and the code box's Alt+S are theirs even where a menu
  // access key has the same letter ("&Metrics" hidden, Alt+M).
  if (event->type() == QEvent::ShortcutOverride) {
    const int combination = KeyCombinationOf(*static_cast<QKeyEvent*>(event));
    if ((watched == listing_ && FindListingKey(combination)) ||
        (watched == codeBox_ && CodeBoxCommand(combination)) ||
        (watched == kernPairList_ && IsKernListKey(combination))) {
      event->accept();
      return true;
    }
  }
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || widget->window() != this) break;
      const auto* key = static_cast<QKeyEvent*>(event);
      shiftState_ = ShiftStateOf(key->modifiers());
      if (event->type() != QEvent::KeyPress) break;
      if (key->key() == Qt::Key_Escape) escRepeated_ = key->isAutoRepeat();
      if (watched == listing_) {
        if (ListingKey(KeyCombinationOf(*key))) return true;
        // Typed characters select by the encoding; the list's own search
        // by first letters would fight with that.
        const QString text = key->text();
        const bool commandKeys = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
        if (text.size() == 1 && !commandKeys && text[0].unicode() >= 32 && text[0].unicode() <= 255) {
          ListingCharacter(text[0].unicode());
          return true;
        }
      }
      if (watched == kernPairList_ && KernListKey(KeyCombinationOf(*key))) return true;
      if (watched == codeBox_) {
        if (const auto command = CodeBoxCommand(KeyCombinationOf(*key))) {
          RunCommand(*command);
          return true;
        }
      }
      if (watched == encodingList_) {
        switch (key->key()) {
          case Qt::Key_Return:
          case Qt::Key_Enter:
            EditEncodingSlot(encodingList_->currentRow());
            return true;
          case Qt::Key_Escape:
            if (host_->Busy()) {
              EscapePressed();
              return true;
            }
            [[fallthrough]];
          case Qt::Key_Tab:
          case Qt::Key_Backtab:
            // Back to the listing; Esc here never quits.
            listing_->setFocus(Qt::OtherFocusReason);
            return true;
          default:
            break;
        }
      }
      break;
    }
    case QEvent::FocusIn:
      if (watched == listing_) {
        ListingEntered();
        lastList_ = listing_;
      }
      if (watched == encodingList_) {
        EncodingListEntered();
        lastList_ = encodingList_;
      }
      if (watched == kernPairList_) lastList_ = kernPairList_;
      break;
    case QEvent::FocusOut:
      if (watched == encodingList_) EncodingListLeft();
      break;
    case QEvent::Resize:
      if (watched == client_) LayoutPass();
      break;
    case QEvent::MouseButtonPress:
      if (watched == listing_->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ListingContextMenu(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ReturnFocusToList() {
  // A dialog of ours still open keeps the keyboard.
  if (!isVisible() || QApplication::activeModalWidget()) return;
  activateWindow();
  QWidget* target = lastList_;
  // A list can have been hidden by a mode switch since it had the focus, so the choice then
  // follows the mode. If that list is hidden too, the window itself takes the keyboard.
  if (!target || !target->isVisible()) target = session_.InMetricsEditor() ? kernPairList_ : listing_;
  if (target->isVisible())
    target->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::ListingContextMenu(const QPoint& position) {
  // The line under the pointer (the list's rows know their own height).
  const QModelIndex index = listing_->indexAt(position);
  // The line is selected before the pop-up opens, so that its entries act on the line under the
  // pointer. A click below the last row leaves the current line as it was.
  if (index.isValid()) SelectLine(index.row());
  QMenu* popup = Menu("menu.popup");
  if (popup && session_.Groups().IsEnabled(menu_group::Popup)) {
    UpdatePopupEntries(session_.Listing().CurrentLine);
    popup->exec(listing_->viewport()->mapToGlobal(position));
  }
}

// Reached through the code box's focus signal, or from eventFilter when a key arrives without one.
// The session changes first, because the entry states are read from its groups.
void MainWindow::CodeBoxEntered() {
  session_.CodeBoxReceivedFocus();
  ApplyMenuGroups();
  changeButton_->show();
  changeButton_->raise();
}

void MainWindow::ListingEntered() {
  changeButton_->hide();
  session_.ListingReceivedFocus();
  ApplyMenuGroups();
}

void MainWindow::DisableGroup(int mask) {
  session_.Groups().Disable(mask);
  ApplyMenuGroups();
}

void MainWindow::EnableGroup(int mask) {
  session_.Groups().Enable(mask);
  ApplyMenuGroups();
}

void MainWindow::ApplyMenuGroups() { UpdateEntryStates(); }

void MainWindow::SelectLine(int line) {
  if (line < 0 || line >= session_.Font().LineCount()) return;
  const QModelIndex index = listingModel_->index(line);
  // Setting the index that is already current sends no currentChanged, so ShowLine has to be
  // called directly; in the other case the signal calls it.
  if (listing_->currentIndex() == index) {
    ShowLine(line);
  } else {
    listing_->setCurrentIndex(index);
  }
  listing_->scrollTo(index);
}

void MainWindow::ShowLine(int line) {
  FontModel& font = session_.Font();
  if (line < 0 || line >= font.LineCount()) return;
  if (hooks_.ShowLine) {
    hooks_.ShowLine(line);
    return;
  }
  // The previous selection is remembered for F9.
  ListingState& shown = session_.Listing();
  if (shown.CurrentLine >= 0 && shown.CurrentLine != line) font.ReturnLine = shown.CurrentLine;
  shown.CurrentLine = line;
  const bool encodingLine = line == font.EncodingLine && !session_.InMetricsEditor();
  glyph_->ShowSelectedLine(font, line, *interpreter_);
  // Remembered for the Encoding line, which selects the slot of the charstring seen last. Lines of
  // other kinds leave it unchanged.
  if (font.IsCharStringLine(line)) lastCharStringLine_ = line;
  encodingList_->setVisible(encodingLine);
  if (encodingLine) {
    // The Encoding line shows the list with the code of the charstring
    // shown before selected.
    RefreshEncodingList();
    int code = -1;
    if (font.IsCharStringLine(lastCharStringLine_) && lastCharStringLine_ < font.LineCount())
      code = FindEncodingCode(font, font.LineText(lastCharStringLine_));
    if (code >= 0) {
      // As in SelectLine, a row that is already current sends no signal, so its slot is shown by a
      // direct call.
      if (encodingList_->currentRow() == code)
        EncodingSlotSelected(code);
      else
        encodingList_->setCurrentRow(code);
    }
  }
}

void MainWindow::Redisplay() {
  FontModel& font = session_.Font();
  if (session_.InMetricsEditor()) {
    ShowSelectedKernPair();
    return;
  }
  if (!session_.FontLoaded()) {
    glyph_->ShowGuides(session_.FontLoaded() ? &font : nullptr);
    return;
  }
  if (encodingList_->isVisible() && encodingList_->currentRow() >= 0 && session_.Listing().CurrentLine == font.EncodingLine) {
    EncodingSlotSelected(encodingList_->currentRow());
    return;
  }
  if (session_.Listing().CurrentLine >= 0 && session_.Listing().CurrentLine < font.LineCount())
    glyph_->ShowSelectedLine(font, session_.Listing().CurrentLine, *interpreter_);
  else
    glyph_->ShowGuides(&font);
}

// Starting a QTimer that is already running begins the wait anew, so several calls less than 600
// ms apart lead to one filling, 600 ms after the last.
void MainWindow::StartCodeTimer() { codeTimer_->start(); }

void MainWindow::ApplyCodeBox() {
  changeButton_->setEnabled(false);
  changeButton_->setText(FromEngine(app_msg::ChangeButtonBusy));
  // The command runs before control returns to the event loop, so an ordinary update would paint
  // the busy caption too late; repaint draws it at once.
  changeButton_->repaint();
  RunCommand("code.change");
  changeButton_->setText(FromEngine(app_msg::ChangeButton));
  changeButton_->setEnabled(true);
}

// The entry's enabled state is the only guard, and it covers missing metric data, a hold and a
// running operation together. The result is false when the switch was refused.
bool MainWindow::SwitchMode() {
  QAction* entry = Action("edit.metricsEditor");
  if (!entry || !entry->isEnabled()) return false;
  if (session_.InMetricsEditor())
    LeaveMetricsEditor();
  else
    EnterMetricsEditor();
  return true;
}

void MainWindow::ShowImportEntriesForMode() {
  const bool metrics = session_.InMetricsEditor();
  // The NT family keeps both visible and only switches which one is enabled.
  const bool nt = session_.Platform().OnNT;
  // Outside the NT family exactly one of the two is visible: in the metrics editor the kerning
  // import, otherwise the encoding import.
  Action("file.importEncoding")->setVisible(nt || !metrics);
  Action("file.importKerning")->setVisible(nt || metrics);
}

void MainWindow::EnterMetricsEditor() {
  // Back to the listing first, out of the encoding list.
  listing_->setFocus(Qt::OtherFocusReason);
  ListingEntered();
  encodingList_->hide();
  listing_->hide();
  codeBox_->hide();
  changeButton_->hide();
  // The list shows the metric data's pairs (filled from the image when the
  // data's list is empty), never what the widget kept from before.
  FillKernPairList();

  session_.EnterMetricsEditor();
  for (const char* id : kFontOnlyEntries) Action(id)->setVisible(false);
  Menu("menu.metrics")->menuAction()->setVisible(true);
  ShowImportEntriesForMode();
  ClearEditUndo();
  if (hooks_.ClearUndo) hooks_.ClearUndo();

  kernPairList_->show();
  if (kernPairList_->count() > 0 && kernPairList_->currentRow() < 0) kernPairList_->setCurrentRow(0);
  kernPairList_->setFocus(Qt::OtherFocusReason);
  glyph_->View().Transform().Reset(true);
  if (hooks_.ResetView) hooks_.ResetView(true);
  Redisplay();
  Action("edit.metricsEditor")->setText(FromEngine(app_msg::BackToFontEditorEntry));
  ApplyMenuGroups();
  LayoutPass();
}

void MainWindow::FillKernPairList() { kernView_->Editor().Enter(); }

void MainWindow::LeaveMetricsEditor() {
  session_.StoreKernTables();
  kernPairList_->hide();
  glyph_->View().Transform().Reset(false);
  if (hooks_.ResetView) hooks_.ResetView(false);

  session_.LeaveMetricsEditor();
  Menu("menu.metrics")->menuAction()->setVisible(false);
  for (const char* id : kFontOnlyEntries) Action(id)->setVisible(true);
  ShowImportEntriesForMode();

  listing_->show();
  codeBox_->show();
  LayoutPass();
  listing_->setFocus(Qt::OtherFocusReason);
  ListingEntered();
  // The last pair's amount or a metrics command's message is no status of
  // the listing: the line shown again posts its own.
  host_->SetStatus("");
  Redisplay();
  Action("edit.metricsEditor")->setText(FromEngine(app_msg::MetricsEditorEntry));
  ApplyMenuGroups();
}

// Esc does one thing at a time: it stops a running operation, else leaves the metrics editor, else
// quits if the setting allows it. Leaving the editor therefore takes a second press before the
// program can end.
void MainWindow::EscapePressed() {
  if (host_->Busy()) {
    host_->SetAbortRequested(true);
    host_->AppendStatus(app_msg::EscPressed);
    return;
  }
  // An Esc that arrives just after a long operation ended was pressed to
  // stop it, and a held Esc repeats what its first press did: neither
  // leaves the metrics editor or quits.
  if (escRepeated_ || host_->BusyEndedRecently()) return;
  if (session_.InMetricsEditor()) {
    SwitchMode();
    return;
  }
  if (session_.Config().Main.EscapeQuits != 0) ExitCommand();
}

// While busy, Exit only asks the operation to stop and must be chosen again to quit. Otherwise
// close leads to closeEvent, which asks about unsaved changes.
void MainWindow::ExitCommand() {
  if (host_->Busy()) {
    host_->SetAbortRequested(true);
    host_->AppendStatus(app_msg::EscPressed);
    return;
  }
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A long operation is running: it stops only through Esc or E&xit.
  if (host_->Busy()) {
    event->ignore();
    return;
  }
  if (SaveCheck() == answer::Cancel) {
    event->ignore();
    return;
  }
  // Nothing can cancel the closing after this point, so the temporary files go only now; on a
  // cancelled close they would still be needed.
  session_.DeleteTempFilesOnClose();
  about_->close();
  progress_->hide();
  event->accept();
}

int MainWindow::SaveCheck() {
  return session_.SaveCheck(*host_, saveActions_);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys arrive here when the focused control did not use them. The keypad flag is ignored, but
  // Esc with Shift, Ctrl or Alt is passed on.
  if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    EscapePressed();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::ShowAbout() {
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void MainWindow::OpenHelp() {
  const std::string page = FindDataFile(kHelpPage);
  if (page.empty()) {
    host_->MessageBox(std::string(app_msg::HelpNotFound) + kHelpPage, mb::Ok | mb::IconExclamation, AppTitle);
    return;
  }
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(page)));
  // The page is captured by value, because this may run from a process signal after OpenHelp has
  // returned.
  const auto noBrowser = [this, page] {
    host_->MessageBox(std::string(app_msg::HelpNoBrowser) + "\n\n" + page, mb::Ok | mb::IconExclamation, AppTitle);
  };
  // xdg-open is started by Qt without a look at how it ends, and it ends
  // with an error when no browser is set up: run it here to hear that.
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty()) {
    if (!QDesktopServices::openUrl(url)) noBrowser();
    return;
  }
  auto* process = new QProcess(this);
  // Nobody reads the launcher's output; left alone it would collect in the QProcess buffer.
  process->setStandardOutputFile(QProcess::nullDevice());
  auto started = std::make_shared<QElapsedTimer>();
  // For example, code 3 after 200 ms brings up the message, while code 1 after ten minutes does
  // not, as the page was most likely shown by then.
  connect(process, &QProcess::finished, this, [process, started, noBrowser](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    // A browser run in the launcher's place may end much later, with codes of its own.
    if ((status != QProcess::NormalExit || code != 0) && started->elapsed() < kHelpLauncherMs) noBrowser();
  });
  // A process that fails to start sends no finished signal, so it is deleted and reported here. A
  // crash is followed by finished and is dealt with there.
  connect(process, &QProcess::errorOccurred, this, [process, noBrowser](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    noBrowser();
  });
  started->start();
  process->start(launcher, {url.toString(QUrl::FullyEncoded)});
}

void MainWindow::OpenCommand() {
  // Asked before the file dialog, so that Cancel leaves the open font as it is.
  if (SaveCheck() == answer::Cancel) return;
  const std::string& folder = session_.Font().FontFolder;
  const QString start = folder.empty() ? QDir::currentPath() : QFile::decodeName(QByteArray::fromStdString(folder));
  FileDialogRequest request;
  request.Title = TitleWith(" - Open font");
  request.Filter = std::string(app_msg::FilterPfb) + ";;" + std::string(app_msg::FilterAll);
  request.Folder = QFile::encodeName(start).toStdString();
  const std::string path = ChooseFile(request);
  // A path this short names no font.
  if (path.size() < 5) return;
  OpenFontFile(path);
}

ReadOutcome MainWindow::OpenFontFile(const std::string& path) {
  return ReadIntoWindow([&] { return session_.OpenFont(path, *host_); });
}

ReadOutcome MainWindow::ReopenFontFile() {
  return ReadIntoWindow([&] { return session_.ReopenFont(*host_); });
}

ReadOutcome MainWindow::ReadIntoWindow(const std::function<ReadOutcome()>& read) {
  if (session_.InMetricsEditor()) LeaveMetricsEditor();
  kernPairList_->clear();
  const bool hadFont = fontCommands_;
  EnableFontCommands(false);
  listingModel_->SetFrozen(true);
  encodingList_->hide();
  // The keys reach the listing while the font is read (Esc stops it) and after.
  ReturnFocusToList();
  glyph_->View().ForgetShownLine();
  lastCharStringLine_ = -1;
  const ReadOutcome outcome = read();
  // The record belongs to the font that was open (a read that did not
  // happen leaves the listing, and the record, as they were).
  if (outcome.kind != ReadOutcome::NotRead && outcome.kind != ReadOutcome::OpenDotMatrix) ClearEditUndo();
  listingModel_->SetFrozen(false);
  encodingList_->clear();

  switch (outcome.kind) {
    case ReadOutcome::Done:
      EnableFontCommands(true);
      EnableMetricsCommands(session_.MetricDataHeld());
      break;
    case ReadOutcome::Stopped:
      // What was read stays in the listing, without the font's commands.
      EnableMetricsCommands(false);
      break;
    case ReadOutcome::Aborted:
      EnableMetricsCommands(false);
      // The caption names no file that was not read whole.
      session_.SetCaption(std::string(AppTitle));
      break;
    case ReadOutcome::NotRead:
      EnableFontCommands(hadFont);
      break;
    case ReadOutcome::OpenDotMatrix:
      EnableFontCommands(hadFont);
      OpenDotMatrixEditor(outcome.dotMatrixPath);
      break;
  }
  if (outcome.selectLine >= 0)
    SelectLine(outcome.selectLine);
  else
    Redisplay();
  if (outcome.kind == ReadOutcome::Aborted)
    host_->SetStatus(std::string(app_msg::ReadStoppedStart) + session_.Font().DisplayName +
                     std::string(app_msg::ReadStoppedEnd));
  if (isVisible()) activateWindow();
  listing_->setFocus(Qt::OtherFocusReason);
  RefreshCaption();
  return outcome;
}

void MainWindow::EnableFontCommands(bool on) {
  fontCommands_ = on;
  if (on) encodingAvailable_ = true;
  UpdateEntryStates();
}

void MainWindow::EnableMetricsCommands(bool on) {
  metricsCommands_ = on;
  UpdateEntryStates();
}

void MainWindow::RefreshCaption() { setWindowTitle(FromEngine(session_.Caption())); }

}  // namespace vorn::ui
