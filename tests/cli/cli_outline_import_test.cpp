// vorn-cli outline-import from outside: the record of a clipboard outline
// block generated from an outline, and the messages of damaged ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "core/core_messages.h"
#include "tests/support/cli_run.h"
#include "tests/support/outline_block_writer.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

const std::string Font = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

class CliOutlineImport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << Font << " is not installed";
  }
  CliRun Import(const std::string& block) {
    home.Write("block.bin", block);
    return RunCli(home.path(), {"outline-import", Font, home.File("block.bin")});
  }
  TempDir home;
};

// A triangle with a curved side, left edge at 40; its stems.
BlockOutline Triangle() {
  BlockOutline o;
  o.Name = "tri";
  o.Width = 600;
  o.SideBearing = 0;
  o.Segments = {{BlockSegment::Move, {40, 0}, {}, {}},
                {BlockSegment::Line, {540, 0}, {}, {}},
                {BlockSegment::Curve, {540, 300}, {400, 700}, {290, 700}},
                {BlockSegment::Line, {40, 0}, {}, {}}};
  o.HStems = {{0, 60}};
  o.VStems = {{40, 70}};
  o.Distribution = {{1, 0}, {255, 2}, {2, 0}};
  return o;
}

TEST_F(CliOutlineImport, PrintsTheRecordOfAGeneratedBlock) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    BlockWriterOptions options;
    options.Seed = seed;
    options.UnknownRecords = seed % 2 == 0;
    const auto block = WriteOutlineBlock(Triangle(), options);
    ASSERT_TRUE(block);
    const CliRun run = Import(*block);
    ASSERT_EQ(run.status, 0) << run.err;
    // The side bearing lands on the left edge (40), the first move's dx
    // becomes 0; the vstem is counted from the side bearing; the group
    // after command 2 stands between the hlineto and the curve.
    EXPECT_EQ(run.out,
              "UnboundChr /tri 40 600 hsbw 0 60 hstem 0 vmoveto 500 hlineto newhints 0 70 vstem endhints "
              "300 -140 400 -110 vhcurveto -250 -700 rlineto closepath endchar\n")
        << seed;
  }
}

TEST_F(CliOutlineImport, ADamagedBlockStopsWithItsMessage) {
  const auto block = WriteOutlineBlock(Triangle(), {});
  ASSERT_TRUE(block);
  const CliRun run = Import(block->substr(0, block->size() - 3));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(std::string(app_msg::OutlineCut).substr(1)), std::string::npos) << run.err;
}

TEST_F(CliOutlineImport, AMissingBlockFileIsSaid) {
  const CliRun run = RunCli(home.path(), {"outline-import", Font, home.File("none.bin")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none.bin"), std::string::npos);
  EXPECT_EQ(RunCli(home.path(), {"outline-import", Font}).status, 2);
}

// Only a plain file is a block: a FIFO is refused at once (no waiting for a
// writer), a folder with the same message.
TEST_F(CliOutlineImport, ABlockThatIsNoPlainFileIsSaid) {
  ASSERT_EQ(::mkfifo(home.File("fifo.bin").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(home.File("folder.bin").c_str(), 0755), 0);
  for (const char* name : {"fifo.bin", "folder.bin"}) {
    SCOPED_TRACE(name);
    const CliRun run = RunCli(home.path(), {"outline-import", Font, home.File(name)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(std::string(core_msg::CannotReadFile) + home.File(name)), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vorn::test
