/*
 * Turns the text of a dot matrix file into a document and back. Reading cuts the text into blocks,
 * strips their quotes and stores them in order, a settings block as text and the others as
 * characters with name and metrics parsed out. Saving splits a character's block into padded rows,
 * rebuilds it with the current metrics, quotes it and writes the whole through an atomic file. The
 * block text stays the source of the name and the dots, so a change to the parsed name alone does
 * not reach the file.
 */
#include "dotmatrix/dmf_file.h"

#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/host.h"
#include "core/plain_file.h"
#include "core/text_util.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/dmf_number.h"

namespace vorn {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::string_view SettingsHeader = "[Settings]";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view TrimRight(std::string_view text, std::string_view cut) {
  const std::size_t end = text.find_last_not_of(cut);
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The lines of a block, cut at CR LF; the last one may lack it.
std::vector<std::string_view> CrLfLines(std::string_view text) {
  // The views point into text, which must outlive them; an empty text yields one empty line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(CrLf, start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + CrLf.size();
  }
  return lines;
}

std::string Padded(std::string_view line) {
  std::string row(line.substr(0, MatrixColumns));
  row.resize(MatrixColumns, ' ');
  row.push_back(' ');
  return row;
}

// The name line is padded like a row but never cut: a long name would
// otherwise lose its end on every save.
std::string PaddedNameLine(std::string_view line) {
  if (line.size() <= MatrixColumns) return Padded(line);
  std::string row(line);
  row.push_back(' ');
  return row;
}

// The next line of content from pos (ended by CR LF, LF or CR); pos moves
// past its end.
std::string_view NextLine(std::string_view content, std::size_t& pos) {
  std::size_t end = content.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = content.size();
  const std::string_view line = content.substr(pos, end - pos);
  pos = end;
  // A CR LF pair is stepped over as one end, otherwise its second half would come back as an empty
  // line.
  if (pos < content.size()) pos += (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') ? 2 : 1;
  return line;
}

}  // namespace

std::string StripQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '"') out.push_back(c);
  // Blanks are cut at the end alone, since leading ones are empty dot columns.
  out.resize(TrimRight(out, " \r\n").size());
  return out;
}

DmfRowMeasure SplitRows(std::string_view block, DmfRows& rows) {
  const std::string clean = StripQuotes(block);
  const std::vector<std::string_view> lines = CrLfLines(clean);
  DmfRowMeasure measure;
  for (int i = 0; i <= MatrixRows; ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    if (index >= lines.size())
      rows[index] = std::string(PaddedRowLength, ' ');
    else
      rows[index] = i == 0 ? PaddedNameLine(lines[index]) : Padded(lines[index]);
    // A blank row between others still counts, and lines past row 64 are ignored. The width is
    // measured after the cut, so it cannot exceed 64.
    if (i > 0 && index < lines.size()) {
      measure.RowCount = i;
      const int width = static_cast<int>(TrimRight(rows[index], " ").size());
      if (width > measure.WidestRow) measure.WidestRow = width;
    }
  }
  std::string& name = rows[0];
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) {
    rows[DmfMetricsRow].clear();
  } else {
    // For "/A,1,7" the name becomes "/A" and the metrics entry ",1,7" with the padding blanks
    // behind it.
    rows[DmfMetricsRow] = name.substr(comma);
    name.resize(comma);
  }
  return measure;
}

std::string RebuildBlock(const DmfRows& rows, double sidebearing, double width) {
  std::string suffix;
  // The fields are positional, so the suffix is built from the right: a width without a
  // sidebearing needs two commas before it, a sidebearing without a width just one. The metrics
  // entry of rows is not consulted.
  if (width != 0) suffix = "," + DmfNumberText(width);
  if (sidebearing != 0)
    suffix = "," + DmfNumberText(sidebearing) + suffix;
  else if (!suffix.empty())
    suffix = "," + suffix;
  std::string block(TrimRight(rows[0], " "));
  block += suffix;
  block += CrLf;
  for (int i = 1; i <= MatrixRows; ++i) {
    block += TrimRight(rows[static_cast<std::size_t>(i)], " ");
    block += CrLf;
  }
  // Drops the line ends of empty rows at the bottom, so a character whose last dot is in row 16
  // ends there.
  block.resize(TrimRight(block, " \r\n").size());
  return block;
}

std::string QuoteLines(std::string_view text) {
  std::string out;
  std::vector<std::string_view> lines = CrLfLines(text);
  // A text that ends with its line end has no empty line after it.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  for (const std::string_view line : lines) {
    out += '"';
    out += line;
    out += '"';
    out += CrLf;
  }
  return out;
}

int InsertBlock(DmfDocument& document, std::string block, int position) {
  if (StartsWith(block, SettingsHeader)) {
    // A later settings block replaces an earlier one, and position comes back unclamped because no
    // character was inserted.
    document.SettingsText = std::move(block);
    return position;
  }
  if (position < 0) position = 0;
  if (static_cast<std::size_t>(position) > document.Chars.size()) position = static_cast<int>(document.Chars.size());
  DmfChar ch;
  const std::string_view first = std::string_view(block).substr(0, block.find(CrLf));
  const std::size_t comma = first.find(',');
  ch.Name = std::string(first.substr(0, comma));
  if (comma != std::string_view::npos) {
    const std::string_view rest = first.substr(comma + 1);
    ch.Sidebearing = ParseNumber(rest, 3);
    const std::size_t second = rest.find(',');
    // In "/A,,7" rest is ",7": the sidebearing field is empty and the width is read after the
    // second comma.
    if (second != std::string_view::npos) ch.Width = ParseNumber(rest.substr(second + 1), 3);
  }
  // Moved last, since first and rest are views into block.
  ch.Block = std::move(block);
  document.Chars.insert(document.Chars.begin() + position, std::move(ch));
  return position;
}

