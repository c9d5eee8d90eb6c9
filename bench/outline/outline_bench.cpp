// The interpreter alone, in process: the outline run over every glyph of a
// real font, with and without the outline text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/glyph_options.h"
#include "app/settings.h"
#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "glyph/charstring_display.h"
#include "glyph/outline_text_sink.h"
#include "core/quiet_host.h"

namespace {

// Keeps the model together with the host it was read with, for the interpreters of all three
// benchmarks.
struct LoadedFont {
  vorn::FontModel model;
  vorn::QuietHost host;
  vorn::Settings settings;
  bool ok = false;
};

LoadedFont& Font() {
  // A function-local static, so the font is read once, on the first call. The benchmarks call this
  // ahead of their timed loops, which keeps the reading out of the results.
  static LoadedFont font = [] {
    LoadedFont f;
    const char* env = std::getenv("VORN_BENCH_FONT");
    const std::filesystem::path path = env ? env : "/usr/share/fonts/X11/Type1/NimbusRoman-Regular.pfb";
    f.model.FontFolder = path.parent_path().string();
    f.model.FontFileName = path.filename().string();
    vorn::VornDll library;
    // A failed read is only noted here; each benchmark then reports itself as skipped.
    f.ok = vorn::ReadFont(f.model, vorn::ReaderSettings{}, f.host, library).kind == vorn::ReadOutcome::Done;
    return f;
  }();
  return font;
}

void BM_OutlineRun(benchmark::State& state) {
  LoadedFont& f = Font();
  if (!f.ok) {
    state.SkipWithError("font not read");
    // SkipWithError does not leave the function, so the return is needed.
    return;
  }
  vorn::CharStringDisplay interpreter(f.model, f.host, vorn::DisplayOptionsFrom(f.settings));
  vorn::GlyphSink nothing;
  for (auto _ : state) {
    // One iteration is a pass over the whole font. BM_OutlineText runs the same pass with a text
    // sink, so the gap between the two is the cost of the text.
    for (int i = 0; i < f.model.CharStringCount; ++i) interpreter.ShowCharstring(i, true, nothing);
  }
  // Counts glyphs, not passes: 10 iterations over 800 charstrings are 8000 items.
  state.SetItemsProcessed(state.iterations() * f.model.CharStringCount);
}
BENCHMARK(BM_OutlineRun);

void BM_OutlineText(benchmark::State& state) {
  LoadedFont& f = Font();
  if (!f.ok) {
    state.SkipWithError("font not read");
    return;
  }
  vorn::CharStringDisplay interpreter(f.model, f.host, vorn::DisplayOptionsFrom(f.settings));
  vorn::OutlineTextSink sink;
  for (auto _ : state) {
    for (int i = 0; i < f.model.CharStringCount; ++i) {
      // Cleared for each glyph, so the text does not grow with the number of iterations.
      sink.Text.clear();
      interpreter.ShowCharstring(i, true, sink);
      benchmark::DoNotOptimize(sink.Text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * f.model.CharStringCount);
}
BENCHMARK(BM_OutlineText);

void BM_BoundingBoxes(benchmark::State& state) {
  LoadedFont& f = Font();
  if (!f.ok) {
    state.SkipWithError("font not read");
    return;
  }
  vorn::CharStringDisplay interpreter(f.model, f.host, vorn::DisplayOptionsFrom(f.settings));
  for (auto _ : state) {
    // The box is used nowhere else, so DoNotOptimize keeps its computation from being dropped.
    for (int i = 0; i < f.model.CharStringCount; ++i) benchmark::DoNotOptimize(interpreter.CharBoundingBox(i));
  }
  state.SetItemsProcessed(state.iterations() * f.model.CharStringCount);
}
BENCHMARK(BM_BoundingBoxes);

}  // namespace

BENCHMARK_MAIN();
