/*
 * Stands in for the user and the window: calls are recorded in public fields, and questions are
 * answered from queues the test fills beforehand. DoEvents counts its calls, so a test can raise
 * an abort at a chosen point of a long operation.
 */
#include "tests/support/scripted_host.h"

namespace vorn::test {

int ScriptedHost::MessageBox(std::string_view text, int style, std::string_view title) {
  messages.push_back({std::string(text), style, std::string(title)});
  const int buttons = style & mb::ButtonMask;
  // A plain OK box returns before the queue is read, so it uses up no queued answer.
  if (buttons == mb::Ok) return answer::Ok;
  if (!answers.empty()) {
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == mb::YesNo ? answer::No : answer::Cancel;
}

std::optional<std::string> ScriptedHost::InputBox(std::string_view prompt, std::string_view title,
                                                  std::string_view) {
  // Style -1 tells an input prompt from a message box in the shared record.
  messages.push_back({std::string(prompt), -1, std::string(title)});
  if (inputs.empty()) return std::nullopt;
  auto v = inputs.front();
  inputs.pop_front();
  return v;
}

void ScriptedHost::SetStatus(std::string_view text) {
  status = std::string(text);
  statusHistory.push_back(status);
}

void ScriptedHost::ShowProgress(std::string_view text) {
  progressVisible = true;
  progressSteps.push_back(std::string(text));
}

void ScriptedHost::SetProgress(std::string_view step, std::string_view counter) {
  progressSteps.push_back(std::string(step) + "|" + std::string(counter));
}

bool ScriptedHost::DoEvents() {
  ++eventsCalls;
  // With 3 here, the third call requests the abort before the return value is read.
  if (abortOnEventsCall != 0 && eventsCalls == abortOnEventsCall) SetAbortRequested(true);
  return AbortRequested();
}

std::vector<std::string> ScriptedHost::MessageTexts() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

}  // namespace vorn::test
