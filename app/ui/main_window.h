// The editor's main window: the listing, the code box with its "&Change"
// button, the encoding and kern pair lists, the status line and the glyph
// area; its two modes (font editor, metrics editor), the menu groups and
// the focus protocol, the busy/Esc protocol, and closing with the save check.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/bridge.h"
#include "app/file_commands.h"
#include "app/edit_context.h"
#include "app/save_check.h"
#include "app/session.h"
#include "app/ui/file_dialogs.h"
#include "app/ui/main_menu.h"

class QDialog;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QTimer;

namespace vorn {
class GlyphWidget;
class KernPairListWidget;
class MetricsEditor;
class CharStringDisplay;
class SettingsViewSettings;
struct ListingKey;
}  // namespace vorn

namespace vorn::ui {

class AboutWindow;
class CodeBox;
class FileDropOpener;
class ListingModel;
class PackWindowSide;
class ProgressWindow;
class QtClipboard;
class QtHost;
class WindowEditView;
class WindowGlyphOwner;
class WindowKernView;

// A file to choose for a command: the title, the filters (Qt's form,
// ";;" between them), the default extension and the starting folder.
struct FileDialogRequest {
  bool Save = false;
  std::string Title;
  std::string Filter;
  std::string DefaultSuffix;
  std::string Folder;
};
// Returns the chosen path, empty when cancelled.
using FileChooser = std::function<std::string(const FileDialogRequest& request)>;

// What the later parts of the program plug into the window. Each is
// optional; an unset hook does nothing.
struct WindowHooks {
  // The listing selected a line: draw it and fill the code box. Unset, the
  // line is shown as plain text (the Encoding line also opens the encoding list).
  std::function<void(int line)> ShowLine;
  // The 600 ms timer fired: fill the code box of a filled or undrawn charstring.
  std::function<void()> CodeTimerFired;
  // Mode switch: clear the undo record, reset the view for a mode.
  std::function<void()> ClearUndo;
  std::function<void(bool metricsEditor)> ResetView;
  // A read named a dot-matrix file: open the dot-matrix editor on it.
  std::function<void(const std::string& path)> OpenDotMatrix;
  // A View entry changed its setting.
  std::function<void()> ViewChanged;
  // The layout pass moved the glyph area: recompute the view.
  std::function<void()> ViewResized;
  // The encoding changed as a whole or in one slot: refresh the kern pair
  // list and bring the metric data's character mapping up to date.
  std::function<void()> EncodingChanged;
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
  // A command of the listing's key table that takes the key's argument.
  void RegisterKeyCommand(const std::string& id, std::function<void(int argument)> run);
  bool HasCommand(std::string_view id) const;
  // Runs a command; while a long operation runs, only E&xit takes effect.
  // The pop-up entries run the Edit entries' commands of the same name.
  void RunCommand(std::string_view id);
  // Holds an entry disabled (or releases it) whatever else would enable
  // it: Undo without an undo record, for instance.
  void HoldEntryDisabled(const std::string& id, bool held);
  // Recomputes every entry's enabled state: a command must exist, the
  // start state's condition (a font, metric data) must hold, and the menu
  // groups and the mode must allow it.
  void UpdateEntryStates();

  // Opens a font file (or reads the current one again) and does the
  // window's part of reading: the font editor, the listing, the entries.
  ReadOutcome OpenFontFile(const std::string& path);
  // A file dropped on the window: the save question, then the read, as
  // "&Open..." does with the file chosen in its dialog.
  void OpenDroppedFile(const std::string& path);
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
  // After a dialog: the window takes the keyboard back, into the list that
  // had it (the listing, the encoding list or the kern pair list).
  void ReturnFocusToList();

  // The menu groups: the session's state applied to the entries.
  void DisableGroup(int mask);
  void EnableGroup(int mask);
  void ApplyMenuGroups();

  // Selects a listing line and shows it.
  void SelectLine(int line);
  void ShowLine(int line);
  // Shows whatever is selected again (after an option toggle, a zoom, an edit).
  void Redisplay();
  void StartCodeTimer();

  // --- keys ------------------------------------------------------------------------
  // Runs the listing's key combination; false for keys it leaves to the list.
  bool ListingKey(int keyCombination);
  // A typed character in the listing (Latin-1 code).
  void ListingCharacter(int code);
  // The pop-up menu's entries enabled for a line, as before it opens.
  void UpdatePopupEntries(int line);

