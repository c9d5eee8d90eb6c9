#include "app/session.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/about_messages.h"
#include "app/engine_settings.h"
#include "app/settings_file.h"
#include "core/app_title.h"
#include "core/host.h"
#include "core/paths.h"
#include "metrics/create_metric_data.h"
#include "metrics/pfm_file.h"

namespace vorn {

namespace {

std::string CurrentFolder() {
  std::error_code ec;
  auto folder = std::filesystem::current_path(ec);
  return ec ? std::string(".") : folder.string();
}

// folder as an absolute path ("." and relative folders are the current one's).
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(folder.empty() ? std::string(".") : folder, ec);
  if (ec) return folder;
  std::string path = absolute.lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The PFB reader with the reading library, loaded on first use.
ReadOutcome ReadWithLibrary(EditorSession& session, Host& host, bool reopen) {
  if (!session.Library().Load(host)) return ReadOutcome{};
  return session.OpenFontFile(host, reopen, [&] {
    return ReadFont(session.Font(), ReaderSettingsFrom(session.Config()), host, session.Library());
  });
}

}  // namespace

EditorSession::EditorSession(PlatformFlags platform)
    : platform_(platform),
      random_(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count() ^
          std::chrono::system_clock::now().time_since_epoch().count())),
      reader_(ReadWithLibrary),
      // Import kerning starts hidden, or on the NT family visible but disabled.
      groups_(menu_group::All & ~menu_group::ImportKerning) {
  launchFolder_ = CurrentFolder();
  // The PFM beside the font, checked against the font's name.
  metricSteps_.ReadPfm = [this](MetricData& metrics, const std::string& path, Host& host) {
    return vorn::ReadPfm(metrics, &font_.FontNameText, path, PfmReadSettings{settings_.Main.FixAnswer}, host) !=
           pfm_status::Ignored;
  };
  metricSteps_.CreateMetricData = [](MetricData& metrics, const FontModel& font, Host& host) {
    vorn::CreateMetricData(metrics, font, host);
  };
  metricSteps_.StoreKernTables = [](MetricData& metrics) { vorn::StoreKernTables(metrics); };
}

void EditorSession::LoadStartupSettings(const std::string& settingsPath) {
  // A relative name on the command line means the folder we were started
  // in, not the folder of the last opened font.
  launchFolder_ = CurrentFolder();
  settingsPath_ = settingsPath;
  LoadSettings(settings_, settingsPath_);
  ApplyStartupFolder(settings_);
  hintDisplay_ = settings_.View.Hinting != 0;
}

StartRequest EditorSession::HandleCommandLine(std::string_view tail, Host& host, bool* metricsEditor) {
  const CommandLine line = ParseCommandLine(tail);
  if (metricsEditor) *metricsEditor = line.MetricsEditor;
  return ResolveCommandLine(line, platform_.OnWin31, launchFolder_, host, bridge_);
}

ReadOutcome EditorSession::OpenFont(const std::string& path, Host& host) {
  std::string folder, name;
  SplitPath(path, folder, name);
  // A file that is not read (missing, empty, a dot matrix file) leaves the
  // open font in the window: it keeps its own name, or a save would write it
  // over the file that was asked for.
  std::string folderBefore = std::exchange(font_.FontFolder, folder.empty() ? "." : folder);
  std::string nameBefore = std::exchange(font_.FontFileName, name);
  std::string displayBefore = std::exchange(font_.DisplayName, name);
  ReadOutcome outcome = Read(host, false);
  if (outcome.kind == ReadOutcome::NotRead || outcome.kind == ReadOutcome::OpenDotMatrix) {
    font_.FontFolder = std::move(folderBefore);
    font_.FontFileName = std::move(nameBefore);
    font_.DisplayName = std::move(displayBefore);
  }
  return outcome;
}

ReadOutcome EditorSession::ReopenFont(Host& host) { return Read(host, true); }

ReadOutcome EditorSession::Read(Host& host, bool reopen) {
  if (!reader_) return ReadOutcome{};
  ReadOutcome outcome = reader_(*this, host, reopen);
  if (outcome.kind == ReadOutcome::Done || outcome.kind == ReadOutcome::Stopped ||
      outcome.kind == ReadOutcome::Aborted) {
    // The open folders are the folders of the files last read, kept whole
    // so that the saved settings lead the next start there.
    settings_.Paths.PFBOpenPath = AbsoluteFolder(font_.FontFolder);
    if (!metrics_.MetricFolder.empty()) settings_.Paths.PFMOpenPath = AbsoluteFolder(metrics_.MetricFolder);
  }
  return outcome;
}

