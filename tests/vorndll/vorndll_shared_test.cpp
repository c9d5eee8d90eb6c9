// The reading library with the caller's image attached (ATTACHBUF), and its
// state kept per thread: the same results as from the descriptor, and
// readings that take turns or run on two threads never disturb each other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/vorndll/vorndll_test_cipher.h"
#include "vorndll/vorndll.h"

namespace vorn::test {
namespace {

int16_t AsArg(uint16_t state) { return static_cast<int16_t>(state); }

class Fd {
 public:
  Fd(const TempDir& dir, const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    fd_ = open(dir.File(name).c_str(), O_RDONLY);
  }
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int16_t h() const { return static_cast<int16_t>(fd_); }
  off_t Pos() const { return lseek(fd_, 0, SEEK_CUR); }

 private:
  int fd_ = -1;
};

// Detaches on the way out, so that a failing test leaves no view behind.
class Attached {
 public:
  Attached(int16_t handle, const std::string& image, int64_t* position) : handle_(handle) {
    ok_ = ATTACHBUF(handle, reinterpret_cast<const unsigned char*>(image.data()), static_cast<int32_t>(image.size()),
                    position) == 1;
  }
  ~Attached() { DETACHBUF(handle_); }
  bool ok() const { return ok_; }

 private:
  int16_t handle_;
  bool ok_ = false;
};

// One library call of a script, and everything it left behind.
enum class Op { Text, Encrypted, Body, SetState, Seek };
struct Call {
  Op op;
  int arg = 0;  // a body's count, a state, a line buffer's blanks
};
struct Outcome {
  int32_t result = 0;
  std::string buffer;  // the whole buffer after the call, scratch cell included
  int32_t state = 0;
  int64_t position = 0;
  bool operator==(const Outcome&) const = default;
};

std::vector<Outcome> RunScript(int16_t handle, const std::vector<Call>& script, const std::function<int64_t()>& position) {
  std::vector<Outcome> out;
  for (const Call& call : script) {
    Outcome o;
    std::vector<unsigned char> b;
    switch (call.op) {
      case Op::Text:
      case Op::Encrypted:
        b.assign(static_cast<std::size_t>(call.arg) + 1, ' ');
        b.back() = 0;
        o.result = call.op == Op::Text ? READTEXTLINE(handle, b.data()) : READEELINE(handle, b.data());
        break;
      case Op::Body:
        b.assign(static_cast<std::size_t>(call.arg) + 1, 0);
        o.result = READCHLINE(handle, static_cast<int16_t>(call.arg), b.data());
        break;
      case Op::SetState:
        SETRDND(AsArg(static_cast<uint16_t>(call.arg)));
        break;
      case Op::Seek:
        o.result = REALSEEK(handle);
        break;
    }
    o.buffer.assign(b.begin(), b.end());
    o.state = GETRDND();
    o.position = position();
    out.push_back(o);
  }
  return out;
}

// A small font-like stream: two plain lines (CR LF), encrypted lines, then
// bodies between encrypted text, as the reader meets them.
struct Stream {
  std::string bytes;
  std::vector<Call> script;
};

Stream MakeStream(const std::string& tag) {
  Stream s;
  s.bytes = "%!PS-" + tag + "\r\ncurrentfile eexec\r";
  s.script = {{Op::Text, 1536}, {Op::Text, 1536}, {Op::Text, 1536}, {Op::SetState, 55665}};
  uint16_t state = 55665;
  std::string plain = "/Private 8 dict dup begin\n/lenIV 4 def\n/Subrs 3 array\n";
  s.bytes += Encrypt(plain, state);
  for (int i = 0; i < 3; ++i) s.script.push_back({Op::Encrypted, 1536});
  for (int n = 0; n < 3; ++n) {
    std::string body = tag + "body" + std::to_string(n) + std::string(static_cast<std::size_t>(n) * 37, 'x');
    uint16_t charState = 4330;
    const std::string charCipher = Encrypt("1234" + body, charState);
    s.script.push_back({Op::Body, static_cast<int>(charCipher.size())});
    s.bytes += Encrypt(charCipher, state);
    s.bytes += Encrypt(" NP\n", state);
    s.script.push_back({Op::Encrypted, 1536});  // the rest of the entry's line
    s.script.push_back({Op::Seek});
  }
  return s;
}

class SharedImageTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// The same script on a descriptor and on the same bytes attached: every
// result, buffer, state and position is the same, and the attached reading
// leaves the descriptor where it was.
struct ScriptCase {
  const char* name;
  std::string bytes;
  std::vector<Call> script;
};
class SameAsDescriptor : public SharedImageTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SameAsDescriptor, EveryCallLeavesTheSame) {
  const ScriptCase& c = GetParam();
  Fd fromFile(dir, "file", c.bytes);
  SETRDND(0);
  const auto expected = RunScript(fromFile.h(), c.script, [&] { return static_cast<int64_t>(fromFile.Pos()); });

