// The reading library's line routines (READTEXTLINE, READEELINE,
// READCHLINE, SETRDND, GETRDND, REALSEEK) over a file made from the input,
// driven by a script of calls. The same script runs on an attached image of
// the file, on a descriptor of the file and on a pipe that holds it; every
// call must give what a plain reading of the contract in vorndll/vorndll.h
// gives: the same result, the same delivered bytes, the same eexec state and
// the same position, and nothing written at or behind a line buffer's NUL.
//
// Input: a script length byte n, then n script bytes, then the file. A
// script byte's bits 0-1 choose the call (0 READTEXTLINE, 1 READEELINE,
// 2 READCHLINE, 3 SETRDND with the next two script bytes as the state, high
// byte first); bits 2-7 give the line buffer's size and byte 0 (see
// BufferSize and the buffer's set-up) or the body's length for READCHLINE
// (see BodyCount).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "vorndll/vorndll.h"

namespace {

using vorn::fuzz::Violation;

// A pipe takes this much without a reader; larger files skip the pipe.
constexpr std::size_t PipeBytes = 16384;
constexpr std::size_t MaxCalls = 64;
constexpr int CharStringKey = 4330;

// The line buffer's size: its NUL at index N; the reader's is 1537.
std::size_t BufferSize(std::uint8_t bits) {
  static constexpr std::size_t sizes[] = {1, 2, 3, 4, 8, 16, 64, 1537};
  return sizes[bits & 7] + (bits >> 3);
}

int BodyCount(std::uint8_t bits) {
  static constexpr int counts[] = {0, 1, 4, 5, 9, 40, 300, 2000};
  return counts[bits & 7] + (bits >> 3);
}

std::uint8_t Decrypt(std::uint8_t cipher, std::uint16_t& state) {
  const auto plain = static_cast<std::uint8_t>(cipher ^ (state >> 8));
  state = static_cast<std::uint16_t>((cipher + state) * 52845u + 22719u);
  return plain;
}

// What one call left: its result, the buffer, the state and the position.
struct Outcome {
  std::int32_t result = 0;
  std::string buffer;
  std::int32_t state = 0;
  std::int64_t position = 0;
  bool operator==(const Outcome&) const = default;
};

// The contract read plainly, over the file's bytes.
class Reference {
 public:
  explicit Reference(std::string_view file) : file_(file) {}

  Outcome Line(std::string buffer, bool decrypt) {
    Outcome out;
    const std::size_t end = 1 + std::strlen(buffer.c_str() + 1);
    const std::size_t room = std::min<std::size_t>(end >= 2 ? end - 2 : 0, 32766);
    if (!decrypt && (buffer[0] == '\r' || buffer[0] == '\n')) {
      out.result = -1;
    } else {
      std::size_t kept = 0;
      bool ended = false;
      while (at_ < file_.size()) {
        const auto raw = static_cast<std::uint8_t>(file_[at_++]);
        buffer[0] = static_cast<char>(raw);
        const std::uint8_t c = decrypt ? Decrypt(raw, state_) : raw;
        if (c == '\r' || c == '\n') {
          if (kept + 1 < end) buffer[kept + 1] = static_cast<char>(c);
          ended = true;
          break;
        }
        if (kept < room) buffer[1 + kept++] = static_cast<char>(c);
      }
      out.result = ended ? static_cast<std::int32_t>(kept) : VORNDLL_AT_EOF_RESULT(static_cast<std::int32_t>(kept));
    }
    out.buffer = std::move(buffer);
    out.state = state_;
    out.position = static_cast<std::int64_t>(at_);
    return out;
  }

  Outcome Body(std::string buffer, int count) {
    Outcome out;
    std::size_t got = 0;
    std::uint16_t charString = CharStringKey;
    while (got < static_cast<std::size_t>(count) && at_ < file_.size()) {
      const auto raw = static_cast<std::uint8_t>(file_[at_++]);
      buffer[0] = static_cast<char>(raw);
      buffer[1 + got++] = static_cast<char>(Decrypt(Decrypt(raw, state_), charString));
    }
    out.result = got < static_cast<std::size_t>(count) ? VORNDLL_AT_EOF_RESULT(static_cast<std::int32_t>(got))
                                                       : static_cast<std::int32_t>(state_);
    out.buffer = std::move(buffer);
    out.state = state_;
    out.position = static_cast<std::int64_t>(at_);
    return out;
  }

  void SetState(std::uint16_t state) { state_ = state; }

