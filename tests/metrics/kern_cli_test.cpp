// vorn-cli kern on a real font with a PFM beside it: the AFM's pairs are
// written, sorted as asked, and deleting all pairs leaves no pair table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/metrics/pfm_test_writer.h"
#include "tests/support/cli_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Keeps the order of the listing, so the caller can check sorting as well as the count. Only lines
// that begin with "kern " are taken, and the amount is whatever follows the last space: a line
// "kern /A /V -80" gives -80. std::stoi throws if no number stands there.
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
  PfmSource source = SourceFromAfm(afm, "NimbusSans-Regular");
  const std::size_t afmPairs = source.pairs.size();
  ASSERT_GT(afmPairs, 100u);
  // The count is saved before the pairs are cleared. The PFM beside the font thus starts without
  // kerning, and the pairs counted below must come from the --afm import.
  source.pairs.clear();
  std::ofstream(dir.File("NimbusSans-Regular.pfm"), std::ios::binary) << BuildPfm(source, PfmLayout::Standard);

  const CliRun run = RunCli(dir.path(), {"kern", copy, "--afm", afm, "--sort", "kerning", "-o", dir.File("out.pfm")});
  ASSERT_EQ(run.status, 0) << run.err;
  const CliRun listing = RunCli(dir.path(), {"pfm", dir.File("out.pfm"), "--font", copy});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(listing.out.rfind("status 1\n", 0), 0u);
  const std::vector<int> amounts = KernAmounts(listing.out);
  EXPECT_EQ(amounts.size(), afmPairs);
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end()));

  // The same import with --delete-all must leave no pair lines and a zero table offset, not a
  // table with a count of zero.
  const CliRun none = RunCli(dir.path(), {"kern", copy, "--afm", afm, "--delete-all", "-o", dir.File("none.pfm")});
  ASSERT_EQ(none.status, 0) << none.err;
  const CliRun empty = RunCli(dir.path(), {"pfm", dir.File("none.pfm"), "--font", copy});
  EXPECT_TRUE(KernAmounts(empty.out).empty());
  EXPECT_NE(empty.out.find("dfPairKernTable=0\n"), std::string::npos);

  // A call without -o ends with status 2, while an AFM that can't be opened gives status 1 and
  // must not leave an output file behind.
  EXPECT_EQ(RunCli(dir.path(), {"kern", copy, "--afm", afm}).status, 2);
  EXPECT_EQ(RunCli(dir.path(), {"kern", copy, "--afm", dir.File("missing.afm"), "-o", dir.File("x.pfm")}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.pfm")));
}

}  // namespace
}  // namespace vorn::test
