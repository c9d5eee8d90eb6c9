// In-process reading of the system's real fonts: ReadFont, the reading
// library included, without the cost of starting a process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "core/quiet_host.h"

namespace {

std::vector<std::filesystem::path> Fonts() {
  std::vector<std::filesystem::path> fonts;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/fonts/X11/Type1", ec))
    if (e.path().extension() == ".pfb") fonts.push_back(e.path());
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

void ReadAllFonts(benchmark::State& state) {
  const auto fonts = Fonts();
  if (fonts.empty()) {
    state.SkipWithError("no fonts in /usr/share/fonts/X11/Type1");
    return;
  }
  vorn::QuietHost host;
  vorn::VornDll library;
  if (!library.Load(host)) {
    state.SkipWithError("libvorndll.so not found beside the program");
    return;
  }
  const vorn::Settings settings;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& font : fonts) {
      vorn::FontModel model;
      model.FontFolder = font.parent_path().string();
      model.FontFileName = font.filename().string();
      const auto outcome = vorn::ReadFont(model, settings, host, library);
      if (outcome.kind != vorn::ReadOutcome::Done) state.SkipWithError(("cannot read " + font.string()).c_str());
      benchmark::DoNotOptimize(model.CharStringBodies.data());
      bytes += static_cast<std::int64_t>(std::filesystem::file_size(font));
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["fonts"] = static_cast<double>(fonts.size());
}
BENCHMARK(ReadAllFonts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
