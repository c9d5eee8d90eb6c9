// The File commands over a session with a new font (NONAME.PFB in a folder
// of its own), fake dialogs and the bridge emulated in process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/file_commands.h"
#include "app/session.h"
#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/new_font.h"
#include "tests/app/fake_bridge.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {

// Answers every dialog as told and records what was asked.
class FakeDialogs : public FileDialogs {
 public:
  std::string SystemDialog(const SystemDialogRequest& request) override {
    requests.push_back(request);
    return systemChoice;
  }
  // The long-name query runs before the result is returned, as if asked while the dialog is still
  // open, so its bridge start comes ahead of whatever Open does with the result. With no query
  // set, or an empty askLongName, nothing is asked.
  EnhancedOpenResult EnhancedOpen(const std::string& folder, const LongNameQuery& longName) override {
    enhancedFolders.push_back(folder);
    if (longName && !askLongName.empty()) longNames.push_back(longName(askLongName));
    return enhancedResult;
  }
  int SaveWindow(save_window_rules::Window& window, const std::string& title,
                 const std::function<void(save_window_rules::Which)>& browse) override {
    titles.push_back(title);
    // Copied before beforeAnswer runs, so shown keeps the window as the caller passed it, without
    // the changes the callback or its browse calls make.
    shown.push_back(window);
    if (beforeAnswer) beforeAnswer(window, browse);
    return saveAnswer;
  }
  void LaunchNew(const std::string& path) override { launched.push_back(path); }
  void RestoreFocus() override { ++focusRestored; }

  std::string systemChoice;
  EnhancedOpenResult enhancedResult;
  // Cancel unless a test sets another answer, so a save window that a test did not prepare for
  // writes nothing.
  int saveAnswer = answer::Cancel;
  std::function<void(save_window_rules::Window&, const std::function<void(save_window_rules::Which)>&)> beforeAnswer;
  std::vector<SystemDialogRequest> requests;
  std::vector<std::string> enhancedFolders;
  std::string askLongName;  // asked from inside the enhanced dialog
  std::vector<std::string> longNames;
  std::vector<std::string> titles;
  std::vector<save_window_rules::Window> shown;
  std::vector<std::string> launched;
  int focusRestored = 0;
};

class FileCommandsRig : public testing::Test {
 protected:
  FileCommandsRig()
      : env_("XDG_RUNTIME_DIR", runtime_.path().c_str()),
        emulation_(runner_),
        bridge_(runner_, host_, "/opt/vorn/dlgprx32"),
        commands_(session_, host_, bridge_, dialogs_) {
    // CreateNewFont comes first; the folder and names set after it give Save a real target,
    // NONAME.PFB inside files_.
    CreateNewFont(session_.Font(), host_);
    session_.Font().FontFolder = files_.path();
    session_.Font().FontFileName = "NONAME.PFB";
    session_.Font().DisplayName = "NONAME.PFB";
    session_.Config().Main.CreateBackup = 1;
  }
  FontModel& Font() { return session_.Font(); }

  // Members are built in the order declared here, whatever the constructor lists: runtime_ must
  // exist before env_ takes its path, and runner_, host_, bridge_, session_ and dialogs_ before
  // the objects they are passed to. Destruction runs backwards, so env_ goes before the folder it
  // names.
  TempDir runtime_;
  TempDir files_;
  ScopedEnv env_;
  ScriptedHost host_;
  FakeRunner runner_;
  BridgeEmulation emulation_;
  Bridge bridge_;
  EditorSession session_;
  FakeDialogs dialogs_;
  FileCommands commands_;
};

}  // namespace vorn::test