namespace {

std::vector<std::string> ReadBlocks(std::string_view content, bool pasted) {
  std::vector<std::string> blocks;
  std::string current;
  bool open = false;
  const auto finish = [&] {
    // Tested here as well as before a line is added, since the last line may be the one that
    // reaches the limit. The size includes quotes not yet stripped.
    if (open && current.size() < DmfBlockLimit) blocks.push_back(StripQuotes(current));
    open = false;
    current.clear();
  };
  const auto start = [&](std::string_view line) {
    finish();
    open = true;
    current = line;
  };
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::string_view line = NextLine(content, pos);
    bool startsBlock = false;
    if (pasted) {
      // Only a name line, quoted or not, starts a block; the quotes go with
      // StripQuotes, and "[" lines are rows like any other.
      startsBlock = StartsWith(line, "/") || StartsWith(line, "\"/");
    } else {
      // The opening quote goes now so that the markers stand at the start of the line; the closing
      // one waits for StripQuotes.
      if (!line.empty() && line.front() == '"') line.remove_prefix(1);
      startsBlock = StartsWith(line, "/") || StartsWith(line, SettingsHeader);
      if (!startsBlock && StartsWith(line, "[")) continue;  // another section: dropped
    }
    if (startsBlock) {
      start(line);
    } else if (open) {
      if (current.size() >= DmfBlockLimit) {
        // Dropped; its remaining lines are skipped up to the next block.
        open = false;
        current.clear();
      } else {
        current += CrLf;
        current += line;
      }
    }
  }
  finish();
  return blocks;
}

}  // namespace

std::vector<std::string> ReadDmfBlocks(std::string_view content) { return ReadBlocks(content, false); }

// The blocks returned begin with "/", so storing them through InsertBlock cannot replace the
// document's settings text.
std::vector<std::string> ReadPastedDmfBlocks(std::string_view clipboard) {
  std::string text(clipboard);
  text += CrLf;
  return ReadBlocks(text, true);
}

std::optional<std::string> DmfSettingsValue(std::string_view settingsText, std::string_view key) {
  std::size_t pos = 0;
  bool first = true;
  while (pos < settingsText.size()) {
    const std::string_view line = NextLine(settingsText, pos);
    if (first) {  // the "[Settings]" line itself
      first = false;
      continue;
    }
    const std::string_view content = text::TrimLeft(line, text::ProfileBlanks);
    if (content.empty() || content.front() == ';' || content.front() == '[') continue;
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) continue;
    if (!text::EqualsNoCase(text::TrimRight(content.substr(0, eq), text::ProfileBlanks), key)) continue;
    // A key with nothing after "=" gives an empty string, not nullopt, and the search ends at this
    // first match.
    std::string value(text::Trim(content.substr(eq + 1), text::ProfileBlanks));
    if (value.size() > DmfSettingsValueLength) value.resize(DmfSettingsValueLength);
    return value;
  }
  return std::nullopt;
}

DmfDocument ReadDmfText(std::string_view content) {
  DmfDocument document;
  for (std::string& block : ReadDmfBlocks(content))
    InsertBlock(document, std::move(block), static_cast<int>(document.Chars.size()));
  return document;
}

// Rows past 64 and cells past column 64 do not survive saving, because SplitRows drops them.
std::string DmfFileText(const DmfDocument& document) {
  std::string out = document.SettingsText;
  out += CrLf;
  out += CrLf;
  DmfRows rows;
  for (const DmfChar& ch : document.Chars) {
    SplitRows(ch.Block, rows);
    out += QuoteLines(RebuildBlock(rows, ch.Sidebearing, ch.Width));
    // On reading, this empty line joins the open block and StripQuotes trims it off again.
    out += CrLf;
  }
  return out;
}

bool DmfNameTaken(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a dangling one still has a type. Denied access
  // yields file_type::none, which also differs from not_found.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::optional<std::string> ReadDmfBytes(const std::string& path) {
  // Plain files only: a FIFO in the file's place must not hang the program.
  PlainFileRead read = ReadPlainFile(path, static_cast<std::size_t>(DmfMaxFileBytes));
  // The comparison is strict: exactly DmfMaxFileBytes bytes still pass.
  if (!read.Ok || read.Bytes.size() > static_cast<std::size_t>(DmfMaxFileBytes)) return std::nullopt;
  return std::move(read.Bytes);
}

std::optional<std::string> ReadDmfFileBytes(const std::string& path, Host& host) {
  std::optional<std::string> bytes = ReadDmfBytes(path);
  if (!bytes)
    host.SetStatus(std::string(dmf_messages::FileNotFoundPrefix) + path + std::string(dmf_messages::FileNotFoundSuffix));
  return bytes;
}

// An unreadable file and an empty one give the same empty document; a caller that must tell them
// apart needs ReadDmfFileBytes.
DmfDocument ReadDmfFile(const std::string& path, Host& host) {
  const std::optional<std::string> bytes = ReadDmfFileBytes(path, host);
  return bytes ? ReadDmfText(*bytes) : DmfDocument{};
}

bool SaveDmfFile(const DmfDocument& document, const std::string& path, Host& host) {
  host.SetHourglass(true);
  AtomicFile file;
  // The chain stops at the first failure, so Commit is reached only after Create and Write have
  // succeeded.
  const bool saved = file.Create(path) && file.Write(DmfFileText(document)) && file.Commit(NewFileMode());
  host.SetHourglass(false);
  if (!saved) host.MessageBox(std::string(dmf_messages::ErrorSaving) + path, mb::IconExclamation);
  return saved;
}

}  // namespace vorn
