/*
 * Checks a reader and writer of INI text through small files in a temporary folder. The reading
 * tests hand a text to Open and look values up by section and key, with names matched without
 * regard to case. The writing tests change the text in memory with SetString, DeleteKey or
 * DeleteSection and let Flush carry it to disk, while WriteString does both in one call. The later
 * tests look at the file system itself: file mode, links, a FIFO and leftovers beside the target.
 */
#include "app/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// A profile over a file that holds text.
struct ProfileFixture : ::testing::Test {
  // This must stay declared before path: members are built in declaration order, and the
  // initializer of path calls dir.File.
  TempDir dir;
  std::string path = dir.File("TEST.INI");
  ProfileFile Open(const std::string& text) {
    dir.Write("TEST.INI", text);
    return ProfileFile(path);
  }
};

struct IntCase {
  const char* value;
  int expected;
};

// Reading stops at the first character that is no digit, so "42A94967297" gives 42 and "12.5"
// gives 12. Larger numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
TEST(ProfileIntValue, ReadsTheLeadingIntegerLikeTheSystem) {
  const IntCase cases[] = {
      {"42", 42},        {"+1", 1},          {"-1", -1},           {"42A94967297", 42},
      {"B4294967297", 0}, {"  7  ", 7},       {"-200", -200},       {"4294967296", 0},
      {"4294967297", 1},  {"-4294967297", -1}, {"12.5", 12},         {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileIntValue(c.value, 99), c.expected) << c.value;
  // An empty or blank value gives the default, unlike "-" or "B4294967297" above, which hold text
  // without a leading number and give 0.
  EXPECT_EQ(ProfileIntValue("", 99), 99);
  EXPECT_EQ(ProfileIntValue("   ", 99), 99);
}

TEST_F(ProfileFixture, ReadsKeysWithoutRegardToCaseAndBlanks) {
  const ProfileFile f = Open(
      "; a comment\r\n"
      "[Settings]\r\n"
      "  Flatness =  12  \r\n"
      "Name=Small Fonts\r\n"
      ";Hidden=1\r\n"
      "Empty=\r\n"
      "[ Other ]\r\n"
      "Flatness=99\n");
  EXPECT_TRUE(f.Readable());
  EXPECT_EQ(f.GetInt("settings", "FLATNESS", 0), 12);
  EXPECT_EQ(f.GetString("SETTINGS", "name", "x"), "Small Fonts");
  EXPECT_EQ(f.GetInt("Other", "Flatness", 0), 99);
  // A comment line is no key under either spelling, with its semicolon or without.
  EXPECT_FALSE(f.HasKey("Settings", ";Hidden"));
  EXPECT_FALSE(f.HasKey("Settings", "Hidden"));
  EXPECT_EQ(f.GetString("Settings", "Missing", "default"), "default");
  EXPECT_EQ(f.GetString("Nowhere", "Flatness", "default"), "default");
  // A key that is there with an empty value: empty text, but the integer default.
  EXPECT_EQ(f.GetString("Settings", "Empty", "default"), "");
  EXPECT_EQ(f.GetInt("Settings", "Empty", 7), 7);
}

// [a] is the same name as [A], but the two are not merged: a lookup stays in the first one, so m=5
// is not found and gives the default.
TEST_F(ProfileFixture, FirstSectionAndFirstKeyOfANameCount) {
  const ProfileFile f = Open("[A]\nk=1\nk=2\n[B]\nj=3\n[a]\nk=4\nm=5\n");
  EXPECT_EQ(f.GetInt("A", "k", 0), 1);
  EXPECT_EQ(f.GetInt("A", "m", 0), 0);  // only in the second [a]
  EXPECT_EQ(f.GetInt("A", "j", 0), 0);  // belongs to [B]
}

// The size counts a closing zero as a C buffer does: 11 leaves 10 characters, 1 leaves none, and 0
// is taken without harm to the result. Without a size the cut comes at 255, for a default text as
// well as for a stored value.
TEST_F(ProfileFixture, StringsAreCutToTheBuffer) {
  const std::string longValue(300, 'x');
  const ProfileFile f = Open("[S]\nLong=" + longValue + "\n");
  EXPECT_EQ(f.GetString("S", "Long", ""), std::string(255, 'x'));
  EXPECT_EQ(f.GetString("S", "Long", "", 11), std::string(10, 'x'));
  EXPECT_EQ(f.GetString("S", "Missing", longValue), std::string(255, 'x'));
  EXPECT_EQ(f.GetString("S", "Long", "", 1), "");
  EXPECT_EQ(f.GetString("S", "Long", "", 0), "");
}

TEST_F(ProfileFixture, MissingOrUnreadableFileReadsAsEmpty) {
  const ProfileFile missing(dir.File("NONE.INI"));
  EXPECT_FALSE(missing.Readable());
  EXPECT_EQ(missing.GetInt("S", "k", 5), 5);
  // A folder needs its own check because POSIX lets one be opened for reading; only the read
  // itself fails.
  const ProfileFile folder(dir.path());
  EXPECT_FALSE(folder.Readable());
}

// One write: the file's bytes before it, the arguments of SetString, and the exact bytes expected
// after Flush.
struct WriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST_F(ProfileFixture, WritesLikeTheSystemFunction) {
  // Added lines take the line end the file already uses, and CRLF where it has none to copy. A
  // lone CR does not count as a line end, so "[B]\r" keeps it and gets CRLF behind it. A new key
  // goes before the blank lines that close its section.
  const WriteCase cases[] = {
      {"replaces in place, keeping the line's own spelling",
       "[A]\r\nx=1\r\n; c\r\n[B]\r\n  Y = 2  \r\nz=0\r\n", "b", "y", "3",
       "[A]\r\nx=1\r\n; c\r\n[B]\r\n  Y = 3\r\nz=0\r\n"},
      {"missing key goes after the section's last line",
       "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "2",
       "[A]\r\nx=1\r\nz=2\r\n\r\n[B]\r\ny=2\r\n"},
      {"missing key in the last section", "[A]\r\nx=1\r\n", "a", "z", "2", "[A]\r\nx=1\r\nz=2\r\n"},
      {"missing section goes at the end", "[A]\r\nx=1\r\n", "New", "k", "v", "[A]\r\nx=1\r\n[New]\r\nk=v\r\n"},
      {"file without a last line end, LF lines", "[A]\nx=1", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n"},
      {"header as last line without line end", "[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
      {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"empty section", "[A]\n[B]\nq=1\n", "A", "k", "v", "[A]\nk=v\n[B]\nq=1\n"},
      {"value stops at a line break", "[A]\nx=1\n", "A", "x", "2\n[B]\ny=1", "[A]\nx=2\n"},
      {"same value changes nothing", "[A]\nx = 1 ; not a comment\n", "A", "x", "1 ; not a comment",
       "[A]\nx = 1 ; not a comment\n"},
      {"empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
      {"last line ends in a lone CR", "[B]\r", "B", "4", "", "[B]\r\r\n4=\r\n"},
  };
  for (const auto& c : cases) {
    ProfileFile f = Open(c.before);
    EXPECT_TRUE(f.SetString(c.section, c.key, c.value)) << c.name;
    EXPECT_TRUE(f.Flush()) << c.name;
    EXPECT_EQ(ReadFileBytes(path), c.after) << c.name;
    // A fresh profile must read the value back up to its first line break. Without a break, find
    // gives npos and substr keeps the whole value.
    EXPECT_EQ(ProfileFile(path).GetString(c.section, c.key, "<none>"), std::string(c.value).substr(0, std::string(c.value).find('\n')))
        << c.name;
  }
}

// Each of these names would read back as something else: "a=b" as key a, and a line break would
// split the entry or the header in two. A refusal must leave the text untouched.
TEST_F(ProfileFixture, RefusesNamesThatCannotBeStored) {
  ProfileFile f = Open("[A]\nx=1\n");
  EXPECT_FALSE(f.SetString("A", "", "v"));
  EXPECT_FALSE(f.SetString("A", "a=b", "v"));
  EXPECT_FALSE(f.SetString("A", "a\nb", "v"));
  EXPECT_FALSE(f.SetString("", "k", "v"));
  EXPECT_FALSE(f.SetString("A\n[B", "k", "v"));
  EXPECT_EQ(f.Text(), "[A]\nx=1\n");
}

TEST_F(ProfileFixture, DeletesKeysAndSections) {
  ProfileFile f = Open("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
  EXPECT_TRUE(f.DeleteKey("a", "X"));
  // Deleting reports whether there was something to delete, so the second call for the same name
  // returns false.
  EXPECT_FALSE(f.DeleteKey("A", "x"));
  EXPECT_TRUE(f.DeleteSection("b"));
  EXPECT_FALSE(f.DeleteSection("B"));
  EXPECT_EQ(f.Text(), "[A]\ny=2\n[C]\nw=4\n");
}

// Reads after each kind of change see the text as it stands, as a profile
// made afresh from the written file does.
TEST_F(ProfileFixture, ReadsAfterEveryChangeAgreeWithAFreshRead) {
  ProfileFile f = Open("[A]\nx=1\ny=2\n[B]\nz=3\n");
  // Flushing first gives both profiles the same text, so a difference can only come from what f
  // remembers of an earlier parse. A failed ASSERT_TRUE leaves just this lambda, and the test goes
  // on.
  const auto agree = [&](const char* after) {
    ASSERT_TRUE(f.Flush()) << after;
    const ProfileFile fresh(path);
    for (const char* section : {"A", "B", "C"})
      for (const char* key : {"x", "y", "z", "w", "v"}) {
        EXPECT_EQ(f.GetString(section, key, "-"), fresh.GetString(section, key, "-")) << after << ": " << key;
        EXPECT_EQ(f.HasKey(section, key), fresh.HasKey(section, key)) << after << ": " << key;
      }
  };
  EXPECT_EQ(f.GetString("A", "y", "-"), "2");  // parsed before the changes
  EXPECT_TRUE(f.SetString("A", "x", "longer value"));
  agree("a value replaced");
  EXPECT_TRUE(f.SetString("A", "w", "4"));
  agree("a key added");
  EXPECT_TRUE(f.SetString("C", "v", "5"));
  agree("a section added");
  EXPECT_TRUE(f.DeleteKey("A", "x"));
  agree("a key deleted");
  EXPECT_TRUE(f.DeleteSection("A"));
  agree("a section deleted");
  EXPECT_EQ(f.GetString("A", "y", "-"), "-");
  EXPECT_EQ(f.GetInt("C", "v", 0), 5);
}

TEST_F(ProfileFixture, UnchangedProfileWritesNothing) {
  ProfileFile f(dir.File("NEW.INI"));
  EXPECT_TRUE(f.Flush());
  EXPECT_FALSE(std::filesystem::exists(dir.File("NEW.INI")));
  EXPECT_TRUE(f.WriteString("S", "k", "v"));
  EXPECT_EQ(ReadFileBytes(dir.File("NEW.INI")), "[S]\r\nk=v\r\n");
  // The file was missing when f was made; a successful write makes the profile readable without
  // opening it again.
  EXPECT_TRUE(f.Readable());
}

TEST_F(ProfileFixture, WriteKeepsModeAndLeavesNoTemporaryFile) {
  ProfileFile f = Open("[A]\nx=1\n");
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
  // that forgot to copy the mode would show.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  EXPECT_TRUE(f.WriteString("A", "x", "2"));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "TEST.INI");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(ProfileFixture, NewFileGetsTheUsualMode) {
  // The umask belongs to the whole process. It is fixed here so that 0666 becomes 0644, and put
  // back before the first ASSERT, which could leave the test early.
  const mode_t old = umask(022);
  ProfileFile f(dir.File("NEW.INI"));
  EXPECT_TRUE(f.WriteString("A", "x", "1"));
  umask(old);
  struct stat info {};
  ASSERT_EQ(stat(dir.File("NEW.INI").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Renaming a new file over the link would turn it into a plain file and leave REAL.INI with the
// old value.
TEST_F(ProfileFixture, WritesThroughALinkToItsTarget) {
  dir.Write("REAL.INI", "[A]\nx=1\n");
  const std::string link = dir.File("LINK.INI");
  ASSERT_EQ(symlink(dir.File("REAL.INI").c_str(), link.c_str()), 0);
  ProfileFile f(link);
  EXPECT_TRUE(f.WriteString("A", "x", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(dir.File("REAL.INI")), "[A]\nx=2\n");
}

TEST_F(ProfileFixture, AFifoIsNeitherReadNorReplaced) {
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  alarm(60);  // an open that waits for the FIFO's other end would hang here
  ProfileFile f(path);
  EXPECT_FALSE(f.Readable());
  std::string error;
  EXPECT_FALSE(f.WriteString("A", "x", "1", &error));
  // Cancels the pending alarm, whose signal would otherwise end the whole test process during a
  // later test.
  alarm(0);
  EXPECT_NE(error, "");
  EXPECT_TRUE(std::filesystem::is_fifo(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The parent folder does not exist, so nothing can be created there. The new value stays in the
// text, and a caller can still read it or try again.
TEST_F(ProfileFixture, FailedWriteSaysWhyAndKeepsTheChange) {
  ProfileFile f(dir.File("missing/TEST.INI"));
  std::string error;
  EXPECT_FALSE(f.WriteString("A", "x", "1", &error));
  EXPECT_NE(error, "");
  EXPECT_EQ(f.Text(), "[A]\r\nx=1\r\n");
}

}  // namespace
}  // namespace vorn
