// The packer on whole real fonts, in one run:
//
//  1. the indexed core against the plain reference core on the same
//     records (default: NimbusSans-Regular.pfb, with the default settings):
//     seconds of each, the speed ratio, and whether the records are the
//     same bytes;
//  2. every font packed with the default settings as "Pack font" does it
//     (conversion, core, rendering, import), each in a process of its own:
//     bytes of all bodies before and after, subroutines, seconds, and the
//     process's peak memory (getrusage);
//  3. scaling: the core on each font's first half of charstrings against
//     the whole font (a font twice as large should take about twice as
//     long, not four times).
//
//   pack_bench [--reference FONT.pfb]... [--reference-all] [--no-reference]
//              [--shortest N] [--subr-start K] [--keep] [--core-only RUNS] [FONT.pfb | FOLDER]...
//
// Without fonts named, the 35 fonts of fonts-urw-base35 in
// /usr/share/fonts/X11/Type1 ($VORN_TEST_SYSTEM_TYPE1). --reference-all
// runs the reference on every font (seconds to minutes a font); --shortest,
// --subr-start and --keep change the settings of every pack; --core-only
// times the indexed core alone, the best of RUNS (for profiling). Questions
// are answered OK.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_fonts.h"
#include "bench/ok_host.h"
#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "pack/pack_conversion.h"
#include "pack/pack_core.h"
#include "pack/pack_core_input.h"
#include "pack/pack_core_reference.h"
#include "pack/pack_font.h"

