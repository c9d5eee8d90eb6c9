#include "pack/pack_record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "core/paths.h"
#include "pack/pack_limits.h"

namespace vorn {

namespace {

constexpr std::size_t NameBytes = pack_limits::RecordNameBytes;
constexpr char Filler = static_cast<char>(pack_limits::RecordFillerByte);

// The filler after a record of tokenBytes bytes and its EndToken: the
// writer's rule, which the reader follows to find the next record.
std::size_t FillerBytes(std::size_t tokenBytes) { return 30 - tokenBytes % 16; }

// The EndToken's bytes and the first two filler bytes: the end of a record.
std::string EndMark() {
  const char16_t endToken = TokenChar(token::EndToken);
  std::string mark = TokenBytes(TokenView(&endToken, 1));
  mark.append(2, Filler);
  return mark;
}

std::string Padded(std::string_view text) {
  // Cut first, then padded, so the result is 16 bytes for any input. Names that agree in their
  // first 16 bytes get the same field, so record order matters too.
  std::string name(text.substr(0, NameBytes));
  name.resize(NameBytes, ' ');
  return name;
}

}  // namespace

std::string SubrRecordName(int number) { return Padded("/#" + std::to_string(number)); }

std::string CharStringRecordName16(std::string_view listingText) { return Padded(listingText); }

void AppendPackRecord(std::string& file, std::string_view name16, TokenView tokens) {
  file += name16;
  const std::string bytes = TokenBytes(tokens);
  file += bytes;
  const char16_t end = TokenChar(token::EndToken);
  file += TokenBytes(TokenView(&end, 1));
  file.append(FillerBytes(bytes.size()), Filler);
}

std::string_view PackRecordReader::PeekName() const {
  // Clamped because substr throws when its start lies past the end.
  const std::size_t left = bytes_.size() - std::min(position_, bytes_.size());
  return bytes_.substr(std::min(position_, bytes_.size()), std::min(left, NameBytes));
}

bool PackRecordReader::TakeName(std::string_view name16) {
  if (PeekName() != name16) return false;
  position_ += NameBytes;
  return true;
}

std::string PackRecordReader::TakeAnyName() {
  std::string name(PeekName());
  position_ += name.size();
  return name;
}

PackRecordReader::Record PackRecordReader::TakeRecord() {
  Record record;
  const std::size_t start = std::min(position_, bytes_.size());
  const std::string_view chunk = bytes_.substr(start, pack_limits::RecordChunk);
  // The record's end is its EndToken followed by filler, looked for at token
  // starts only: a byte search also finds it across two tokens (7700 -1408
  // holds the EndToken's bytes and a filler byte) or in a run of tokens
  // -1286 ahead of a "/", and cut the record there. EndToken never stands
  // inside a token string, so the first token-aligned one is the end; the
  // filler that follows it has the length the writer gives it, and the next
  // record (or the file's "/") must begin within the chunk.
  static const std::string endMark = EndMark();
  std::size_t e = 0;
  while (e + endMark.size() <= chunk.size() && chunk.substr(e, endMark.size()) != endMark) e += 2;
  const std::size_t next = e + 2 + FillerBytes(e);
  const bool whole = e + endMark.size() <= chunk.size() && next < chunk.size() && chunk[next] == '/' &&
                     chunk.find_first_not_of(Filler, e + 2) == next;
  if (!whole) {
    position_ = start + chunk.size();
    return record;
  }
  record.Found = true;
  record.Tokens = TokensFromBytes(chunk.substr(0, e));
  position_ = start + next;
  return record;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  FileDescriptor fd = OpenNoFollow(path, O_RDONLY);
  if (!fd) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  FileDescriptor fd = OpenNoFollow(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (!fd) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept only part of the data, so the loop resumes after what was taken.
    const ssize_t put = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  // Some file systems report a failed write only on closing, so that result counts too.
  return fd.Close();
}

}  // namespace vorn
