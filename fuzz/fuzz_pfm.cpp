// Reading a PFM file made from the input, with the fix rule on, then
// saving it: whatever the reader takes must be a standard image that reads
// back as itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/font_model.h"
#include "fuzz/fuzz_support.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string fontName = "FuzzFont";
  vorn::MetricData metrics;
  metrics.MetricFileName = "FUZZ.PFM";
  vorn::fuzz::FuzzHost host;
  const int status = vorn::ReadPfmBytes(metrics, &fontName, input, vorn::PfmReadSettings{1}, host);
  if (status == vorn::pfm_status::Ignored) {
    if (metrics.Held()) vorn::fuzz::Violation("an ignored file left an image");
    return 0;
  }
  if (status == vorn::pfm_status::Standard && metrics.PfmImage != input)
    vorn::fuzz::Violation("a standard file was changed");
  // The tables as a save stores them (no font: the widths stay).
  const vorn::FontModel font;
  vorn::StoreKernTables(metrics);
  vorn::MetricData back;
  back.MetricFileName = "FUZZ.PFM";
  if (vorn::ReadPfmBytes(back, &fontName, metrics.PfmImage, vorn::PfmReadSettings{1}, host) !=
          vorn::pfm_status::Standard ||
      back.PfmImage != metrics.PfmImage)
    vorn::fuzz::Violation("a stored image did not read back as standard");
  return 0;
}