  Fd other(dir, "other", c.bytes);
  int64_t position = 0;
  Attached attached(other.h(), c.bytes, &position);
  ASSERT_TRUE(attached.ok());
  SETRDND(0);
  const auto got = RunScript(other.h(), c.script, [&] { return position; });
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_EQ(got[i].result, expected[i].result);
    EXPECT_EQ(got[i].buffer, expected[i].buffer);
    EXPECT_EQ(got[i].state, expected[i].state);
    EXPECT_EQ(got[i].position, expected[i].position);
  }
  EXPECT_EQ(other.Pos(), 0);  // the descriptor was never touched
}

ScriptCase FontLike() {
  const Stream s = MakeStream("A");
  return {"FontLike", s.bytes, s.script};
}

INSTANTIATE_TEST_SUITE_P(
    Vorndll, SameAsDescriptor,
    ::testing::Values(
        FontLike(),
        ScriptCase{"CrLfLines", "abc\r\nde\r", {{Op::Text, 1536}, {Op::Text, 1536}, {Op::Text, 1536}, {Op::Seek}}},
        ScriptCase{"EndInsideALine", "abc\rde", {{Op::Text, 1536}, {Op::Text, 1536}, {Op::Text, 1536}}},
        ScriptCase{"CutLine", std::string(700, 'q') + "\rnext\r", {{Op::Text, 100}, {Op::Text, 100}, {Op::Seek}}},
        ScriptCase{"CutEncryptedLine", std::string(300, '\x5a') + "tail",
                   {{Op::SetState, 55665}, {Op::Encrypted, 20}, {Op::Encrypted, 20}, {Op::Encrypted, 20}}},
        ScriptCase{"BodyCountZero", "xyz", {{Op::SetState, 1234}, {Op::Body, 0}, {Op::Seek}}},
        ScriptCase{"EndInsideABody", "0123456789", {{Op::SetState, 55665}, {Op::Body, 6}, {Op::Body, 8}, {Op::Body, 3}}},
        ScriptCase{"EmptyFile", "", {{Op::Text, 1536}, {Op::Encrypted, 1536}, {Op::Body, 4}, {Op::Seek}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedImageTest, PositionSetByTheCallerIsWhereTheNextCallStarts) {
  const std::string bytes = "one\rtwo\rthree\r";
  Fd fd(dir, "f", bytes);
  int64_t position = 4;  // the caller has read "one\r" by itself
  Attached attached(fd.h(), bytes, &position);
  ASSERT_TRUE(attached.ok());
  EXPECT_EQ(REALSEEK(fd.h()), 4);
  std::vector<unsigned char> b(1537, ' ');
  b.back() = 0;
  ASSERT_EQ(READTEXTLINE(fd.h(), b.data()), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data()) + 1, 3), "two");
  EXPECT_EQ(position, 8);
  position = 100;  // beyond the end: the image ends there
  EXPECT_EQ(REALSEEK(fd.h()), static_cast<int32_t>(bytes.size()));
  std::fill(b.begin(), b.end() - 1, ' ');
  EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), VORNDLL_AT_EOF_RESULT(0));
}

TEST_F(SharedImageTest, DetachedHandleReadsItsDescriptorAgain) {
  Fd fd(dir, "f", "file\r");
  const std::string image = "image\r";
  int64_t position = 0;
  {
    Attached attached(fd.h(), image, &position);
    ASSERT_TRUE(attached.ok());
    std::vector<unsigned char> b(1537, ' ');
    b.back() = 0;
    EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), 5);
  }
  std::vector<unsigned char> b(1537, ' ');
  b.back() = 0;
  EXPECT_EQ(READTEXTLINE(fd.h(), b.data()), 4);
  EXPECT_EQ(fd.Pos(), 5);
  DETACHBUF(fd.h());  // nothing attached: nothing happens
}

TEST_F(SharedImageTest, AttachRefusesWhatItCannotUse) {
  const std::string image = "x";
  int64_t position = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  EXPECT_EQ(ATTACHBUF(-1, bytes, 1, &position), 0);
  EXPECT_EQ(ATTACHBUF(5, nullptr, 1, &position), 0);
  EXPECT_EQ(ATTACHBUF(5, bytes, -1, &position), 0);
  EXPECT_EQ(ATTACHBUF(5, bytes, 1, nullptr), 0);

  // Attaching a handle again replaces its view and takes no second place.
  std::vector<int16_t> handles;
  for (int16_t h = 1000; h < 1000 + VORNDLL_MAX_ATTACHED; ++h) {
    EXPECT_EQ(ATTACHBUF(h, bytes, 1, &position), 1) << h;
    EXPECT_EQ(ATTACHBUF(h, bytes, 1, &position), 1) << h;
    handles.push_back(h);
  }
  EXPECT_EQ(ATTACHBUF(2000, bytes, 1, &position), 0);  // every place taken
  DETACHBUF(handles.back());
  EXPECT_EQ(ATTACHBUF(2000, bytes, 1, &position), 1);
  DETACHBUF(2000);
  for (const int16_t h : handles) DETACHBUF(h);
}

// ---- two readings at once -------------------------------------------------

