// The clipboard and the plain-text records the editing commands put on it:
// one record per listing line, encoding slot or kern pair, each a ClipTags
// tag, its data and CR LF. The clipboard itself is reached through a small
// interface, so that the window can use the system's and tests a fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metrics/kern_pair.h"

namespace vorn {

class FontModel;

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text; empty when it holds none.
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  // The data block of a private outline format when the clipboard holds no
  // text and lists that format first; empty when there is none.
  virtual std::string ForeignBlock() const { return {}; }
};

// A clipboard in memory: the tests' and the batch front end's.
class MemoryClipboard : public Clipboard {
 public:
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = std::string(text); }

 private:
  std::string text_;
};

// The lists the clipboard commands act on.
enum class ClipList { Listing = 0, Encoding = 1, KernPairs = 2 };

inline constexpr std::string_view RecordEnd = "\r\n";

// The record of a listing line: "CharString " name and hexadecimal body,
// "Subroutine " number and hexadecimal body, else "Textline " and the text.
std::string LineRecord(const FontModel& model, int line);
// "Encoding " and the slot's name.
std::string EncodingRecord(const FontModel& model, int code);
// "KernPair " and the pair's line.
std::string KernPairRecord(const KernPairItem& item);

// What a copy leaves on the clipboard: the record alone, or appended to the
// current text when asked and that text ends with CR LF.
std::string ClipboardTextWith(std::string_view current, std::string_view record, bool append);

// A kern pair record's fields: first name, second name, value.
struct KernPairFields {
  std::string First;
  std::string Second;
  std::string Value;
};
// False when the data has fewer than three fields.
bool SplitKernPairData(std::string_view data, KernPairFields& fields);

}  // namespace vorn
