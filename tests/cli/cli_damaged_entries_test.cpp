// vorn-cli on a font with a damaged charstring entry: a read that lost the
// entry never looks like success (exit 1, and save writes nothing); a read
// that recovered every entry is done (exit 0) and says so on stderr.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/type1_crypt.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// The PFB with the first occurrence of from in its decrypted binary segment
// replaced by to (of the same length, so the segment keeps its length).
std::string WithDecryptedEdit(const std::string& pfb, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while (pos + 6 <= pfb.size() && static_cast<std::uint8_t>(pfb[pos]) == 128) {
    const int type = static_cast<std::uint8_t>(pfb[pos + 1]);
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(pfb[pos + 2 + i])) << (8 * i);
    if (type == 2) {
      std::string plain = DecryptBytes(pfb.substr(pos + 6, length), EexecKey);
      const std::size_t at = plain.find(from);
      if (at == std::string::npos || from.size() != to.size()) return {};
      plain.replace(at, from.size(), to);
      std::string out = pfb;
      out.replace(pos + 6, length, EncryptBytes(plain, EexecKey));
      return out;
    }
    pos += 6 + length;
  }
  return {};
}

class CliDamagedEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCli(home.path(), {"new", "-o", home.File("new.pfb")}).status, 0);
    font = ReadFileBytes(home.File("new.pfb"));
    // The new font's readstring procedure.
    const std::string plain = DecryptBytes(font.substr(font.find("\x80\x02") + 6), EexecKey);
    const std::size_t entry = plain.find("/period ");
    ASSERT_NE(entry, std::string::npos);
    const std::size_t token = plain.find(' ', entry + 8);
    const std::size_t tokenEnd = plain.find(' ', token + 1);
    periodEntry = plain.substr(entry, tokenEnd + 1 - entry);  // "/period 45 -| "
  }
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  TempDir home;
  std::string font;
  std::string periodEntry;
};

TEST_F(CliDamagedEntry, AnEntryLostMakesEveryCommandExitOne) {
  // The name's "/" damaged: the body has no name and is passed over.
  std::string damaged = periodEntry;
  damaged[0] = 'x';
  const std::string bytes = WithDecryptedEdit(font, periodEntry, damaged);
  ASSERT_FALSE(bytes.empty());
  home.Write("lost.pfb", bytes);
  const std::string path = home.File("lost.pfb");

  const CliRun dump = Run({"dump", path});
  EXPECT_EQ(dump.status, 1);
  // What was read is still printed, and the loss is said.
  EXPECT_NE(dump.out.find("/.notdef\n"), std::string::npos);
  EXPECT_EQ(dump.out.find("/period\n"), std::string::npos);
  EXPECT_NE(dump.err.find("1 charstring entry is damaged and not read"), std::string::npos) << dump.err;

  EXPECT_EQ(Run({"glyph", path, "/.notdef"}).status, 1);

  // A save would write the font without the lost glyph: it writes nothing.
  const std::string out = home.File("out.pfb");
  const CliRun save = Run({"--set", "Settings.CreateBackup=0", "save", path, "-o", out});
  EXPECT_EQ(save.status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  const CliRun saveOver = Run({"--set", "Settings.CreateBackup=0", "save", path});
  EXPECT_EQ(saveOver.status, 1);
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(CliDamagedEntry, AnEntryReadInSpiteOfADamagedByteIsDone) {
  // The blank before the token damaged: the body is still read, under its name.
  std::string damaged = periodEntry;
  damaged[periodEntry.rfind(' ', periodEntry.size() - 2)] = '\xA0';
  const std::string bytes = WithDecryptedEdit(font, periodEntry, damaged);
  ASSERT_FALSE(bytes.empty());
  home.Write("recovered.pfb", bytes);
  const std::string path = home.File("recovered.pfb");

  const CliRun dump = Run({"dump", "--records", path});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("CharString /period "), std::string::npos);
  EXPECT_NE(dump.err.find("/period' is damaged, read anyway"), std::string::npos) << dump.err;
  EXPECT_EQ(dump.out, Run({"dump", "--records", home.File("new.pfb")}).out);

  const std::string out = home.File("out.pfb");
  EXPECT_EQ(Run({"--set", "Settings.CreateBackup=0", "save", path, "-o", out}).status, 0);
  const CliRun again = Run({"dump", "--records", out});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.err.empty()) << again.err;
  EXPECT_EQ(again.out, dump.out);
}

}  // namespace
}  // namespace vorn::test
