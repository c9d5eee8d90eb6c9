/*
 * Loads a font file whole into memory, checks its chain of segment headers, and keeps the bytes in
 * step with a descriptor that a library can read. Open() may replace the file's bytes twice, first
 * by the PFB image of a PFA and then by a joined image, and each replacement swaps the bytes and
 * the descriptor together. After that, either the library shares the bytes and the position, or
 * each library call is bracketed by BeforeLibraryCall() and AfterLibraryCall(), which reconcile
 * pos_ with descriptorPos_.
 */
#include "fontfile/pfb_source.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "fontfile/fontfile_limits.h"
#include "fontfile/pfa_format.h"
#include "fontfile/vorndll_binding.h"

namespace vorn {

namespace {

constexpr std::uint8_t SegmentMarker = 128;
constexpr int AsciiSegment = 1;
constexpr int BinarySegment = 2;
constexpr int EndSegment = 3;

// The cast matters where char is signed: the marker byte 128 would otherwise read as -128 and
// never match.
std::uint8_t ByteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// The length goes out low byte first: 300 (0x12C) becomes 2C 01 00 00.
void AppendHeader(std::string& out, int type, std::uint32_t length) {
  out += static_cast<char>(SegmentMarker);
  out += static_cast<char>(type);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, since retrying it could loop forever.
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

PfbSource::~PfbSource() { Close(); }

// Unshare() comes first because detaching needs handle_ still valid, and the library was given
// pointers to bytes_ and pos_. handle_ often equals fileHandle_, so the test keeps one descriptor
// from being closed twice.
void PfbSource::Close() {
  Unshare();
  if (handle_ >= 0 && handle_ != fileHandle_) close(handle_);
  if (fileHandle_ >= 0) close(fileHandle_);
  handle_ = fileHandle_ = -1;
  bytes_.clear();
  segments_.clear();
  pos_ = end_ = 0;
  descriptorPos_ = -1;
  joined_ = false;
  converted_ = false;
}

PfbSource::OpenResult PfbSource::Open(const std::string& path) {
  Close();
  fileHandle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fileHandle_ < 0) return errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : OpenResult::Unreadable;
  struct stat info {};
  if (fstat(fileHandle_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    return OpenResult::Unreadable;
  }
  if (info.st_size == 0) {
    Close();
    return OpenResult::Empty;
  }
  // Checked before the resize below, so an oversized file never costs its memory.
  if (info.st_size > fontfile_limits::MaxFontFileBytes) {
    Close();
    return OpenResult::TooLarge;
  }
  // The whole file, once: the reader's own bytes come from here; the
  // library reads the descriptor.
  bytes_.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes_.size()) {
    // pread leaves the descriptor's own offset alone; descriptorPos_ stays -1 until the first sync
    // seeks.
    const ssize_t part = pread(fileHandle_, bytes_.data() + got, bytes_.size() - got, static_cast<off_t>(got));
    if (part < 0 && errno == EINTR) continue;
    if (part < 0) {
      Close();
      return OpenResult::Unreadable;
    }
    // The file may have shrunk since fstat; only the bytes actually read are kept.
    if (part == 0) break;
    got += static_cast<std::size_t>(part);
  }
  bytes_.resize(got);
  if (bytes_.empty()) {
    Close();
    return OpenResult::Empty;
  }
  handle_ = fileHandle_;
  end_ = Size();
  if (LooksLikePfa(bytes_)) {
    // A PFA is read as the PFB it stands for, by the reader and the library alike.
    std::optional<std::string> image = PfaToPfb(bytes_);
    if (image && !UseImage(std::move(*image))) {
      Close();
      return OpenResult::Unreadable;
    }
    // Moving the string out leaves the optional engaged, so this is still true after a conversion.
    converted_ = image.has_value();
  }
  segments_ = WalkSegments(bytes_);
  bool runs = false;
  for (std::size_t i = 1; i < segments_.size(); ++i)
    if (segments_[i].Type == segments_[i - 1].Type) runs = true;
  if (runs) UseJoinedImage(JoinSegments(bytes_, segments_));
  return OpenResult::Ok;
}

bool PfbSource::UseJoinedImage(std::string joined) {
  if (!UseImage(std::move(joined))) return false;
  // The old offsets belong to the unjoined bytes, so the chain is walked again.
  segments_ = WalkSegments(bytes_);
  joined_ = true;
  return true;
}

// The memory file is complete before any member changes, so a failure leaves the current bytes and
// descriptor in use.
bool PfbSource::UseImage(std::string image) {
  const int memory = memfd_create("vorn-pfb", MFD_CLOEXEC);
  if (memory < 0) return false;
  // Writing leaves the offset at the end, hence the rewind.
  if (!WriteAll(memory, image) || lseek(memory, 0, SEEK_SET) != 0) {
    close(memory);
    return false;
  }
  if (handle_ >= 0 && handle_ != fileHandle_) close(handle_);
  handle_ = memory;
  bytes_ = std::move(image);
  end_ = Size();
  return true;
}

void PfbSource::ShareWith(const VornDll& library) {
  Unshare();
  // The library takes the handle as 16 bits; a larger descriptor stays unshared and is read
  // through its offset instead.
  if (!library.ATTACHBUF || !library.DETACHBUF || handle_ < 0 || handle_ > INT16_MAX) return;
  static_assert(fontfile_limits::MaxFontFileBytes <= INT32_MAX, "an image size is 32 bits");
  const auto* image = reinterpret_cast<const unsigned char*>(bytes_.data());
  if (library.ATTACHBUF(static_cast<int16_t>(handle_), image, static_cast<int32_t>(Size()), &pos_) == 1)
    sharedWith_ = &library;
}

void PfbSource::Unshare() {
  if (sharedWith_) sharedWith_->DETACHBUF(static_cast<int16_t>(handle_));
  sharedWith_ = nullptr;
}

bool PfbSource::BeforeLibraryCall() { return Shared() || SyncDescriptor(); }

bool PfbSource::AfterLibraryCall(std::int64_t count) {
  if (Shared()) {
    SeekTo(pos_);  // kept inside the image
    return true;
  }
  if (count < 0) return TakeDescriptorPosition();
  Consumed(count);
  return true;
}

bool PfbSource::SyncDescriptor() {
  // Consecutive calls with no reads by the reader between them need no lseek.
  if (descriptorPos_ == pos_) return true;
  if (lseek(handle_, static_cast<off_t>(pos_), SEEK_SET) != static_cast<off_t>(pos_)) {
    descriptorPos_ = -1;
    return false;
  }
  descriptorPos_ = pos_;
  return true;
}

// SeekTo() clamps, so the two positions can part: with 100 bytes, position 95 and count 10, pos_
// becomes 100 but descriptorPos_ 105. It is then marked unknown, which forces a seek before the
// next call.
void PfbSource::Consumed(std::int64_t count) {
  SeekTo(pos_ + count);
  descriptorPos_ = descriptorPos_ < 0 ? -1 : descriptorPos_ + count;
  if (descriptorPos_ != pos_) descriptorPos_ = -1;
}

bool PfbSource::TakeDescriptorPosition() {
  const off_t at = lseek(handle_, 0, SEEK_CUR);
  if (at < 0) {
    descriptorPos_ = -1;
    return false;
  }
  descriptorPos_ = at;
  SeekTo(at);
  if (descriptorPos_ != pos_) descriptorPos_ = -1;
  return true;
}

// The pointer goes into segments_ and is good only until the next Open() or Close().
const PfbSegment* PfbSource::FindSegment(int type, std::size_t from) const {
  for (std::size_t i = from; i < segments_.size(); ++i)
    if (segments_[i].Type == type) return &segments_[i];
  return nullptr;
}

std::vector<PfbSegment> PfbSource::WalkSegments(std::string_view bytes) {
  std::vector<PfbSegment> segments;
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    if (pos + 2 > size || ByteAt(bytes, pos) != SegmentMarker) return {};
    const int type = ByteAt(bytes, pos + 1);
    if (type == EndSegment) return segments;
    if ((type != AsciiSegment && type != BinarySegment) || pos + 6 > size) return {};
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(ByteAt(bytes, pos + 2 + i)) << (8 * i);
    const std::size_t start = pos + 6;
    // The check above guarantees start <= size, so the subtraction cannot wrap.
    if (length > size - start) return {};
    segments.push_back({type, static_cast<std::int64_t>(start), static_cast<std::int64_t>(start + length)});
    pos = start + length;
  }
  return segments;
}

// Lengths of a run are summed under one header: types 1, 2, 2, 1 with 10, 20, 30 and 5 bytes give
// 1 (10), 2 (50), 1 (5). The segments must come from walking these same bytes.
std::string PfbSource::JoinSegments(std::string_view bytes, const std::vector<PfbSegment>& segments) {
  if (segments.empty()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < segments.size()) {
    std::size_t j = i;
    std::uint64_t length = 0;
    while (j < segments.size() && segments[j].Type == segments[i].Type) {
      length += static_cast<std::uint64_t>(segments[j].End - segments[j].Start);
      ++j;
    }
    AppendHeader(out, segments[i].Type, static_cast<std::uint32_t>(length));
    for (std::size_t k = i; k < j; ++k)
      out.append(bytes.substr(static_cast<std::size_t>(segments[k].Start),
                              static_cast<std::size_t>(segments[k].End - segments[k].Start)));
    i = j;
  }
  out.append(bytes.substr(static_cast<std::size_t>(segments.back().End)));
  return out;
}

}  // namespace vorn
