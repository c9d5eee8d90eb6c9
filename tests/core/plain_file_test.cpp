// Reading an input file whole: plain files (also through a link, unless
// links are refused) are read, up to one byte past the limit; a FIFO, a
// folder or a missing file is refused at once with its errno.
#include "core/plain_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "core/paths.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

TEST(PlainFile, ReadsPlainFilesUpToOnePastTheLimit) {
  test::TempDir dir;
  dir.Write("a.txt", "0123456789");
  ASSERT_EQ(::symlink(dir.File("a.txt").c_str(), dir.File("link").c_str()), 0);
  struct Case {
    const char* name;
    std::size_t limit;
    std::string bytes;
  };
  // The extra byte tells a caller that the file is too long: with limit 4 five bytes come back,
  // while a file of exactly 10 bytes under limit 10 returns 10. Both reads count as Ok, so the
  // caller has to compare the size with the limit.
  const Case cases[] = {{"a.txt", 100, "0123456789"}, {"a.txt", 10, "0123456789"}, {"a.txt", 4, "01234"},
                        {"link", 100, "0123456789"}};
  for (const Case& c : cases) {
    const PlainFileRead read = ReadPlainFile(dir.File(c.name), c.limit);
    EXPECT_TRUE(read.Ok) << c.name;
    EXPECT_EQ(read.Bytes, c.bytes) << c.name << " " << c.limit;
  }
  dir.Write("empty", "");
  EXPECT_TRUE(ReadPlainFile(dir.File("empty"), 10).Ok);
}

TEST(PlainFile, OtherFilesAreRefusedWithoutBlocking) {
  test::TempDir dir;
  // Opening a FIFO for reading normally waits for a writer. There is none here, so a blocking open
  // would hang the test.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
  const std::pair<const char*, int> cases[] = {{"fifo", EINVAL}, {"folder", EISDIR}, {"missing", ENOENT}};
  for (const auto& [name, error] : cases) {
    const PlainFileRead read = ReadPlainFile(dir.File(name), 100);
    EXPECT_FALSE(read.Ok) << name;
    EXPECT_EQ(read.Error, error) << name;
    EXPECT_TRUE(read.Bytes.empty()) << name;
  }
}

// Links are followed by default. With Refuse the plain file is still read, and the link fails with
// ELOOP.
TEST(PlainFile, LinksAreRefusedWhenAsked) {
  test::TempDir dir;
  dir.Write("a.txt", "abc");
  ASSERT_EQ(::symlink(dir.File("a.txt").c_str(), dir.File("link").c_str()), 0);
  EXPECT_EQ(ReadPlainFile(dir.File("a.txt"), 100, FileLinks::Refuse).Bytes, "abc");
  const PlainFileRead read = ReadPlainFile(dir.File("link"), 100, FileLinks::Refuse);
  EXPECT_FALSE(read.Ok);
  EXPECT_EQ(read.Error, ELOOP);
}

TEST(PlainFile, WholeFilesWithoutALimitAndFilesThatTellNoSize) {
  test::TempDir dir;
  std::string big;
  // This makes 168,890 bytes, so the reader has to go on past a modest first buffer.
  for (int i = 0; i < 30000; ++i) big += std::to_string(i) + '\n';
  dir.Write("big.txt", big);
  EXPECT_EQ(ReadPlainFile(dir.File("big.txt"), NoSizeLimit).Bytes, big);
  // npos is the largest size_t. Adding the one extra byte to it would wrap to 0, so this limit
  // needs care in the reader.
  EXPECT_EQ(ReadPlainFile(dir.File("big.txt"), std::string::npos).Bytes, big);
  // /proc files are plain files of size 0 that hold text.
  const PlainFileRead status = ReadPlainFile("/proc/self/status", NoSizeLimit);
  ASSERT_TRUE(status.Ok);
  EXPECT_NE(status.Bytes.find("Umask:"), std::string::npos);
  EXPECT_EQ(status.Bytes.back(), '\n');
}

TEST(PlainFile, AnOpenFileIsReadFromWhereItStands) {
  test::TempDir dir;
  dir.Write("a.txt", "0123456789");
  FileDescriptor file(::open(dir.File("a.txt").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file);
  ASSERT_EQ(::lseek(file.Get(), 3, SEEK_SET), 3);
  // Reading starts at the descriptor's offset and the limit counts from there: offset 3 and limit
  // 4 give the five bytes "34567".
  EXPECT_EQ(ReadPlainFile(file, 4).Bytes, "34567");
  // A folder can be opened for reading, so the refusal has to come from a check on the open
  // descriptor.
  FileDescriptor folder(::open(dir.path().c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(ReadPlainFile(folder, 4).Error, EISDIR);
}

}  // namespace
}  // namespace vorn
