/*
 * Carries out the open and save commands for a font and its metric data, from choosing a path to
 * writing the file and updating names, folders and caption. A path comes from a system dialog, the
 * enhanced open dialog or the bridge, depending on platform and settings. WriteFontTo and
 * WriteMetricTo do the writing, either straight to the target or to a temporary file that the
 * bridge then copies. The session holds the font, metric data and settings used throughout, and
 * its change counters decide what Save writes. Pending edits are committed before those counters
 * are read, and optional hooks tell the rest of the program what happened.
 */
#include "app/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "app/bridge.h"
#include "app/engine_settings.h"
#include "app/open_font.h"
#include "app/save_check.h"
#include "app/session.h"
#include "core/app_title.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/pfb_writer.h"
#include "metrics/pfm_file.h"

namespace vorn {

namespace rules = save_window_rules;

namespace {

constexpr std::size_t kShortestPath = 5;  // a chosen path this short names nothing

std::string Titled(std::string_view suffix) { return std::string(AppTitle) + std::string(suffix); }

// A path without a folder part gives ".", so the result can be joined or stored without a test for
// empty.
std::string FolderOf(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  return folder.empty() ? std::string(".") : folder;
}

std::string NameOf(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  return name;
}

// Uses lstat, so a symbolic link does not count even when it points to an empty file.
// PickSaveTarget unlinks what passes this test.
bool IsEmptyFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

// Follows links, and any failure of stat counts as not there, including a link whose target is
// gone.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string CurrentFolder() {
  char buffer[4096];
  // A current folder whose path does not fit the buffer makes getcwd fail, and "." is used in its
  // place.
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// After a save under another name or folder: the caption names the new file.
// before is the file part the caption had; a caption without the font's
// full name (AppTitle alone) gets none.
std::string CaptionWithFilePart(std::string caption, const FontModel& font, const std::string& before) {
  if (caption.empty() || caption == AppTitle) return caption;
  if (!before.empty()) {
    // Only an exact match at the end is replaced. A caption of 30 characters ending in a part of 8
    // is cut to 22 and gets the new part; one that ends differently is returned as it is. The
    // length test comes first, since the subtraction would wrap for a shorter caption.
    if (caption.size() < before.size() || caption.compare(caption.size() - before.size(), before.size(), before) != 0)
      return caption;
    caption.resize(caption.size() - before.size());
  }
  caption += FontCaptionFilePart(font);
  return caption;
}

// After a command's dialogs, cancelled or not, the keyboard goes back to
// the window's lists (a dialog leaves the window without a focus).
class FocusBackAtEnd {
 public:
  // Has to be a named local, as a temporary would restore the focus at once. The destructor covers
  // early returns too, and copying is off so that the focus is restored once per command.
  explicit FocusBackAtEnd(FileDialogs& dialogs) : dialogs_(dialogs) {}
  ~FocusBackAtEnd() { dialogs_.RestoreFocus(); }
  FocusBackAtEnd(const FocusBackAtEnd&) = delete;
  FocusBackAtEnd& operator=(const FocusBackAtEnd&) = delete;

