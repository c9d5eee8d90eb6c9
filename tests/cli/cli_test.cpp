// vorn-cli from outside: its commands, output formats and exit codes are
// interfaces.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Tests that need this font check for it first and skip when it is absent, so the other tests
// still run on a machine without it.
const std::string RealFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// Each test gets its own home folder, so a settings file written by one test cannot change the
// defaults another one expects.
class Cli : public ::testing::Test {
 protected:
  // Status, output and error text come back together in the CliRun. Runs within one test share the
  // home folder, which is how a saved settings file reaches the next run.
  CliRun Run(const std::vector<std::string>& args) { return RunCli(home.path(), args); }
  TempDir home;
};

// Used in both directions: encoding gives text and expects hex, decoding gives hex and expects
// text.
struct EncodeCase {
  std::string text;
  std::string hex;
};

TEST_F(Cli, CharstringEncodeNumbersAndCommands) {
  // The numbers sit on the edges of the three lengths. 107 is the last one-byte value (107 + 139 =
  // 246, F6), 108 opens the two-byte form, and 1132 needs FF and four bytes. A half rounds to the
  // even neighbour, so 1.5 and 2.5 both become 2, which is 8D.
  const EncodeCase cases[] = {
      {"0 500 hsbw endchar", "8BF8880D0E"},
      {"107", "F6"},
      {"108", "F700"},
      {"1131", "FAFF"},
      {"1132", "FF0000046C"},
      {"-107", "20"},
      {"-108", "FB00"},
      {"-1131", "FEFF"},
      {"00", "8B"},
      {"1.5", "8D"},
      {"2.5", "8D"},
      {"12 3 div 0 callothersubr", "978E0C0C8B0C10"},
      {"  dotsection\r\nseac  ", "0C000C06"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run({"charstring", "--encode", c.text});
    EXPECT_EQ(run.status, 0) << c.text << ": " << run.err;
    EXPECT_EQ(run.out, c.hex + "\n") << c.text;
  }
}

TEST_F(Cli, CharstringEncodeRefusesUnknownWords) {
  // Commands are case-sensitive, and "-0" is refused as a word although "00" is a valid zero. Each
  // word follows a valid 0, so the empty output below also shows that no partial body is printed.
  for (const std::string word : {"-0", "HSBW", "moveto", "1x"}) {
    const CliRun run = Run({"charstring", "--encode", "0 " + word});
    if (word == "1x") {  // trailing characters after a number are ignored
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "8B8C\n");
      continue;
    }
    // A word that cannot be encoded is a failure of the run, status 1, not a command line error.
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_TRUE(run.out.empty()) << word;
    EXPECT_NE(run.err.find("Unknown charstring command: '" + word + "'"), std::string::npos) << run.err;
  }
}

