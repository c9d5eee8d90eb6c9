/*
 * Reads an INI-style text once, answers lookups from it, and edits it in memory until a flush
 * writes it back. Parse turns the text into lines stored as byte offsets, and the Find methods
 * return indexes into that list, which the getters and editors use to slice or splice the text.
 * The line list is a cache: an edit marks it stale, and the next lookup parses again. Edits touch
 * only the bytes concerned, so comments, spacing and odd lines survive. Nothing reaches the disk
 * before Flush, which WriteString calls itself.
 */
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

// The error number comes in as an argument because building the string may itself change errno.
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

// Reading stops at the first character that is no digit, so "12px" gives 12, "abc" gives 0 and
// only a blank value gives the default. One sign is taken: "+-5" gives 0.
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
  // The negation is done unsigned, where wrapping is defined: "-1" accumulates 1, becomes
  // 0xFFFFFFFF and returns -1. In the same way "4294967297" wraps to 1.
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

// Each byte of the text belongs to exactly one line, since a line begins where the previous one
// ended. Lines that are neither header nor key stay in the list as Other, so that edits can step
// around them. Offsets are used rather than views, so they stay right when the object is copied
// along with its text.
ProfileFile::Lines ProfileFile::Parse(std::string_view text) {
  Lines lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    const std::size_t lf = text.find('\n', pos);
    line.end = lf == npos ? text.size() : lf + 1;
    line.contentEnd = lf == npos ? text.size() : lf;
    // One CR before the line end is kept out of the content but stays inside the line, so erasing
    // begin to end takes the whole line end with it. This also applies to a CR at the very end of
    // the text.
    if (line.contentEnd > line.begin && text[line.contentEnd - 1] == '\r') --line.contentEnd;
    pos = line.end;

    std::size_t first = line.begin;
    while (first < line.contentEnd && text::IsIn(text[first], text::ProfileBlanks)) ++first;
    const std::string_view content = text.substr(first, line.contentEnd - first);
    if (!content.empty() && content.front() == '[') {
      // Like the system, a "[" line without "]" is no header.
      const std::size_t close = content.rfind(']');
      // The last "]" closes the name, so "[a]b] x" is the section "a]b" and the rest is ignored. A
      // "[" line without one stays Other even when it contains "=".
      if (close != npos) {
        line.kind = Line::Kind::Header;
        std::size_t b = first + 1, e = first + close;
        while (b < e && text::IsIn(text[b], text::ProfileBlanks)) ++b;
        while (e > b && text::IsIn(text[e - 1], text::ProfileBlanks)) --e;
        line.nameBegin = b;
        line.nameEnd = e;
      }
    } else if (!content.empty() && content.front() != ';') {
      const std::size_t eq = content.find('=');
      // The first "=" splits the line, so "a=b=c" is the key "a" with the value "b=c".
      if (eq != npos) {
        std::size_t e = first + eq;
        while (e > first && text::IsIn(text[e - 1], text::ProfileBlanks)) --e;
        // A line such as "=5" has no name before the sign and stays Other, so no lookup finds it.
        if (e > first) {
          line.kind = Line::Kind::Key;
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

// The returned reference stays usable while text_ is being edited, because TextChanged only clears
// the flag. The offsets then describe the old text, and the next call after TextChanged overwrites
// them.
const ProfileFile::Lines& ProfileFile::ParsedLines() const {
  if (!linesParsed_) {
    lines_ = Parse(text_);
    linesParsed_ = true;
  }
  return lines_;
}

// The view points into text_, so it must be used before the next edit.
std::string_view ProfileFile::NameOf(const Line& line) const {
  return std::string_view(text_).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

std::string_view ProfileFile::ValueOf(const Line& line) const {
  return std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

bool ProfileFile::IsBlank(const Line& line) const {
  return text::Trim(std::string_view(text_).substr(line.begin, line.contentEnd - line.begin), text::ProfileBlanks)
      .empty();
}

// The index of the first header of section, or npos.
std::size_t ProfileFile::FindSection(std::string_view section) const {
  const Lines& lines = ParsedLines();
  section = text::Trim(section, text::ProfileBlanks);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].kind == Line::Kind::Header && text::EqualsNoCase(NameOf(lines[i]), section)) return i;
  return npos;
}

// The index after the last line of the section whose header is at header.
std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  const Lines& lines = ParsedLines();
  std::size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != Line::Kind::Header) ++i;
  return i;
}

// The search ends at the next header of whatever name, so a key in a later section of the same
// name is not seen.
std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
  const Lines& lines = ParsedLines();
  key = text::Trim(key, text::ProfileBlanks);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines[i].kind == Line::Kind::Key && text::EqualsNoCase(NameOf(lines[i]), key)) return i;
  return npos;
}

