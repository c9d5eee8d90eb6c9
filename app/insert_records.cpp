#include "app/insert_records.h"

#include <optional>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "app/code_transforms.h"
#include "core/app_title.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/limits.h"

namespace vorn {

namespace {

// The body a record's hexadecimal part gives; nullopt when it is no
// hexadecimal or too long for a body slot.
std::optional<std::string> RecordBody(std::string_view hex) {
  while (!hex.empty() && hex.front() == ' ') hex.remove_prefix(1);
  while (!hex.empty() && hex.back() == ' ') hex.remove_suffix(1);
  std::optional<std::string> body = FromHex(hex);
  if (body && body->size() > limits::BodySlot) return std::nullopt;
  return body;
}

// Splits "word rest" at the first blank.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view data) {
  const auto blank = data.find(' ');
  if (blank == std::string_view::npos) return {data, {}};
  return {data.substr(0, blank), data.substr(blank + 1)};
}

// The line the model added, after its count messages; -1 with a beep when
// it refused.
int AddedLine(const ModelEdit& edit, Host& host) {
  ReportCountMisses(edit, host);
  if (edit) return edit.Line;
  host.Beep();
  return -1;
}

int InsertCharString(FontModel& model, Host& host, int line, std::string_view data) {
  const auto [name, hex] = FirstWord(data);
  std::optional<std::string> body = RecordBody(hex);
  if (name.size() < 2 || name.front() != '/' || !body) {
    host.Beep();
    return -1;
  }
  const int sameName = model.FindCharStringLine(name);
  const int at = sameName != 0 ? sameName + 1 : line;
  return AddedLine(model.InsertCharString(at - model.CharStringsLine - 1, std::string(name), std::move(*body)), host);
}

int AppendSubroutine(FontModel& model, Host& host, std::string_view data) {
  const auto [number, hex] = FirstWord(data);
  (void)number;  // the new subroutine is always numbered SubrCount
  std::optional<std::string> body = RecordBody(hex);
  if (!body) {
    host.Beep();
    return -1;
  }
  return AddedLine(model.AddSubroutine(std::move(*body)), host);
}

// An unbound record's data ("name text" or "number text") compiled into the
// data of the bound record ("name hex"); nullopt when it does not compile.
// Its hint blocks become calls of hint-replacement subroutines (which may
// add subroutines: their lines go into changes) and its code sequences
// calls of the font's subroutines.
std::optional<std::string> CompileUnbound(FontModel& model, Host& host, std::string_view data,
                                          std::vector<ListingChange>& changes) {
  const auto [head, text] = FirstWord(data);
  if (text.size() > UnboundTextLimit) {
    host.MessageBox(app_msg::UnboundTooLong, mb::IconExclamation, AppTitle);
    return std::nullopt;
  }
  host.SetHourglass(true);
  std::optional<std::string> code = ResolveAndBind(model, host, text, &changes);
  const CharStringEncoding encoded = code ? EncodeCharString(*code, 0, 0, host) : CharStringEncoding{{}, false};
  host.SetHourglass(false);
  if (!encoded.Ok) return std::nullopt;
  return std::string(head) + " " + ToHex(encoded.Body);
}

// A listing index after lines were inserted at or before it.
int Shifted(int line, const std::vector<ListingChange>& changes) {
  for (const ListingChange& change : changes)
    if (change.At <= line) line += change.Inserted - change.Removed;
  return line;
}

int InsertTextLine(FontModel& model, Host& host, int line, std::string_view data) {
  return AddedLine(model.InsertTextLine(line, std::string(data)), host);
}

}  // namespace

std::vector<ClipRecord> SplitRecords(std::string_view text) {
  std::vector<ClipRecord> records;
  while (!text.empty()) {
    // Records end with CR LF; text that other programs put on the clipboard
    // ends its lines with LF (or CR) alone, and a line break left inside a
    // record would split its listing line when the font is saved.
    const auto end = text.find_first_of("\r\n");
    std::string_view record = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
    ClipRecord parsed;
    for (std::size_t t = 0; t < ClipTags.size(); ++t) {
      if (record.substr(0, ClipTags[t].size()) == ClipTags[t]) {
        parsed.Tag = static_cast<int>(t);
        record.remove_prefix(ClipTags[t].size());
        break;
      }
    }
    parsed.Data = std::string(record);
    records.push_back(std::move(parsed));
  }
  return records;
}

InsertResult InsertRecords(FontModel& model, Host& host, int line, std::string_view text) {
  InsertResult result;
  result.InsertLine = line;
  for (const ClipRecord& record : SplitRecords(text)) {
    const bool inCharStrings = line > model.CharStringsLine && line <= model.LastCharStringLine + 1;
    const bool inSubrs = line > model.SubrsLine && line <= model.LastSubrLine + 1;
    int added = -1;
    if (inCharStrings) {
      if (record.Tag == clip_tag::CharString) {
        added = InsertCharString(model, host, line, record.Data);
      } else if (record.Tag == clip_tag::UnboundChr) {
        std::vector<ListingChange> addedSubrs;
        const auto bound = CompileUnbound(model, host, record.Data, addedSubrs);
        line = Shifted(line, addedSubrs);
        result.InsertLine = Shifted(result.InsertLine, addedSubrs);
        result.LineChanges.insert(result.LineChanges.end(), addedSubrs.begin(), addedSubrs.end());
        if (bound) added = InsertCharString(model, host, line, *bound);
      }
    } else if (inSubrs) {
      if (record.Tag == clip_tag::Subroutine) {
        added = AppendSubroutine(model, host, record.Data);
      } else if (record.Tag == clip_tag::UnboundSub) {
        std::vector<ListingChange> addedSubrs;
        const auto bound = CompileUnbound(model, host, record.Data, addedSubrs);
        line = Shifted(line, addedSubrs);
        result.InsertLine = Shifted(result.InsertLine, addedSubrs);
        result.LineChanges.insert(result.LineChanges.end(), addedSubrs.begin(), addedSubrs.end());
        if (bound) added = AppendSubroutine(model, host, *bound);
      }
    } else if (record.Tag == clip_tag::Textline) {
      added = InsertTextLine(model, host, line, record.Data);
    }
    if (added < 0) continue;
    result.LineChanges.push_back({added, 0, 1});
    ++result.Inserted;
    result.LastInsertedLine = added;
    ++model.FontChanged;
    // The next record follows this one rather than landing in front of it.
    if (inCharStrings || !inSubrs) line = added + 1;
  }
  return result;
}

}  // namespace vorn