 private:
  FileDialogs& dialogs_;
};

}  // namespace

// Session, host, bridge and dialogs are kept as references and have to outlive this object. Hooks
// may be left empty, so each one is tested before it is called.
FileCommands::FileCommands(EditorSession& session, Host& host, Bridge& bridge, FileDialogs& dialogs,
                           FileCommandHooks hooks)
    : session_(session), host_(host), bridge_(bridge), dialogs_(dialogs), hooks_(std::move(hooks)) {}

// The bridge's dialogs are used only off Win31 and with UseComDlg32 set; otherwise the system
// dialog asks.
bool FileCommands::BridgeDialogs() const {
  return !session_.Platform().OnWin31 && session_.Config().Main.UseComDlg32 != 0;
}

// The configured save folder wins over the font's own, and the current folder is the last resort.
std::string FileCommands::FontSaveFolder() const {
  const Settings& s = session_.Config();
  if (!s.Paths.PFBSavePath.empty()) return s.Paths.PFBSavePath;
  const std::string& folder = session_.Font().FontFolder;
  return folder.empty() ? CurrentFolder() : folder;
}

std::string FileCommands::MetricSaveFolder() const {
  const Settings& s = session_.Config();
  if (!s.Paths.PFMSavePath.empty()) return s.Paths.PFMSavePath;
  const std::string& folder = session_.Metrics().MetricFolder;
  // Metric data without a folder of its own goes where the font would be saved.
  return folder.empty() ? FontSaveFolder() : folder;
}

// --- Open and Reopen ---------------------------------------------------------------

void FileCommands::Open(bool shiftHeld) {
  // The edit is committed before the save check, so that a change it makes can still be counted. A
  // cancelled check leaves the open font as it is.
  if (hooks_.CommitEdit) hooks_.CommitEdit();
  if (hooks_.SaveCheck && hooks_.SaveCheck() == answer::Cancel) return;

  const FontModel& font = session_.Font();
  std::string folder = font.FontFolder;
  if (folder.empty()) folder = session_.Config().Paths.PFBOpenPath;
  if (folder.empty()) folder = CurrentFolder();

  std::string path;
  // Holding Shift skips the enhanced dialog for this one call, whatever the setting says.
  if (session_.Config().OpenDlg.EnhancedOpenDialog != 0 && !shiftHeld) {
    const EnhancedOpenResult result =
        dialogs_.EnhancedOpen(folder, [this](const std::string& listed) { return LongNameOf(listed); });
    if (!result.Ok) return;
    // The chosen font goes to LaunchNew, and this session keeps the font it has.
    if (result.LaunchNew) {
      dialogs_.LaunchNew(result.Path);
      return;
    }
    path = result.Path;
  } else if (!BridgeDialogs()) {
    SystemDialogRequest request;
    request.Title = Titled(file_msg::TitleOpenFont);
    request.Filter = file_msg::FilterOpen16;
    request.DefaultExtension = "PFB";
    request.InitialFolder = folder;
    // The edit groups are off only while the dialog is up; each branch has to turn them on again
    // before it goes on.
    if (hooks_.SetEditGroupsEnabled) hooks_.SetEditGroupsEnabled(false);
    path = dialogs_.SystemDialog(request);
    if (hooks_.SetEditGroupsEnabled) hooks_.SetEditGroupsEnabled(true);
  } else {
    if (hooks_.SetEditGroupsEnabled) hooks_.SetEditGroupsEnabled(false);
    // Without a positive result path stays empty, and the length test below then ends the command.
    if (bridge_.RunBridge({bridge_option::Open, folder}, true) > 0) path = bridge_.BridgeShortPath();
    if (hooks_.SetEditGroupsEnabled) hooks_.SetEditGroupsEnabled(true);
  }

  // Also before the read, so that Esc in the listing can stop it.
  dialogs_.RestoreFocus();
  if (path.size() < kShortestPath) return;
  // Names keep the case the file system has; folder and name are split by OpenFont.
  if (hooks_.OpenFont) hooks_.OpenFont(path);
}

// Gives an empty name both when there is no bridge and when the bridge has no answer.
std::string FileCommands::LongNameOf(const std::string& path) {
  if (!bridge_.Available()) return {};
  return bridge_.RunBridge({path}, false) > 0 ? bridge_.BridgeLongName() : std::string();
}

std::string FileCommands::PickFile(const SystemDialogRequest& request) {
  // The result is fetched before this object goes out of scope, so the focus returns after the
  // dialog has closed.
  const FocusBackAtEnd focusBack(dialogs_);
  return dialogs_.SystemDialog(request);
}

SystemDialogRequest ImportEncodingRequest(const std::string& folder) {
  SystemDialogRequest request;
  request.Title = Titled(file_msg::TitleImportEncoding);
  // AppTitle completes the text of the VRE part, so the pieces have to stay in this order.
  request.Filter = std::string(file_msg::FilterPfbPart) + std::string(AppTitle) + std::string(file_msg::FilterVrePart) +
                   std::string(file_msg::FilterAllPart);
  request.InitialFolder = folder;
  return request;
}

SystemDialogRequest ExportEncodingRequest(const std::string& folder) {
  SystemDialogRequest request;
  request.Save = true;
  request.Title = Titled(file_msg::TitleExportEncoding);
  request.Filter = std::string(AppTitle) + std::string(file_msg::FilterVrePart) + std::string(file_msg::FilterAllPart);
  // Passed to the dialog as the extension for a name typed without one.
  request.DefaultExtension = "VRE";
  request.InitialFolder = folder;
  return request;
}

SystemDialogRequest ExportCharStringsRequest(const std::string& folder) {
  SystemDialogRequest request;
  request.Save = true;
  request.Title = Titled(file_msg::TitleExportCharStrings);
  request.Filter = std::string(file_msg::FilterCslPart) + std::string(file_msg::FilterAllPart);
  request.DefaultExtension = "CSL";
  request.InitialFolder = folder;
  return request;
}

void FileCommands::Reopen() {
  if (hooks_.CommitEdit) hooks_.CommitEdit();
  // Cancel keeps the font in memory with its changes, since reopening comes only after this check.
  if (hooks_.SaveCheck && hooks_.SaveCheck() == answer::Cancel) return;
  if (hooks_.ReopenFont) hooks_.ReopenFont();
}

// --- writing -------------------------------------------------------------------------

bool FileCommands::WriteFontTo(const std::string& path) {
  PfbWriterOptions options;
  // The writer gets a bridge copy for its backup only when there is a bridge; otherwise the option
  // stays at its default.
  if (bridge_.Available())
    options.CopyForBackup = [this](const std::string& from, const std::string& to) { return bridge_.Copy(from, to); };
  if (!WriteFont(session_.Font(), WriterSettingsFrom(session_.Config()), host_, path, options)) return false;
  // Runs after a successful write only, and for temporary files as well, because WriteThroughCopy
  // comes through here.
  if (hooks_.FontSaved) hooks_.FontSaved();
  return true;
}

bool FileCommands::WriteMetricTo(const std::string& path) {
  // A hook takes over the whole write, including the question whether metric data is held, which
  // is tested below only without it.
  if (hooks_.WriteMetricFile) return hooks_.WriteMetricFile(path);
  MetricData& metrics = session_.Metrics();
  if (!metrics.Held()) return false;
  PfmWriteSettings settings;
  settings.CreateBackup = session_.Config().Main.CreateBackup;
  // The file name stands in when no display name is known.
  settings.DisplayName = MetricDisplayName.empty() ? metrics.MetricFileName : MetricDisplayName;
  if (bridge_.Available())
    settings.CopyForBackup = [this](const std::string& from, const std::string& to) { return bridge_.Copy(from, to); };
  return WritePfm(metrics, session_.Font(), host_, path, settings);
}

// Writes to a temporary file and lets the bridge copy it to target, for a name that has no short
// form yet. Returns the short name the target got, or an empty string on any failure; the
// temporary file is removed in either case.
std::string FileCommands::WriteThroughCopy(bool metric, const std::string& target) {
  FontModel& font = session_.Font();
  MetricData& metrics = session_.Metrics();
  const std::string temp = TempFileName();
  if (temp.empty()) return {};
  // Taken before the write, which may clear the counter although the target never appears. If the
  // copy is missing, 3 goes back to 3 and 0 becomes 1, so unsaved data does not read as unchanged.
  const int changedBefore = metric ? metrics.MetricsChanged : font.FontChanged;
  const bool written = metric ? WriteMetricTo(temp) : WriteFontTo(temp);
  if (!written) {
    ::unlink(temp.c_str());
    return {};
  }
  // The outcome is judged by looking for the target afterwards, not by the result of this call.
  bridge_.Copy(temp, target);
  // The temporary file goes only after the bridge has ended.
  ::unlink(temp.c_str());
  if (bridge_.FileMissing(target)) {
    // The copy did not arrive: the data is not saved, whatever the writer said.
    (metric ? metrics.MetricsChanged : font.FontChanged) = changedBefore == 0 ? 1 : changedBefore;
    return {};
  }
  // The short path is read right after FileMissing asked about the target, as in CheckTarget;
  // another bridge call in between could replace it.
  return NameOf(bridge_.BridgeShortPath());
}

// --- Save and Save As ----------------------------------------------------------------

void FileCommands::Save() {
  FontModel& font = session_.Font();
  MetricData& metrics = session_.Metrics();
  // In the metrics editor Save concerns the metric file alone, and the font's changes wait.
  if (session_.InMetricsEditor()) {
    SaveMetricFile();
    return;
  }
  if (hooks_.CommitEdit) hooks_.CommitEdit();
  // Both states are noted before anything is written, because writing the font may change the
  // counters and the last test needs to know how things stood at the start.
  const bool fontChanged = font.FontChanged != 0;
  const bool metricsChanged = metrics.MetricsChanged != 0;
  if (fontChanged) {
    // A font that has no file yet has nowhere to go but Save As.
    if (font.FontFileName.empty())
      SaveAs();
    else
      WriteFontTo(JoinPath(font.FontFolder.empty() ? "." : font.FontFolder, font.FontFileName));
  }
  if (metricsChanged) SaveMetricFile();
  // With nothing to write the user still gets the window, and can save unchanged data under
  // another name from it.
  if (!fontChanged && !metricsChanged)
    ShowSaveWindow(session_.MetricDataHeld() ? save_window::MetricDataExists : 0, rules::NoChangesSuffix);
}

// Returns an empty Path when the user gives no answer. DisplayName is filled only by the bridge,
// so callers fall back on the file name.
FileCommands::Picked FileCommands::PickSaveTarget(bool metric, const std::string& folder, const std::string& name) {
  Picked picked;
  if (!BridgeDialogs()) {
    SystemDialogRequest request;
    request.Save = true;
    request.Title = Titled(metric ? file_msg::TitleSaveMetricAs : file_msg::TitleSaveFontAs);
    request.Filter = metric ? file_msg::FilterSaveMetric : file_msg::FilterSaveFont;
    request.DefaultExtension = metric ? "PFM" : "PFB";
    request.InitialFolder = folder;
    request.InitialName = name;
    picked.Path = dialogs_.SystemDialog(request);
    return picked;  // the display name is cleared
  }
  bridge_.RunBridge({metric ? bridge_option::SaveMetric : bridge_option::SaveFont, JoinPath(folder, name)}, true);
  std::string shortPath = bridge_.BridgeShortPath();
  // Line 1 sorting before a blank is no answer.
  if (shortPath < " ") return picked;
  picked.DisplayName = bridge_.BridgeLongName();
  picked.Path = shortPath;
  // The bridge leaves an empty file to get a name; the writer makes the real one.
  if (IsEmptyFile(picked.Path)) ::unlink(picked.Path.c_str());
  return picked;
}

void FileCommands::SaveAs() {
  if (session_.InMetricsEditor()) {
    SaveAsMetric();
    return;
  }
  FontModel& font = session_.Font();
  Settings& settings = session_.Config();
  if (hooks_.CommitEdit) hooks_.CommitEdit();
  const FocusBackAtEnd focusBack(dialogs_);
  // The bridge is offered the display name and the system dialog the file name.
  const Picked picked =
      PickSaveTarget(false, FontSaveFolder(), BridgeDialogs() ? font.DisplayName : font.FontFileName);
  if (picked.Path.size() <= kShortestPath) return;
  // Has to be read before the names change: it is the text to be found and replaced at the end of
  // the caption.
  const std::string captionBefore = FontCaptionFilePart(font);
  // Also serves as the display name when the dialog gave none or one of a single character.
  const std::string name = NameOf(picked.Path);
  // A write that fails leaves the font its own name: the new name in the old
  // folder would send the next Save to a file the user never chose.
  std::string displayBefore = std::exchange(font.DisplayName, picked.DisplayName.size() <= 1 ? name : picked.DisplayName);
  std::string nameBefore = std::exchange(font.FontFileName, name);
  // The chosen folder is remembered even if the write fails, so the next dialog starts there; the
  // font's own folder changes only on success.
  settings.Paths.PFBSavePath = FolderOf(picked.Path);
  if (WriteFontTo(picked.Path)) {
    font.FontFolder = settings.Paths.PFBSavePath;
    session_.SetCaption(CaptionWithFilePart(session_.Caption(), font, captionBefore));
    if (hooks_.CaptionChanged) hooks_.CaptionChanged();
  } else {
    font.DisplayName = std::move(displayBefore);
    font.FontFileName = std::move(nameBefore);
  }
}

void FileCommands::SaveMetricFile() {
  MetricData& metrics = session_.Metrics();
  if (!metrics.Held()) return;
  // Created metric data has no file yet: the user names one, and the dialog
  // asks before it replaces a file that is there.
  if (metrics.MetricFileName.empty())
    SaveAsMetric();
  else
    WriteMetricTo(JoinPath(metrics.MetricFolder.empty() ? "." : metrics.MetricFolder, metrics.MetricFileName));
}

std::string FileCommands::ShownMetricName() const {
  const MetricData& metrics = session_.Metrics();
  if (!MetricDisplayName.empty()) return MetricDisplayName;
  // Without metric data there is nothing to propose a name for, so an empty file name is returned
  // as it is.
  if (!metrics.MetricFileName.empty() || !metrics.Held()) return metrics.MetricFileName;
  // Created metric data: the name that opening the font looks for first,
  // so that the saved file is found with the font again.
  const FontModel& font = session_.Font();
  const std::string& fontName = font.DisplayName.empty() ? font.FontFileName : font.DisplayName;
  const std::vector<std::string> names = MetricFileNamesFor(fontName);
  return names.empty() ? std::string() : names.front();
}

void FileCommands::SaveAsMetric() {
  MetricData& metrics = session_.Metrics();
  Settings& settings = session_.Config();
  const FocusBackAtEnd focusBack(dialogs_);
  // Metric data without a file name gets the proposed name in either dialog, so the field does not
  // start empty.
  const Picked picked = PickSaveTarget(
      true, MetricSaveFolder(),
      BridgeDialogs() || metrics.MetricFileName.empty() ? ShownMetricName() : metrics.MetricFileName);
  if (picked.Path.size() <= kShortestPath) return;
  const std::string name = NameOf(picked.Path);
  // As for the font: the names change with the folder, or not at all.
  std::string displayBefore =
      std::exchange(MetricDisplayName, picked.DisplayName.size() <= 1 ? name : picked.DisplayName);
  std::string nameBefore = std::exchange(metrics.MetricFileName, name);
  // PFMSavePath keeps the choice after a failed write, while MetricFolder follows only a
  // successful one.
  settings.Paths.PFMSavePath = FolderOf(picked.Path);
  if (WriteMetricTo(picked.Path)) {
    metrics.MetricFolder = settings.Paths.PFMSavePath;
  } else {
    MetricDisplayName = std::move(displayBefore);
    metrics.MetricFileName = std::move(nameBefore);
  }
}

// --- the combined Save window ------------------------------------------------------------

void FileCommands::CheckTarget(rules::Frame& frame) {
  const std::string path = JoinPath(frame.Folder, frame.Name);
  if (bridge_.Available()) {
    // An empty name would leave only the folder to test, so it counts as not existing without
    // asking.
    frame.Exists = !frame.Name.empty() && !bridge_.FileMissing(path);
    // NoShortName marks a target that is not there yet. ShowSaveWindow recognises it later and
    // writes through a copy.
    frame.ShortName = frame.Exists ? NameOf(bridge_.BridgeShortPath()) : std::string(rules::NoShortName);
  } else {
    frame.Exists = !frame.Name.empty() && Exists(path);
    // Without a bridge there are no short names to look up, and the name is used for both.
    frame.ShortName = frame.Name;
  }
}

void FileCommands::CheckTargets(rules::Window& window) {
  // The metric frame is looked at only while enabled; the font frame is checked each time.
  if (window.Metric.Enabled) CheckTarget(window.Metric);
  CheckTarget(window.Font);
}

void FileCommands::Browse(rules::Window& window, rules::Which which) {
  const bool metric = which == rules::Which::Metric;
  rules::Frame& frame = metric ? window.Metric : window.Font;
  // The dialog starts from what the frame shows now, including a folder or name changed earlier in
  // the window.
  const Picked picked = PickSaveTarget(metric, frame.Folder, frame.Name);
  if (picked.Path.size() <= kShortestPath) return;
  const std::string name = NameOf(picked.Path);
  rules::ApplyChoice(window, which, FolderOf(picked.Path),
                     picked.DisplayName.size() > 1 ? picked.DisplayName : name, rules::FolderExistsOnDisk);
  // ApplyChoice works on the whole window, so both frames are checked again and not just the
  // browsed one.
  CheckTargets(window);
}

// Lets the user save font, metric data or both in one window and returns the window's answer, so
// the caller can tell a cancel from a save. Names and folders are taken over only after an answer
// that saves.
int FileCommands::ShowSaveWindow(int mode, std::string_view titleSuffix) {
  FontModel& font = session_.Font();
  MetricData& metrics = session_.Metrics();
  Settings& settings = session_.Config();
  const FocusBackAtEnd focusBack(dialogs_);
  rules::Window window =
      rules::Open(mode, font.DisplayName.empty() ? font.FontFileName : font.DisplayName, FontSaveFolder(),
                  ShownMetricName(), MetricSaveFolder());
  // Runs before the window appears, so that it opens with the existence and short name of its
  // targets filled in.
  CheckTargets(window);
  // Browse changes the same window object that the dialog shows and that Accept reads afterwards,
  // which is why it is captured by reference.
  const int result = dialogs_.SaveWindow(window, Titled(rules::TitleSave) + std::string(titleSuffix),
                                         [&](rules::Which which) { Browse(window, which); });
  // Any other answer leaves before the names, save folders and files are touched.
  if (result != answer::Yes && result != save_window::SaveFontOnly && result != save_window::SaveMetricsOnly)
    return result;

  const rules::Chosen chosen = rules::Accept(window);
  if (result == answer::Yes || result == save_window::SaveFontOnly) {
    const std::string captionBefore = FontCaptionFilePart(font);
    font.DisplayName = chosen.DisplayName;
    font.FontFileName = chosen.FontFileName;
    settings.Paths.PFBSavePath = chosen.PFBSavePath;
    // A target without a short name is written under its display name through the bridge, and the
    // short name it got becomes the file name. A failure leaves that name empty, so the next Save
    // of a changed font goes to SaveAs.
    if (font.FontFileName == rules::NoShortName)
      font.FontFileName = WriteThroughCopy(false, JoinPath(chosen.PFBSavePath, chosen.DisplayName));
    else
      WriteFontTo(JoinPath(chosen.PFBSavePath, chosen.FontFileName));
    font.FontFolder = chosen.PFBSavePath;
    session_.SetCaption(CaptionWithFilePart(session_.Caption(), font, captionBefore));
    if (hooks_.CaptionChanged) hooks_.CaptionChanged();
  }
  // Yes covers both files, with the font written first.
  if (result == answer::Yes || result == save_window::SaveMetricsOnly) {
    MetricDisplayName = chosen.MetricDisplayName;
    metrics.MetricFileName = chosen.MetricFileName;
    settings.Paths.PFMSavePath = chosen.PFMSavePath;
    // Same choice as for the font; an empty name after a failure makes SaveMetricFile ask for one
    // next time.
    if (metrics.MetricFileName == rules::NoShortName)
      metrics.MetricFileName = WriteThroughCopy(true, JoinPath(chosen.PFMSavePath, chosen.MetricDisplayName));
    else
      WriteMetricTo(JoinPath(chosen.PFMSavePath, chosen.MetricFileName));
    metrics.MetricFolder = chosen.PFMSavePath;
  }
  return result;
}

}  // namespace vorn
