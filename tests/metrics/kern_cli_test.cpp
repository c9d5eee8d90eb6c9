// vorn-cli kern on a real font with a PFM beside it: the AFM's pairs are
// written, sorted as asked, and deleting all pairs leaves no pair table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/metrics/pfm_test_writer.h"
#include "tests/support/cli_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Collects the amounts in the order the listing prints them, which is what lets the tests check
// sorting. The amount is whatever follows the last blank of a line that starts with "kern ".
std::vector<int> KernAmounts(const std::string& listing) {
  std::vector<int> amounts;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("kern ", 0) != 0) continue;
    amounts.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
  }
  return amounts;
}

TEST(KernCli, AfmImportSortAndDeleteAll) {
  const std::string font = SystemType1Font("NimbusSans-Regular.pfb");
  const std::string afm = UrwAfmFile("NimbusSans-Regular.pfb");
  if (font.empty() || afm.empty()) GTEST_SKIP() << "NimbusSans-Regular and its AFM are not installed";
  TempDir dir;
  const std::string copy = dir.File("NimbusSans-Regular.pfb");
  std::filesystem::copy_file(font, copy);
  // The PFM gets its metrics from the AFM but loses the pairs once they are counted, so every pair
  // found later must have come through the import.
  PfmSource source = SourceFromAfm(afm, "NimbusSans-Regular");
  const std::size_t afmPairs = source.pairs.size();
  // A font with hardly any pairs would make the counts and the sorting prove little.
  ASSERT_GT(afmPairs, 100u);
  source.pairs.clear();
  std::ofstream(dir.File("NimbusSans-Regular.pfm"), std::ios::binary) << BuildPfm(source, PfmLayout::Standard);

  const CliRun run = RunCli(dir.path(), {"kern", copy, "--afm", afm, "--sort", "kerning", "-o", dir.File("out.pfm")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string afmName = std::filesystem::path(afm).filename().string();
  EXPECT_EQ(run.out, std::to_string(afmPairs) + " pair(s) added from '" + afmName + "'\n");
  const CliRun listing = RunCli(dir.path(), {"pfm", dir.File("out.pfm"), "--font", copy});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.out.rfind("status 1\n", 0), 0u);
  const std::vector<int> amounts = KernAmounts(listing.out);
  EXPECT_EQ(amounts.size(), afmPairs);
  // Ascending amounts put the strongest tightening, the most negative value, first.
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end()));

  // The same font is used again and the same number of pairs is added, so the first run wrote only
  // to its output file. Deletion follows the import: the pairs are first reported as added, then
  // as removed.
  const CliRun none = RunCli(dir.path(), {"kern", copy, "--afm", afm, "--delete-all", "-o", dir.File("none.pfm")});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, std::to_string(afmPairs) + " pair(s) added from '" + afmName + "'\n" +
                          std::to_string(afmPairs) + " pair(s) removed\n");
  const CliRun empty = RunCli(dir.path(), {"pfm", dir.File("none.pfm"), "--font", copy});
  EXPECT_TRUE(KernAmounts(empty.out).empty());
  // An offset of 0 means the file has no pair table at all, not just an empty one.
  EXPECT_NE(empty.out.find("dfPairKernTable=0\n"), std::string::npos);

  // A missing output option is a usage error with status 2, while an AFM that cannot be read gives
  // status 1 and leaves no output file.
  EXPECT_EQ(RunCli(dir.path(), {"kern", copy, "--afm", afm}).status, 2);
  EXPECT_EQ(RunCli(dir.path(), {"kern", copy, "--afm", dir.File("missing.afm"), "-o", dir.File("x.pfm")}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.pfm")));
}

// The window tells these outcomes in its status line; vorn-cli prints them,
// and a section that is not there is no silent success.
TEST(KernCli, TellsWhatWasAddedAndStopsOnAMissingSection) {
  const std::string font = SystemType1Font("NimbusSans-Regular.pfb");
  if (font.empty()) GTEST_SKIP() << "NimbusSans-Regular is not installed";
  TempDir dir;
  const std::string copy = dir.File("NimbusSans-Regular.pfb");
  std::filesystem::copy_file(font, copy);
  // The list lies in the folder that is both the font's and the working directory of the runs. Its
  // third pair names a glyph the font lacks, so two of the three are added.
  std::ofstream(dir.File("ADDKP.KPL"), std::ios::binary) << "[Testing]\n/A /V -80\n/T /o -60\n/A /nosuchglyph -5\n";
  std::ofstream(dir.File("plain.afm"), std::ios::binary) << "StartFontMetrics 2.0\nFontName X\nEndFontMetrics\n";

  // The section is found although its case differs, and the message repeats the name as it was
  // typed.
  const CliRun added = RunCli(dir.path(), {"kern", copy, "--kpl", "testing", "-o", dir.File("kpl.pfm")});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "2 pair(s) added for testing language\n");
  const CliRun listing = RunCli(dir.path(), {"pfm", dir.File("kpl.pfm"), "--font", copy});
  EXPECT_EQ(KernAmounts(listing.out), (std::vector<int>{-80, -60}));

  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  // In the last case the language section exists and its pairs could be added, but the AFM without
  // a pair section still stops the run.
  const Case cases[] = {
      {{"--kpl", "Klingon"}, "'Klingon' language not found in 'ADDKP.KPL'"},
      {{"--afm", dir.File("plain.afm")}, "'StartKernPairs' not found in 'plain.afm'"},
      {{"--kpl", "Testing", "--afm", dir.File("plain.afm")}, "'StartKernPairs' not found in 'plain.afm'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"kern", copy};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", dir.File("stopped.pfm")});
    const CliRun run = RunCli(dir.path(), args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Nothing may be reported as added when the run fails, not even the pairs of a source that was
    // read before the failing one.
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_FALSE(std::filesystem::exists(dir.File("stopped.pfm"))) << c.message;
  }
}

}  // namespace
}  // namespace vorn::test
