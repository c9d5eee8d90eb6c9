// vorn-cli pfm: a PFM file as the reader takes it (its status and every
// field of the standard layout), or a font's metric data written as a save
// writes it.
#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/cli_command.h"
#include "cli/cli_metric_data.h"
#include "cli/cli_output.h"
#include "cli/cli_read_font.h"
#include "core/font_model.h"
#include "core/paths.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"

namespace vorn::cli {

namespace {

namespace L = pfm_layout;

// Joins the pieces first, so that they reach Out in one call. The pieces are views, often of
// temporaries such as a std::to_string result; those live until the caller's full expression ends,
// which is long enough because the text is built during the call.
bool Print(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return Out(text);
}

// Prints on after a failed write and returns false if any write failed. This is why each call
// stands as "Print(...) && ok": with ok on the left, the first failure would suppress the later
// lines.
bool PrintImage(const std::string& image) {
  bool ok = true;
  for (const PfmField& field : PfmFields) {
    if (field.Offset == L::Copyright + L::CopyrightBytes) {
      std::string copyright = image.substr(L::Copyright, L::CopyrightBytes);
      // Cuts at the first NUL. Without one, find returns npos and the whole field is kept.
      copyright = copyright.substr(0, copyright.find('\0'));
      ok = Print({"dfCopyright=", copyright, "\n"}) && ok;
    }
    ok = Print({std::string(field.Name), "=", std::to_string(PfmFieldValue(image, field).value_or(0)), "\n"}) && ok;
  }
  ok = Print({"face=", PfmText(image, L::FaceName).value_or(""), "\n"}) && ok;
  // The value at DriverInfo is itself the offset of the text. If either cannot be had, the name is
  // printed empty.
  ok = Print({"psname=", PfmText(image, PfmDword(image, L::DriverInfo).value_or(0)).value_or(""), "\n"}) && ok;
  // char may be signed, so the cast is needed to read byte 0xFF as 255 and not -1. The loop
  // counter is an int because an 8-bit one could never pass a last code of 255.
  const int first = static_cast<uint8_t>(image[L::FirstChar]), last = static_cast<uint8_t>(image[L::LastChar]);
  const std::size_t widths = PfmDword(image, L::ExtentTable).value_or(0);
  // The table starts with the width of the first code: with first 32, code 65 is read at widths +
  // 66. A code whose word is absent gets no line, and the loop goes on.
  for (int code = first; code <= last; ++code)
    if (const auto w = PfmWord(image, widths + 2 * static_cast<std::size_t>(code - first)))
      ok = Print({"width ", std::to_string(code), " ", std::to_string(PfmSigned(*w)), "\n"}) && ok;
  // An offset of 0 stands for no table.
  if (const std::size_t pairs = PfmDword(image, L::PairKernTable).value_or(0); pairs != 0) {
    const uint32_t count = PfmWord(image, pairs).value_or(0);
    for (std::size_t k = 0; k < count; ++k) {
      // The pairs follow the count word. With pairs at 1000, the first entry has its two codes at
      // 1002 and 1003 and its amount at 1004.
      const std::size_t at = pairs + 2 + L::KernPairBytes * k;
      // The amount is fetched before the codes because it lies behind them: image[at] is not
      // bounds-checked, and is used only once a word further on was obtained. The count comes from
      // the file, so the list may end before it is reached.
      const auto amount = PfmWord(image, at + 2);
      if (!amount) break;
      ok = Print({"kern ", std::to_string(static_cast<uint8_t>(image[at])), " ",
                std::to_string(static_cast<uint8_t>(image[at + 1])), " ", std::to_string(PfmSigned(*amount)), "\n"}) &&
           ok;
    }
  }
  if (const std::size_t tracks = PfmDword(image, L::TrackKernTable).value_or(0); tracks != 0) {
    const uint32_t count = PfmWord(image, tracks).value_or(0);
    for (std::size_t k = 0; k < count; ++k) {
      std::string line = "track";
      // The line is printed only when all five words were obtained; a cut-off entry prints
      // nothing. Returning at that point is enough, as the tracks are the last part.
      for (std::size_t v = 0; v < 5; ++v) {
        const auto value = PfmWord(image, tracks + 2 + L::TrackEntryBytes * k + 2 * v);
        if (!value) return ok;
        line += " " + std::to_string(PfmSigned(*value));
      }
      ok = Print({line, "\n"}) && ok;
    }
  }
  return ok;
}

// Without -o the first operand is a PFM to print; with -o it leads to metric data to write, and
// names the font too unless --font does.
int RunPfm(CliContext& context) {
  std::string file, fontPath, output;
  const CliOption options[] = {OutputOption(output), CliOption("--font", fontPath, "a font file")};
  const CliOperand operands[] = {{file, "a PFM file (or, with -o, a font file)"}};
  if (!ParseArguments(context, options, operands)) return ExitUsage;
  const PfmReadSettings readSettings{context.settings.Main.FixAnswer};

  if (!output.empty()) {
    FontModel font;
    if (!ReadFontForCli(context, fontPath.empty() ? file : fontPath, font)) return ExitStopped;
    MetricData metrics;
    // A failed load returns before the write, so OUT is left alone.
    if (!LoadMetricDataForCli(context, font, file, metrics)) return ExitStopped;
    return WritePfmForCli(context, metrics, font, output) ? ExitDone : ExitStopped;
  }

  // The font the reader would open beside the PFM, or the one named.
  FontModel font;
  // The font is needed even for printing, because ReadPfm is given its name text.
  if (!ReadFontForCli(context, fontPath.empty() ? file : fontPath, font)) return ExitStopped;
  MetricData metrics;
  std::string folder;
  SplitPath(file, folder, metrics.MetricFileName);
  const int status = ReadPfm(metrics, &font.FontNameText, file, readSettings, context.host);
  bool ok = Print({"status ", std::to_string(status), "\n"});
  // An ignored file still gets its status line, but no fields, and ends with ExitStopped. Negative
  // statuses print everything and count as done.
  if (status != pfm_status::Ignored) ok = PrintImage(metrics.PfmImage) && ok;
  // FlushOut stands on the left so that it runs even after a failed write.
  ok = FlushOut() && ok;
  return ok && status != pfm_status::Ignored ? ExitDone : ExitStopped;
}

const CliCommandRegistration registration{CliCommand{
    "pfm",
    "read a PFM file and print its fields, or write a font's PFM as a save does",
    "Usage: vorn-cli pfm FILE.pfm [--font FONT]\n"
    "       vorn-cli pfm FONT -o OUT.pfm\n\n"
    "The first form reads the PFM file as the editor does when it opens its\n"
    "font (the font beside it, as Open finds it, or FONT), and prints \"status N\"\n"
    "(1 standard, negative: the last non-standard feature normalised, 0 ignored),\n"
    "then every header and extended-metrics field as name=value in file order,\n"
    "face= and psname=, one \"width CODE VALUE\" line per code, one\n"
    "\"kern FIRST SECOND AMOUNT\" line per pair and one\n"
    "\"track DEGREE MINSIZE MINAMOUNT MAXSIZE MAXAMOUNT\" line per track entry.\n\n"
    "The second form reads the font and the PFM beside it (FONT.pfm, or in its\n"
    "PFM subfolder), or creates the metric data from the font when it has no\n"
    "PFM, and writes it to OUT.pfm as a save does: kern tables stored, widths\n"
    "computed from the charstrings, the standard layout. A PFM beside the font\n"
    "that cannot be read stops the command: nothing is created in its place.\n\n"
    "Exit status: 0 done, 1 a file could not be read or written (the message is\n"
    "on stderr), 2 the command line is wrong.\n",
    RunPfm}};

}  // namespace

}  // namespace vorn::cli
