#include "fontfile/code_text_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "core/app_title.h"
#include "core/atomic_file.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/plain_file.h"
#include "core/text_util.h"
#include "fontfile/charstring_order.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/fontfile_messages.h"

namespace vorn {

namespace {

namespace msg = fontfile_msg;

constexpr unsigned char kCommandFloor = 64;  // "@": the words that end above it are command names

// Makes bytes above 127 compare as large values; as a signed char they would be negative and fall
// below kCommandFloor.
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The last two characters appended (a blank and the word, so a one-letter
// word brings its blank) compare greater than "@": the word ends in a
// command name.
bool EndsCommand(std::string_view word) { return word.size() >= 2 && Code(word[word.size() - 2]) >= kCommandFloor; }

void AppendLineEnd(std::string& out) { out += NewLine; }

}  // namespace

// Number 12 gives "Subroutine_00012"; a number of more than five digits is written in full.
std::string SubrTagLine(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", number);
  return std::string(SubrRecordTag) + digits;
}

std::string CharStringTagLine(std::string_view listingLine) {
  return std::string(CharStringRecordTag) + std::string(listingLine);
}

// The loop keeps one word of lookahead, since a line may end only where a command is followed by a
// number or by nothing. "0 500 hsbw 10 20 rmoveto closepath endchar" becomes a line up to hsbw and
// a second with all the rest, because closepath and endchar take no numbers before them.
std::string LayOutCodeRecord(std::string_view tagLine, std::string_view text) {
  std::string out(tagLine);
  AppendLineEnd(out);
  out += ' ';
  std::size_t pos = 0;
  const auto nextWord = [&]() -> std::string_view {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return text.substr(start, pos - start);
  };
  std::string_view word = nextWord();
  bool lineOpen = false;  // the current line holds a word
  while (!word.empty()) {
    const std::string_view next = nextWord();
    // With the blank that opened the line, this one makes the two-blank indent of a first word;
    // later it is the separator.
    out += ' ';
    out += word;
    lineOpen = true;
    if (EndsCommand(word) && (next.empty() || Code(next.front()) < kCommandFloor)) {
      AppendLineEnd(out);
      out += ' ';
      lineOpen = false;
    }
    word = next;
  }
  // A text that does not end in a command name (a subroutine of numbers, an
  // unnamed command) still ends its record with the line of one blank, so
  // that the next tag line cannot run into its code.
  if (lineOpen) {
    AppendLineEnd(out);
    out += ' ';
  }
  // Closes the line that holds one blank, which the reader trims to nothing and takes as the
  // record's end.
  AppendLineEnd(out);
  return out;
}

std::string ExportCodeText(const FontModel& font, std::string_view asPath, Host& host) {
  std::string out;
  out += msg::CommentPrefix;
  out += font.FontNameText;
  out += " (" + JoinPath(font.FontFolder, font.DisplayName) + ")";
  AppendLineEnd(out);
  out += msg::ExportedForEditing;
  AppendLineEnd(out);
  out += msg::ExportedBy;
  out += LongTitle;
  AppendLineEnd(out);
  out += msg::ExportedAs;
  out += asPath;
  AppendLineEnd(out);
  AppendLineEnd(out);

  const std::string subrCount = std::to_string(font.SubrCount);
  for (int number = 0; number < font.SubrCount; ++number) {
    if (number % fontfile_limits::CodeTextProgressSubrs == 0)
      host.SetStatus(std::string(msg::ExportingSubrs) + std::to_string(number) + "/" + subrCount);
    // SubrCount may exceed the bodies held, so the loop stops at the end of the vector.
    if (static_cast<std::size_t>(number) >= font.SubrBodies.size()) break;
    const std::string& body = font.SubrBodies[static_cast<std::size_t>(number)];
    // Skipping leaves a gap but renumbers nothing, as each tag carries its own number.
    if (body.empty()) continue;
    out += LayOutCodeRecord(SubrTagLine(number), DecodeCharString(body));
  }

  // Any setting but 0 gives alphabetical order here, including 2; the list file is not consulted.
  const std::vector<int> order = font.CharStringOrder != 0 ? AlphabeticalOrder(font) : ListingOrder(font);
  const std::string charCount = std::to_string(font.CharStringCount);
  int position = 0;
  for (const int ordinal : order) {
    ++position;
    host.SetStatus(std::string(msg::ExportingChars) + std::to_string(position) + "/" + charCount);
    // A charstring without a body still gets its tag line and closing blank line, so its name
    // stays in the text.
    const std::string* body = font.BodyOfLine(font.CharStringsLine + 1 + ordinal);
    out += LayOutCodeRecord(CharStringTagLine(font.LineText(font.CharStringsLine + 1 + ordinal)),
                            body ? DecodeCharString(*body) : std::string());
  }
  return out;
}

bool WriteCodeTextFile(const FontModel& font, const std::string& path, Host& host) {
  const std::string text = ExportCodeText(font, path, host);
  // Only a plain file (or nothing) at the name is replaced: a link is not
  // followed, and a FIFO would block the open.
  struct stat info {};
  const bool exists = ::lstat(path.c_str(), &info) == 0;
  AtomicFile file;
  if ((exists && !S_ISREG(info.st_mode)) || !file.Create(path)) {
    host.MessageBox(std::string(msg::ErrorOpeningFile) + path + std::string(msg::ForWriting), mb::IconExclamation);
    return false;
  }
  // Written beside the old file and renamed over it, so that a full disk
  // keeps the old one.
  if (!file.Write(text) || !file.Commit(exists ? (info.st_mode & 07777) : 0600)) {
    host.MessageBox(std::string(msg::ErrorAttemptingToWrite) + path + "'", mb::IconExclamation);
    return false;
  }
  host.SetStatus(std::string(msg::TempFile) + path);
  return true;
}

std::optional<std::string> ReadCodeTextFile(const std::string& path, Host& host) {
  const auto notFound = [&]() -> std::optional<std::string> {
    host.MessageBox(std::string(msg::FileQuote) + path + std::string(msg::QuoteNotFound), mb::IconExclamation);
    return std::nullopt;
  };
  const auto refused = [&]() -> std::optional<std::string> {
    host.MessageBox(std::string(msg::CannotReadFile) + path, mb::IconExclamation);
    return std::nullopt;
  };
  // A link or a FIFO put in the file's place is refused, without waiting
  // for a writer.
  PlainFileRead read =
      ReadPlainFile(path, static_cast<std::size_t>(fontfile_limits::MaxCodeTextBytes), FileLinks::Refuse);
  if (!read.Ok) return read.Error == ENOENT ? notFound() : refused();
  std::string content = std::move(read.Bytes);
  if (content.size() > static_cast<std::size_t>(fontfile_limits::MaxCodeTextBytes)) return refused();
  if (content.empty()) return notFound();
  return content;
}

CodeTextRecords ReadCodeTextRecords(std::string_view content) {
  // The lines of the text; the two empty lines after them end the last
  // record whatever the file ends with.
  std::vector<std::string_view> lines = text::SplitLines(content);
  lines.emplace_back();
  lines.emplace_back();

  CodeTextRecords result;
  for (const std::string_view line : lines) {
    if (StartsWith(line, SubrRecordTag)) ++result.SubrTagLines;
    if (StartsWith(line, CharStringRecordTag)) ++result.CharStringTagLines;
  }

  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    const bool subr = StartsWith(line, SubrRecordTag);
    if (!subr && !StartsWith(line, CharStringRecordTag)) {
      ++i;
      continue;
    }
    CodeTextRecord record;
    record.Kind = subr ? CodeRecordKind::Subroutine : CodeRecordKind::CharString;
    record.Line = static_cast<int>(i) + 1;
    record.Key = std::string(line.substr(subr ? SubrRecordTag.size() : CharStringRecordTag.size()));
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string_view field = text::TrimLeft(lines[j], text::BlanksAndTabs);
      if (field.empty()) break;
      if (!record.Code.empty()) record.Code += ' ';
      record.Code += field;
    }
    result.Records.push_back(std::move(record));
    i = j + 1;
  }
  return result;
}

