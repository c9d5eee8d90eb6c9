/*
 * Answers the engine's questions from a mode fixed at construction, and sorts its status texts
 * into diagnostics and progress. Messages go out through Err, which takes the progress line away
 * first; progress texts pass through the one CliProgress held here, which draws nothing unless
 * showsProgress_ is true. Message boxes and diagnostics both set sawMessage_, which is never
 * reset.
 */
#include "cli/cli_host.h"

#include <unistd.h>

#include <cstdio>

#include "cli/cli_output.h"
#include "core/app_title.h"
#include "core/quiet_host.h"

namespace vorn::cli {

namespace {

// Message texts separate paragraphs with LF pairs; on a terminal one line reads
// better. The engine's texts are Latin-1 (the acute accents around PostScript
// names); stderr gets UTF-8.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // A run of line ends becomes one blank, with none at the start: "A\n\nB" gives "A B".
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (u >= 0x80) {
      // Latin-1 codes equal their Unicode code points, so two UTF-8 bytes are enough: 0xB4 becomes
      // 0xC2 0xB4.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

// showsProgress_ must stay declared before progress_, which is built from it.
CliHost::CliHost(Answering answering, bool quiet)
    : answering_(answering),
      showsProgress_(!quiet && isatty(STDERR_FILENO) != 0),
      progress_(showsProgress_) {}

CliHost::~CliHost() = default;

int CliHost::MessageBox(std::string_view text, int style, std::string_view title) {
  sawMessage_ = true;
  std::string prefix = title.empty() ? std::string() : std::string(title) + ": ";
  Err({prefix, OneLine(text), "\n"});
  const int buttons = style & mb::ButtonMask;
  // A box with only OK leaves nothing to choose, so it returns before the mode is looked at and
  // prints no hint.
  if (buttons == mb::Ok) return answer::Ok;
  if (answering_ == Answering::Safe) {
    const int result = SafeAnswer(style);
    Err({"  (answered ", result == answer::Cancel ? "Cancel" : result == answer::Abort ? "Abort" : "No",
         "; use --yes or --no)\n"});
    return result;
  }
  const bool yes = answering_ == Answering::Yes;
  switch (buttons) {
    case mb::YesNo:
    case mb::YesNoCancel:
      return yes ? answer::Yes : answer::No;
    case mb::OkCancel:
      return yes ? answer::Ok : answer::Cancel;
    case mb::RetryCancel:
      return yes ? answer::Retry : answer::Cancel;
    case mb::AbortRetryIgnore:
      return yes ? answer::Ignore : answer::Abort;
    default:
      return answer::Ok;
  }
}

std::optional<std::string> CliHost::InputBox(std::string_view prompt, std::string_view title,
                                             std::string_view defaultText) {
  Err({title.empty() ? "" : std::string(title) + ": ", OneLine(prompt), "\n"});
  // Cancel is nullopt, distinct from an empty default text, which --yes returns as an empty
  // string.
  if (answering_ == Answering::No) return std::nullopt;
  if (answering_ == Answering::Safe) {
    Err({"  (answered Cancel; use --yes to take \"", defaultText, "\")\n"});
    return std::nullopt;
  }
  return std::string(defaultText);
}

void CliHost::SetStatus(std::string_view text) {
  std::string_view delta = text;
  // When the text only grew, just the new tail counts: " a" followed by " a b" leaves " b", and a
  // repeated text leaves nothing to print.
  if (text.size() >= status_.size() && text.substr(0, status_.size()) == status_) delta = text.substr(status_.size());
  // Only diagnostics reach stderr: a status line that begins with a blank.
  if (!delta.empty() && delta.front() == ' ' && !text.empty() && text.front() == ' ') {
    const std::string line = OneLine(delta);
    std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
          sawMessage_ = true;
      Err({std::string_view(line).substr(start), "\n"});
    }
  } else if (!text.empty() && text.front() != ' ') {
    // What the window's status line would say while a command runs
    // ("Checking chars ...", "Importing ..."): the progress line.
    progress_.ShowText(text);
  }
  // Kept whole, not as the tail, since the next call compares its full text with this.
  status_ = std::string(text);
}

void CliHost::SetCaption(std::string_view caption) { caption_ = std::string(caption); }

void CliHost::ShowProgress(std::string_view caption) {
  progressCaption_ = std::string(caption);
  progress_.ShowText(caption);
}

void CliHost::SetProgress(std::string_view step, std::string_view counter) {
  // An empty step falls back on the caption ShowProgress stored.
  progress_.ShowText(step.empty() ? std::string_view(progressCaption_) : step, counter);
}

void CliHost::HideProgress() { progress_.Clear(); }

}  // namespace vorn::cli
