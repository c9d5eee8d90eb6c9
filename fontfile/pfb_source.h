// The font file as the PFB reader and the reading library see it: one
// descriptor that the library reads from, the file's bytes for the reader's
// own reads between bodies, and the segment layout.
//
// The reader reads its own bytes from memory and keeps its own position.
// ShareWith() attaches those bytes and that position to the descriptor in
// the library, which then reads the same bytes and moves the same position:
// no system call per line or body. A library without that pair reads the
// descriptor; then BeforeLibraryCall() puts the descriptor at the reader's
// position and AfterLibraryCall() carries the library's progress back.
//
// A file whose clear text or encrypted part is split over several segments
// of the same type (t1binary -l makes such files) is joined into one segment
// of each run in an anonymous memory file, so that no segment header lies
// inside the encrypted part where the library would decrypt it as data. The
// reader and the library then both read the joined form; positions are those
// of the joined form.
//
// A PFA (the encrypted part in hexadecimal: fontfile/pfa_format.h) is read
// the same way as the PFB image it stands for, held in such a memory file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class VornDll;

struct PfbSegment {
  int Type = 0;            // 1 clear text, 2 binary
  std::int64_t Start = 0;  // offset of the first data byte
  std::int64_t End = 0;    // offset behind the last data byte
};

class PfbSource {
 public:
  enum class OpenResult { Ok, Missing, Empty, Unreadable, TooLarge };

  PfbSource() = default;
  ~PfbSource();
  PfbSource(const PfbSource&) = delete;
  PfbSource& operator=(const PfbSource&) = delete;

  OpenResult Open(const std::string& path);
  void Close();

  // The descriptor the library reads (the file's, or the joined copy's).
  int Handle() const { return handle_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
  // The bytes the reader and the library read (the joined form when joined).
  std::string_view Bytes() const { return bytes_; }
  std::int64_t Position() const { return pos_; }
  // Bytes left before the end (the limit, when one is set).
  std::int64_t Left() const { return pos_ < end_ ? end_ - pos_ : 0; }
  bool AtEnd() const { return pos_ >= end_; }

  // Makes the reader's own reads end at offset end (behind the encrypted
  // segment, say) as if the file ended there; ClearLimit() lifts it.
  void SetLimit(std::int64_t end) { end_ = end < Size() ? end : Size(); }
  void ClearLimit() { end_ = Size(); }

  // The next byte; false at the end of the file (or the limit).
  bool ReadByte(std::uint8_t& byte) {
    if (pos_ >= end_) return false;
    byte = static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(pos_++)]);
    return true;
  }
  // The byte at the position without taking it; -1 at the end.
  int Peek() const { return pos_ < end_ ? static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(pos_)]) : -1; }
  void SeekTo(std::int64_t pos) { pos_ = pos < 0 ? 0 : (pos > Size() ? Size() : pos); }

  // Attaches the bytes and the position to Handle() in the library, on the
  // calling thread, until Close(); the library calls must come from the same
  // thread. Does nothing when the library lacks the shared-image pair.
  void ShareWith(const VornDll& library);
  bool Shared() const { return sharedWith_ != nullptr; }

  // Before a library call: the descriptor's offset becomes the reader's
  // position (nothing to do when shared). False when the descriptor cannot
  // be positioned.
  bool BeforeLibraryCall();
  // After a library call that consumed count bytes from that position, or
  // count < 0 when only the library knows how many (the position is then
  // taken from the descriptor). When shared the library has moved the
  // position itself.
  bool AfterLibraryCall(std::int64_t count);

  // The segments, in file order, when the chain of segment headers from the
  // start of the file is consistent (each header's length lands on the next
  // header, up to the end marker or the end of the file); empty otherwise.
  const std::vector<PfbSegment>& Segments() const { return segments_; }
  // The first segment of a type at or after index from; nullptr when none.
  const PfbSegment* FindSegment(int type, std::size_t from = 0) const;
  // Whether runs of segments were joined.
  bool Joined() const { return joined_; }
  // Whether the file was a PFA, read as its PFB image.
  bool FromPfa() const { return converted_; }

  // The chain of segment headers of a PFB image (see Segments()).
  static std::vector<PfbSegment> WalkSegments(std::string_view bytes);
  // The image with every run of segments of one type joined into one
  // segment; what followed the last segment (the end marker) follows them.
  static std::string JoinSegments(std::string_view bytes, const std::vector<PfbSegment>& segments);

 private:
  bool UseJoinedImage(std::string joined);
  // Reads image from a memory file instead of the file.
  bool UseImage(std::string image);
  bool SyncDescriptor();
  void Consumed(std::int64_t count);
  bool TakeDescriptorPosition();
  void Unshare();

  int fileHandle_ = -1;
  int handle_ = -1;
  std::string bytes_;
  std::int64_t pos_ = 0;
  std::int64_t end_ = 0;
  std::int64_t descriptorPos_ = -1;  // the descriptor's offset when known
  std::vector<PfbSegment> segments_;
  bool joined_ = false;
  bool converted_ = false;
  const VornDll* sharedWith_ = nullptr;  // the library the bytes are attached in
};

}  // namespace vorn
