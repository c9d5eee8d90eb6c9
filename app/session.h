// The editor session: the open font, the settings and the state of the
// main window that is not a widget (mode, focus, menu groups, temporary
// files). The window owns one; nothing here is global.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/listing_state.h"
#include "app/menu_groups.h"
#include "app/open_font.h"
#include "app/save_check.h"
#include "app/settings.h"
#include "app/temp_files.h"
#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "metrics/metric_data.h"

namespace vorn {

class Bridge;
class Host;

// The system the program runs on, as the Windows version test would see it.
// Never plain Windows 3.1, so the dialog bridge may be used; the NT family
// decides how the two import entries follow the mode.
struct PlatformFlags {
  bool OnWin31 = false;
  bool OnNT = true;
};

enum class EditorMode { FontEditor, MetricsEditor };

class EditorSession {
 public:
  // Reads the font named by FontFolder / FontFileName; reopen: the current
  // font again, keeping its metric file.
  using FontReader = std::function<ReadOutcome(EditorSession& session, Host& host, bool reopen)>;

  explicit EditorSession(PlatformFlags platform = {});

  FontModel& Font() { return font_; }
  const FontModel& Font() const { return font_; }
  // The metric data of the open font.
  MetricData& Metrics() { return metrics_; }
  const MetricData& Metrics() const { return metrics_; }
  // The listing line shown and the code-cursor memories.
  ListingState& Listing() { return listing_; }
  const ListingState& Listing() const { return listing_; }
  Settings& Config() { return settings_; }
  const Settings& Config() const { return settings_; }
  const PlatformFlags& Platform() const { return platform_; }

  // --- start-up ------------------------------------------------------------
  // Notes the folder the program was started in, reads the settings file and
  // makes PFBOpenPath the current folder.
  void LoadStartupSettings(const std::string& settingsPath);
  const std::string& SettingsFilePath() const { return settingsPath_; }
  const std::string& LaunchFolder() const { return launchFolder_; }
  std::mt19937& Random() { return random_; }

  // The command line: what to do with it, and whether -K was given.
  StartRequest HandleCommandLine(std::string_view tail, Host& host, bool* metricsEditor);
  // The dialog bridge the command line asks for a name it cannot open
  // directly; none until the window sets one.
  void SetBridge(Bridge* bridge) { bridge_ = bridge; }
  Bridge* DialogBridge() const { return bridge_; }

  // --- the font --------------------------------------------------------------
  // The one way a font file is opened: the folder is the part before the
  // last "/" ("." without one), then the reader runs (OpenFontFile with the
  // reading library, unless another reader was set).
  ReadOutcome OpenFont(const std::string& path, Host& host);
  // Reads the current font file again, keeping its metric file.
  ReadOutcome ReopenFont(Host& host);
  void SetFontReader(FontReader reader) { reader_ = std::move(reader); }
  // The open command around the PFB reader, which readFont runs: the
  // caption, the metric file (forgotten unless reopen), which file the name
  // leads to (ResolveOpenTarget), and after a complete read the metric data
  // (LoadMetricData); a read that started drops the old metric data.
  ReadOutcome OpenFontFile(Host& host, bool reopen, const std::function<ReadOutcome()>& readFont);
  // The metrics subsystem's procedures (PFM, created metric data, kern tables).
  MetricSteps& MetricProcedures() { return metricSteps_; }
  // The kern lists into the metric data's image, while metric data is held.
  void StoreKernTables();
  VornDll& Library() { return library_; }
  bool FontLoaded() const { return !font_.FontListing.empty(); }
  // Whether metric data (the PfmImage) is held.
  bool MetricDataHeld() const { return metrics_.Held(); }

  // The main window's caption: the font's, AppTitle until a font names one.
  std::string Caption() const;
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

  // --- modes -----------------------------------------------------------------
  EditorMode Mode() const { return mode_; }
  bool InMetricsEditor() const { return mode_ == EditorMode::MetricsEditor; }
  // Switch the mode's engine state: the import entries' groups and the hint
  // display. False when already in that mode.
  bool EnterMetricsEditor();
  bool LeaveMetricsEditor();
  // Whether hints are drawn: off in the metrics editor, else the check mark.
  bool HintDisplay() const { return hintDisplay_; }
  // The "&Hinting" entry was toggled; in the metrics editor hints stay off.
  void HintingToggled() { hintDisplay_ = settings_.View.Hinting != 0 && !InMetricsEditor(); }

  // --- focus protocol and menu groups ------------------------------------------
  void CodeBoxReceivedFocus();
  void ListingReceivedFocus();
  bool CodeBoxHasFocus() const { return codeBoxHasFocus_; }
  MenuGroups& Groups() { return groups_; }
  const MenuGroups& Groups() const { return groups_; }

  // --- saving and closing -------------------------------------------------------
  int SaveCheck(Host& host, const SaveCheckActions& actions);
  TempFileMask& TempFiles() { return tempFiles_; }
  // Deletes the temporary files the mask names, with the two that closing
  // always adds, from the private temporary folder.
  int DeleteTempFilesOnClose();

  // --- the about window ---------------------------------------------------------
  // The next Ctrl+Alt message: a random entry, never the previous one.
  std::string NextAboutMessage();
  int LastAboutMessage() const { return lastAboutMessage_; }

 private:
  ReadOutcome Read(Host& host, bool reopen);

  PlatformFlags platform_;
  FontModel font_;
  MetricData metrics_;
  ListingState listing_;
  std::string caption_;
  Settings settings_;
  std::string settingsPath_;
  std::string launchFolder_;
  std::mt19937 random_;
  VornDll library_;
  MetricSteps metricSteps_;
  FontReader reader_;
  EditorMode mode_ = EditorMode::FontEditor;
  bool hintDisplay_ = false;
  bool codeBoxHasFocus_ = false;
  MenuGroups groups_;
  TempFileMask tempFiles_;
  int lastAboutMessage_ = -1;
  Bridge* bridge_ = nullptr;
};

}  // namespace vorn
