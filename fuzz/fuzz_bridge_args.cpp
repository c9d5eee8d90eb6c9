// The dialog bridge's argument reading: the input is the program's path
// and its arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dlgprx32/bridge_job.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  while (true) {
    const std::size_t nul = input.find('\0');
    words.emplace_back(input.substr(0, nul));
    if (nul == std::string_view::npos) break;
    input.remove_prefix(nul + 1);
  }
  const std::string programPath = words.front();
  const std::vector<std::string> arguments(words.begin() + 1, words.end());

  const vorn::bridge::CommandLine line = vorn::bridge::ParseCommandLine(programPath, arguments);
  // The file and the target are arguments as given, never options.
  for (const auto* part : {&line.File, &line.Target})
    if (*part && !(*part)->empty() && (*part)->front() == '-')
      vorn::fuzz::Violation("an option taken as a file");
  if (line.Target && !line.File) vorn::fuzz::Violation("a target without a file");
  (void)vorn::bridge::IsDialogJob(line.job);
  (void)vorn::bridge::UsageText(programPath);
  for (const std::string& argument : arguments) (void)vorn::bridge::UnknownOptionText(argument);
  return 0;
}