  // --- the metrics editor (main_window_kern_commands.cpp) ----------------------------
  MetricsEditor& Kerning();
  // The kern pair list's keys; false for keys it leaves to the list.
  bool KernListKey(int keyCombination);
  // Draws the selected kern pair (the guides alone without one).
  void ShowSelectedKernPair();
  void EditKernPairCommand();
  void EditTrackKerningCommand();

  // --- the encoding list ------------------------------------------------------------
  void RefreshEncodingList();
  // Selecting slot k shows its charstring; EditEncodingSlot asks for a name.
  void EncodingSlotSelected(int code);
  void EditEncodingSlot(int code);
  bool EncodingListActive() const { return encodingListActive_; }

  // --- commands of this window ---------------------------------------------------
  void ImportEncodingCommand();
  bool ExportEncodingCommand();
  void ExportCharStringsCommand();
  void SettingsCommand();
  void SavingOptionsCommand();
  bool SaveFontCommand();
  void SaveFontAsCommand();
  // "&Generate from dot matrix...": the new font when none is open, the
  // generation window with the Edit group's first two entries disabled, and
  // the import of the code text file it wrote.
  void GenerateFromDotMatrixCommand();
  // The dot matrix editor on a file (main_window_dotmatrix.cpp): the file
  // becomes the dot matrix file of the settings, then the editor runs modally.
  void OpenDotMatrixEditor(const std::string& path);
  // How commands choose files (Qt's dialogs unless replaced).
  void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
  std::string ChooseFile(const FileDialogRequest& request);
  // The modal dialogs run through this, so that tests can fill them in; the
  // default runs exec().
  void SetDialogRunner(std::function<int(QDialog& dialog)> runner) { dialogRunner_ = std::move(runner); }
  // The file commands' dialogs (tests fill them in through their Runner).
  QtFileDialogs* FileDialogWidgets() const { return fileDialogs_.get(); }

  void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
  WindowHooks& Hooks() { return hooks_; }
  // What the save check saves with.
  void SetSaveActions(SaveCheckActions actions) { saveActions_ = std::move(actions); }
  // The save check before opening another font or closing; Cancel (2) stops.
  int SaveCheck();
  SaveCheckActions& SaveActions() { return saveActions_; }

  // --- the editing commands ---------------------------------------------------------
  // The context the editing commands run in: the undo record, the delete
  // buffers, the search texts and the clipboard.
  EditContext& Editing() { return *editContext_; }
  EditState& EditingState() { return editState_; }
  // Insertions, deletions, saving, reading and the mode switch clear the
  // undo record (and the Undo entry with it).
  void ClearEditUndo();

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
  GlyphWidget* Glyph() const { return glyph_; }
  CharStringDisplay& Machine() { return *interpreter_; }
  ProgressWindow* Progress() const { return progress_; }
  AboutWindow* About() const { return about_; }
  PackWindowSide& Packing() { return *packSide_; }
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
  friend class WindowGlyphOwner;
  friend class WindowEditView;
  friend class WindowKernView;
  void RegisterKernCommands();
  static bool IsKernListKey(int keyCombination);
  // "Edit &PFM info..." and the character set after encoding changes
  // (main_window_metrics_info_commands.cpp).
  void RegisterMetricsInfoCommands();
  friend class PackWindowSide;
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
  // The kern pair list widget shows the metric data's pairs.
  void FillKernPairList();
  void LeaveMetricsEditor();
  void ShowImportEntriesForMode();
  void RunListingKey(const vorn::ListingKey& key);
  void RegisterKeyCommands();
  void RegisterEncodingAndDialogCommands();
  void RegisterFileCommands();
  void RegisterEditCommands();
  // The code transformations (main_window_code_commands.cpp).
  void RegisterCodeCommands();
  // "&Manual edit": "&Export" and "&Import" of the code text file.
  void RegisterManualEditCommands();
  // The font check: "&Font info", "&Check font bounding box", "Remove junk
  // &subroutines" (main_window_check_commands.cpp).
  void RegisterCheckCommands();
  // "&Generate from dot matrix..." (main_window_dmf_commands.cpp).
  void RegisterDmfCommands();
  // "&Pack font" (main_window_pack_commands.cpp).
  void RegisterPackCommands();
  // Runs an editing command on the window's context.
  void RunEdit(const std::function<void(EditContext&)>& command);
  void MoveCodeCursor(bool forward, bool extend);
  void ShowCharBoundingBox();
  void ZoomToCharacter();
  int ShownCharStringIndex() const;
  void ToggleView(int ViewSettings::*flag, const std::string& id);
  void UpdateViewChecks();
  void EncodingListEntered();
  void EncodingListLeft();
  void PlaceEncodingList();
  int RunDialog(QDialog& dialog);
  void ListingContextMenu(const QPoint& position);
  void OpenCommand();
  ReadOutcome ReadIntoWindow(const std::function<ReadOutcome()>& read);
  void ApplyCodeBox();
  void RefreshCaption();