// Reads a stream to its end as a reader that hands its state in before
// every decrypting call and takes it back afterwards would, one call per
// step() so that another reading can run in between.
class TurnTaker {
 public:
  TurnTaker(int16_t handle, const Stream& stream) : handle_(handle), stream_(stream) {}
  bool Done() const { return next_ >= stream_.script.size(); }
  void Step() {
    const Call& call = stream_.script[next_++];
    if (call.op == Op::SetState) {
      state_ = static_cast<uint16_t>(call.arg);
      return;
    }
    SETRDND(AsArg(state_));
    std::vector<Call> one = {call};
    Outcome o = RunScript(handle_, one, [] { return int64_t{0}; }).front();
    state_ = static_cast<uint16_t>(o.state);
    o.state = 0;
    outcomes_.push_back(o);
  }
  const std::vector<Outcome>& Outcomes() const { return outcomes_; }

 private:
  int16_t handle_;
  const Stream& stream_;
  std::size_t next_ = 0;
  uint16_t state_ = 0;
  std::vector<Outcome> outcomes_;
};

std::vector<Outcome> ReadAlone(int16_t handle, const Stream& stream) {
  TurnTaker t(handle, stream);
  while (!t.Done()) t.Step();
  return t.Outcomes();
}

TEST_F(SharedImageTest, TwoReadingsTakingTurnsOnOneThreadGiveWhatEachGivesAlone) {
  const Stream a = MakeStream("A");
  const Stream b = MakeStream("Bee");
  for (const bool attach : {false, true}) {
    SCOPED_TRACE(attach ? "attached" : "descriptors");
    Fd fa(dir, "a", a.bytes), fb(dir, "b", b.bytes);
    int64_t pa = 0, pb = 0;
    std::optional<Attached> ia, ib;
    if (attach) {
      ia.emplace(fa.h(), a.bytes, &pa);
      ib.emplace(fb.h(), b.bytes, &pb);
      ASSERT_TRUE(ia->ok() && ib->ok());
    }
    TurnTaker ta(fa.h(), a), tb(fb.h(), b);
    while (!ta.Done() || !tb.Done()) {
      if (!ta.Done()) ta.Step();
      if (!tb.Done()) tb.Step();
    }
    Fd aloneA(dir, "a2", a.bytes), aloneB(dir, "b2", b.bytes);
    EXPECT_EQ(ta.Outcomes(), ReadAlone(aloneA.h(), a));
    EXPECT_EQ(tb.Outcomes(), ReadAlone(aloneB.h(), b));
  }
}

TEST_F(SharedImageTest, EachThreadHasItsOwnStateAndViews) {
  SETRDND(AsArg(4321));
  const std::string image = "seen only here\r";
  Fd fd(dir, "f", "descriptor\r");
  int64_t position = 0;
  Attached attached(fd.h(), image, &position);
  ASSERT_TRUE(attached.ok());
  int32_t stateThere = -1;
  int16_t lineThere = 0;
  std::thread([&] {
    stateThere = GETRDND();  // a thread starts at 0
    SETRDND(AsArg(999));
    std::vector<unsigned char> b(1537, ' ');
    b.back() = 0;
    lineThere = READTEXTLINE(fd.h(), b.data());  // not attached on this thread
  }).join();
  EXPECT_EQ(stateThere, 0);
  EXPECT_EQ(lineThere, 10);  // "descriptor"
  EXPECT_EQ(GETRDND(), 4321);
  EXPECT_EQ(position, 0);
}

// Two threads reading at once, each setting its state only once before a
// run of calls (the library's old single-reader pattern), still each get
// exactly what they get alone.
TEST_F(SharedImageTest, TwoThreadsReadingAtOnceGiveWhatEachGivesAlone) {
  const Stream a = MakeStream("A");
  const Stream b = MakeStream("Bee");
  Fd aloneA(dir, "a0", a.bytes), aloneB(dir, "b0", b.bytes);
  SETRDND(0);
  const auto expectedA = RunScript(aloneA.h(), a.script, [] { return int64_t{0}; });
  SETRDND(0);
  const auto expectedB = RunScript(aloneB.h(), b.script, [] { return int64_t{0}; });
  constexpr int Rounds = 300;
  const auto reader = [&](const Stream& s, const std::vector<Outcome>& expected, const std::string& name,
                          bool attach, int* mismatches) {
    for (int r = 0; r < Rounds; ++r) {
      Fd fd(dir, name, s.bytes);
      int64_t position = 0;
      std::optional<Attached> view;
      if (attach) view.emplace(fd.h(), s.bytes, &position);
      SETRDND(0);
      if (RunScript(fd.h(), s.script, [] { return int64_t{0}; }) != expected) ++*mismatches;
    }
  };
  for (const bool attach : {false, true}) {
    SCOPED_TRACE(attach ? "attached" : "descriptors");
    int badA = 0, badB = 0;
    std::thread ta(reader, std::cref(a), std::cref(expectedA), "ta", attach, &badA);
    std::thread tb(reader, std::cref(b), std::cref(expectedB), "tb", attach, &badB);
    ta.join();
    tb.join();
    EXPECT_EQ(badA, 0);
    EXPECT_EQ(badB, 0);
  }
}

}  // namespace
}  // namespace vorn::test
