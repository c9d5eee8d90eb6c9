// Adding kern pairs from a kern pair list file made from the input; the
// language comes from its first line, so that sections are found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/kern_fuzz_check.h"
#include "metrics/kern_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string language(input.substr(0, std::min<std::size_t>(input.find('\n'), 16)));
  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("ADDKP.KPL", input);
  vorn::MetricData metrics = vorn::fuzz::FuzzMetricData();
  vorn::fuzz::FuzzHost host;
  const auto result = vorn::AddKernPairs(metrics, host, {path, "ADDKP.KPL", false}, language);
  if (!result.Opened) vorn::fuzz::Violation("an existing list did not open");
  vorn::fuzz::CheckKernLists(metrics, 2);
  return 0;
}
