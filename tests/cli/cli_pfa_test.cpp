// vorn-cli on PFA fonts: every command reads them as the PFB they stand
// for; a save to a .pfa name writes PFA, to any other name PFB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontfile/pfa_format.h"
#include "tests/support/cli_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Keeps two folders apart: home is handed to the CLI as its home, dir holds the fonts. A skip or a
// failed assertion in SetUp keeps the test body from running, so the tests can rely on both files
// being there.
class CliPfa : public ::testing::Test {
 protected:
  void SetUp() override {
    pfb = SystemType1Font("NimbusSans-Regular.pfb");
    if (pfb.empty()) GTEST_SKIP() << "fonts-urw-base35 not installed";
    // The PFA made here from the PFB, as t1ascii would (but long lines kept).
    const std::string bytes = ReadFileBytes(pfb);
    const auto pfaText = PfbToPfa(bytes);
    ASSERT_TRUE(pfaText);
    // The same PFA text goes under a second name that does not say PFA, so reading font.t1 shows
    // whether the content is recognised without the extension.
    for (const std::string name : {"font.pfa", "font.t1"}) dir.Write(name, *pfaText);
  }
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  TempDir home, dir;
  std::string pfb;
};

TEST_F(CliPfa, CommandsPrintWhatThePfbGives) {
  const std::vector<std::vector<std::string>> commands = {
      {"info"}, {"dump"}, {"dump", "--records"}, {"names"}, {"glyph", "--all", "--bbox"}, {"check"}, {"export"}};
  for (const auto& command : commands) {
    std::vector<std::string> onPfb = command, onPfa = command, onT1 = command;
    onPfb.push_back(pfb);
    onPfa.push_back(dir.File("font.pfa"));
    onT1.push_back(dir.File("font.t1"));
    const CliRun a = Run(onPfb);
    const CliRun b = Run(onPfa);
    const CliRun c = Run(onT1);
    EXPECT_EQ(a.status, 0) << command[0] << a.err;
    EXPECT_EQ(b.status, a.status) << command[0] << b.err;
    EXPECT_EQ(c.status, a.status) << command[0] << c.err;
    // Some name the file they read.
    const auto named = [](std::string out, const std::string& path) {
      // Searches from the start after each replacement; this ends because "FONT" cannot contain
      // the path.
      for (auto at = out.find(path); at != std::string::npos; at = out.find(path)) out.replace(at, path.size(), "FONT");
      return out;
    };
    // Two empty outputs would compare equal below, so the PFB run must have printed something.
    EXPECT_FALSE(a.out.empty()) << command[0];
    EXPECT_TRUE(named(b.out, onPfa.back()) == named(a.out, pfb)) << command[0];
    EXPECT_TRUE(named(c.out, onT1.back()) == named(a.out, pfb)) << command[0];
  }
}

TEST_F(CliPfa, SaveWritesPfaForAPfaNameAndPfbOtherwise) {
  // The capital extension checks that the choice of format ignores case.
  const std::string asPfa = dir.File("saved.PFA");
  const std::string asPfb = dir.File("saved.pfb");
  ASSERT_EQ(Run({"save", dir.File("font.pfa"), "-o", asPfa}).status, 0);
  ASSERT_EQ(Run({"save", dir.File("font.pfa"), "-o", asPfb}).status, 0);
  const std::string pfaBytes = ReadFileBytes(asPfa);
  EXPECT_TRUE(LooksLikePfa(pfaBytes));
  // 0x80 0x01 opens an ASCII segment in a PFB file; PFA text has no such header.
  EXPECT_EQ(ReadFileBytes(asPfb).substr(0, 2), "\x80\x01");
  const std::string records = Run({"dump", "--records", pfb}).out;
  // Both saved files must give the records of the original PFB, so neither format loses anything
  // that this dump shows.
  EXPECT_TRUE(Run({"dump", "--records", asPfa}).out == records);
  EXPECT_TRUE(Run({"dump", "--records", asPfb}).out == records);
}

}  // namespace
}  // namespace vorn::test