// "00012" gives 12, " -007x" gives -7, and "-0" gives 0 without a sign. Shown keeps all the
// significant digits even when Value is saturated.
CodeTextSubrNumber ReadSubrNumber(std::string_view key) {
  constexpr int64_t kSaturated = int64_t{1} << 40;
  CodeTextSubrNumber number;
  std::size_t pos = key.find_first_not_of(" \t");
  if (pos == std::string_view::npos) pos = key.size();
  bool negative = false;
  if (pos < key.size() && (key[pos] == '-' || key[pos] == '+')) {
    negative = key[pos] == '-';
    ++pos;
  }
  std::string digits;
  for (; pos < key.size() && key[pos] >= '0' && key[pos] <= '9'; ++pos) {
    if (digits.empty() && key[pos] == '0') continue;  // leading zeros
    digits += key[pos];
    // The value is tested before multiplying, so it stays below ten times kSaturated plus ten,
    // well within 64 bits; the line after the loop trims a last overshoot.
    number.Value = number.Value >= kSaturated ? kSaturated : number.Value * 10 + (key[pos] - '0');
  }
  if (number.Value > kSaturated) number.Value = kSaturated;
  if (digits.empty()) digits = "0";
  if (negative && number.Value != 0) {
    number.Value = -number.Value;
    digits.insert(digits.begin(), '-');
  }
  number.Shown = digits;
  return number;
}

// "A " gives "/A", while "/" alone, " A" and "/A/B" are refused. Checking starts after the leading
// slash, and bytes above 127 are accepted.
std::optional<std::string> CharStringRecordName(std::string_view key) {
  key = text::TrimRight(key, text::BlanksAndTabs);
  std::string name;
  if (key.empty() || key.front() != '/') name = "/";
  name += key;
  if (name.size() < 2) return std::nullopt;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const unsigned char c = Code(name[i]);
    if (c <= 32 || c == 127) return std::nullopt;
    if (std::string_view("()<>[]{}/%").find(static_cast<char>(c)) != std::string_view::npos) return std::nullopt;
  }
  return name;
}

}  // namespace vorn
