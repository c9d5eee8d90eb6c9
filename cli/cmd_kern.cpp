// vorn-cli kern: the kern pair commands of the metrics editor applied to a
// font's metric data (import from an AFM file, pairs from the kern pair list
// by language, sorting, deleting junk or all pairs), then the PFM written as
// a save writes it.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_metric_data.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "metrics/kern_import.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"

namespace vorn::cli {

namespace {

// Loads a font and its metric data, unpacks the kern pairs into lists, runs the requested edits on
// them and writes a PFM; the font itself is not saved. The edits run in a fixed order, whatever
// the order of the options on the command line: AFM import, pairs by language, sorting, junk, all.
// The lists must be loaded before the first edit and stored after the last one. A source that does
// not open ends the run before the output is written.
int RunKern(CliContext& context) {
  std::string file, output, afm, language;
  int sortMode = 0;
  bool deleteJunk = false, deleteAll = false;
  const CliOption options[] = {
      OutputOption(output),
      CliOption("--afm", afm, "an AFM file"),
      CliOption("--kpl", language, "a language of the kern pair list"),
      CliOption("--sort", sortMode,
                {{"first", kern_sort::FirstChar}, {"second", kern_sort::SecondChar}, {"kerning", kern_sort::Kerning}}),
      CliOption("--delete-junk", deleteJunk),
      CliOption("--delete-all", deleteAll)};
  const CliOperand operands[] = {{file, "a font file"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  // Checked before any file is read, so a forgotten -o costs no work and counts as a usage error,
  // not as a stopped command.
  if (output.empty()) {
    Err({"vorn-cli kern: -o OUT.pfm is required\n"});
    return ExitUsage;
  }

  FontModel font;
  if (!ReadFontForCli(context, file, font)) return ExitStopped;
  MetricData metrics;
  if (!LoadMetricDataForCli(context, font, file, metrics)) return ExitStopped;
  LoadKernLists(metrics, font, context.host);

  if (!afm.empty()) {
    std::string folder, name;
    // Only name is used afterwards: the import gets the full path to open and the bare file name
    // beside it.
    SplitPath(afm, folder, name);
    if (!AddKernPairs(metrics, context.host, {afm, name, true}, "").Opened) return ExitStopped;
  }
  // An empty language means that --kpl was not given. The language is passed as the section to
  // take, where the AFM import above passes an empty string.
  if (!language.empty() && !AddKernPairs(metrics, context.host, KernPairListSource(), language).Opened)
    return ExitStopped;
  // 0 stands for no --sort, so a kern_sort mode with the value 0 would be skipped here. Sorting
  // follows both imports so that the added pairs are sorted with the rest.
  if (sortMode != 0) SortKernPairs(metrics, sortMode);
  if (deleteJunk) DeleteJunkPairs(metrics, context.host);
  // Runs after the imports, so --afm together with --delete-all also removes the pairs just added.
  if (deleteAll) DeleteAllPairs(metrics, context.host);
  // An edit placed below this call would be missing from the stored tables, so new commands belong
  // above it.
  StoreKernTables(metrics);

  return WritePfmForCli(context, metrics, font, output) ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration{CliCommand{
    "kern",
    "import, add, sort or delete a font's kern pairs and write its PFM",
    "Usage: vorn-cli kern FONT [--afm FILE] [--kpl LANGUAGE] [--sort first|second|kerning]\n"
    "                          [--delete-junk] [--delete-all] -o OUT.pfm\n\n"
    "Reads the font and the PFM beside it, applies the kern pair commands in this\n"
    "order and writes the metric data to OUT.pfm as a save does:\n"
    "  --afm FILE      Import kerning from the AFM file (KPX, TrackKern and the\n"
    "                  other line kinds of the kern pair list)\n"
    "  --kpl LANGUAGE  Add kernpairs from the section LANGUAGE of ADDKP.KPL\n"
    "                  (the program folder's, else the data folder's)\n"
    "  --sort MODE     Sort kernpairs by first char, second char or kerning\n"
    "  --delete-junk   Delete junk pairs (amount 0, or a pair repeated)\n"
    "  --delete-all    Delete all pairs\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written (the message is\n"
    "on stderr), 2 the command line is wrong.\n",
    RunKern}};

}  // namespace

}  // namespace vorn::cli