  EditorSession session_;
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<CharStringDisplay> interpreter_;
  // The settings as the glyph view reads and writes them.
  std::unique_ptr<SettingsViewSettings> viewSettings_;
  std::unique_ptr<WindowGlyphOwner> glyphOwner_;
  MainMenu menu_;
  WindowHooks hooks_;
  SaveCheckActions saveActions_;
  // "&Open...", "&Save", "Save &As..." and "&Reopen" through the dialogs and
  // the dialog bridge.
  std::unique_ptr<QProcessRunner> bridgeRunner_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<QtFileDialogs> fileDialogs_;
  std::unique_ptr<FileCommands> fileCommands_;
  std::unique_ptr<FileDropOpener> fileDrop_;  // a file dropped on the window
  // The editing commands' state and the window as they see it.
  EditState editState_;
  std::unique_ptr<QtClipboard> clipboard_;
  std::unique_ptr<WindowEditView> editView_;
  std::unique_ptr<EditContext> editContext_;
  // The metrics editor over the kern pair list.
  std::unique_ptr<WindowKernView> kernView_;
  // "&Pack font": the ranking list, the sound and the window's packing state.
  std::unique_ptr<PackWindowSide> packSide_;
  std::map<std::string, std::function<void()>, std::less<>> commands_;
  std::map<std::string, std::function<void(int)>, std::less<>> keyCommands_;
  std::set<std::string, std::less<>> heldDisabled_;
  bool fontCommands_ = false;
  bool metricsCommands_ = false;
  // "&Export Encoding..." also follows an imported encoding without a font.
  bool encodingAvailable_ = false;
  FileChooser fileChooser_;
  std::function<int(QDialog&)> dialogRunner_;

  QWidget* client_ = nullptr;
  ListingModel* listingModel_ = nullptr;
  QListView* listing_ = nullptr;
  CodeBox* codeBox_ = nullptr;
  QPushButton* changeButton_ = nullptr;
  QListWidget* encodingList_ = nullptr;
  QListWidget* kernPairList_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* captionLabel_ = nullptr;
  GlyphWidget* glyph_ = nullptr;
  QTimer* codeTimer_ = nullptr;
  ProgressWindow* progress_ = nullptr;
  AboutWindow* about_ = nullptr;

  bool layoutEnabled_ = false;
  int shiftState_ = 0;
  int listingLineHeight_ = 13;
  // The code box height from the settings, in pixels.
  int codeBoxHeight_ = 0;
  // A size the user gave the code box by dragging (empty: the layout's).
  QSize codeBoxDragged_;
  // The free drawing area of the last layout pass (client pixels).
  QRect freeArea_;
  // The encoding list has the focus; the slot shown and the one before.
  bool encodingListActive_ = false;
  int encodingSlot_ = -1;
  int previousEncodingSlot_ = -1;
  // The charstring line shown last, whose code the Encoding line selects.
  int lastCharStringLine_ = -1;
  bool fillingEncodingList_ = false;
  // The list that had the keyboard last, for the focus after a dialog.
  QWidget* lastList_ = nullptr;
  // The Esc being handled is a repeat of a held key.
  bool escRepeated_ = false;
  // Where a Shift+arrow selection of the code cursor began (start, end).
  std::pair<int, int> extendFrom_{-1, -1};
};

}  // namespace vorn::ui
