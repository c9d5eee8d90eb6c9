// A Host for tests: records every message, status text and progress call,
// answers questions from a queue, and never really waits.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/host.h"

namespace vorn::test {

struct RecordedMessage {
  std::string text;
  int style = 0;
  std::string title;
};

class ScriptedHost : public Host {
 public:
  int MessageBox(std::string_view text, int style, std::string_view title) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  void SetStatus(std::string_view text) override;
  std::string Status() const override { return status; }
  void SetCaption(std::string_view text) override { caption = std::string(text); }
  void SetTaskTitle(std::string_view text) override { taskTitle = std::string(text); }
  void ShowProgress(std::string_view text) override;
  void SetProgress(std::string_view step, std::string_view counter) override;
  void HideProgress() override { progressVisible = false; }
  void SetProgressBar(double fraction) override { progressBar.push_back(fraction); }
  bool DoEvents() override;
  void Beep() override { ++beeps; }
  void SetHourglass(bool on) override { hourglass = on; }
  void Wait(int milliseconds) override { waitedMs += milliseconds; }

  // Answers for questions, taken in order; Cancel (or No for YesNo) when empty.
  std::deque<int> answers;
  std::deque<std::optional<std::string>> inputs;
  // Sets AbortRequested on the n-th DoEvents call (1-based); 0 never.
  int abortOnEventsCall = 0;

  std::vector<RecordedMessage> messages;
  std::vector<std::string> statusHistory;
  std::string status;
  std::string caption;
  std::string taskTitle;
  std::vector<std::string> progressSteps;
  bool progressVisible = false;
  std::vector<double> progressBar;
  int eventsCalls = 0;
  int beeps = 0;
  int waitedMs = 0;
  bool hourglass = false;

  // The texts of all messages, for simple assertions.
  std::vector<std::string> MessageTexts() const;
};

}  // namespace vorn::test
