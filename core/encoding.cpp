#include "core/encoding.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/atomic_file.h"
#include "core/core_messages.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/plain_file.h"
#include "core/text_util.h"

namespace vorn {

namespace {

constexpr std::string_view kEncodingKey = "/Encoding";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCr = "\r";

// The words of an /Encoding definition, fed byte by byte. "dup" makes the
// next word an index, "put" stores the last name word at it, "def" ends the
// definition; every other word is an index or a name. An array literal
// ("[ /.notdef ... /A /B ... ]") gives its elements the codes 0, 1, 2 ...
class DefinitionScanner {
 public:
  explicit DefinitionScanner(std::array<std::string, 256>& vector) : vector_(vector) {}

  // Returns true when "def" ended the definition.
  bool Feed(unsigned char c) {
    if (text::IsIn(static_cast<char>(c), text::PsWhiteSpace)) return FinishWord();
    if (c == '[' || c == ']') {
      if (FinishWord()) return true;
      inArray_ = c == '[';
      arrayCode_ = 0;
      return false;
    }
    if (c == '/') {
      if (FinishWord()) return true;
      word_ = "/";
      return false;
    }
    word_ += static_cast<char>(c);
    return false;
  }

  // Handles the word in progress (at a delimiter or at the end of the file).
  bool FinishWord() {
    if (word_.empty()) return false;
    std::string word;
    word.swap(word_);
    if (inArray_) {
      // Every element takes a code; only names are glyph names.
      if (arrayCode_ < 256 && word.front() == '/') vector_[arrayCode_] = std::move(word);
      ++arrayCode_;
      return false;
    }
    if (word == "dup") {
      expectIndex_ = true;
    } else if (word == "put") {
      const long index = indexWord_.empty() ? 0 : static_cast<long>(text::LeadingInteger(indexWord_, 1000000));
      // Before any name word there is nothing to store: an empty entry
      // would later be written as "dup k  put", which breaks the font.
      if (index >= 0 && index <= 255 && !lastName_.empty()) vector_[static_cast<std::size_t>(index)] = lastName_;
    } else if (word == "def") {
      return true;
    } else if (expectIndex_) {
      indexWord_ = std::move(word);
      expectIndex_ = false;
    } else {
      lastName_ = std::move(word);
    }
    return false;
  }

  const std::string& LastName() const { return lastName_; }

 private:
  std::array<std::string, 256>& vector_;
  std::string word_;
  std::string indexWord_;
  std::string lastName_;
  bool expectIndex_ = false;
  bool inArray_ = false;
  std::size_t arrayCode_ = 0;
};

void FillNotDef(std::array<std::string, 256>& vector) {
  for (auto& name : vector) name = NotDefName;
}

class HourglassScope {
 public:
  explicit HourglassScope(Host& host) : host_(host) { host_.SetHourglass(true); }
  ~HourglassScope() { host_.SetHourglass(false); }
  HourglassScope(const HourglassScope&) = delete;
  HourglassScope& operator=(const HourglassScope&) = delete;

