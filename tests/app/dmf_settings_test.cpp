// The generation parameters in a dot matrix file's settings section: read
// with their ranges, written key by key without touching the characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/dmf_settings.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// One character block of 13 bytes: the name, a single row and the blank line that ends it. Tests
// put it after the settings to see that it comes through a write byte for byte.
const char* const Blocks = "\"/A\"\r\n\"@\"\r\n\r\n";

TEST(DmfSettings, ValuesAreReadAndClampedToTheirRanges) {
  test::TempDir dir;
  dir.Write("F.DMF",
            "[Settings]\r\nDMFPixelGridWidth = 5\r\nDMFPixelGridHeight = 120\r\nDMFDotWidth = 400\r\n"
            "DMFTrackKernInPixels = 1.23456\r\nDMFBaseline = -20\r\nDMFIncludeStandardSubroutines = 1\r\n"
            "DMFSlantUnitsPerPixel = -300\r\nDMFSlantDot = 0.567\r\nDMFDotType = 7\r\n\r\n" +
                std::string(Blocks));
  const DmfParameters p = ReadDmfSettings(dir.File("F.DMF"));
  EXPECT_EQ(p.PixelGridWidth, 10);
  EXPECT_EQ(p.PixelGridHeight, 120);
  EXPECT_EQ(p.DotWidth, 300);
  // DMFDotHeight is not in the file, so the default stands.
  EXPECT_EQ(p.DotHeight, 88);
  EXPECT_DOUBLE_EQ(p.TrackKernInPixels, 1.234);
  EXPECT_DOUBLE_EQ(p.Baseline, -10);
  EXPECT_TRUE(p.IncludeStandardSubroutines);
  EXPECT_EQ(p.SlantUnitsPerPixel, -200);
  EXPECT_DOUBLE_EQ(p.SlantDot, 0.56);
  // 7 lies above the last dot type and is clamped to it; WeirdLemon is the type stored as 2.
  EXPECT_EQ(p.DotType, DmfDotType::WeirdLemon);
  // The second argument is only the answer for a file that is not there. A baseline found in the
  // file wins and is clamped like the others, from -20 to -10.
  EXPECT_DOUBLE_EQ(ReadDmfBaseline(dir.File("F.DMF"), 3), -10);
  EXPECT_DOUBLE_EQ(ReadDmfBaseline(dir.File("NONE.DMF"), 3), 3);
  EXPECT_EQ(ReadDmfSettings(dir.File("NONE.DMF")).PixelGridWidth, 100);
}

// Writing one value must leave every other byte as it was. An existing key line is replaced where
// it stands, a new key goes after the last setting and ahead of the blank line, and a file without
// the section gets one at the top, closed by a blank line. The section is also found when it is
// not at the top, as in the last case.
TEST(DmfSettings, WriteDmfValueReplacesInsertsOrAddsTheSection) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string blocks = Blocks;
  const Case cases[] = {
      {"replaced in place", "[Settings]\r\nDMFPixelGridWidth = 100\r\nDMFDotType = 0\r\n\r\n" + blocks,
       "[Settings]\r\nDMFPixelGridWidth = 99\r\nDMFDotType = 0\r\n\r\n" + blocks},
      {"inserted before the first other line", "[Settings]\r\nDMFDotType = 0\r\n\r\n" + blocks,
       "[Settings]\r\nDMFDotType = 0\r\nDMFPixelGridWidth = 99\r\n\r\n" + blocks},
      {"a new section at the top", blocks, "[Settings]\r\nDMFPixelGridWidth = 99\r\n\r\n" + blocks},
      {"appended when the file ends in the section", "/A\r\n[Settings]\r\nDMFDotType = 0\r\n",
       "/A\r\n[Settings]\r\nDMFDotType = 0\r\nDMFPixelGridWidth = 99\r\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::ScriptedHost host;
    dir.Write("FONT.DMF", c.before);
    EXPECT_TRUE(WriteDmfValue("Settings", "DMFPixelGridWidth", "99", dir.File("FONT.DMF"), host)) << c.name;
    EXPECT_EQ(dir.Read("FONT.DMF"), c.after) << c.name;
    EXPECT_TRUE(host.messages.empty()) << c.name;
    // The new text goes through FONT.DMT, beside the file and with its name. After a successful
    // write nothing may be left there; a file that is not there reads as empty.
    EXPECT_TRUE(test::ReadFileBytes(dir.File("FONT.DMT")).empty()) << c.name;
  }
}

