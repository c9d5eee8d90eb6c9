// The Host of vorn-cli: messages on stderr, questions answered by --yes or
// --no (the safe answer otherwise, said on stderr), progress as one
// self-overwriting line on a terminal.
#pragma once

#include <string>

#include "cli/cli_progress.h"
#include "core/host.h"

namespace vorn::cli {

enum class Answering { Safe, Yes, No };

class CliHost : public Host {
 public:
  // quiet: no progress line even on a terminal (--quiet).
  explicit CliHost(Answering answering = Answering::Safe, bool quiet = false);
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
  // Whether a progress line is drawn: stderr is a terminal and no --quiet.
  bool ShowsProgress() const { return showsProgress_; }

 private:
  Answering answering_;
  std::string status_;
  std::string caption_;
  bool showsProgress_ = false;
  bool sawMessage_ = false;
  // The engine's progress window, as the line.
  CliProgress progress_;
  std::string progressCaption_;
};

}  // namespace vorn::cli
