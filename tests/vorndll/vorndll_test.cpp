// The reading library's exports: results, buffers, the eexec state and the
// position contract on real descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"
#include "tests/vorndll/vorndll_test_cipher.h"
#include "vorndll/vorndll.h"

namespace vorn::test {
namespace {

// A descriptor on a file holding bytes.
class Fd {
 public:
  // The file name is fixed, so a second object on the same directory would overwrite the first
  // one's file.
  Fd(const TempDir& dir, const std::string& bytes) {
    dir.Write("data", bytes);
    fd_ = open(dir.File("data").c_str(), O_RDONLY);
  }
  // Takes over a descriptor that is already open, such as a pipe's end, and closes it in the
  // destructor.
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  // The library's calls take 16-bit handles, so the descriptor is narrowed here.
  int16_t h() const { return static_cast<int16_t>(fd_); }
  // Seeking by 0 from the current place reports the position without changing it.
  off_t Pos() const { return lseek(fd_, 0, SEEK_CUR); }

 private:
  // A negative value means that nothing is open, and the destructor then closes nothing.
  int fd_ = -1;
};

// 1536 blanks and a NUL, as the reader passes them.
std::vector<unsigned char> LineBuffer(std::size_t blanks = 1536) {
  // The routines get no length, so the NUL behind the blanks is what marks the end of the buffer.
  std::vector<unsigned char> b(blanks + 1, ' ');
  b.back() = 0;
  return b;
}

// Text starts at index 1, behind the scratch cell. The count must not be negative, so an
// end-of-file result has to be turned into its delivered count first.
std::string Delivered(const std::vector<unsigned char>& b, int n) {
  return std::string(reinterpret_cast<const char*>(b.data()) + 1, static_cast<std::size_t>(n));
}

class VorndllTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// Four bytes are consumed: the text lands in cells 1 to 3, the CR in cell 4, and cell 5 keeps its
// blank.
TEST_F(VorndllTest, TextLineEndsAtCrAndStoresIt) {
  Fd fd(dir, "abc\rrest");
  auto b = LineBuffer();
  EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), 3);
  EXPECT_EQ(Delivered(b, 3), "abc");
  EXPECT_EQ(b[4], '\r');
  EXPECT_EQ(b[5], ' ');
  EXPECT_EQ(b[0], '\r');  // the scratch cell holds the last byte read
  EXPECT_EQ(fd.Pos(), 4);
}

// The CR ends the first line at position 4, the LF alone is a line of length 0 that ends at 5, and
// "de" with its CR ends at 8.
TEST_F(VorndllTest, CrLfGivesAnEmptyLineForTheLf) {
  Fd fd(dir, "abc\r\nde\r");
  std::vector<int> results;
  std::vector<off_t> positions;
  for (int i = 0; i < 3; ++i) {
    // A new buffer for each call, because the line end left in the scratch cell would make the
    // next call return -1 without reading.
    auto b = LineBuffer();
    results.push_back(READTEXTLINE(fd.h(), b.data()));
    positions.push_back(fd.Pos());
  }
  EXPECT_EQ(results, (std::vector<int>{3, 0, 2}));
  EXPECT_EQ(positions, (std::vector<off_t>{4, 5, 8}));
}

// Both line ends can be tried on one descriptor, since a refused call does not move it.
TEST_F(VorndllTest, LineEndInTheScratchCellReadsNothing) {
  Fd fd(dir, "abc\n");
  for (const unsigned char end : {'\r', '\n'}) {
    auto b = LineBuffer();
    b[0] = end;
    EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), -1);
    EXPECT_EQ(fd.Pos(), 0);
    EXPECT_EQ(b[1], ' ');
  }
}

// End of file and short buffers, for both line routines.
struct LineCase {
  const char* name;
  std::string text;
  std::size_t blanks;  // the NUL stands at index blanks
  // The length delivered, or the end-of-file code that carries that length.
  int result;
  std::string kept;
  // Counts the bytes consumed, including those cut off and the line end.
  off_t position;
};
// One table serves plain and encrypted lines, since encryption keeps the length and so the counts
// and positions are the same.
class LineLimits : public VorndllTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineLimits, TextLine) {
  const LineCase& c = GetParam();
  Fd fd(dir, c.text);
  auto b = LineBuffer(c.blanks);
  // The guards show whether a long line was written past the NUL.
  b.resize(b.size() + 8, 0xEE);  // guard bytes behind the NUL
  const int r = READTEXTLINE(fd.h(), b.data());
  EXPECT_EQ(r, c.result);
  // A negative result means end of file, and the macro gets the delivered count back out of it.
  const int n = r >= 0 ? r : VORNDLL_DELIVERED_AT_EOF(r);
  EXPECT_EQ(Delivered(b, n), c.kept);
  EXPECT_EQ(fd.Pos(), c.position);
  // The NUL itself must survive, even when the line is cut.
  EXPECT_EQ(b[c.blanks], 0);
  for (std::size_t i = c.blanks + 1; i < b.size(); ++i) EXPECT_EQ(b[i], 0xEE);
}

