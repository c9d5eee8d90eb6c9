// A profile file (".INI": "[Section]" lines, each followed by key=value
// lines) with the semantics of Windows' private-profile functions. Serves the
// settings file and the "[Settings]" section of dot-matrix files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The leading integer of a profile value, as GetPrivateProfileInt reads it:
// an optional sign and decimal digits, wrapping like a 32-bit unsigned
// accumulator; no digits give 0; an empty value gives defaultValue.
int ProfileIntValue(std::string_view value, int defaultValue);

class ProfileFile {
 public:
  // GetPrivateProfileString's usual buffer: 255 characters and the end mark.
  static constexpr std::size_t DefaultBufferSize = 256;

  // Reads the whole file once; a missing or unreadable file reads as empty.
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }
  // The file existed and was read when the object was made (or has been
  // written since).
  bool Readable() const { return readable_; }
  // The bytes as they stand in memory, changes included.
  const std::string& Text() const { return text_; }

  // Sections and keys compare without regard to case. Only the first
  // section of a name counts, and in it the first line of a key.
  bool HasSection(std::string_view section) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  // GetPrivateProfileInt: the value's leading integer; defaultValue when the
  // key is missing or its value is empty.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  // GetPrivateProfileString: the value without blanks around it, or
  // defaultValue when the key is missing; either cut to bufferSize - 1
  // characters, as the caller's buffer holds no more.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        std::size_t bufferSize = DefaultBufferSize) const;

  // WritePrivateProfileString, in memory: an existing key gets its value in
  // place (the line's own spelling of the key and its blanks before the value
  // are kept), a missing key is added after the last line of its section, a
  // missing section is added at the end of the file. Everything else stays
  // byte for byte. A value stops at its first CR or LF (a line break would
  // make it a second line). False, and nothing changes, for a section or key
  // name that cannot be stored (empty, a line break, "=" in a key).
  bool SetString(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // Writes the file when something changed: a temporary file in the same
  // folder, flushed, then renamed over the file (a link is written through to
  // its target). False with the reason in error; the file is then unchanged.
  bool Flush(std::string* error = nullptr);
  // SetString and Flush together, like the system function.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);

 private:
  // One line of text_, as offsets into it.
  struct Line {
    std::size_t begin = 0;       // first byte of the line
    std::size_t contentEnd = 0;  // before its line end
    std::size_t end = 0;         // after its line end
    enum class Kind { Other, Header, Key } kind = Kind::Other;
    std::size_t nameBegin = 0, nameEnd = 0;    // section or key name
    std::size_t valueBegin = 0, valueEnd = 0;  // key lines: the value, blanks around it excluded
  };
  using Lines = std::vector<Line>;

  // text_ parsed into lines, once for every change of the text: a load reads
  // a hundred keys from the same text.
  const Lines& ParsedLines() const;
  static Lines Parse(std::string_view text);
  std::size_t FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  std::size_t FindKeyLine(std::string_view section, std::string_view key) const;
  std::string_view NameOf(const Line& line) const;
  std::string_view ValueOf(const Line& line) const;
  bool IsBlank(const Line& line) const;
  // The text changed: parsed again when next read, and written by Flush.
  void TextChanged() {
    linesParsed_ = false;
    dirty_ = true;
  }

  std::string path_;
  std::string text_;
  bool readable_ = false;
  bool dirty_ = false;
  mutable Lines lines_;
  mutable bool linesParsed_ = false;
};

}  // namespace vorn
