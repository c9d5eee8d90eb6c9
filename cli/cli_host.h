// The Host of vorn-cli: messages on stderr, questions answered by --yes or
// --no (the safe answer otherwise, said on stderr), progress as one
// self-overwriting line on a terminal.
#pragma once

#include <string>

#include "core/host.h"

namespace vorn::cli {

enum class Answering { Safe, Yes, No };

class CliHost : public Host {
 public:
  explicit CliHost(Answering answering = Answering::Safe);
  ~CliHost() override;

  int MessageBox(std::string_view text, int style, std::string_view title) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  void SetStatus(std::string_view text) override;
  std::string Status() const override { return status_; }
  void SetCaption(std::string_view caption) override;
  void ShowProgress(std::string_view caption) override;
  void SetProgress(std::string_view step, std::string_view counter) override;
  void HideProgress() override;
  void Beep() override {}
  void SetHourglass(bool) override {}
  void Wait(int) override {}

  // Diagnostics (status texts that begin with a blank) seen during the run.
  bool SawMessage() const { return sawMessage_; }

 private:
  void ClearProgressLine();

  Answering answering_;
  std::string status_;
  std::string caption_;
  bool terminal_ = false;
  bool progressShown_ = false;
  bool sawMessage_ = false;
};

}  // namespace vorn::cli
