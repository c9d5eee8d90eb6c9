/*
 * Writes and reads the packer's records, and holds the whole-file helpers the packing stages use.
 * Writer and reader share the name width and filler byte, and the reader finds a record's end by
 * its filler, not by a stored length. A reader is used in pairs of calls, a name and then its
 * record, each moving the one shared position forward.
 */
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
  // Token bytes come in pairs, so the remainder is at most 14 and the filler at least 16. With 20
  // token bytes the filler is 26, and 16 + 20 + 2 + 26 = 64.
  file.append(30 - bytes.size() % 16, Filler);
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
  std::string end(NameBytes, Filler);
  // The "/" that opens the next name or ends the file pins the match to the last 16 filler bytes.
  // Without it a run of 26 would match at its start and leave the position 10 bytes short of the
  // next name.
  end += '/';
  const std::size_t p = chunk.find(end);
  if (p == std::string_view::npos) {
    // With no end in reach the whole chunk is skipped.
    position_ = start + chunk.size();
    return record;
  }
  record.Found = true;
  // The record's string runs 5 bytes into the 16 of the end mark found; the
  // next record begins right after the mark's filler.
  const std::string_view item = chunk.substr(0, p + 5);
  position_ = start + p + NameBytes;
  const char16_t endToken = TokenChar(token::EndToken);
  std::string endMark = TokenBytes(TokenView(&endToken, 1));
  endMark.append(2, Filler);
  const std::size_t e = item.find(endMark);
  if (e != std::string_view::npos) record.Tokens = TokensFromBytes(item.substr(0, e));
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