namespace {

namespace fs = std::filesystem;

// The settings of every pack: the PackFont section's defaults unless the
// command line says otherwise.
vorn::PackCoreSettings Packing{32, 2, false};

// Questions ("Pack font anyway?") answered OK, as vorn-cli pack --yes does.
using vorn::bench::OkHost;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool Read(const fs::path& path, vorn::FontModel& font) {
  vorn::QuietHost host;
  vorn::VornDll library;
  if (!library.Load(host)) return false;
  font.FontFolder = path.parent_path().string();
  font.FontFileName = path.filename().string();
  return vorn::ReadFont(font, vorn::ReaderSettings{}, host, library).kind == vorn::ReadOutcome::Done;
}

long long AllBodyBytes(const vorn::FontModel& font) {
  long long bytes = 0;
  for (const std::string& body : font.SubrBodies) bytes += static_cast<long long>(body.size());
  for (const std::string& body : font.CharStringBodies) bytes += static_cast<long long>(body.size());
  return bytes;
}

// The font without the second half of its charstrings.
void KeepFirstHalf(vorn::FontModel& font) {
  const int half = font.CharStringCount / 2;
  for (int k = font.CharStringCount - 1; k >= half; --k) font.RemoveCharString(k);
}

struct CoreInput {
  std::string Records;
  vorn::PackCoreInput Input;
  bool Converted = false;
};

CoreInput Convert(const vorn::FontModel& font, const vorn::PackCoreSettings& settings) {
  CoreInput in;
  OkHost host;
  vorn::PackStatusFlag status(host);
  const vorn::PackConversion conversion = vorn::ConvertForPacking(font, host, status, settings.Keep);
  in.Converted = status.Running();
  in.Records = conversion.Records;
  in.Input = vorn::PackCoreInputFor(font, conversion, settings);
  in.Input.Records = {};  // each run views in.Records: the conversion's bytes go with it
  return in;
}

struct CoreTimed {
  vorn::PackCoreResult Result;
  double Seconds = 0;
};

CoreTimed TimeCore(bool reference, const CoreInput& in) {
  vorn::PackCoreInput input = in.Input;
  input.Records = in.Records;
  vorn::QuietHost host;
  vorn::PackStatusFlag status(host);
  CoreTimed timed;
  const auto started = std::chrono::steady_clock::now();
  timed.Result = reference ? vorn::RunPackCoreReference(input, host, status) : vorn::RunPackCore(input, host, status);
  timed.Seconds = Seconds(started);
  return timed;
}

// The indexed core's best of a few runs: one run takes milliseconds.
double BestCoreSeconds(const CoreInput& in) {
  double best = TimeCore(false, in).Seconds;
  for (int run = 1; run < 5; ++run) best = std::min(best, TimeCore(false, in).Seconds);
  return best;
}

// Step 1; false when the records differ.
bool AgainstReference(const fs::path& path) {
  vorn::FontModel font;
  if (!Read(path, font)) {
    std::printf("%-34s cannot be read\n", path.filename().c_str());
    return true;
  }
  const CoreInput in = Convert(font, Packing);
  const CoreTimed reference = TimeCore(true, in);
  CoreTimed fast = TimeCore(false, in);
  fast.Seconds = std::min(fast.Seconds, BestCoreSeconds(in));
  const bool same = fast.Result.Records == reference.Result.Records && fast.Result.SubrCount == reference.Result.SubrCount;
  std::printf("%-34s %5d charstrings  reference %9.2f s  indexed %7.3f s  %7.0fx  %d subroutines  records %s\n",
              path.filename().c_str(), font.CharStringCount, reference.Seconds, fast.Seconds,
              fast.Seconds > 0 ? reference.Seconds / fast.Seconds : 0.0, fast.Result.SubrCount,
              same ? "identical" : "DIFFER");
  std::fflush(stdout);
  return same;
}

// What a child process reports of one font.
struct PackLine {
  int CharStrings = 0;
  long long Before = 0;
  long long After = 0;
  int Subrs = 0;
  double PackSeconds = 0;
  double HalfCoreSeconds = 0;
  double WholeCoreSeconds = 0;
  int Imported = 0;
};

PackLine PackOne(const fs::path& path) {
  PackLine line;
  vorn::FontModel font;
  if (!Read(path, font)) return line;
  line.CharStrings = font.CharStringCount;
  line.Before = AllBodyBytes(font);
  {
    vorn::FontModel half = font;
    KeepFirstHalf(half);
    line.HalfCoreSeconds = BestCoreSeconds(Convert(half, Packing));
    line.WholeCoreSeconds = BestCoreSeconds(Convert(font, Packing));
  }
  char folder[] = "/tmp/pack_bench_XXXXXX";
  if (!mkdtemp(folder)) return line;
  OkHost host;
  const auto started = std::chrono::steady_clock::now();
  const vorn::PackFontOutcome outcome = vorn::PackFont(font, host, Packing, folder, "VORNTM1.TXT");
  line.PackSeconds = Seconds(started);
  line.Imported = outcome.Imported ? 1 : 0;
  line.After = AllBodyBytes(font);
  line.Subrs = font.SubrCount;
  std::error_code ec;
  fs::remove_all(folder, ec);
  return line;
}

struct Totals {
  long long Before = 0, After = 0;
  double Seconds = 0;
  long PeakKb = 0;
  int Fonts = 0;
};

// Step 2 and 3 for one font, in a process of its own started afresh (so
// that its peak memory is the font's, not what this process holds): the
// program again with --one-font, which writes its PackLine to descriptor 3.
void PackInChild(const fs::path& path, Totals& totals) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  const std::string shortest = std::to_string(Packing.ShortestMatch);
  const std::string subrStart = std::to_string(Packing.SubrStart);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (dup2(pipeEnds[1], 3) < 0) _exit(1);
    std::vector<const char*> args = {"pack_bench", "--one-font", path.c_str(), "--shortest", shortest.c_str(),
                                     "--subr-start", subrStart.c_str()};
    if (Packing.Keep) args.push_back("--keep");
    args.push_back(nullptr);
    execv("/proc/self/exe", const_cast<char* const*>(args.data()));
    _exit(1);
  }
  close(pipeEnds[1]);
  PackLine line;
  const ssize_t got = read(pipeEnds[0], &line, sizeof line);
  close(pipeEnds[0]);
  int wstatus = 0;
  rusage usage{};
  wait4(child, &wstatus, 0, &usage);
  if (got != static_cast<ssize_t>(sizeof line) || line.CharStrings == 0) {
    std::printf("%-34s failed\n", path.filename().c_str());
    return;
  }
  const double ratio = line.HalfCoreSeconds > 0 ? line.WholeCoreSeconds / line.HalfCoreSeconds : 0;
  std::printf("%-34s %5d %10lld %10lld %6.1f%% %5d %8.2f %8.3f %8.3f %6.2f %8ld%s\n", path.filename().c_str(),
              line.CharStrings, line.Before, line.After, 100.0 * static_cast<double>(line.After) / static_cast<double>(line.Before),
              line.Subrs, line.PackSeconds, line.HalfCoreSeconds, line.WholeCoreSeconds, ratio, usage.ru_maxrss,
              line.Imported ? "" : "  (not imported)");
  std::fflush(stdout);
  totals.Before += line.Before;
  totals.After += line.After;
  totals.Seconds += line.PackSeconds;
  if (usage.ru_maxrss > totals.PeakKb) totals.PeakKb = usage.ru_maxrss;
  ++totals.Fonts;
}

