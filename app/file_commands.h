// The File menu's "&Open...", "&Save", "Save &As..." and "&Reopen" and the
// combined Save window's saving, over the editor session. Which way a file
// is picked: the in-process dialog when the bridge is not used for dialogs
// (OnWin31, or UseComDlg32 = 0), else the bridge's dialogs; "&Open..." shows
// the enhanced Open dialog instead while EnhancedOpenDialog is on, unless
// Shift is held. The widgets come through FileDialogs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/save_window_rules.h"

namespace vorn {

class Bridge;
class EditorSession;
class Host;

// An in-process Open or Save dialog. Filter in the Windows form:
// "description|pattern|description|pattern".
struct SystemDialogRequest {
  bool Save = false;
  std::string Title;
  std::string Filter;
  std::string DefaultExtension;
  std::string InitialFolder;
  std::string InitialName;
};

struct EnhancedOpenResult {
  bool Ok = false;
  bool LaunchNew = false;  // "&Launch new": open it in a new instance
  std::string Path;
};

// The long name of a file by its path; empty when it is not known.
using LongNameQuery = std::function<std::string(const std::string& path)>;

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path; empty after Cancel.
  virtual std::string SystemDialog(const SystemDialogRequest& request) = 0;
  // The enhanced Open dialog, shown modally, starting in folder. longName
  // answers for a listed name with "~" in it.
  virtual EnhancedOpenResult EnhancedOpen(const std::string& folder, const LongNameQuery& longName) = 0;
  // The combined Save window, modal. browse runs a frame's ">>" (it changes
  // window, which the dialog shows again). Returns 6, 8, 9, 7 or 2.
  virtual int SaveWindow(save_window_rules::Window& window, const std::string& title,
                         const std::function<void(save_window_rules::Which which)>& browse) = 0;
  // Starts a new instance of the program with path as its argument.
  virtual void LaunchNew(const std::string& path) = 0;
  // A pick that opened nothing: the focus goes back where it was.
  virtual void RestoreFocus() {}
};

// The rest of the program, each optional.
struct FileCommandHooks {
  // Commits a pending code-box edit.
  std::function<void()> CommitEdit;
  // The save check; 2 (Cancel) stops the command. Unset: nothing to save.
  std::function<int()> SaveCheck;
  // Opens a font file with the window's part of reading.
  std::function<void(const std::string& path)> OpenFont;
  std::function<void()> ReopenFont;
  // Writes the metric data to path (the PFM writer); true when written.
  std::function<bool(const std::string& path)> WriteMetricFile;
  // A font was written: clear the undo history, update the caption.
  std::function<void()> FontSaved;
  // The font's file part of the caption changed (Save As, the Save window).
  std::function<void()> CaptionChanged;
  // The Edit menu groups around the bridge's Open dialog.
  std::function<void(bool enabled)> SetEditGroupsEnabled;
};

namespace file_msg {
inline constexpr std::string_view TitleOpenFont = " - Open font";
// The font entry lists the fonts without segment headers (.pfa, .t1)
// beside the PFB ones; its description stays the program's.
inline constexpr std::string_view FilterOpen16 = "PS Type 1 fonts (*.PFB)|*.pfb;*.pfa;*.t1|All Files (*.*)|*.*";
inline constexpr std::string_view TitleSaveFontAs = " - Save font as...";
inline constexpr std::string_view TitleSaveMetricAs = " - Save metric file as...";
inline constexpr std::string_view FilterSaveFont = "PS Type 1 Fonts (*.PFB)|*.PFB";
inline constexpr std::string_view FilterSaveMetric = "Font Metric Files (*.PFM)|*.PFM";
// The encoding list's files; AppTitle stands before each "encodings".
inline constexpr std::string_view TitleImportEncoding = " - Import encoding table";
inline constexpr std::string_view TitleExportEncoding = " - Export encoding table";
inline constexpr std::string_view TitleExportCharStrings = " - Export list of charstring names";
inline constexpr std::string_view FilterPfbPart = "PS Type 1 fonts (*.PFB)|*.PFB|";
inline constexpr std::string_view FilterVrePart = " encodings (*.VRE)|*.VRE|";
inline constexpr std::string_view FilterAllPart = "All Files (*.*)|*.*";
inline constexpr std::string_view FilterCslPart = "CharString Lists (*.CSL)|*.csl|";
}  // namespace file_msg

// The dialogs of "&Import Encoding...", "&Export Encoding..." and
// "Expor&t CharStrings list...", starting in folder.
SystemDialogRequest ImportEncodingRequest(const std::string& folder);
SystemDialogRequest ExportEncodingRequest(const std::string& folder);
SystemDialogRequest ExportCharStringsRequest(const std::string& folder);

class FileCommands {
 public:
  FileCommands(EditorSession& session, Host& host, Bridge& bridge, FileDialogs& dialogs, FileCommandHooks hooks = {});

  // "&Open...": shiftHeld is bit 1 of ShiftState when the command was given.
  void Open(bool shiftHeld);
  void Reopen();
  void Save();
  void SaveAs();
  // Writes the metric data to its file; metric data that has none yet (it
  // was created from the font) is saved through the Save As dialog.
  void SaveMetricFile();
  // The combined Save window with its saving afterwards; the answer.
  int ShowSaveWindow(int mode, std::string_view titleSuffix = {});

  // Whether the dialogs go through the bridge (not OnWin31, UseComDlg32 on).
  bool BridgeDialogs() const;
  // Writes the font to path, with the bridge's copy for the backup; true when saved.
  bool WriteFontTo(const std::string& path);

  // A file for a command outside the font and metric files (the encoding
  // list's import and export). Always the in-process dialog: the bridge's
  // dialog jobs carry neither a title nor filters, know only fonts and
  // metric files, and its Save jobs would add ".PFB" or ".PFM" to a bare
  // name and leave an empty file behind. The chosen path; empty: cancelled.
  std::string PickFile(const SystemDialogRequest& request);
  // The bridge's name query for the enhanced Open dialog: the file's long
  // name, empty when the bridge is not available or the file is missing.
  std::string LongNameOf(const std::string& path);

  // The metric file's long name (the metrics part reads and sets it).
  std::string MetricDisplayName;

  // The combined Save window's parts, for its dialog and tests.
  void CheckTargets(save_window_rules::Window& window);
  void Browse(save_window_rules::Window& window, save_window_rules::Which which);

  FileCommandHooks& Hooks() { return hooks_; }

 private:
  // A Save As pick: the chosen path (empty: cancelled) and the display name.
  struct Picked {
    std::string Path;
    std::string DisplayName;
  };
  Picked PickSaveTarget(bool metric, const std::string& folder, const std::string& name);
  void SaveAsMetric();
  // The metric file's name as the dialogs show it; for created metric data,
  // the name that follows the font's.
  std::string ShownMetricName() const;
  bool WriteMetricTo(const std::string& path);
  // Writes through a temporary file and the bridge's copy to a target that
  // does not exist yet; the target's file name afterwards (empty: missing).
  std::string WriteThroughCopy(bool metric, const std::string& target);
  void CheckTarget(save_window_rules::Frame& frame);
  std::string FontSaveFolder() const;
  std::string MetricSaveFolder() const;

  EditorSession& session_;
  Host& host_;
  Bridge& bridge_;
  FileDialogs& dialogs_;
  FileCommandHooks hooks_;
};

}  // namespace vorn