 private:
  Host& host_;
};

}  // namespace

void AssignEncoding(FontModel& model, const EncodingTable& table) {
  for (std::size_t k = 0; k < 256; ++k) model.EncodingVector[k] = table[k];
}

bool EncodingEquals(const FontModel& model, const EncodingTable& table) {
  for (std::size_t k = 0; k < 256; ++k) {
    if (model.EncodingVector[k] != table[k]) return false;
  }
  return true;
}

namespace {

// Reads the definition after the first /Encoding of head (the searched
// bytes) into the vector; when it runs on past head, more(chunk) gives the
// bytes that follow, a chunk at a time, and returns how many it put there
// (0 at the end).
template <class More>
bool TakeEncoding(FontModel& model, std::string_view head, More&& more, bool ask, Host& host) {
  const auto found = head.find(kEncodingKey);
  if (found == std::string_view::npos) {
    host.MessageBox(core_msg::EncodingNotFound, mb::IconExclamation);
    return false;
  }

  // The definition usually lies within the searched bytes; when it runs on,
  // the rest of the file is read on until "def" or its end.
  DefinitionScanner scanner(model.EncodingVector);
  bool ended = false;
  for (std::size_t i = found + kEncodingKey.size(); i < head.size() && !ended; ++i) {
    ended = scanner.Feed(static_cast<unsigned char>(head[i]));
  }
  std::array<char, 4096> chunk;
  while (!ended) {
    const std::size_t got = more(chunk);
    if (got == 0) break;
    for (std::size_t i = 0; i < got && !ended; ++i) ended = scanner.Feed(static_cast<unsigned char>(chunk[i]));
  }
  if (!ended) ended = scanner.FinishWord();
  if (!ended) return true;

  const std::string& name = scanner.LastName();
  const EncodingTable* table = name == "StandardEncoding"    ? &StandardNames
                               : name == "ISOLatin1Encoding" ? &ISOLatin1Names
                               : name == "CE"                ? &CentralEuropeanNames
                                                             : nullptr;
  if (!table) return true;
  if (ask) {
    std::string question = std::string(core_msg::FileRefersTo) + name;
    question += name == "CE" ? core_msg::CeImportAnyway : core_msg::ReferenceImportAnyway;
    if (host.MessageBox(question, mb::YesNo | mb::IconQuestion) != answer::Yes) {
      FillNotDef(model.EncodingVector);
      return false;
    }
  }
  AssignEncoding(model, *table);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ReadEncoding(FontModel& model, const std::string& path, bool ask, Host& host) {
  FillNotDef(model.EncodingVector);

  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    host.MessageBox(std::string(core_msg::CannotReadFile) + path, mb::IconExclamation);
    return false;
  }
  // Only the bytes read are touched: a small font costs no zero-filled
  // search buffer.
  const auto buffer = std::make_unique_for_overwrite<char[]>(encoding_limits::SearchBytes);
  const std::size_t got = std::fread(buffer.get(), 1, encoding_limits::SearchBytes, in.get());
  const std::string_view head(buffer.get(), got);
  bool more = got == encoding_limits::SearchBytes;
  return TakeEncoding(
      model, head,
      [&](std::array<char, 4096>& chunk) -> std::size_t {
        if (!more) return 0;
        const std::size_t part = std::fread(chunk.data(), 1, chunk.size(), in.get());
        more = part == chunk.size();
        return part;
      },
      ask, host);
}

bool ReadEncodingFromImage(FontModel& model, std::string_view image, bool ask, Host& host) {
  FillNotDef(model.EncodingVector);
  const std::string_view head = image.substr(0, std::min(image.size(), encoding_limits::SearchBytes));
  std::string_view rest = image.substr(head.size());
  return TakeEncoding(
      model, head,
      [&](std::array<char, 4096>& chunk) {
        const std::size_t part = std::min(rest.size(), chunk.size());
        std::copy_n(rest.data(), part, chunk.data());
        rest.remove_prefix(part);
        return part;
      },
      ask, host);
}

bool ImportEncoding(FontModel& model, const std::string& path, Host& host, bool listingVisible) {
  HourglassScope hourglass(host);
  const auto previous = model.EncodingVector;
  if (!ReadEncoding(model, path, true, host)) {
    model.EncodingVector = previous;
    return false;
  }
  model.EncodingChanged = 1;
  if (listingVisible) model.FontChanged += 1;
  return true;
}

int WriteEncoding(const FontModel& model, std::string* out, bool crlf, bool write) {
  const int kind = EncodingEquals(model, StandardNames)    ? encoding_kind::Standard
                   : EncodingEquals(model, ISOLatin1Names) ? encoding_kind::IsoLatin1
                                                           : encoding_kind::Custom;
  if (!write || !out) return kind;

  const std::string_view eol = crlf ? kCrLf : kCr;
  std::string& text = *out;
  if (crlf) {
    text += EncodingTableHeader;
    text += eol;
  }
  text += "/Encoding ";
  if (kind == encoding_kind::Standard) {
    text += "StandardEncoding def";
    text += eol;
  } else if (kind == encoding_kind::IsoLatin1) {
    text += "ISOLatin1Encoding def";
    text += eol;
  } else {
    text += "256 array";
    text += eol;
    text += "0 1 255 {1 index exch /.notdef put} for";
    text += eol;
    for (std::size_t k = 0; k < 256; ++k) {
      const std::string& name = model.EncodingVector[k];
      if (name == NotDefName) continue;
      text += "dup ";
      text += std::to_string(k);
      text += ' ';
      text += name;
      text += " put";
      text += eol;
    }
    text += "readonly def";
    text += eol;
  }
  return kind;
}

std::string SetEncodingEntry(FontModel& model, std::string_view name, int code) {
  if (name.empty() || code < 0 || code > 255) return {};
  std::string full = name.front() == '/' ? std::string(name) : "/" + std::string(name);
  std::string& entry = model.EncodingVector[static_cast<std::size_t>(code)];
  if (full == entry) return {};
  std::string old = std::move(entry);
  entry = std::move(full);
  model.FontChanged += 1;
  model.EncodingChanged = 1;
  return old;
}

int FindEncodingCode(const FontModel& model, std::string_view name) {
  for (std::size_t k = 0; k < 256; ++k) {
    if (model.EncodingVector[k] == name) return static_cast<int>(k);
  }
  return -1;
}

void ApplyEncodingChange(FontModel& model, int request) {
  switch (request) {
    case 2: AssignEncoding(model, StandardNames); break;
    case 3: AssignEncoding(model, ISOLatin1Names); break;
    case 4: AssignEncoding(model, CentralEuropeanNames); break;
    default: break;
  }
  if (request != 0) {
    model.EncodingChanged = 1;
    model.FontChanged += 1;
  }
}

std::array<std::string, 256> WinCharsetVectorFor(const FontModel& model, std::optional<uint8_t> metricCharSet) {
  // A symbol or other non-ANSI character set maps codes through the font's
  // own vector; so does a custom vector when there is no metric data yet.
  const bool useEncoding = metricCharSet ? *metricCharSet != 0
                                         : WriteEncoding(model, nullptr, false, false) == encoding_kind::Custom;
  if (useEncoding) return model.EncodingVector;
  std::array<std::string, 256> names;
  for (std::size_t k = 0; k < 256; ++k) names[k] = WinAnsiNames[k];
  return names;
}

std::string EncodingListEntry(const FontModel& model, int code) {
  if (code < 0 || code > 255) return {};
  return std::to_string(code) + " " + model.EncodingVector[static_cast<std::size_t>(code)];
}

bool ExportEncoding(const FontModel& model, const std::string& path, Host& host) {
  HourglassScope hourglass(host);
  std::string text;
  WriteEncoding(model, &text, true, true);
  if (!ReplaceFileContents(path, text)) {
    host.MessageBox(std::string(core_msg::CannotWriteFile) + path, mb::IconExclamation);
    return false;
  }
  return true;
}

std::string CharStringsListText(const FontModel& model) {
  std::string text;
  const int first = std::max(model.CharStringsLine + 1, 0);
  const int last = std::min(model.LastCharStringLine, model.LineCount() - 1);
  for (int line = first; line <= last; ++line) {
    text += model.LineText(line);
    text += kCrLf;
  }
  return text;
}

bool ExportCharStringsList(const FontModel& model, const std::string& path, Host& host) {
  HourglassScope hourglass(host);
  if (!ReplaceFileContents(path, CharStringsListText(model))) {
    host.MessageBox(std::string(core_msg::CannotWriteFile) + path, mb::IconExclamation);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ReadCharStringsList(const std::string& path) {
  const PlainFileRead read = ReadPlainFile(path, NoSizeLimit);
  if (!read.Ok) return std::nullopt;
  std::vector<std::string> names;
  auto take = [&names](std::string_view text) {
    text = text::Trim(text, text::BlanksAndTabs);
    if (!text.empty() && text.front() != ';') names.emplace_back(text);
  };
  for (const std::string_view line : text::SplitLines(read.Bytes)) take(line);
  return names;
}

}  // namespace vorn
