// The token form over real fonts, read once: every charstring converted in
// keep mode and with its calls expanded, and the tokens written as text,
// against the codec decoding the same bodies to text (the one pass over the
// bytes that the conversion cannot beat).
//
//   tokens_bench [benchmark options] [FONT.pfb | FOLDER]...
//
// Without fonts named, every .pfb of /usr/share/fonts/X11/Type1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_fonts.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "pack/token_conversion.h"

namespace {

// Built on the first call and shared by the whole program: ReadFonts fills it before the
// benchmarks run, so reading the fonts is in no measured time.
std::vector<std::unique_ptr<vorn::FontModel>>& Fonts() {
  static std::vector<std::unique_ptr<vorn::FontModel>> fonts;
  return fonts;
}

// If the library does not load, the list stays empty and Convert reports that as an error. A font
// whose read does not end in Done is left out, and the next one is still read.
void ReadFonts(const std::vector<std::filesystem::path>& paths) {
  vorn::QuietHost host;
  vorn::VornDll library;
  if (!library.Load(host)) return;
  for (const auto& path : paths) {
    auto model = std::make_unique<vorn::FontModel>();
    model->FontFolder = path.parent_path().string();
    model->FontFileName = path.filename().string();
    if (vorn::ReadFont(*model, vorn::ReaderSettings{}, host, library).kind == vorn::ReadOutcome::Done)
      Fonts().push_back(std::move(model));
  }
}

// The bytes of one pass over the bodies. Convert and CodecText both multiply it by their
// iterations, so their rates compare: bodies of 40 and 60 bytes at 10 iterations count as 1000
// bytes.
std::int64_t TotalBodyBytes() {
  std::int64_t bytes = 0;
  for (const auto& font : Fonts())
    for (const std::string& body : font->CharStringBodies) bytes += static_cast<std::int64_t>(body.size());
  return bytes;
}

void Convert(benchmark::State& state, bool keepSubrs, bool text) {
  if (Fonts().empty()) {
    state.SkipWithError("no fonts (or libvorndll.so not beside the program)");
    return;
  }
  vorn::QuietHost host;
  for (auto _ : state) {
    for (const auto& font : Fonts()) {
      // One conversion serves all bodies of a font, so its construction is timed once per font and
      // pass, not once per body.
      vorn::TokenConversion conversion(*font, host);
      for (const std::string& body : font->CharStringBodies) {
        // The conversion carries state from body to body. The stacks are emptied and the write
        // position goes back to 1, so that a body does not start on what the previous one left;
        // Status is cleared after each body for the same reason.
        conversion.Stacks.Clear();
        conversion.Buffer.SetWritePosition(1);
        vorn::ConvertToTokens(conversion, body, keepSubrs, keepSubrs);
        // The text is used nowhere else, so DoNotOptimize keeps the compiler from dropping the
        // work.
        if (text) benchmark::DoNotOptimize(vorn::TokensToText(conversion.Buffer.WrittenTokens()));
        conversion.Status.Clear();
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBodyBytes());
}

void KeepMode(benchmark::State& state) { Convert(state, true, false); }
void ExpandMode(benchmark::State& state) { Convert(state, false, false); }
void ExpandModeAndText(benchmark::State& state) { Convert(state, false, true); }

void CodecText(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& font : Fonts())
      for (const std::string& body : font->CharStringBodies) benchmark::DoNotOptimize(vorn::DecodeCharString(body));
  state.SetBytesProcessed(state.iterations() * TotalBodyBytes());
}

}  // namespace

BENCHMARK(KeepMode)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandMode)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandModeAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(CodecText)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Must run before argv is looked at: it removes the benchmark options it knows and lowers argc,
  // so what remains is taken as paths. With only --benchmark_filter=KeepMode given, argc is 1
  // afterwards and the default folder is used.
  benchmark::Initialize(&argc, argv);
  std::vector<std::filesystem::path> paths;
  for (int i = 1; i < argc; ++i) vorn::bench::AddPfbFonts(argv[i], paths);
  if (argc < 2) vorn::bench::AddPfbFonts("/usr/share/fonts/X11/Type1", paths);
  ReadFonts(paths);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