// The key's line, or npos.
std::size_t ProfileFile::FindKeyLine(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  // The check must come first: npos + 1 wraps to 0, and FindKey would then search the lines above
  // the first header.
  return header == npos ? npos : FindKey(header, key);
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  // A FIFO at the name cannot hang the program: it is refused as no plain file.
  PlainFileRead read = ReadPlainFile(path_, NoSizeLimit);
  // When the read fails the text stays empty, so lookups give their defaults while Readable tells
  // the difference from a file that is really empty.
  readable_ = read.Ok;
  if (readable_) text_ = std::move(read.Bytes);
}

bool ProfileFile::HasSection(std::string_view section) const {
  return FindSection(section) != npos;
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  return FindKeyLine(section, key) != npos;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::size_t k = FindKeyLine(section, key);
  return k == npos ? defaultValue : ProfileIntValue(ValueOf(ParsedLines()[k]), defaultValue);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize) const {
  const std::size_t k = FindKeyLine(section, key);
  const std::string_view value = k == npos ? defaultValue : ValueOf(ParsedLines()[k]);
  // A size of 0 is handled apart because 0 - 1 would wrap to a huge count and return the whole
  // value. With 256 at most 255 characters come back.
  const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  return std::string(value.substr(0, room));
}

bool ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  section = text::Trim(section, text::ProfileBlanks);
  key = text::Trim(key, text::ProfileBlanks);
  // The names refused here are those Parse would not read back as the same key: "[" or ";" at the
  // front changes the kind of the line, and "=" would end the name early. A "]" within a section
  // name is allowed, since the last one closes the header.
  if (section.empty() || HasLineBreak(section) || key.empty() || HasLineBreak(key) ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
    return false;
  if (const std::size_t cut = value.find_first_of("\r\n"); cut != std::string_view::npos) value = value.substr(0, cut);

  // New lines take the line end the file already uses.
  const std::size_t firstLf = text_.find('\n');
  // The first line end decides for the whole file, and a text without one gets CR LF.
  const std::string newLine = firstLf == npos ? "\r\n" : (firstLf > 0 && text_[firstLf - 1] == '\r') ? "\r\n" : "\n";
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  // The copy lets the end of the method see whether anything really changed; storing the value
  // already there does not make a clean file dirty.
  const std::string before = text_;
  const Lines& lines = ParsedLines();
  const std::size_t header = FindSection(section);
  if (header == npos) {
    if (!text_.empty() && text_.back() != '\n') text_ += newLine;
    text_ += "[" + std::string(section) + "]" + newLine + keyLine + newLine;
  } else if (const std::size_t k = FindKey(header, key); k != npos) {
    // Keep the line's own "key = " and replace what follows up to the line end.
    std::size_t from = text_.find('=', lines[k].nameEnd) + 1;
    while (from < lines[k].contentEnd && text::IsIn(text_[from], text::ProfileBlanks)) ++from;
    // Blanks after the old value go with it: setting 12 on "Size = 10  " gives "Size = 12".
    text_.replace(from, lines[k].contentEnd - from, value);
  } else {
    // The new key goes after the last line that is not blank, or after the header when there is
    // none, so blank lines before the next section stay there. In "[A]\nx=1\n\n[B]\n" the key y=2
    // goes in at offset 8, directly after "x=1\n".
    std::size_t last = header;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
      if (!IsBlank(lines[i])) last = i;
    const std::size_t at = lines[last].end;
    std::string insert = keyLine + newLine;
    // The file ended without a line end, or its last line ends in a lone CR
    // that a reader does not take as a line end.
    if (at == 0 || text_[at - 1] != '\n') insert = newLine + insert;
    text_.insert(at, insert);
  }
  if (text_ != before) {
    TextChanged();
  }
  return true;
}

// The whole line goes, line end included. If the section holds the same key again further down,
// that line is the one lookups find from then on.
bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == npos) return false;
  const std::size_t k = FindKey(header, key);
  if (k == npos) return false;
  const Line line = ParsedLines()[k];
  text_.erase(line.begin, line.end - line.begin);
  TextChanged();
  return true;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  const std::size_t header = FindSection(section);
  if (header == npos) return false;
  const Lines& lines = ParsedLines();
  const std::size_t end = SectionEnd(header);
  // The range runs to the next header or the end of the text, so comments and blank lines above
  // the next section are removed too.
  const std::size_t to = end < lines.size() ? lines[end].begin : text_.size();
  const std::size_t from = lines[header].begin;
  text_.erase(from, to - from);
  TextChanged();
  return true;
}

bool ProfileFile::Flush(std::string* error) {
  if (!dirty_) return true;
  // On failure dirty_ stays set, so a later Flush tries again with the same text.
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
  // When this fails the new value is still held in memory, and getters already return it.
  return Flush(error);
}

}  // namespace vorn
