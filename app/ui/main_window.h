// The editor's main window: the listing, the code box with its "&Change"
// button, the encoding and kern pair lists, the status line and the glyph
// area; its two modes (font editor, metrics editor), the menu groups and
// the focus protocol, the busy/Esc protocol, and closing with the save check.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/save_check.h"
#include "app/session.h"
#include "app/ui/main_menu.h"

class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QTimer;

namespace vorn::ui {

class AboutWindow;
class CodeBox;
class GlyphArea;
class ListingModel;
class ProgressWindow;
class QtHost;

// What the later parts of the program plug into the window. Each is
// optional; an unset hook does nothing.
struct WindowHooks {
  // The listing selected a line: draw it and fill the code box. Unset, the
  // line is shown as plain text (the Encoding line also opens the encoding list).
  std::function<void(int line)> ShowLine;
  // The 600 ms timer fired: fill the code box of a filled or undrawn charstring.
  std::function<void()> CodeTimerFired;
  // Mode switch: fill the kern pair list (when empty), store the kern
  // tables, clear the undo record, reset the view for a mode.
  std::function<void()> FillKernPairList;
  std::function<void()> StoreKernTables;
  std::function<void()> ClearUndo;
  std::function<void(bool metricsEditor)> ResetView;
  // A read named a dot-matrix file: open the dot-matrix editor on it.
  std::function<void(const std::string& path)> OpenDotMatrix;
  // A View entry changed its setting.
  std::function<void()> ViewChanged;
  // The layout pass moved the glyph area: recompute the view.
  std::function<void()> ViewResized;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(PlatformFlags platform = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: settings, tables, the window maximised, then the
  // command line (a font, or the about window) and -K.
  void StartUp(std::string_view commandTail);

  // --- commands ----------------------------------------------------------------
  // Attaches a command to a menu entry id (replacing the one there).
  void RegisterCommand(const std::string& id, std::function<void()> run);
  // Runs a command; while a long operation runs, only E&xit takes effect.
  void RunCommand(std::string_view id);

  // Opens a font file (or reads the current one again) and does the
  // window's part of reading: the font editor, the listing, the entries.
  ReadOutcome OpenFontFile(const std::string& path);
  ReadOutcome ReopenFontFile();
  // Enables the entries that need a font / metric data.
  void EnableFontCommands(bool on);
  void EnableMetricsCommands(bool on);

  // Switches between the font editor and the metrics editor; refused (false)
  // while the mode-switch entry is disabled.
  bool SwitchMode();
  void EscapePressed();
  void ExitCommand();
  void ShowAbout();
  void OpenHelp();

  // The menu groups: the session's state applied to the entries.
  void DisableGroup(int mask);
  void EnableGroup(int mask);
  void ApplyMenuGroups();

  // Selects a listing line and shows it.
  void SelectLine(int line);
  void ShowLine(int line);
  void StartCodeTimer();

  void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
  WindowHooks& Hooks() { return hooks_; }
  // What the save check saves with; HasMetricData defaults to the session's.
  void SetSaveActions(SaveCheckActions actions) { saveActions_ = std::move(actions); }
  // The save check before opening another font or closing; Cancel (2) stops.
  int SaveCheck();
  SaveCheckActions& SaveActions() { return saveActions_; }

  // --- parts ---------------------------------------------------------------------
  EditorSession& Session() { return session_; }
  QtHost& Host() { return *host_; }
  ListingModel* ListingData() const { return listingModel_; }
  QListView* Listing() const { return listing_; }
  CodeBox* CodeBoxWidget() const { return codeBox_; }
  QPushButton* ChangeButton() const { return changeButton_; }
  QListWidget* EncodingList() const { return encodingList_; }
  QListWidget* KernPairList() const { return kernPairList_; }
  QLabel* StatusLine() const { return statusLine_; }
  QLabel* CaptionLabel() const { return captionLabel_; }
  GlyphArea* Glyph() const { return glyph_; }
  ProgressWindow* Progress() const { return progress_; }
  AboutWindow* About() const { return about_; }
  QTimer* CodeTimer() const { return codeTimer_; }
  QWidget* Client() const { return client_; }
  QAction* Action(std::string_view id) const { return menu_.Action(id); }
  QMenu* Menu(std::string_view id) const { return menu_.Menu(id); }
  int ShiftState() const { return shiftState_; }
  int ListingLineHeight() const { return listingLineHeight_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void RegisterBuiltInCommands();
  void LayoutPass();
  void ApplySettingsToWindow();
  void ApplyCodeBoxFont();
  void ChooseCodeBoxFont();
  void CodeBoxEntered();
  void ListingEntered();
  void EnterMetricsEditor();
  void LeaveMetricsEditor();
  void ShowImportEntriesForMode();
  bool ListingKey(int keyCombination);
  void ListingContextMenu(const QPoint& position);
  void OpenCommand();
  ReadOutcome ReadIntoWindow(const std::function<ReadOutcome()>& read);
  void ApplyCodeBox();
  void RefreshCaption();

  EditorSession session_;
  std::unique_ptr<QtHost> host_;
  MainMenu menu_;
  WindowHooks hooks_;
  SaveCheckActions saveActions_;
  std::map<std::string, std::function<void()>, std::less<>> commands_;

  QWidget* client_ = nullptr;
  ListingModel* listingModel_ = nullptr;
  QListView* listing_ = nullptr;
  CodeBox* codeBox_ = nullptr;
  QPushButton* changeButton_ = nullptr;
  QListWidget* encodingList_ = nullptr;
  QListWidget* kernPairList_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* captionLabel_ = nullptr;
  GlyphArea* glyph_ = nullptr;
  QTimer* codeTimer_ = nullptr;
  ProgressWindow* progress_ = nullptr;
  AboutWindow* about_ = nullptr;

  bool layoutEnabled_ = false;
  int shiftState_ = 0;
  int listingLineHeight_ = 13;
  // The code box height from the settings, in pixels.
  int codeBoxHeight_ = 0;
};

}  // namespace vorn::ui