TEST(DmfSettings, AFileThatCannotBeReadIsNeverReplacedByTheSectionAlone) {
  test::TempDir dir;
  test::ScriptedHost host;
  // Larger than the reader takes (a sparse file): there, but unreadable,
  // as root too.
  dir.Write("BIG.DMF", Blocks);
  // One byte above the limit is enough to make the reader refuse the file.
  const auto size = static_cast<std::uintmax_t>(DmfMaxFileBytes + 1);
  std::filesystem::resize_file(dir.File("BIG.DMF"), size);
  EXPECT_FALSE(WriteDmfValue("Settings", "DMFDotType", "1", dir.File("BIG.DMF"), host));
  // Size and first bytes together show that the file was neither cut short nor overwritten.
  // Treating an unreadable file as an empty one would write the section alone and lose all
  // characters.
  EXPECT_EQ(std::filesystem::file_size(dir.File("BIG.DMF")), size);
  EXPECT_TRUE(test::ReadFileBytes(dir.File("BIG.DMF")).substr(0, 3) == std::string("\"/A"));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{std::string(dmf_messages::CannotWrite) + dir.File("BIG.DMF")});
  // A missing file is created with the section.
  test::ScriptedHost quiet;
  EXPECT_TRUE(WriteDmfValue("Settings", "DMFDotType", "1", dir.File("NEW.DMF"), quiet));
  EXPECT_NE(dir.Read("NEW.DMF").find("DMFDotType"), std::string::npos);
}

TEST(DmfSettings, ASizeChangeBeyondTheExpectedIsSuspiciousAndKeepsTheFile) {
  test::TempDir dir;
  test::ScriptedHost host;
  // The line that begins with the key is replaced whole: far more bytes go
  // than a changed value accounts for.
  const std::string before = "[Settings]\r\nDMFDotType = 0 and a long remark after the value\r\n\r\n\"/A\"\r\n\"@\"\r\n";
  dir.Write("FONT.DMF", before);
  // The new line, "DMFDotType = 1", is 34 bytes shorter than the old one with its remark. Such a
  // change in size makes the write stop before the original is replaced, so the user loses
  // nothing.
  EXPECT_FALSE(WriteDmfValue("Settings", "DMFDotType", "1", dir.File("FONT.DMF"), host));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Suspicious DMFDotType"});
  EXPECT_EQ(dir.Read("FONT.DMF"), before);
  EXPECT_FALSE(dir.Read("FONT.DMT").empty());  // the temporary file stays
}

// A replaced line keeps its own line end, and an inserted line or a new section takes the kind in
// use around it. In the mixed case the setting keeps its CR LF while the LF and the lone CR after
// it stay. A last line without an end is first given one, or the new key would be joined to its
// value.
TEST(DmfSettings, LinesKeepTheirOwnLineEnds) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  std::string blocks;
  for (int i = 0; i < 10; ++i) blocks += "\"/A\"\n\"@\"\n\n";
  const Case cases[] = {
      {"LF, replaced", "[Settings]\nDMFDotType = 0\n\n" + blocks, "[Settings]\nDMFDotType = 1\n\n" + blocks},
      {"LF, inserted", "[Settings]\nDMFBaseline = 2\n\n" + blocks,
       "[Settings]\nDMFBaseline = 2\nDMFDotType = 1\n\n" + blocks},
      {"LF, new section", blocks, "[Settings]\nDMFDotType = 1\n\n" + blocks},
      {"no end on the last line", "[Settings]\r\nDMFBaseline = 2", "[Settings]\r\nDMFBaseline = 2\r\nDMFDotType = 1\r\n"},
      {"mixed", "[Settings]\r\nDMFDotType = 0\n\"/A\"\r", "[Settings]\r\nDMFDotType = 1\n\"/A\"\r"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::ScriptedHost host;
    dir.Write("FONT.DMF", c.before);
    EXPECT_TRUE(WriteDmfValue("Settings", "DMFDotType", "1", dir.File("FONT.DMF"), host)) << c.name;
    EXPECT_EQ(dir.Read("FONT.DMF"), c.after) << c.name;
    EXPECT_TRUE(host.messages.empty()) << c.name;
  }
}

