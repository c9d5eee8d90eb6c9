// The engine's only way to the screen. The editor implements it with
// widgets, vorn-cli with stderr, tests with a scripted host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Windows message-box styles and answer codes; every caller speaks these.
namespace mb {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int ButtonMask = 15;
inline constexpr int IconStop = 16;
inline constexpr int IconQuestion = 32;
inline constexpr int IconExclamation = 48;
inline constexpr int IconInformation = 64;
inline constexpr int IconMask = 0xF0;
inline constexpr int DefButton2 = 256;
inline constexpr int DefButton3 = 512;
}  // namespace mb

namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace answer

class Host {
 public:
  virtual ~Host() = default;

  // A message box or question; returns the answer code. An empty title
  // means the program's task title.
  virtual int MessageBox(std::string_view text, int style = mb::Ok, std::string_view title = {}) = 0;
  // An input box; nullopt when cancelled.
  virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                              std::string_view defaultText) = 0;

  // The status line. Diagnostics begin with a blank.
  virtual void SetStatus(std::string_view text) = 0;
  virtual std::string Status() const = 0;
  void AppendStatus(std::string_view text) { SetStatus(Status() + std::string(text)); }
  // An informational text leaves a diagnostic in place.
  void PostInfo(std::string_view text) {
    const std::string current = Status();
    if (current.empty() || current.front() != ' ') SetStatus(text);
  }

  // The main window's caption and the task title.
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetTaskTitle(std::string_view title) { (void)title; }

  // The progress window: caption, the step line and the counter line.
  virtual void ShowProgress(std::string_view caption) = 0;
  virtual void SetProgress(std::string_view step, std::string_view counter) = 0;
  virtual void HideProgress() = 0;
  // The progress window's bar, from 0 to 1; hosts without a bar ignore it.
  virtual void SetProgressBar(double fraction) { (void)fraction; }

  // Let the window process its events; returns AbortRequested.
  virtual bool DoEvents() { return abortRequested_; }
  virtual void Beep() = 0;
  virtual void SetHourglass(bool on) = 0;
  // The program's short waits ("the program waits two seconds").
  virtual void Wait(int milliseconds) = 0;

  // Busy and AbortRequested: the protocol long operations share.
  bool Busy() const { return busy_ != 0; }
  void SetBusy(bool on) {
    const bool was = busy_ != 0;
    busy_ = on ? 1 : 0;
    if (was != on) BusyChanged(on);
  }
  bool AbortRequested() const { return abortRequested_; }
  void SetAbortRequested(bool on) { abortRequested_ = on; }

 protected:
  // A long operation began or ended (the window follows it: its menu, and
  // an Esc that arrives after the end).
  virtual void BusyChanged(bool on) { (void)on; }

 private:
  int busy_ = 0;
  bool abortRequested_ = false;
};

// Sets Busy for one long operation and clears it at the end, however it ends.
class BusyScope {
 public:
  explicit BusyScope(Host& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Host& host_;
};

}  // namespace vorn
