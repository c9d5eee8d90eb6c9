// Importing kerning from an AFM file made from the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/kern_fuzz_check.h"
#include "metrics/kern_import.h"

// Writes the input to disk and adds its kern pairs to a prepared metric set; because the file was
// just written, not opening is a violation whatever the bytes hold, and the resulting kern lists
// are checked afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("font.afm", std::string_view(reinterpret_cast<const char*>(data), size));
  vorn::MetricData metrics = vorn::fuzz::FuzzMetricData();
  vorn::fuzz::FuzzHost host;
  const auto result = vorn::AddKernPairs(metrics, host, {path, "font.afm", true}, "");
  if (!result.Opened) vorn::fuzz::Violation("an existing AFM did not open");
  vorn::fuzz::CheckKernLists(metrics, 2);
  return 0;
}