// The fonts of fonts-urw-base35, by the beginnings of their file names.
std::vector<fs::path> UrwFonts() {
  const char* env = std::getenv("VORN_TEST_SYSTEM_TYPE1");
  const fs::path folder = env && *env ? env : "/usr/share/fonts/X11/Type1";
  static const char* const prefixes[] = {"C059-",     "NimbusMonoPS-",      "NimbusRoman-",     "NimbusSans-",
                                         "NimbusSansNarrow-", "P052-",      "URWBookman-",      "URWGothic-",
                                         "D050000L.", "StandardSymbolsPS.", "Z003-MediumItalic."};
  std::vector<fs::path> all, fonts;
  vorn::bench::AddPfbFonts(folder, all);
  for (const fs::path& f : all) {
    const std::string name = f.filename().string();
    for (const char* prefix : prefixes)
      if (name.rfind(prefix, 0) == 0) {
        fonts.push_back(f);
        break;
      }
  }
  return fonts;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> fonts, references;
  bool referenceAll = false, noReference = false;
  int coreRuns = 0;
  std::string oneFont;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--reference" && i + 1 < argc) {
      references.emplace_back(argv[++i]);
    } else if (arg == "--reference-all") {
      referenceAll = true;
    } else if (arg == "--core-only" && i + 1 < argc) {
      // For profiling: the indexed core alone, this many times a font.
      coreRuns = std::atoi(argv[++i]);
    } else if (arg == "--shortest" && i + 1 < argc) {
      Packing.ShortestMatch = std::atoi(argv[++i]);
    } else if (arg == "--subr-start" && i + 1 < argc) {
      Packing.SubrStart = std::atoi(argv[++i]);
    } else if (arg == "--keep") {
      Packing.Keep = true;
    } else if (arg == "--one-font" && i + 1 < argc) {
      oneFont = argv[++i];
    } else if (arg == "--no-reference") {
      noReference = true;
    } else if (arg == "--help" || arg == "-h") {
      std::printf("pack_bench [--reference FONT.pfb]... [--reference-all] [--no-reference] [--shortest N]\n"
                  "           [--subr-start K] [--keep] [--core-only RUNS] [FONT.pfb | FOLDER]...\n");
      return 0;
    } else {
      vorn::bench::AddPfbFonts(arg, fonts);
    }
  }
  if (!oneFont.empty()) {
    const PackLine line = PackOne(oneFont);
    return write(3, &line, sizeof line) == static_cast<ssize_t>(sizeof line) ? 0 : 1;
  }
  if (fonts.empty()) fonts = UrwFonts();
  if (fonts.empty()) {
    std::fprintf(stderr, "pack_bench: no fonts (Debian package fonts-urw-base35, or name some)\n");
    return 2;
  }
  if (coreRuns > 0) {
    for (const fs::path& f : fonts) {
      vorn::FontModel font;
      if (!Read(f, font)) continue;
      const CoreInput in = Convert(font, Packing);
      double best = 1e9;
      int rounds = 0;
      for (int run = 0; run < coreRuns; ++run) {
        const CoreTimed timed = TimeCore(false, in);
        best = std::min(best, timed.Seconds);
        rounds = timed.Result.Rounds;
      }
      std::printf("%-34s %8.4f s  %d rounds\n", f.filename().c_str(), best, rounds);
    }
    return 0;
  }
  if (referenceAll) references = fonts;
  if (references.empty() && !noReference)
    for (const fs::path& f : fonts)
      if (f.filename() == "NimbusSans-Regular.pfb") references.push_back(f);
  if (noReference) references.clear();

  bool identical = true;
  if (!references.empty()) {
    std::printf("Indexed core against the reference core, ShortestMatch %d, SubrStart %d, subroutines %s:\n",
                Packing.ShortestMatch, Packing.SubrStart, Packing.Keep ? "kept" : "expanded");
    for (const fs::path& f : references) identical = AgainstReference(f) && identical;
    std::printf("\n");
  }

  std::printf("Pack font, ShortestMatch %d, SubrStart %d, one process a font (bodies: every subroutine and charstring):\n",
              Packing.ShortestMatch, Packing.SubrStart);
  std::printf("%-34s %5s %10s %10s %7s %5s %8s %8s %8s %6s %8s\n", "font", "chars", "before", "after", "after",
              "subrs", "pack s", "half s", "whole s", "ratio", "peak KB");
  Totals totals;
  for (const fs::path& f : fonts) PackInChild(f, totals);
  if (totals.Fonts > 0)
    std::printf("%-34s %5s %10lld %10lld %6.1f%% %5s %8.2f %8s %8s %6s %8ld\n", "all", "", totals.Before, totals.After,
                100.0 * static_cast<double>(totals.After) / static_cast<double>(totals.Before), "", totals.Seconds, "",
                "", "", totals.PeakKb);
  std::printf("(half s, whole s: the core alone on the first half of the charstrings and on all of them;\n"
              " ratio: whole / half, about 2 when the time grows as the font does)\n");
  return identical ? 0 : 1;
}