 private:
  std::string_view file_;
  std::size_t at_ = 0;
  std::uint16_t state_ = 0;
};

// One call on the library: a buffer of exactly the size the call may use
// (so that AddressSanitizer sees any byte written beyond it), filled as the
// reader fills its own.
enum class Call { Text, Eexec, Body };

Outcome Library(int handle, Call call, const std::string& buffer, int count, std::int64_t* image) {
  std::vector<unsigned char> bytes(buffer.begin(), buffer.end());
  Outcome out;
  switch (call) {
    case Call::Text:
      out.result = READTEXTLINE(static_cast<std::int16_t>(handle), bytes.data());
      break;
    case Call::Eexec:
      out.result = READEELINE(static_cast<std::int16_t>(handle), bytes.data());
      break;
    case Call::Body:
      out.result = READCHLINE(static_cast<std::int16_t>(handle), static_cast<std::int16_t>(count), bytes.data());
      break;
  }
  out.buffer.assign(bytes.begin(), bytes.end());
  out.state = GETRDND();
  out.position = image ? *image : REALSEEK(static_cast<std::int16_t>(handle));
  return out;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::size_t scriptLength = std::min<std::size_t>(in.Byte(), 2 * MaxCalls);
  std::string script;
  for (std::size_t i = 0; i < scriptLength; ++i) script += static_cast<char>(in.Byte());
  const std::string_view file = in.Rest();

  const vorn::fuzz::InputFolder folder;
  const std::string path = folder.Write("font.pfb", file);
  const Fd disk(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (disk.get() < 0) Violation("cannot open the input file");
  // The image is read from a descriptor of its own, which must stay where it is.
  const Fd imageFd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (imageFd.get() < 0) Violation("cannot open the input file");
  int pipeEnds[2] = {-1, -1};
  if (file.size() <= PipeBytes) {
    if (pipe(pipeEnds) != 0) Violation("cannot make a pipe");
    {
      const Fd writer(pipeEnds[1]);
      std::size_t done = 0;
      while (done < file.size()) {
        const ssize_t wrote = write(writer.get(), file.data() + done, file.size() - done);
        if (wrote <= 0) Violation("cannot fill the pipe");
        done += static_cast<std::size_t>(wrote);
      }
    }
  }
  const Fd pipeReader(pipeEnds[0]);

  std::int64_t imagePosition = 0;
  const auto* image = reinterpret_cast<const unsigned char*>(file.data());
  static const unsigned char empty = 0;
  if (ATTACHBUF(static_cast<std::int16_t>(imageFd.get()), file.empty() ? &empty : image,
                static_cast<std::int32_t>(file.size()), &imagePosition) != 1)
    Violation("an image was not attached");

  // Each reading keeps its own eexec state, handed in and out around every
  // call as the reader does.
  struct Reading {
    int handle;
    std::int64_t* image;
    std::uint16_t state = 0;
  };
  std::vector<Reading> readings = {{imageFd.get(), &imagePosition}, {disk.get(), nullptr}};
  if (pipeReader.get() >= 0) readings.push_back({pipeReader.get(), nullptr});
  Reference reference(file);

  std::size_t calls = 0;
  for (std::size_t i = 0; i < script.size() && calls < MaxCalls; ++i, ++calls) {
    const auto op = static_cast<std::uint8_t>(script[i]);
    const auto bits = static_cast<std::uint8_t>(op >> 2);
    if ((op & 3) == 3) {
      const auto high = static_cast<std::uint8_t>(i + 1 < script.size() ? script[++i] : 0);
      const auto low = static_cast<std::uint8_t>(i + 1 < script.size() ? script[++i] : 0);
      const auto state = static_cast<std::uint16_t>((high << 8) | low);
      reference.SetState(state);
      for (Reading& r : readings) r.state = state;
      continue;
    }
    const Call call = (op & 3) == 0 ? Call::Text : (op & 3) == 1 ? Call::Eexec : Call::Body;
    const int count = call == Call::Body ? BodyCount(bits) : 0;
    // A line buffer as the reader's: blanks ended by a NUL; a body's buffer
    // is exactly count + 1 bytes. Byte 0 is what the previous call left.
    std::string buffer;
    if (call == Call::Body) {
      buffer.assign(static_cast<std::size_t>(count) + 1, '\x55');
    } else {
      buffer.assign(BufferSize(bits) + 1, ' ');
      buffer.back() = '\0';
      if ((bits & 0x20) != 0) buffer[0] = (bits & 0x10) ? '\r' : '\n';
    }
    const Outcome expected =
        call == Call::Body ? reference.Body(buffer, count) : reference.Line(buffer, call == Call::Eexec);
    for (Reading& r : readings) {
      SETRDND(static_cast<std::int16_t>(r.state));
      Outcome got = Library(r.handle, call, buffer, count, r.image);
      r.state = static_cast<std::uint16_t>(GETRDND());
      if (r.image && REALSEEK(static_cast<std::int16_t>(r.handle)) != *r.image)
        Violation("REALSEEK of an attached handle is not the image's position");
      // A pipe cannot tell its position.
      if (r.image == nullptr && r.handle == pipeReader.get()) {
        if (got.position != -1) Violation("REALSEEK gave a position on a pipe");
        got.position = expected.position;
      }
      if (got.result != expected.result) Violation("a call gave another result than the contract says");
      if (got.buffer != expected.buffer) Violation("a call left other bytes in the buffer than the contract says");
      if (got.state != expected.state) Violation("a call left another eexec state than the contract says");
      if (got.position != expected.position) Violation("a call stopped elsewhere than the contract says");
    }
  }
  // The attached descriptor was never read.
  if (lseek(imageFd.get(), 0, SEEK_CUR) != 0) Violation("a read of an attached image moved its descriptor");
  DETACHBUF(static_cast<std::int16_t>(imageFd.get()));
  return 0;
}
