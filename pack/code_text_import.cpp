#include "pack/code_text_import.h"

#include <algorithm>
#include <cstdint>

#include "core/charstring_codec.h"
#include "core/host.h"
#include "fontfile/code_text_file.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/fontfile_messages.h"
#include "pack/bind.h"
#include "pack/hint_blocks.h"
#include "pack/pack_messages.h"

namespace vorn {

namespace {

namespace msg = fontfile_msg;

// A font's counts are 16-bit: no subroutine number reaches this.
constexpr int kMaxEntries = fontfile_limits::MaxDeclaredCount;

void Append(std::vector<ListingChange>& to, const std::vector<ListingChange>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The subroutines as the font holds them now, line by line.
std::vector<SubrEntry> CurrentSubrs(const FontModel& font) {
  std::vector<SubrEntry> subrs;
  subrs.reserve(static_cast<std::size_t>(font.SubrCount));
  for (int line = font.SubrsLine + 1; line <= font.LastSubrLine; ++line) {
    const int number = font.SubrNumberOfLine(line);
    const std::string* body = font.BodyOfLine(line);
    if (number >= 0) subrs.push_back(SubrEntry{number, body ? *body : std::string()});
  }
  return subrs;
}

std::string Progress(std::string_view prefix, int done, int count) {
  return std::string(prefix) + std::to_string(done) + "/" + std::to_string(count);
}

}  // namespace

CodeTextImport ImportCodeText(FontModel& font, std::string_view content, Host& host) {
  CodeTextImport result;
  const BindFunction bind = [&](std::string_view text) {
    return Bind(font, text, host, BindOptions{.ShowProgress = false});
  };
  const CodeTextRecords file = ReadCodeTextRecords(content);
  if (file.SubrTagLines == 0 || file.CharStringTagLines == 0) {
    host.SetStatus(std::to_string(file.SubrTagLines) + std::string(msg::SubrsAnd) +
                   std::to_string(file.CharStringTagLines) + std::string(msg::CharsFoundNeedBoth));
    return result;
  }

  // The subroutines. The array holds one number per subroutine tag line, or
  // up to the highest number a record names: the export writes no record
  // for an empty subroutine, so the numbers of a font with gaps run beyond
  // the count of its records.
  int count = std::min(file.SubrTagLines, kMaxEntries);
  for (const CodeTextRecord& record : file.Records) {
    if (record.Kind != CodeRecordKind::Subroutine) continue;
    const int64_t number = ReadSubrNumber(record.Key).Value;
    if (number >= 0 && number < kMaxEntries) count = std::max(count, static_cast<int>(number) + 1);
  }
  const auto subrRecords = static_cast<int>(
      std::count_if(file.Records.begin(), file.Records.end(),
                    [](const CodeTextRecord& r) { return r.Kind == CodeRecordKind::Subroutine; }));
  host.SetStatus(std::string(msg::Importing) + std::to_string(count) + std::string(msg::SubrsWord));

  std::vector<char> defined(static_cast<std::size_t>(count), 0);
  std::vector<SubrEntry> subrs;
  int done = 0;
  for (const CodeTextRecord& record : file.Records) {
    if (record.Kind != CodeRecordKind::Subroutine) continue;
    ++done;
    const CodeTextSubrNumber number = ReadSubrNumber(record.Key);
    const std::string line = std::string(msg::LineWord) + std::to_string(record.Line);
    if (number.Value < 0 || number.Value >= count) {
      host.MessageBox(line + std::string(msg::RangecheckSubrIndex) + number.Shown + std::string(msg::OutOfBounds));
    } else if (defined[static_cast<std::size_t>(number.Value)]) {
      host.MessageBox(line + std::string(msg::SubrWord) + number.Shown + std::string(msg::AlreadyDefined));
    } else {
      std::string text = record.Code;
      CharStringEncoding encoded = EncodeCharString(text, 0, 0, host);
      if (encoded.Ok && !encoded.Body.empty()) {
        defined[static_cast<std::size_t>(number.Value)] = 1;
        subrs.push_back(SubrEntry{static_cast<int>(number.Value), std::move(encoded.Body)});
      }
    }
    if (done % fontfile_limits::CodeTextProgressSubrs == 0 || done == subrRecords)
      host.SetStatus(Progress(msg::ImportingSubrs, done, subrRecords));
  }
  result.SubrsDefined = static_cast<int>(subrs.size());

  // Where the charstring array held the line F9 returns to, as one
  // replacement of both arrays would leave it.
  const int oldReturnLine = font.ReturnLine;
  const bool returnInCharStrings = oldReturnLine > font.CharStringsLine && oldReturnLine <= font.LastCharStringLine;
  const int returnOffset = oldReturnLine - font.CharStringsLine;

  // The new subroutines go in first: the hint blocks of the charstrings are
  // resolved against them, and may add more.
  ModelEdit subrEdit = font.ReplaceSubrsAndCharStrings(count, std::move(subrs), {});
  if (!subrEdit) return result;
  ReportCountMisses(subrEdit, host);
  Append(result.LineChanges, subrEdit.LineChanges);

  const int charCount = std::min(file.CharStringTagLines, kMaxEntries);
  host.SetStatus(std::string(msg::Importing) + std::to_string(charCount) + std::string(msg::CharsWord));
  std::vector<CharStringEntry> chars;
  done = 0;
  for (const CodeTextRecord& record : file.Records) {
    if (record.Kind != CodeRecordKind::CharString) continue;
    ++done;
    const std::optional<std::string> name = CharStringRecordName(record.Key);
    if (!name) {
      host.MessageBox(std::string(msg::LineWord) + std::to_string(record.Line) +
                      std::string(msg::InvalidCharStringName) + record.Key + std::string(msg::InvalidNameEnd));
      continue;
    }
    HintBlockResolution resolved = ResolveHintBlocks(font, host, record.Code, bind);
    Append(result.LineChanges, resolved.LineChanges);
    result.AddedSubrs.insert(result.AddedSubrs.end(), resolved.AddedSubrs.begin(), resolved.AddedSubrs.end());
    CharStringEncoding encoded = EncodeCharString(resolved.Text, 0, 0, host);
    // A record without code keeps its charstring, empty as it was exported;
    // one whose code does not encode is lost.
    if (encoded.Ok && static_cast<int>(chars.size()) < charCount)
      chars.push_back(CharStringEntry{*name, std::move(encoded.Body)});
    host.SetStatus(Progress(msg::ImportingChars, done, charCount) + std::string(msg::NameSeparator) + *name);
  }

  ModelEdit charEdit = font.ReplaceSubrsAndCharStrings(font.SubrCount, CurrentSubrs(font), std::move(chars));
  if (charEdit) {
    ReportCountMisses(charEdit, host);
    Append(result.LineChanges, charEdit.LineChanges);
  }
  if (returnInCharStrings)
    font.ReturnLine = std::min(font.CharStringsLine + returnOffset, font.LastCharStringLine);

  ++font.FontChanged;
  result.Done = true;
  result.SubrCount = font.SubrCount;
  result.CharsImported = font.CharStringCount;
  result.CharsLost = file.CharStringTagLines - font.CharStringCount;
  if (!result.AddedSubrs.empty()) host.SetStatus(pack_messages::SubroutinesAdded(result.AddedSubrs));
  if (result.CharsLost > 0) host.SetStatus(std::to_string(result.CharsLost) + std::string(msg::CharsLost));
  return result;
}

CodeTextImport ImportCodeTextFile(FontModel& font, const std::string& path, Host& host) {
  const std::optional<std::string> content = ReadCodeTextFile(path, host);
  if (!content) return {};
  host.SetStatus(msg::ReadingTempFile);
  return ImportCodeText(font, *content, host);
}

}  // namespace vorn