TEST_F(Cli, CharstringEncodeRefusesNumbersOutsideThirtyTwoBits) {
  // 2147483648 is one above the largest signed 32-bit value, while -2147483648 is the smallest one
  // and still encodes, as FF and four bytes.
  const CliRun run = Run({"charstring", "--encode", "2147483648 hsbw"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(run.err.empty());
  EXPECT_EQ(Run({"charstring", "--encode", "-2147483648"}).out, "FF80000000\n");
}

TEST_F(Cli, CharstringDecode) {
  const EncodeCase cases[] = {
      {"0 500 hsbw 0 callsubr endchar ", "8BF8880D8B0A0E"},
      {"??? ", "0C03"},
      {"??? ", "02"},
      {"-1131 1131 ", "FEFFFAFF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const CliRun run = Run({"charstring", "--decode", c.hex});
    EXPECT_EQ(run.status, 0) << c.hex << ": " << run.err;
    EXPECT_EQ(run.out, c.text + "\n") << c.hex;
  }
  // Hex needs two digits for each byte, so a lone digit fails just as letters outside A to F do.
  EXPECT_EQ(Run({"charstring", "--decode", "8"}).status, 1);
  EXPECT_EQ(Run({"charstring", "--decode", "ZZ"}).status, 1);
}

TEST_F(Cli, CommandLineErrorsExitTwo) {
  // An unknown settings key counts as a command line error even though the settings command itself
  // is valid.
  const std::vector<std::vector<std::string>> cases = {
      {"no-such-command"}, {"--bogus"}, {"charstring"}, {"--set", "Nope.Key=1", "settings"},
      {"--set"},
  };
  for (const auto& args : cases) EXPECT_EQ(Run(args).status, 2) << args.front();
  EXPECT_EQ(Run({"--help"}).status, 0);
  EXPECT_EQ(Run({"charstring", "--help"}).status, 0);
  EXPECT_NE(Run({"--version"}).out.find("1.075"), std::string::npos);
}

// Every command words a wrong command line the same way, before it reads
// anything.
TEST_F(Cli, UsageMessagesOfEveryCommand) {
  // Arguments and the exact message after the "vorn-cli: " prefix. The names F, A and B are not
  // files in the test, so a command that opened its font first would fail with another message and
  // status.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--set"}, "--set needs Section.Key=Value"},
      {{"--frobnicate", "dump"}, "unknown option --frobnicate"},
      {{"dump", "--bogus", "F"}, "dump: unknown option --bogus"},
      {{"dump", "A", "B"}, "dump: unexpected argument B"},
      {{"dump"}, "dump needs a font file (vorn-cli dump --help)"},
      {{"names", "-x", "F"}, "names: unknown option -x"},
      {{"names", "F", "-o"}, "names: -o needs a file name"},
      {{"encoding", "F", "--output"}, "encoding: --output needs a file name"},
      {{"encoding"}, "encoding needs a font file (vorn-cli encoding --help)"},
      {{"glyph", "--sideways", "F", "A"}, "glyph: unknown option --sideways"},
      {{"glyph", "F"}, "glyph needs charstring names or --all (vorn-cli glyph --help)"},
      {{"new"}, "new needs -o OUT (vorn-cli new --help)"},
      {{"new", "-o", "a.pfb", "b.pfb"}, "new: unexpected argument b.pfb"},
      {{"sample", "F", "-o"}, "sample: -o needs a file name"},
      {{"save", "F", "--order", "up"}, "save: --order takes listing, alpha or list, not up"},
      {{"save", "F", "--encoding"}, "save: --encoding needs standard, isolatin1, ce or a file"},
      {{"save", "A", "B"}, "save: unexpected argument B"},
      {{"settings", "--saved"}, "settings: unknown option --saved"},
      {{"charstring"}, "charstring needs --encode TEXT or --decode HEX (vorn-cli charstring --help)"},
      {{"charstring", "--decode"}, "charstring: --decode needs HEX"},
      {{"charstring", "--decode", "8B", "8B"}, "charstring: unexpected argument 8B"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    // The whole error text is compared, so one extra line, such as a second message, fails the
    // case.
    EXPECT_EQ(run.err, "vorn-cli: " + c.err + "\n");
    EXPECT_TRUE(run.out.empty()) << c.err;
  }
}

// The value after "name=" in a settings listing, or "<missing>" when no line starts with that key,
// so that an absent key cannot pass for an empty value.
std::string SettingValue(const std::string& listing, const std::string& name) {
  const std::string key = name + "=";
  // The key counts only at the start of a line. In "A.B=1\nView.Grid=5\n" the newline before
  // View.Grid is at 5, so start is 6, the value begins at 16 and ends before the newline at 17,
  // which gives "5".
  const auto at = listing.find("\n" + key);
  const std::size_t start = listing.rfind(key, 0) == 0 ? 0 : at == std::string::npos ? std::string::npos : at + 1;
  if (start == std::string::npos) return "<missing>";
  const auto end = listing.find('\n', start);
  // When the last line has no newline, end is npos and the count is far too large; substr then
  // stops at the end of the listing.
  return listing.substr(start + key.size(), end - start - key.size());
}

TEST_F(Cli, LongOptionsTakeTheirValueAfterAnEqualsSign) {
  EXPECT_EQ(Run({"charstring", "--decode=8B"}).out, "0 \n");
  // Arguments after the option's value are further words of the same text, and -107 is taken as a
  // number, not as an unknown option: 0 is 8B and -107 is 20.
  EXPECT_EQ(Run({"charstring", "--encode=0", "-107"}).out, "8B20\n");
  EXPECT_EQ(SettingValue(Run({"--set=View.Grid=1", "settings"}).out, "View.Grid"), "1");
  EXPECT_EQ(Run({"settings", "--save=1"}).status, 2);  // a flag takes no value
}

// There are two sets of defaults. With no settings file the line thickness is 1 and the enhanced
// dialog is off; once a file exists, keys missing from it read as 8 and 1. Merging the two sets
// would change what users see.
TEST_F(Cli, SettingsWithoutFileAndWithMissingKeys) {
  CliRun run = Run({"settings"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SettingValue(run.out, "OpenDlg.EnhancedOpenDialog"), "0");
  EXPECT_EQ(SettingValue(run.out, "Settings.SelectedLineThickness"), "1");
  EXPECT_EQ(SettingValue(run.out, "Settings.Flatness"), "8");
  EXPECT_EQ(SettingValue(run.out, "Settings.TextBoxHeight"), "5");
  EXPECT_EQ(SettingValue(run.out, "Settings.hungarumlaut"), "0");

  // The file holds one unrelated key, so the two values that change below change only because the
  // file exists.
  home.Write("VORN(TM).INI", "[View]\r\nGrid=1\r\n");
  run = Run({"settings"});
  EXPECT_EQ(SettingValue(run.out, "OpenDlg.EnhancedOpenDialog"), "1");
  EXPECT_EQ(SettingValue(run.out, "Settings.SelectedLineThickness"), "8");
  EXPECT_EQ(SettingValue(run.out, "View.Grid"), "1");
}

TEST_F(Cli, SettingsRangesAsRead) {
  // A number outside its range is replaced by a default, not moved to the nearest limit:
  // Flatness=0 reads as 8 and ShortestMatch=600 as 32. Switches given as 3 or 5 read as 1.
  // Guideline takes negative numbers, so -200 stays.
  home.Write("VORN(TM).INI",
             "[Settings]\r\nFlatness=0\r\nTextBoxFontSize=49\r\nTextBoxHeight=0\r\nGuideline=-200\r\nFixAnswer=3\r\n"
             "[PackFont]\r\nShortestMatch=600\r\nSubrStart=4\r\nNotificationSound=a.wa\r\n"
             "[OpenDlg]\r\nFontNames=3\r\n[View]\r\nGrid=5\r\n");
  const CliRun run = Run({"settings"});
  ASSERT_EQ(run.status, 0);
  const std::pair<const char*, const char*> expected[] = {
      {"Settings.Flatness", "8"},       {"Settings.TextBoxFontSize", "7"}, {"Settings.TextBoxHeight", "5"},
      {"Settings.Guideline", "-200"},   {"Settings.FixAnswer", "1"},       {"PackFont.ShortestMatch", "32"},
      {"PackFont.SubrStart", "2"},      {"PackFont.NotificationSound", ""}, {"OpenDlg.FontNames", "1"},
      {"View.Grid", "1"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(SettingValue(run.out, key), value) << key;
}

// An override must take effect without leaving a settings file behind, since the mere existence of
// that file would change the defaults of later runs.
TEST_F(Cli, SetOverridesForOneRunOnly) {
  CliRun run = Run({"--set", "View.Grid=1", "--set", "PackFont.ShortestMatch=16", "settings"});
  EXPECT_EQ(SettingValue(run.out, "View.Grid"), "1");
  EXPECT_EQ(SettingValue(run.out, "PackFont.ShortestMatch"), "16");
  EXPECT_FALSE(std::filesystem::exists(home.File("VORN(TM).INI")));
  // --set is also accepted after the command name, and its value passes the same range check as
  // one from the file: 0 is refused and 8 stands.
  run = Run({"settings", "--set", "Settings.Flatness=0"});
  EXPECT_EQ(SettingValue(run.out, "Settings.Flatness"), "8");
}

TEST_F(Cli, SaveSettingsTwiceGivesTheSameFileAndKeepsReadOnlyKeys) {
  // The second run must reproduce the file byte for byte. The override of ExecuteRIP with an empty
  // value must not reach the file, while the override of View.Grid must.
  home.Write("VORN(TM).INI", "[Settings]\r\nhungarumlaut=2\r\nTextBoxHeight=9\r\nExecuteRIP=gs -q\r\n");
  ASSERT_EQ(Run({"--set", "View.Grid=1", "--set", "Settings.ExecuteRIP=", "settings", "--save"}).status, 0);
  const std::string once = home.Read("VORN(TM).INI");
  ASSERT_EQ(Run({"settings", "--save"}).status, 0);
  EXPECT_EQ(home.Read("VORN(TM).INI"), once);
  EXPECT_NE(once.find("hungarumlaut=2"), std::string::npos);
  EXPECT_NE(once.find("TextBoxHeight=9"), std::string::npos);
  EXPECT_NE(once.find("ExecuteRIP=gs -q"), std::string::npos);
  EXPECT_NE(once.find("Grid=1"), std::string::npos);
  const CliRun run = Run({"settings"});
  EXPECT_EQ(SettingValue(run.out, "Settings.hungarumlaut"), "2");
  EXPECT_EQ(SettingValue(run.out, "View.Grid"), "1");
}

TEST_F(Cli, SaveSettingsRefusesAReadOnlyFile) {
  // 65536 has only zeros in its low 16 bits, so a reader that cut the number to 16 bits would see
  // 0 and report the grid as off.
  home.Write("VORN(TM).INI", "[View]\r\nGrid=65536\r\n[Settings]\r\nAddKPLanguage=German\r\n");
  EXPECT_EQ(SettingValue(Run({"settings"}).out, "View.Grid"), "1");
  ASSERT_EQ(Run({"--set", "Settings.AddKPLanguage=", "settings", "--save"}).status, 0);
  EXPECT_NE(home.Read("VORN(TM).INI").find("AddKPLanguage=German"), std::string::npos);

  const std::string path = home.File("VORN(TM).INI");
  const std::string before = home.Read("VORN(TM).INI");
  // Without further options this call replaces the whole mode, leaving the owner read permission
  // and nothing else.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  const CliRun run = Run({"--set", "View.Grid=0", "settings", "--save"});
  // Write permission is added back before the checks, so a failed expectation does not leave the
  // file locked.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot write " + path), std::string::npos) << run.err;
  // The refused save must leave the old bytes whole, neither emptied nor partly written.
  EXPECT_EQ(home.Read("VORN(TM).INI"), before);
}

// Tests of this fixture are skipped as a group when the font is missing; those on the base fixture
// always run.
class CliFont : public Cli {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(RealFont)) GTEST_SKIP() << RealFont << " is not installed";
  }
};

TEST_F(CliFont, SavedFontReadsBackToTheSameBodies) {
  const std::string out = home.File("copy.pfb");
  const CliRun save = Run({"--set", "Settings.CreateBackup=0", "save", RealFont, "-o", out});
  ASSERT_EQ(save.status, 0) << save.err;
  const CliRun original = Run({"dump", "--records", RealFont}), copy = Run({"dump", "--records", out});
  ASSERT_EQ(original.status, 0);
  ASSERT_EQ(copy.status, 0);
  // Compared as a plain condition, so a mismatch does not print two complete font dumps.
  EXPECT_TRUE(original.out == copy.out);
  // Reading respaces one brace pair per line, so only the line count is stable.
  const std::string listingA = Run({"dump", RealFont}).out, listingB = Run({"dump", out}).out;
  EXPECT_EQ(std::count(listingA.begin(), listingA.end(), '\n'), std::count(listingB.begin(), listingB.end(), '\n'));
}

TEST_F(CliFont, DumpRecordForms) {
  const CliRun records = Run({"dump", "--records", RealFont});
  ASSERT_EQ(records.status, 0);
  // Records start with subroutine 0 at the very top, without a heading line.
  EXPECT_EQ(records.out.rfind("Subroutine 0 ", 0), 0u);
  EXPECT_NE(records.out.find("\nCharString /A "), std::string::npos);
  const CliRun code = Run({"dump", "--code", RealFont});
  ASSERT_EQ(code.status, 0);
  // The --code form writes the bodies as commands, which is why hsbw can be found as a word here.
  EXPECT_NE(code.out.find("\nCharString /period "), std::string::npos);
  EXPECT_NE(code.out.find(" hsbw "), std::string::npos);
}

TEST_F(Cli, DamagedFontsExitOne) {
  home.Write("empty.pfb", "");
  // The header announces a text segment of 5 bytes and 5 bytes follow, so the segment is complete
  // but holds no font. The explicit length of 11 is needed because the text contains zero bytes.
  home.Write("junk.pfb", std::string("\x80\x01\x05\x00\x00\x00%!PS-", 11));
  for (const std::string name : {"empty.pfb", "junk.pfb", "missing.pfb"}) {
    const CliRun run = Run({"dump", home.File(name)});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_FALSE(run.err.empty()) << name;
  }
}

TEST_F(Cli, NewFontSavesAndReadsBack) {
  const std::string out = home.File("new.pfb");
  ASSERT_EQ(Run({"new", "-o", out}).status, 0);
  const CliRun dump = Run({"dump", "--records", out});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The bodies in hex tie the new font together: period calls subroutine 0, while .notdef only
  // sets its width of 500 and ends.
  EXPECT_NE(dump.out.find("Subroutine 0 8B8B15EF06EF072706090B"), std::string::npos);
  EXPECT_NE(dump.out.find("CharString /period 8BF8880D8B0A0E"), std::string::npos);
  EXPECT_NE(dump.out.find("CharString /.notdef 8BF8880D0E"), std::string::npos);
}

// The file-size limit is inherited by vorn-cli, and SIGXFSZ at its default
// action, as a shell starts it: the save must fail with its message and
// leave neither a temporary file nor a changed target.
TEST_F(Cli, ASaveOverTheFileSizeLimitStopsWithItsMessage) {
  // A folder apart from home, so the listing at the end shows only what the save itself left.
  TempDir out;
  out.Write("new.pfb", "old");
  const auto previous = signal(SIGXFSZ, SIG_DFL);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
  // the soft one again afterwards.
  rlimit small = old;
  small.rlim_cur = 600;  // the new font takes more; the messages fit
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const CliRun run = Run({"new", "-o", out.File("new.pfb")});
  // Limit and signal action belong to the whole test process, so they go back right after the run,
  // before the expectations are checked.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(run.status, 1) << "-1: ended by a signal";
  EXPECT_NE(run.err.find("Error attempting to write file '" + out.File("new.pfb") + "'"), std::string::npos) << run.err;
  EXPECT_EQ(out.Read("new.pfb"), "old");
  // The backup was made before the write failed; nothing else is there.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out.path())) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"new.bak", "new.pfb"}));
}

// Opening a FIFO for writing normally waits for a reader, and none comes here. A command that just
// opened the path would hang, so the refusal has to come first.
TEST_F(Cli, WritesNoFileOverAFifo) {
  TempDir out;
  const std::string fifo = out.File("fifo.pfb");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"new", "-o", fifo}, "Error opening file '" + fifo + "' for writing"},
      {{"sample", RealFont, "-o", fifo}, "Error opening file '" + fifo + "' for writing"},
      {{"encoding", RealFont, "-o", fifo}, "Cannot write " + fifo},
  };
  for (const auto& c : cases) {
    // Two of the commands read the real font before they write, so they are left out without it;
    // new needs no font and is still checked.
    if (c.args[1] == RealFont && !std::filesystem::exists(RealFont)) continue;
    SCOPED_TRACE(c.args[0]);
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A save that renamed a finished file over the name would have turned the FIFO into a plain
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
}

}  // namespace
}  // namespace vorn::test
