/*
 * Answers the engine's dialogs from the bits of one byte and puts input bytes on disk in a
 * temporary folder. Questions draw on one shared bit counter, so an answer depends on how many
 * bits were used before it. The folder's constructor registers its path in a file-level pointer,
 * which the destructor clears and the failure routine uses to clean up before aborting.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vorn::fuzz {

bool FuzzHost::NextBit() {
  const bool bit = (answerBits_ >> (questions_ % 8)) & 1;
  ++questions_;
  return bit;
}

int FuzzHost::MessageBox(std::string_view, int style, std::string_view) {
  switch (style & mb::ButtonMask) {
    case mb::OkCancel:
      return NextBit() ? answer::Ok : answer::Cancel;
    case mb::AbortRetryIgnore:
      // Never Retry: a silent host would retry the same failure for ever.
      return NextBit() ? answer::Ignore : answer::Abort;
    // Takes one bit for Yes, otherwise a second: starting at bit 0, answer bits 0x02 read clear
    // then set and give No, and the next question starts at bit 2.
    case mb::YesNoCancel: {
      const bool first = NextBit();
      if (first) return answer::Yes;
      return NextBit() ? answer::No : answer::Cancel;
    }
    case mb::YesNo:
      return NextBit() ? answer::Yes : answer::No;
    case mb::RetryCancel:
      return answer::Cancel;
    default:
      return answer::Ok;
  }
}

std::optional<std::string> FuzzHost::InputBox(std::string_view, std::string_view, std::string_view defaultText) {
  if (NextBit()) return std::string(defaultText);
  return std::nullopt;
}

void FuzzHost::SetStatus(std::string_view text) {
  // Appended diagnostics could grow without end over a long run; the tail
  // is all that matters for PostInfo and AppendStatus.
  constexpr std::size_t keep = 4096;
  status_.assign(text.size() > keep ? text.substr(text.size() - keep) : text);
}

bool FuzzHost::DoEvents() {
  ++eventsCalls_;
  // Equality makes the request on one call only; later calls just report the flag.
  if (abortOnEventsCall_ > 0 && eventsCalls_ == abortOnEventsCall_) SetAbortRequested(true);
  return AbortRequested();
}

namespace {
// The folder of the run in progress, so that a failed check leaves nothing behind.
const std::string* currentFolder = nullptr;
}  // namespace

InputFolder::InputFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside pattern, so the path is copied only afterwards.
  if (!mkdtemp(pattern.data())) Violation("cannot make the input folder");
  path_ = pattern;
  currentFolder = &path_;
}

InputFolder::~InputFolder() {
  if (currentFolder == &path_) currentFolder = nullptr;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string InputFolder::Write(std::string_view name, std::string_view bytes) const {
  std::string path = path_ + "/" + std::string(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Violation("cannot write the input file");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may be short, so the loop resumes at done; a zero result counts as failure rather
    // than looping endlessly.
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) Violation("cannot write the input file");
    done += static_cast<std::size_t>(wrote);
  }
  close(fd);
  return path;
}

void Violation(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  // abort runs no destructors, so the folder has to be removed here.
  if (currentFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(*currentFolder, ignored);
  }
  std::abort();
}

}  // namespace vorn::fuzz
