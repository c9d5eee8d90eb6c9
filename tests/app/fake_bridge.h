// A stand-in for the dialog bridge's process: it records each start and,
// like the real program, leaves its answer in the private temporary folder.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bridge.h"
#include "core/paths.h"

namespace vorn::test {

// Writes the answer file as the bridge does: two lines ended by CR LF.
inline void WriteBridgeAnswer(const std::string& bytes) {
  FileDescriptor file = OpenPrivateFile("~DLGPRX.TMP", O_WRONLY | O_CREAT | O_TRUNC);
  if (file) (void)!::write(file.Get(), bytes.data(), bytes.size());
}

class FakeRunner : public ProcessRunner {
 public:
  struct Start_ {
    std::string program;
    std::vector<std::string> arguments;
    bool dialog = false;
  };
  bool Start(const std::string& program, const std::vector<std::string>& arguments, bool dialog) override {
    starts.push_back({program, arguments, dialog});
    if (!startable) return false;
    pollsLeft = runningPolls;
    if (onStart) onStart(arguments);
    return true;
  }
  bool Running() override {
    ++polls;
    if (pollsLeft > 0) {
      --pollsLeft;
      return true;
    }
    return false;
  }
  void SetCallerEnabled(bool enabled) override { enabledHistory.push_back(enabled); }

  // What the bridge does for a start (write an answer, copy ...).
  std::function<void(const std::vector<std::string>&)> onStart;
  bool startable = true;
  int runningPolls = 2;
  int pollsLeft = 0;
  int polls = 0;
  std::vector<Start_> starts;
  std::vector<bool> enabledHistory;
};

}  // namespace vorn::test

namespace vorn::test {

// The bridge's jobs done in process, as the program does them: name
// queries, copies, and dialogs that "choose" dialogChoice (empty: Cancel;
// a Save dialog leaves the chosen file, created empty when missing).
class BridgeEmulation {
 public:
  explicit BridgeEmulation(FakeRunner& runner) {
    runner.onStart = [this](const std::vector<std::string>& args) { Run(args); };
  }
  std::string dialogChoice;
  std::vector<std::vector<std::string>> jobs;

 private:
  static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  void Run(const std::vector<std::string>& args) {
    jobs.push_back(args);
    if (args.empty()) return;
    const std::string& job = args[0];
    if (job == "-c") {
      if (args.size() >= 3) {
        std::error_code ec;
        std::filesystem::copy_file(args[1], args[2], std::filesystem::copy_options::overwrite_existing, ec);
      }
      return;
    }
    if (job == "-o" || job == "-s" || job == "-m") {
      if (dialogChoice.empty()) {
        WriteBridgeAnswer("\x01\r\n\x01\r\n");
        return;
      }
      if (job != "-o" && !std::filesystem::exists(dialogChoice)) {
        FileDescriptor created(::open(dialogChoice.c_str(), O_WRONLY | O_CREAT, 0644));
      }
      WriteBridgeAnswer(dialogChoice + "\r\n" + NameOf(dialogChoice) + "\r\n");
      return;
    }
    if (std::filesystem::exists(job))
      WriteBridgeAnswer(job + "\r\n" + NameOf(job) + "\r\n");
    else
      WriteBridgeAnswer("\r\n\r\n");
  }
};

}  // namespace vorn::test
