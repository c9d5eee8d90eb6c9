/*
 * Builds the text records that copying puts on the clipboard and takes a kern pair record's data
 * apart again. The builders only read what they are given; a line or code out of range gives an
 * empty string, without even the CR LF. ClipboardTextWith joins a finished record to the current
 * text, relying on records that end with RecordEnd.
 */
#include "app/clipboard_records.h"

#include "app/clip_tags.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"

namespace vorn {

std::string LineRecord(const FontModel& model, int line) {
  if (line < 0 || line >= model.LineCount()) return {};
  const std::string& text = model.LineText(line);
  // Null when the line has no body; a CharString or Subroutine record then ends after the blank
  // that follows its text.
  const std::string* body = model.BodyOfLine(line);
  std::string record;
  if (model.IsCharStringLine(line)) {
    record = std::string(ClipTags[clip_tag::CharString]) + text + " " + (body ? ToHex(*body) : std::string());
  } else if (model.IsSubrLine(line)) {
    record = std::string(ClipTags[clip_tag::Subroutine]) + text + " " + (body ? ToHex(*body) : std::string());
  } else {
    record = std::string(ClipTags[clip_tag::Textline]) + text;
  }
  record += RecordEnd;
  return record;
}

std::string EncodingRecord(const FontModel& model, int code) {
  if (code < 0 || code > 255) return {};
  return std::string(ClipTags[clip_tag::Encoding]) + model.EncodingVector[static_cast<std::size_t>(code)] +
         std::string(RecordEnd);
}

std::string KernPairRecord(const KernPairItem& item) {
  return std::string(ClipTags[clip_tag::KernPair]) + item.Text + std::string(RecordEnd);
}

std::string ClipboardTextWith(std::string_view current, std::string_view record, bool append) {
  // An empty clipboard does not end with CR LF, so the first record stands alone even when
  // appending.
  if (append && current.ends_with(RecordEnd)) return std::string(current) + std::string(record);
  return std::string(record);
}

bool SplitKernPairData(std::string_view data, KernPairFields& fields) {
  // Fields are stored as they are found: "A B" sets First and Second before the result is false.
  // Words after the third are ignored.
  std::string* parts[] = {&fields.First, &fields.Second, &fields.Value};
  std::size_t found = 0;
  std::size_t pos = 0;
  while (found < 3) {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t')) ++pos;
    if (pos >= data.size()) break;
    const std::size_t end = data.find_first_of(" \t", pos);
    *parts[found++] = std::string(data.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? data.size() : end;
  }
  return found == 3;
}

}  // namespace vorn
