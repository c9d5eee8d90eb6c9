// A Host that shows nothing: questions get the safe answer (No, or Cancel),
// and the diagnostics of the status line are kept for whoever wants them.
// For runs whose messages are not the user's (a repeated run, a render, a
// benchmark).
#pragma once

#include <string>
#include <utility>

#include "core/host.h"

namespace vorn {

// The answer a question gets when nobody may answer it.
inline int SafeAnswer(int style) {
  switch (style & mb::ButtonMask) {
    case mb::YesNo:
      return answer::No;
    case mb::YesNoCancel:
    case mb::OkCancel:
    case mb::RetryCancel:
      return answer::Cancel;
    case mb::AbortRetryIgnore:
      return answer::Abort;
    default:
      return answer::Ok;
  }
}

class QuietHost : public Host {
 public:
  int MessageBox(std::string_view, int style, std::string_view) override { return SafeAnswer(style); }
  std::optional<std::string> InputBox(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void SetStatus(std::string_view text) override {
    status_ = std::string(text);
    if (!status_.empty() && status_.front() == ' ') diagnostics_ += status_ + "\n";
  }
  std::string Status() const override { return status_; }
  void SetCaption(std::string_view) override {}
  void ShowProgress(std::string_view) override {}
  void SetProgress(std::string_view, std::string_view) override {}
  void HideProgress() override {}
  void Beep() override {}
  void SetHourglass(bool) override {}
  void Wait(int) override {}

  // The diagnostics so far, once each as they came.
  std::string TakeDiagnostics() { return std::exchange(diagnostics_, {}); }

 private:
  std::string status_;
  std::string diagnostics_;
};

}  // namespace vorn
