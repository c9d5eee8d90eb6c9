// A profile file (".INI": "[Section]" lines, each followed by key=value
// lines) with the semantics of Windows' private-profile functions. Serves the
// settings file and the "[Settings]" section of dot-matrix files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
  std::string path_;
  std::string text_;
  bool readable_ = false;
  bool dirty_ = false;
};

}  // namespace vorn
