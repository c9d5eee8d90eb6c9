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
  if (output.empty()) {
    Err({"vorn-cli kern: -o OUT.pfm is required\n"});
    return ExitUsage;
  }

  FontModel font;
  if (!ReadFontForCli(context, file, font)) return ExitStopped;
  MetricData metrics;
  if (!LoadMetricDataForCli(context, font, file, metrics)) return ExitStopped;
  LoadKernLists(metrics, font, context.host);

  // What the status line tells after each step is the command's result
  // here, printed once the PFM is written; a file without
  // the section asked for stops the command, since nothing of it was done.
  std::string results;
  if (!afm.empty()) {
    std::string folder, name;
    SplitPath(afm, folder, name);
    const KernAddResult added = AddKernPairs(metrics, context.host, {afm, name, true}, "");
    if (!added.Opened) return ExitStopped;
    if (!added.SectionFound) {
      Err({context.host.Status(), "\n"});
      return ExitStopped;
    }
    results += context.host.Status() + "\n";
  }
  if (!language.empty()) {
    const KernAddResult added = AddKernPairs(metrics, context.host, KernPairListSource(), language);
    if (!added.Opened) return ExitStopped;
    if (!added.SectionFound) {
      Err({context.host.Status(), "\n"});
      return ExitStopped;
    }
    results += context.host.Status() + "\n";
  }
  if (sortMode != 0) SortKernPairs(metrics, sortMode);
  if (deleteJunk) {
    DeleteJunkPairs(metrics, context.host);
    results += context.host.Status() + "\n";
  }
  if (deleteAll) {
    DeleteAllPairs(metrics, context.host);
    results += context.host.Status() + "\n";
  }
  StoreKernTables(metrics);

  if (!WritePfmForCli(context, metrics, font, output)) return ExitStopped;
  const bool written = Out(results);
  return FlushOut() && written ? ExitDone : ExitStopped;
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
    "Prints what each of them did, as the status line tells it (\"N pair(s)\n"
    "added from 'FILE'\", \"N pair(s) removed\"). An AFM file without a\n"
    "StartKernPairs or StartTrackKern line, or a language that ADDKP.KPL has\n"
    "no section for, stops the command with a message, and nothing is written.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, or had no\n"
    "section asked for (the message is on stderr), 2 the command line is wrong.\n",
    RunKern}};

}  // namespace

}  // namespace vorn::cli
