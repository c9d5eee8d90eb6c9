// In-process reading of real fonts, without the cost of starting a process:
// ReadFont (the reading library included) against FreeType opening the same
// files, in the same run.
//
//   reader_bench [benchmark options] [FONT.pfb | FOLDER]...
//
// Without fonts named, every .pfb of /usr/share/fonts/X11/Type1. The peer is
// FT_New_Face + FT_Done_Face: for a Type 1 font FreeType's loader reads the
// whole font program there, decrypts the eexec part and every subroutine and
// charstring body into memory and parses the dictionaries, which is the work
// ReadFont does (ReadFont builds the listing besides; FreeType builds its
// glyph-name tables). Loading outlines is not reading: that comparison is
// bench/outline.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fonts.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/quiet_host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"

#if defined(VORN_HAVE_FREETYPE)
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace {

std::vector<std::filesystem::path>& Fonts() {
  static std::vector<std::filesystem::path> fonts;
  return fonts;
}

void AddFonts(const std::filesystem::path& where) { vorn::bench::AddPfbFonts(where, Fonts()); }

std::int64_t TotalBytes() {
  std::int64_t bytes = 0;
  for (const auto& font : Fonts()) bytes += static_cast<std::int64_t>(std::filesystem::file_size(font));
  return bytes;
}

void ReadFontAll(benchmark::State& state) {
  if (Fonts().empty()) {
    state.SkipWithError("no fonts");
    return;
  }
  vorn::QuietHost host;
  vorn::VornDll library;
  if (!library.Load(host)) {
    state.SkipWithError("libvorndll.so not found beside the program");
    return;
  }
  const vorn::ReaderSettings settings;
  for (auto _ : state) {
    for (const auto& font : Fonts()) {
      vorn::FontModel model;
      model.FontFolder = font.parent_path().string();
      model.FontFileName = font.filename().string();
      const auto outcome = vorn::ReadFont(model, settings, host, library);
      if (outcome.kind != vorn::ReadOutcome::Done) {
        state.SkipWithError(("cannot read " + font.string()).c_str());
        return;
      }
      benchmark::DoNotOptimize(model.CharStringBodies.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  state.counters["fonts"] = static_cast<double>(Fonts().size());
}
BENCHMARK(ReadFontAll)->Unit(benchmark::kMillisecond);

#if defined(VORN_HAVE_FREETYPE)
void FreeTypeOpenAll(benchmark::State& state) {
  if (Fonts().empty()) {
    state.SkipWithError("no fonts");
    return;
  }
  FT_Library freetype = nullptr;
  if (FT_Init_FreeType(&freetype) != 0) {
    state.SkipWithError("FreeType does not start");
    return;
  }
  for (auto _ : state) {
    for (const auto& font : Fonts()) {
      FT_Face face = nullptr;
      if (FT_New_Face(freetype, font.c_str(), 0, &face) != 0) {
        state.SkipWithError(("FreeType cannot open " + font.string()).c_str());
        FT_Done_FreeType(freetype);
        return;
      }
      benchmark::DoNotOptimize(face->num_glyphs);
      FT_Done_Face(face);
    }
  }
  FT_Done_FreeType(freetype);
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  state.counters["fonts"] = static_cast<double>(Fonts().size());
}
BENCHMARK(FreeTypeOpenAll)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // What Google Benchmark leaves are the fonts.
  for (int i = 1; i < argc; ++i) AddFonts(argv[i]);
  if (Fonts().empty()) AddFonts("/usr/share/fonts/X11/Type1");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
