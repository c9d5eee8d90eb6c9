#include "app/profile_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/plain_file.h"
#include "core/text_util.h"

namespace vorn {

namespace {

constexpr std::size_t npos = std::string::npos;

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string SystemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Never leaves a half-written profile behind: the new bytes go to a
// temporary file beside the target, which then replaces it in one rename
// (a link is written through to its target; anything but a plain file at
// the name is refused).
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
  if (ReplaceFileContents(path, bytes)) return true;
  if (error) *error = SystemError(path, errno);
  return false;
}

}  // namespace

int ProfileIntValue(std::string_view value, int defaultValue) {
  value = text::Trim(value, text::ProfileBlanks);
  if (value.empty()) return defaultValue;
  bool negative = false;
  if (value.front() == '+' || value.front() == '-') {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  // The system function accumulates without overflow checks, so big numbers wrap.
  uint32_t result = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    result = result * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

namespace {

struct ProfileLine {
  std::size_t begin = 0;       // first byte of the line
  std::size_t contentEnd = 0;  // before its line end
  std::size_t end = 0;         // after its line end
  enum class Kind { Other, Header, Key } kind = Kind::Other;
  std::size_t nameBegin = 0, nameEnd = 0;    // section or key name
  std::size_t valueBegin = 0, valueEnd = 0;  // key lines: the value, blanks around it excluded

  std::string_view Name(std::string_view text) const { return text.substr(nameBegin, nameEnd - nameBegin); }
  std::string_view Value(std::string_view text) const { return text.substr(valueBegin, valueEnd - valueBegin); }
  bool IsBlankLine(std::string_view text) const {
    return text::Trim(text.substr(begin, contentEnd - begin), text::ProfileBlanks).empty();
  }
};

using ProfileLines = std::vector<ProfileLine>;

// The file is small; it is parsed again for every call, so that the text
// itself stays the only state.
ProfileLines ParseLines(std::string_view text) {
  ProfileLines lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ProfileLine line;
    line.begin = pos;
    const std::size_t lf = text.find('\n', pos);
    line.end = lf == npos ? text.size() : lf + 1;
    line.contentEnd = lf == npos ? text.size() : lf;
    if (line.contentEnd > line.begin && text[line.contentEnd - 1] == '\r') --line.contentEnd;
    pos = line.end;

    std::size_t first = line.begin;
    while (first < line.contentEnd && text::IsIn(text[first], text::ProfileBlanks)) ++first;
    const std::string_view content = text.substr(first, line.contentEnd - first);
    if (!content.empty() && content.front() == '[') {
      // Like the system, a "[" line without "]" is no header.
      const std::size_t close = content.rfind(']');
      if (close != npos) {
        line.kind = ProfileLine::Kind::Header;
        std::size_t b = first + 1, e = first + close;
        while (b < e && text::IsIn(text[b], text::ProfileBlanks)) ++b;
        while (e > b && text::IsIn(text[e - 1], text::ProfileBlanks)) --e;
        line.nameBegin = b;
        line.nameEnd = e;
      }
    } else if (!content.empty() && content.front() != ';') {
      const std::size_t eq = content.find('=');
      if (eq != npos) {
        std::size_t e = first + eq;
        while (e > first && text::IsIn(text[e - 1], text::ProfileBlanks)) --e;
        if (e > first) {
          line.kind = ProfileLine::Kind::Key;
          line.nameBegin = first;
          line.nameEnd = e;
          std::size_t vb = first + eq + 1, ve = line.contentEnd;
          while (vb < ve && text::IsIn(text[vb], text::ProfileBlanks)) ++vb;
          while (ve > vb && text::IsIn(text[ve - 1], text::ProfileBlanks)) --ve;
          line.valueBegin = vb;
          line.valueEnd = ve;
        }
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The index of the first header of section, or npos.
std::size_t FindSection(const ProfileLines& lines, std::string_view text, std::string_view section) {
  section = text::Trim(section, text::ProfileBlanks);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].kind == ProfileLine::Kind::Header && text::EqualsNoCase(lines[i].Name(text), section)) return i;
  return npos;
}

// The index after the last line of the section whose header is at header.
std::size_t SectionEnd(const ProfileLines& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != ProfileLine::Kind::Header) ++i;
  return i;
}

std::size_t FindKey(const ProfileLines& lines, std::string_view text, std::size_t header, std::string_view key) {
  key = text::Trim(key, text::ProfileBlanks);
  const std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines[i].kind == ProfileLine::Kind::Key && text::EqualsNoCase(lines[i].Name(text), key)) return i;
  return npos;
}

// The key's line, or npos.
std::size_t FindKeyLine(const ProfileLines& lines, std::string_view text, std::string_view section,
                        std::string_view key) {
  const std::size_t header = FindSection(lines, text, section);
  return header == npos ? npos : FindKey(lines, text, header, key);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  // A FIFO at the name cannot hang the program: it is refused as no plain file.
  PlainFileRead read = ReadPlainFile(path_, NoSizeLimit);
  readable_ = read.Ok;
  if (readable_) text_ = std::move(read.Bytes);
}

bool ProfileFile::HasSection(std::string_view section) const {
  return FindSection(ParseLines(text_), text_, section) != npos;
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  return FindKeyLine(ParseLines(text_), text_, section, key) != npos;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const ProfileLines lines = ParseLines(text_);
  const std::size_t k = FindKeyLine(lines, text_, section, key);
  return k == npos ? defaultValue : ProfileIntValue(lines[k].Value(text_), defaultValue);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize) const {
  const ProfileLines lines = ParseLines(text_);
  const std::size_t k = FindKeyLine(lines, text_, section, key);
  const std::string_view value = k == npos ? defaultValue : lines[k].Value(text_);
  const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  return std::string(value.substr(0, room));
}

bool ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  section = text::Trim(section, text::ProfileBlanks);
  key = text::Trim(key, text::ProfileBlanks);
  if (section.empty() || HasLineBreak(section) || key.empty() || HasLineBreak(key) ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
    return false;
  if (const std::size_t cut = value.find_first_of("\r\n"); cut != std::string_view::npos) value = value.substr(0, cut);

  // New lines take the line end the file already uses.
  const std::size_t firstLf = text_.find('\n');
  const std::string newLine = firstLf == npos ? "\r\n" : (firstLf > 0 && text_[firstLf - 1] == '\r') ? "\r\n" : "\n";
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  const std::string before = text_;
  const ProfileLines lines = ParseLines(text_);
  const std::size_t header = FindSection(lines, text_, section);
  if (header == npos) {
    if (!text_.empty() && text_.back() != '\n') text_ += newLine;
    text_ += "[" + std::string(section) + "]" + newLine + keyLine + newLine;
  } else if (const std::size_t k = FindKey(lines, text_, header, key); k != npos) {
    // Keep the line's own "key = " and replace what follows up to the line end.
    std::size_t from = text_.find('=', lines[k].nameEnd) + 1;
    while (from < lines[k].contentEnd && text::IsIn(text_[from], text::ProfileBlanks)) ++from;
    text_.replace(from, lines[k].contentEnd - from, value);
  } else {
    std::size_t last = header;
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i)
      if (!lines[i].IsBlankLine(text_)) last = i;
    const std::size_t at = lines[last].end;
    std::string insert = keyLine + newLine;
    // The file ended without a line end, or its last line ends in a lone CR
    // that a reader does not take as a line end.
    if (at == 0 || text_[at - 1] != '\n') insert = newLine + insert;
    text_.insert(at, insert);
  }
  if (text_ != before) dirty_ = true;
  return true;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  const ProfileLines lines = ParseLines(text_);
  const std::size_t header = FindSection(lines, text_, section);
  if (header == npos) return false;
  const std::size_t k = FindKey(lines, text_, header, key);
  if (k == npos) return false;
  text_.erase(lines[k].begin, lines[k].end - lines[k].begin);
  dirty_ = true;
  return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  const ProfileLines lines = ParseLines(text_);
  const std::size_t header = FindSection(lines, text_, section);
  if (header == npos) return false;
  const std::size_t end = SectionEnd(lines, header);
  const std::size_t to = end < lines.size() ? lines[end].begin : text_.size();
  text_.erase(lines[header].begin, to - lines[header].begin);
  dirty_ = true;
  return true;
}

bool ProfileFile::Flush(std::string* error) {
  if (!dirty_) return true;
  if (!ReplaceFile(path_, text_, error)) return false;
  dirty_ = false;
  readable_ = true;
  return true;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                              std::string* error) {
  if (!SetString(section, key, value)) {
    if (error) *error = "cannot store the key " + std::string(key) + " of section " + std::string(section);
    return false;
  }
  return Flush(error);
}

}  // namespace vorn