TEST_P(LineLimits, EncryptedLine) {
  const LineCase& c = GetParam();
  uint16_t state = 4711;
  const std::string cipher = Encrypt(c.text, state);
  Fd fd(dir, cipher);
  SETRDND(static_cast<int16_t>(4711));
  auto b = LineBuffer(c.blanks);
  b.resize(b.size() + 8, 0xEE);
  const int r = READEELINE(fd.h(), b.data());
  EXPECT_EQ(r, c.result);
  const int n = r >= 0 ? r : VORNDLL_DELIVERED_AT_EOF(r);
  EXPECT_EQ(Delivered(b, n), c.kept);
  EXPECT_EQ(fd.Pos(), c.position);
  EXPECT_EQ(b[c.blanks], 0);
  for (std::size_t i = c.blanks + 1; i < b.size(); ++i) EXPECT_EQ(b[i], 0xEE);
  // The state follows every byte consumed, cut ones included.
  uint16_t expected = 4711;
  // Called only to move the expected state on over the consumed bytes. For CutLine that is 21
  // bytes, though only 8 were delivered.
  Decrypt(std::string_view(cipher).substr(0, static_cast<std::size_t>(c.position)), expected);
  EXPECT_EQ(GETRDND(), expected);
}

// The room for text is the number of blanks less two, for the scratch cell and one more: 10 blanks
// hold 8 characters, 501 hold 499 and 1536 hold 1534. A longer line is cut but still consumed to
// its end, so 20 letters and a line end leave the position at 21.
INSTANTIATE_TEST_SUITE_P(
    Vorndll, LineLimits,
    ::testing::Values(LineCase{"Fits", "hello\nnext", 1536, 5, "hello", 6},
                      LineCase{"EndsAtEof", "hello", 1536, VORNDLL_AT_EOF_RESULT(5), "hello", 5},
                      LineCase{"EmptyFile", "", 1536, VORNDLL_AT_EOF_RESULT(0), "", 0},
                      LineCase{"ExactlyFull", "12345678\nx", 10, 8, "12345678", 9},
                      LineCase{"CutLine", std::string(20, 'a') + "\nx", 10, 8, std::string(8, 'a'), 21},
                      LineCase{"CutAtEof", std::string(20, 'a'), 10, VORNDLL_AT_EOF_RESULT(8), std::string(8, 'a'), 20},
                      LineCase{"NoRoom", "abc\nx", 1, 0, "", 4},
                      LineCase{"LongerThanABlock", std::string(10000, 'q') + "\r", 1536, 1534,
                               std::string(1534, 'q'), 10001},
                      // The first block a line routine reads is a short one.
                      LineCase{"EndsJustBehindTheFirstBlock", std::string(256, 'r') + "\nx", 1536, 256,
                               std::string(256, 'r'), 257},
                      LineCase{"CrossesTheFirstBlock", std::string(300, 's') + "\nx", 1536, 300,
                               std::string(300, 's'), 301},
                      LineCase{"CutLongerThanTheFirstBlock", std::string(700, 't') + "\nx", 501, 499,
                               std::string(499, 't'), 701}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VorndllTest, EncryptedLineEndsAtADecryptedLineEnd) {
  uint16_t state = 55665;
  const std::string cipher = Encrypt("dup /Private 8 dict\nnext", state);
  Fd fd(dir, cipher);
  // 55665 does not fit a signed 16-bit argument, so its bits are passed as -9871.
  SETRDND(static_cast<int16_t>(static_cast<uint16_t>(55665)));
  auto b = LineBuffer();
  EXPECT_EQ(READEELINE(fd.h(), b.data()), 19);
  EXPECT_EQ(Delivered(b, 19), "dup /Private 8 dict");
  // The 19 characters fill cells 1 to 19, and the decrypted line end is stored behind them.
  EXPECT_EQ(b[20], '\n');
  uint16_t expected = 55665;
  Decrypt(std::string_view(cipher).substr(0, 20), expected);
  EXPECT_EQ(GETRDND(), expected);
  EXPECT_EQ(fd.Pos(), 20);
}

// The argument is signed but the state comes back unsigned: -1 returns as 65535.
TEST_F(VorndllTest, StateRoundTrip) {
  SETRDND(-1);
  EXPECT_EQ(GETRDND(), 65535);
  SETRDND(0x1234);
  EXPECT_EQ(GETRDND(), 0x1234);
  SETRDND(static_cast<int16_t>(static_cast<uint16_t>(55665)));
  EXPECT_EQ(GETRDND(), 55665);
}

TEST_F(VorndllTest, CharLineWithCountZeroReadsNothing) {
  Fd fd(dir, "abcdef");
  SETRDND(1234);
  unsigned char b[4] = {7, 7, 7, 7};
  // The result is the eexec state after the body, so with no bytes read it is the state that was
  // set.
  EXPECT_EQ(READCHLINE(fd.h(), 0, b), 1234);
  EXPECT_EQ(fd.Pos(), 0);
  EXPECT_EQ(b[1], 7);
}

TEST_F(VorndllTest, CharLineRemovesBothEncryptions) {
  const std::string plain = std::string("\x01\x02\x03\x04", 4) + "\x8B\xF8\x88\x0D\x0E";
  uint16_t charState = 4330;
  uint16_t eexecState = 999;
  // The character encryption is applied first and the eexec layer around it. Encrypt also moves
  // eexecState on, which leaves it at the value the library must return.
  const std::string cipher = Encrypt(Encrypt(plain, charState), eexecState);
  // The extra bytes let the position check notice a call that reads beyond its count.
  Fd fd(dir, cipher + "tail");
  SETRDND(999);
  // One scratch cell, the body, then four guard bytes.
  std::vector<unsigned char> b(plain.size() + 1 + 4, 0xEE);
  EXPECT_EQ(READCHLINE(fd.h(), static_cast<int16_t>(plain.size()), b.data()), eexecState);
  EXPECT_EQ(Delivered(b, static_cast<int>(plain.size())), plain);
  EXPECT_EQ(GETRDND(), eexecState);
  EXPECT_EQ(fd.Pos(), static_cast<off_t>(plain.size()));
  for (std::size_t i = plain.size() + 1; i < b.size(); ++i) EXPECT_EQ(b[i], 0xEE);
}

TEST_F(VorndllTest, CharLineAtEndOfFileDeliversWhatThereIs) {
  uint16_t charState = 4330;
  uint16_t eexecState = 55665;
  const std::string plain = "abcdefgh";
  const std::string cipher = Encrypt(Encrypt(plain, charState), eexecState);
  // Only 5 of the 8 requested bytes exist.
  Fd fd(dir, cipher.substr(0, 5));
  SETRDND(static_cast<int16_t>(static_cast<uint16_t>(55665)));
  std::vector<unsigned char> b(9, 0);
  const int32_t r = READCHLINE(fd.h(), 8, b.data());
  // Must hold before the next line, since the delivered count can only be taken from an
  // end-of-file result.
  ASSERT_TRUE(VORNDLL_AT_EOF(r));
  EXPECT_EQ(VORNDLL_DELIVERED_AT_EOF(r), 5);
  EXPECT_EQ(Delivered(b, 5), "abcde");
  EXPECT_EQ(fd.Pos(), 5);
}

TEST_F(VorndllTest, CharLineCountIsUnsigned) {
  const std::size_t n = 40000;
  std::string plain(n, '\0');
  // Because 7 is odd, the low bytes run through all 256 values, so no byte value is left untested.
  for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(i * 7);
  uint16_t charState = 4330;
  uint16_t eexecState = 55665;
  Fd fd(dir, Encrypt(Encrypt(plain, charState), eexecState));
  SETRDND(static_cast<int16_t>(static_cast<uint16_t>(55665)));
  std::vector<unsigned char> b(n + 1);
  // 40000 is passed as -25536 and must be read back as unsigned, or the body would have a negative
  // length.
  EXPECT_EQ(READCHLINE(fd.h(), static_cast<int16_t>(static_cast<uint16_t>(n)), b.data()), eexecState);
  EXPECT_EQ(Delivered(b, static_cast<int>(n)), plain);
}

TEST_F(VorndllTest, RealSeekDoesNotMove) {
  Fd fd(dir, std::string(500, 'x'));
  EXPECT_EQ(REALSEEK(fd.h()), 0);
  // Moved by hand, so the library has to ask the descriptor for its place and cannot rely on its
  // own earlier calls.
  lseek(fd.h(), 123, SEEK_SET);
  EXPECT_EQ(REALSEEK(fd.h()), 123);
  EXPECT_EQ(REALSEEK(fd.h()), 123);
  EXPECT_EQ(fd.Pos(), 123);
  EXPECT_EQ(REALSEEK(-1), -1);
}

TEST_F(VorndllTest, WepSaysOne) { EXPECT_EQ(WEP(0), 1); }

// A pipe cannot be wound back, so a routine that read ahead in a block would lose the bytes behind
// the line. Taking one byte by hand between two lines shows that they are still there.
TEST_F(VorndllTest, LinesFromAPipeTakeNothingBeyondTheLine) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const std::string text = "ab\ncd\n";
  ASSERT_EQ(write(p[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // With the writing end closed, the last call meets the end of the data instead of waiting for
  // more.
  close(p[1]);
  Fd fd(p[0]);
  auto b = LineBuffer();
  EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), 2);
  char next = 0;
  // Takes the "c" away, so the next library line holds only "d".
  ASSERT_EQ(read(p[0], &next, 1), 1);
  EXPECT_EQ(next, 'c');
  auto b2 = LineBuffer();
  EXPECT_EQ(READTEXTLINE(fd.h(), b2.data()), 1);
  EXPECT_EQ(Delivered(b2, 1), "d");
  auto b3 = LineBuffer();
  EXPECT_EQ(READTEXTLINE(fd.h(), b3.data()), VORNDLL_AT_EOF_RESULT(0));
}

// ---- real fonts: the library interleaved with reads of our own -------------

std::vector<std::string> RealFonts() { return InstalledType1FontPaths(); }

// The name the font gives its readstring procedure (RD, -| ...).
std::string ReadStringName(const std::string& plain) {
  // Works backwards from the first "readstring" to the brace before it and then to the slash
  // before that, so "/RD {string currentfile exch readstring pop}" gives "RD". A step that finds
  // nothing passes npos on, and the result is then empty.
  const std::size_t proc = plain.find("readstring");
  const std::size_t open = proc == std::string::npos ? proc : plain.rfind('{', proc);
  const std::size_t slash = open == std::string::npos ? open : plain.rfind('/', open);
  if (slash == std::string::npos) return {};
  std::string name = plain.substr(slash + 1, open - slash - 1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return name;
}

std::string FileBytes(const std::string& path) { return ReadFileBytes(path); }

// Reads four bytes with the lowest first, so 34 12 00 00 in hexadecimal gives 0x1234. The caller
// must make sure that all four exist. The cast to uint8_t keeps bytes above 127 from being
// sign-extended.
uint32_t Le32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}

TEST(VorndllRealFonts, PositionContractHoldsOnRealDescriptors) {
  const auto fonts = RealFonts();
  if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed";
  int checked = 0;
  // Takes every fourth installed font, beginning with the first.
  for (std::size_t f = 0; f < fonts.size(); f += 4) {
    SCOPED_TRACE(fonts[f]);
    const std::string bytes = FileBytes(fonts[f]);
    ASSERT_GT(bytes.size(), 6u);
    const uint32_t clearLength = Le32(bytes, 2);
    // A PFB file has a 6-byte header before each segment, with the length at offset 2. With 1000
    // bytes of clear text, the second length stands at 1008 and the binary data starts at 1012.
    const std::size_t binaryStart = 6 + clearLength + 6;
    // Checked before the second length is read, because that field lies just in front of
    // binaryStart.
    ASSERT_GE(bytes.size(), binaryStart);
    const uint32_t binaryLength = Le32(bytes, 6 + clearLength + 2);
    ASSERT_GE(bytes.size(), binaryStart + binaryLength);
    // The positions below are counted in one binary segment.
    if (binaryStart + binaryLength + 2 > bytes.size() || bytes[binaryStart + binaryLength + 1] == 2) continue;
    ++checked;
    Fd fd(open(fonts[f].c_str(), O_RDONLY));

    // Clear text: a library line, then one byte by hand, alternately.
    std::size_t expected = 0;
    ASSERT_EQ(lseek(fd.h(), 6, SEEK_SET), 6);
    expected = 6;
    bool eexec = false;
    // Here expected is the file position that library and test must agree on. It moves past each
    // line end and each byte read by hand, and the loop stops behind the line that contains eexec.
    for (int line = 0; !eexec && expected < 6 + clearLength; ++line) {
      auto b = LineBuffer();
      const int r = READTEXTLINE(fd.h(), b.data());
      ASSERT_GE(r, 0);
      const std::size_t end = bytes.find_first_of("\r\n", expected);
      ASSERT_EQ(static_cast<std::size_t>(r), end - expected);
      EXPECT_EQ(Delivered(b, r), bytes.substr(expected, end - expected));
      expected = end + 1;
      ASSERT_EQ(REALSEEK(fd.h()), static_cast<int32_t>(expected));
      eexec = Delivered(b, r).find("eexec") != std::string::npos;
      // After every second line one byte is taken directly, so the next library call must start
      // behind it.
      if (!eexec && line % 2 == 1) {
        char c = 0;
        ASSERT_EQ(read(fd.h(), &c, 1), 1);
        EXPECT_EQ(c, bytes[expected]);
        ++expected;
      }
    }
    ASSERT_TRUE(eexec);

    // The encrypted part: every body with READCHLINE at its place, checked
    // against our own decryption, with a byte read by hand behind each.
    // The eexec state before every byte of the encrypted part.
    const std::string_view cipher = std::string_view(bytes).substr(binaryStart, binaryLength);
    // Entry i is the state before byte i, with one more for the end, so a body anywhere can be
    // started without decrypting what precedes it.
    std::vector<uint16_t> states(cipher.size() + 1);
    states[0] = 55665;
    for (std::size_t i = 0; i < cipher.size(); ++i) states[i + 1] = Step(static_cast<uint8_t>(cipher[i]), states[i]);
    uint16_t state = 55665;
    const std::string plain = Decrypt(cipher, state);
    const std::string rd = " " + ReadStringName(plain) + " ";
    // An empty name would leave just the two blanks, and the search below would then find the
    // wrong places.
    ASSERT_GT(rd.size(), 2u);
    std::size_t at = 0;
    int bodies = 0;
    while ((at = plain.find(rd, at)) != std::string::npos) {
      std::size_t numberEnd = at;
      // The length stands just before the match: in "/A 123 RD " the match is at 6, the blank
      // before the number at 2, and so the digits start at 3.
      std::size_t numberStart = plain.rfind(' ', numberEnd - 1) + 1;
      const std::size_t length = std::stoul(plain.substr(numberStart, numberEnd - numberStart));
      const std::size_t body = at + rd.size();
      const uint16_t before = states[body];
      uint16_t after = before;
      uint16_t charState = 4330;
      // The inner call removes the eexec layer and moves after on to the state that READCHLINE
      // must return; the outer call removes the character encryption.
      const std::string expectedBody = Decrypt(Decrypt(std::string_view(bytes).substr(binaryStart + body, length), after), charState);

      ASSERT_EQ(lseek(fd.h(), static_cast<off_t>(binaryStart + body), SEEK_SET), static_cast<off_t>(binaryStart + body));
      // Descriptor and state must both be set to the body's start, since the state does not follow
      // a seek.
      SETRDND(static_cast<int16_t>(before));
      std::vector<unsigned char> b(length + 1);
      ASSERT_EQ(READCHLINE(fd.h(), static_cast<int16_t>(length), b.data()), after);
      EXPECT_EQ(Delivered(b, static_cast<int>(length)), expectedBody);
      EXPECT_EQ(REALSEEK(fd.h()), static_cast<int32_t>(binaryStart + body + length));
      char c = 0;
      ASSERT_EQ(read(fd.h(), &c, 1), 1);
      EXPECT_EQ(c, bytes[binaryStart + body + length]);
      // Skips the body, whose binary bytes could happen to look like another match.
      at = body + length;
      ++bodies;
    }
    // A small font may have few bodies; every URW font has hundreds.
    const std::string file = std::filesystem::path(fonts[f]).filename().string();
    const bool urw = std::count(UrwFontNames().begin(), UrwFontNames().end(), file) > 0;
    EXPECT_GT(bodies, urw ? 100 : 0);
  }
  // Fonts with a further binary segment are skipped, so this makes sure that at least one was
  // really tested.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vorn::test
