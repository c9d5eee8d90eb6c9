// What every fuzz target shares: a host that answers every question without
// a screen (the answers taken from a byte of the input, so that both paths
// of a question are reached), a private folder for the file-based readers,
// and a small cursor over the input's leading control bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/host.h"

namespace vorn::fuzz {

class FuzzHost : public Host {
 public:
  // answerBits: bit i answers the i-th question (cyclically): set is the
  // positive answer (Yes, Ok), clear the negative one (No, Cancel).
  // abortOnEventsCall: DoEvents sets AbortRequested on this call (1-based); 0 never.
  explicit FuzzHost(std::uint8_t answerBits = 0, int abortOnEventsCall = 0)
      : answerBits_(answerBits), abortOnEventsCall_(abortOnEventsCall) {}

  int MessageBox(std::string_view text, int style, std::string_view title) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  void SetStatus(std::string_view text) override;
  std::string Status() const override { return status_; }
  void SetCaption(std::string_view) override {}
  void ShowProgress(std::string_view) override {}
  void SetProgress(std::string_view, std::string_view) override {}
  void HideProgress() override {}
  bool DoEvents() override;
  void Beep() override {}
  void SetHourglass(bool) override {}
  void Wait(int) override {}

  int Questions() const { return questions_; }

 private:
  bool NextBit();

  std::uint8_t answerBits_;
  int abortOnEventsCall_;
  int questions_ = 0;
  int eventsCalls_ = 0;
  std::string status_;
};

// A private folder for one input's files: mode 0700 under $TMPDIR (or
// /tmp), removed with everything in it when the run ends. One per run, as
// libFuzzer ends the process without running destructors of statics.
class InputFolder {
 public:
  InputFolder();
  ~InputFolder();
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes bytes as name into the folder (never through a link); the path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

// The input's leading control bytes, then the rest. Past the end every byte reads 0.
class InputCursor {
 public:
  InputCursor(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t Byte() {
    if (pos_ >= bytes_.size()) return 0;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::string_view Rest() const { return pos_ < bytes_.size() ? bytes_.substr(pos_) : std::string_view{}; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Stops the process with a message: a fuzz target's own check found the
// engine breaking a promise of its interface (libFuzzer records the input).
[[noreturn]] void Violation(std::string_view what);

}  // namespace vorn::fuzz