ReadOutcome EditorSession::OpenFontFile(Host& host, bool reopen, const std::function<ReadOutcome()>& readFont) {
  // What a read that does not start leaves as it was: the open font's
  // caption and metric file.
  std::string captionBefore = std::exchange(caption_, std::string(AppTitle));
  std::string metricFolderBefore = metrics_.MetricFolder;
  std::string metricNameBefore = metrics_.MetricFileName;
  const auto notStarted = [&](ReadOutcome outcome) {
    caption_ = std::move(captionBefore);
    host.SetCaption(Caption());
    metrics_.MetricFolder = std::move(metricFolderBefore);
    metrics_.MetricFileName = std::move(metricNameBefore);
    return outcome;
  };
  host.SetCaption(AppTitle);
  if (!reopen) {
    metrics_.MetricFolder.clear();
    metrics_.MetricFileName.clear();
  }
  switch (ResolveOpenTarget(font_, metrics_, host)) {
    case OpenTarget::Font:
      break;
    case OpenTarget::Nothing:
      return notStarted(ReadOutcome{});
    case OpenTarget::DotMatrix: {
      ReadOutcome outcome;
      outcome.kind = ReadOutcome::OpenDotMatrix;
      outcome.dotMatrixPath = JoinPath(font_.FontFolder, font_.FontFileName);
      return notStarted(std::move(outcome));
    }
  }

  // The caption takes the FullName line of this reading only.
  std::optional<std::string> fullNameBefore = std::exchange(font_.FullNameText, std::nullopt);
  ReadOutcome outcome = readFont();
  if (outcome.kind != ReadOutcome::Done && outcome.kind != ReadOutcome::Stopped &&
      outcome.kind != ReadOutcome::Aborted) {
    font_.FullNameText = std::move(fullNameBefore);
    return notStarted(std::move(outcome));
  }
  caption_ = FontCaption(font_);
  listing_.Reset();
  // A read that started replaced the old font, and its metric data with it.
  metrics_.Drop();
  if (outcome.kind == ReadOutcome::Done && LoadMetricData(font_, metrics_, host, metricSteps_))
    host.SetStatus(outcome.finalStatus);
  return outcome;
}

void EditorSession::StoreKernTables() {
  if (metrics_.Held() && metricSteps_.StoreKernTables) metricSteps_.StoreKernTables(metrics_);
}

std::string EditorSession::Caption() const { return caption_.empty() ? std::string(AppTitle) : caption_; }

bool EditorSession::EnterMetricsEditor() {
  if (mode_ == EditorMode::MetricsEditor) return false;
  mode_ = EditorMode::MetricsEditor;
  // The NT family keeps both import entries visible and swaps which is enabled.
  if (platform_.OnNT) groups_.Disable(menu_group::ImportEncoding);
  groups_.Enable(menu_group::ImportKerning);
  hintDisplay_ = false;
  return true;
}

bool EditorSession::LeaveMetricsEditor() {
  if (mode_ == EditorMode::FontEditor) return false;
  mode_ = EditorMode::FontEditor;
  groups_.Enable(menu_group::ImportEncoding);
  groups_.Disable(menu_group::ImportKerning);
  hintDisplay_ = settings_.View.Hinting != 0;
  return true;
}

void EditorSession::CodeBoxReceivedFocus() {
  codeBoxHasFocus_ = true;
  groups_.Disable(menu_group::CodeBoxFocus);
}

void EditorSession::ListingReceivedFocus() {
  groups_.Enable(menu_group::ListingFocus);
  codeBoxHasFocus_ = false;
}

int EditorSession::SaveCheck(Host& host, const SaveCheckActions& actions) {
  return RunSaveCheck(font_, metrics_, settings_, host, actions);
}

int EditorSession::DeleteTempFilesOnClose() {
  tempFiles_.Mark(temp_file::OnClose);
  return DeleteTempFiles(tempFiles_.Bits(), PrivateTempFolder());
}

std::string EditorSession::NextAboutMessage() {
  lastAboutMessage_ = PickAboutMessage(random_, lastAboutMessage_);
  return AboutMessage(lastAboutMessage_, RunningSystemMode());
}

}  // namespace vorn
