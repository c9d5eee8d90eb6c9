// The editor's side of the dialog bridge dlgprx32: starting it for one job,
// waiting for it while the window keeps running, and reading its answer
// from the answer file in the private temporary folder.
#pragma once

#include <string>
#include <vector>

namespace vorn {

class Host;

// Starts a program and tells whether it still runs. The editor implements
// it with QProcess, tests with a fake or a spawned process.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts program with the arguments, no shell in between. dialog: the
  // job shows a window of its own. False when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments, bool dialog) = 0;
  // Whether the started process has not ended yet.
  virtual bool Running() = 0;
  // The windows that started a dialog job are disabled until it ends.
  virtual void SetCallerEnabled(bool enabled) { (void)enabled; }
};

// The bridge's options (its command-line contract).
namespace bridge_option {
inline constexpr const char* Copy = "-c";
inline constexpr const char* Open = "-o";
inline constexpr const char* SaveFont = "-s";
inline constexpr const char* SaveMetric = "-m";
}  // namespace bridge_option

// Waits of the protocol, in milliseconds.
namespace bridge_wait {
inline constexpr int Poll = 50;            // between looks at the running bridge
inline constexpr int AnswerLimit = 3000;   // for the answer file after the end
inline constexpr int Settle = 150;         // once the answer file is there
inline constexpr int LockedRetry = 300;    // the file is still held
inline constexpr int LockedTries = 20;     // then the answer counts as missing
}  // namespace bridge_wait

class Bridge {
 public:
  // programPath: dlgprx32 in the program's folder. onWin31: the bridge is
  // never started; name queries become a look at the file's length.
  Bridge(ProcessRunner& runner, Host& host, std::string programPath, bool onWin31 = false);

  // Deletes the answer file (errors ignored).
  void BridgePrepare();
  // Waits for the answer file and reads it; the length of BridgeShortPath
  // (0: cancelled or no answer).
  int BridgeCollect();
  // One job: the arguments are passed as they are (paths need no quotes,
  // no shell sees them). Waits for the bridge's end, letting events run,
  // then collects the answer, except for the copy job. Returns the length
  // of BridgeShortPath.
  int RunBridge(const std::vector<std::string>& arguments, bool dialog);

  // Whether path names no file. On Windows 3.1 a file of length 0 counts
  // as missing; otherwise a name query (also sets the answers).
  bool FileMissing(const std::string& path);
  // Copies from to to through the bridge's copy job. When the bridge
  // cannot be started, the file is copied here, so a backup is never lost
  // to a missing program. True when to exists afterwards.
  bool Copy(const std::string& from, const std::string& to);

  const std::string& BridgeShortPath() const { return shortPath_; }
  const std::string& BridgeLongName() const { return longName_; }
  // The answer file's full path; empty when the private folder is refused.
  static std::string AnswerFilePath();
  bool Available() const { return !onWin31_; }
  const std::string& ProgramPath() const { return programPath_; }

 private:
  ProcessRunner& runner_;
  Host& host_;
  std::string programPath_;
  bool onWin31_;
  std::string shortPath_;
  std::string longName_;
};

// A unique name for a temporary file in the private temporary folder,
// beginning "VOR"; the file is created to reserve the name and deleted
// again. Empty when the folder is refused.
std::string TempFileName();

}  // namespace vorn