TEST(DmfSettings, AnEmptyFileGetsTheValueThroughTheProfileLayer) {
  test::TempDir dir;
  test::ScriptedHost host;
  dir.Write("NEW.DMF", "");
  EXPECT_TRUE(WriteDmfValue("Settings", "DMFDotType", "2", dir.File("NEW.DMF"), host));
  // Only the value read back is compared, not the bytes, so the layout of a file started from
  // nothing is left open here.
  EXPECT_EQ(ReadDmfSettings(dir.File("NEW.DMF")).DotType, DmfDotType::WeirdLemon);
}

// The fractions 0.5, 2.25 and -1.5 have exact binary forms, so writing them as text and reading
// them back loses nothing.
TEST(DmfSettings, WriteDmfSettingsWritesTheTenKeysAndReadsBackTheSameValues) {
  test::TempDir dir;
  test::ScriptedHost host;
  dir.Write("FONT.DMF", Blocks);
  DmfParameters p;
  p.PixelGridWidth = 120;
  p.TrackKernInPixels = 0.5;
  p.Baseline = 2.25;
  p.SlantDot = -1.5;
  p.DotType = DmfDotType::Ellipse;
  p.IncludeStandardSubroutines = true;
  ASSERT_TRUE(WriteDmfSettings(p, dir.File("FONT.DMF"), false, host));
  EXPECT_TRUE(host.messages.empty());
  const std::string text = dir.Read("FONT.DMF");
  // The 32 characters are the section line with its CR LF (12) and "DMFPixelGridWidth = " (20).
  // The grid width is written first, and as each later key is inserted after the settings already
  // there, it stays at the top.
  EXPECT_EQ(text.substr(0, 32), "[Settings]\r\nDMFPixelGridWidth = ");
  EXPECT_NE(text.find("DMFBaseline = 2.25\r\n"), std::string::npos);
  // The file's tail must still be the character block, whatever was put ahead of it.
  EXPECT_EQ(text.substr(text.size() - std::string(Blocks).size()), Blocks);
  const DmfParameters q = ReadDmfSettings(dir.File("FONT.DMF"));
  EXPECT_EQ(q.PixelGridWidth, 120);
  EXPECT_DOUBLE_EQ(q.TrackKernInPixels, 0.5);
  EXPECT_DOUBLE_EQ(q.Baseline, 2.25);
  EXPECT_DOUBLE_EQ(q.SlantDot, -1.5);
  EXPECT_EQ(q.DotType, DmfDotType::Ellipse);
  EXPECT_TRUE(q.IncludeStandardSubroutines);

  // Without force a missing file is left alone; with force it is created.
  EXPECT_FALSE(WriteDmfSettings(p, dir.File("NONE.DMF"), false, host));
  EXPECT_TRUE(test::ReadFileBytes(dir.File("NONE.DMF")).empty());
  // Force does not create folders: the path lies in one that does not exist, so the write fails
  // and the last message names the full path.
  EXPECT_FALSE(WriteDmfSettings(p, dir.File("no/folder/X.DMF"), true, host));
  EXPECT_EQ(host.MessageTexts().back(), "Cannot write " + dir.File("no/folder/X.DMF"));
}

}  // namespace
}  // namespace vorn
