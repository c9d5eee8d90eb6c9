// The packer's record file: the token strings of every subroutine and
// charstring between the packer's stages, in a fixed binary layout the user
// can inspect. Each record is a 16-byte name field, the tokens (two bytes a
// token, low byte first), EndToken and 16 to 30 filler bytes 250, so that
// every record's length is a multiple of 16; the file ends with "/".
// Subroutine records come first, numbered from 0 without gaps, then one
// record per charstring in listing order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pack/token_form.h"

namespace vorn {

class Host;

inline constexpr std::string_view PackRecordFileName = "~VORNTM.TMP";

// "/#" and the number, padded with blanks to 16 bytes.
std::string SubrRecordName(int number);
// A charstring's listing text ("/" and its name) padded with blanks or cut
// to 16 bytes.
std::string CharStringRecordName16(std::string_view listingText);

// Appends one record: the name field (already 16 bytes), the tokens,
// EndToken and the filler.
void AppendPackRecord(std::string& file, std::string_view name16, TokenView tokens);
// The end of the file.
inline void EndPackRecords(std::string& file) { file += '/'; }

// Reads records back as the packer does, from a position in the file's
// bytes: the name field first, then a chunk of at most RecordChunk bytes in
// which the record's end (its EndToken at a token start, the filler, and the
// "/" that begins the next record or ends the file) is looked for.
class PackRecordReader {
 public:
  explicit PackRecordReader(std::string_view bytes) : bytes_(bytes) {}

  // The next 16 bytes (fewer at the end of the file), without moving.
  std::string_view PeekName() const;
  // Whether the next name field is name16; when it is, moves past it.
  bool TakeName(std::string_view name16);
  // Moves past the next name field whatever it holds (it is returned).
  std::string TakeAnyName();

  struct Record {
    // False when the end was not within the chunk: the item stays empty.
    bool Found = false;
    // The tokens before the first token-aligned EndToken followed by two
    // bytes 250.
    TokenString Tokens;
  };
  // Reads the record after its name field and moves to the next record.
  Record TakeRecord();

  std::size_t Position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Reads the whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes path (replacing it, not following a link); false when it fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace vorn
