#include "fontfile/pfb_reader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "core/app_title.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/text_util.h"
#include "core/type1_crypt.h"
#include "fontfile/first_braces.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/fontfile_messages.h"
#include "fontfile/pfb_source.h"
#include "fontfile/vorndll_binding.h"

namespace vorn {

namespace {

namespace msg = fontfile_msg;
namespace lim = fontfile_limits;

constexpr std::uint8_t SegmentMarker = 128;
constexpr std::uint8_t Cr = '\r';
constexpr std::uint8_t Lf = '\n';

// Ends the reading with DisplayName + " is not a valid .PFB file": a read that
// needs a byte met the end of the file, a segment marker is wrong, a library
// call ended early, a number in the program is out of all range.
struct InvalidPfb {};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// How many of the digits 0-9 text begins with.
std::size_t LeadingDigits(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && text::IsDigit(text[k])) ++k;
  return k;
}

// Whether text ends with token as a word of its own (white space before it).
bool EndsWithToken(std::string_view text, std::string_view token) {
  return text.size() > token.size() && text.substr(text.size() - token.size()) == token &&
         text::IsIn(text[text.size() - token.size() - 1], text::PsWhiteSpace);
}

// The number a text begins with, as BASIC's Val reads it: leading blanks and
// line ends skipped; absurdly long digit runs stay large instead of overflowing.
std::int64_t LeadingNumber(std::string_view text) {
  return text::LeadingInteger(text, 1'000'000'000'000, text::BlanksAndLineEnds);
}

// The words of a text separated by white space.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  const auto space = [&](std::size_t k) { return text::IsIn(text[k], text::PsWhiteSpace); };
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && space(i)) ++i;
    const std::size_t start = i;
    while (i < text.size() && !space(i)) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Where the charstring entries begin on the /CharStrings line: at the first
// name after the key ("... dup begin /.notdef 9 RD", also when a damaged
// line end runs "begin" into the name); npos when the line holds no entry.
// atToken: the line ends with the RD token of an entry, so an entry starts
// on it even without a name (behind "begin", or else behind the count).
std::size_t CharStringEntriesStart(std::string_view line, bool atToken) {
  const std::size_t key = line.find("/CharStrings");
  if (key == std::string_view::npos) return std::string_view::npos;
  const std::size_t after = key + 12;
  if (const std::size_t name = line.find('/', after); name != std::string_view::npos) return name;
  if (!atToken) return std::string_view::npos;
  // An entry without its name: it follows "begin", or else the count.
  if (const std::size_t begin = line.find("begin", after); begin != std::string_view::npos) return begin + 5;
  std::size_t end = after;
  while (end < line.size() && text::IsIn(line[end], text::PsWhiteSpace)) ++end;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return end;
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/') path += '/';
  return path + std::string(name);
}

class Reader {
 public:
  Reader(FontModel& model, const ReaderSettings& settings, Host& host, VornDll& library, const ReadOptions& options)
      : m_(model), settings_(settings), host_(host), dll_(library), options_(options) {}

  ReadOutcome Run();

 private:
  // ---- the reading itself
  ReadOutcome ReadProgram();
  void ReadClearText();
  void FindHeaderLines();
  bool ReadPrivateLines();
  bool FindTokens();
  void TakeLeadIn();
  bool ReadSubrs(std::string& charStringsText);
  // The text a line holds after a subroutine body, without the procedure
  // that stores the body (NpToken, or the words through "put").
  std::string TextAfterSubrBody(std::string_view tail) const;
  // Reads the body of the entry the line ends with; its subroutine number.
  int ReadSubrBody(std::string_view line);
  // Whether line, ended by a separator just read, ends with an entry whose
  // RD token or the separator before it is damaged ("dup 5 23 xD",
  // "dup 5 23\xA0RD"); its number and length.
  bool DamagedSubrEntry(std::string_view line, std::int64_t& value, std::int64_t& count) const;
  // Reads a body of count bytes as subroutine value; its number.
  int StoreSubrBody(std::int64_t value, std::int64_t count);
  void AddMissingSubrs(const std::vector<char>& listed);
  void CoverUndeclaredSubrs(const std::vector<char>& listed);
  bool ReadCharStrings();
  void ReadCharStringBody(const std::string& name, std::int64_t declared, int& ordinal, std::int64_t& total);
  void CheckCharStringCount(int declared, int found);
  // Records a damaged charstring entry (read anyway, or passed over) for the
  // diagnostic the reading ends with. A nameless entry is named by the
  // glyph before it (name; empty for the first).
  void NoteDamagedCharString(const std::string& name, bool read, bool nameless = false);
  // The same for a subroutine entry read in spite of a damaged token.
  void NoteDamagedSubr(int number);
  bool ReadClosingLines();
  void ReadTrailingSegment();

  // ---- endings
  ReadOutcome Finish(ReadOutcome::Kind kind);
  ReadOutcome Stop(std::string_view message);
  ReadOutcome Abort();
  // The not-valid message with the limit a declared count exceeds.
  std::string CountBeyondLimit(std::string_view what, std::string_view key, std::int64_t count) const {
    return m_.DisplayName + std::string(msg::NotValidPfb) + "\n\n" + std::string(msg::MoreThan) +
           std::to_string(lim::MaxDeclaredCount) + std::string(what) + std::string(msg::InKey) + std::string(key) +
           " (" + std::to_string(count) + ")";
  }

  // ---- byte reads of the reader itself
  std::uint8_t Byte() {
    std::uint8_t b = 0;
    if (!src_.ReadByte(b)) throw InvalidPfb{};
    return b;
  }
  std::uint8_t ByteOrSpace() {
    std::uint8_t b = ' ';
    return src_.ReadByte(b) ? b : static_cast<std::uint8_t>(' ');
  }
  std::uint32_t Long() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return value;
  }
  std::uint8_t DecryptedByte() { return eexec_.Decrypt(Byte()); }
  // Back to a position read before, with the cipher state it had there, and
  // on through count decrypted bytes.
  void ReplayFrom(std::int64_t position, std::uint16_t state, std::size_t count) {
    src_.SeekTo(position);
    eexec_.SetState(state);
    for (std::size_t i = 0; i < count; ++i) DecryptedByte();
  }
  // Line ends and blanks that stand between a line and the next segment
  // header (the LF of a CR LF pair, a blank after "eexec").
  void SkipLineEnds() {
    for (int c = src_.Peek(); c == Cr || c == Lf || c == ' ' || c == '\t'; c = src_.Peek())
      src_.SeekTo(src_.Position() + 1);
  }

  // ---- library calls
  int16_t LibraryHandle() const { return static_cast<int16_t>(src_.Handle()); }
  std::string LibraryLine(bool encrypted);
  // One call of the line routine into buffer; whole is false when the line
  // was longer than the buffer holds (the library then read past its end).
  std::string LibraryLineInto(bool encrypted, std::vector<unsigned char>& buffer, bool& whole);
  // The line from the position on, read and decrypted by the reader itself.
  std::string OwnLine(bool encrypted);
  // Reads one encrypted body of count bytes into buffer and returns the
  // plain bytes after the lead-in.
  std::string_view LibraryBody(std::int64_t count, std::vector<unsigned char>& buffer);
  void HandStateToLibrary() { dll_.SETRDND(static_cast<int16_t>(eexec_.State())); }

  // ---- listing and progress
  int Append(std::string text) {
    m_.FontListing.push_back(ListingLine{std::move(text)});
    return m_.LineCount() - 1;
  }
  void Status(std::string text) {
    step_ = text;
    host_.SetStatus(text);
    host_.SetProgress(step_, {});
  }
  void Progress(std::int64_t position) {
    host_.SetProgress(step_, std::to_string(position) + "/" + std::to_string(src_.Size()));
    host_.DoEvents();
  }

  FontModel& m_;
  const ReaderSettings& settings_;
  Host& host_;
  VornDll& dll_;
  const ReadOptions& options_;

  PfbSource src_;
  std::string path_;
  Type1Cipher eexec_ = Type1Cipher::Eexec();
  std::string step_;
  int clearTextEnd_ = 0;   // the first line after the clear text
  // The font's /lenIV: the lead-in bytes of its encrypted bodies, or -1 for
  // bodies stored without charstring encryption.
  int leadIn_ = limits::LenIV;
  int searchStart_ = 0;    // where the procedure definitions are looked for
  std::int64_t encryptedEnd_ = -1;  // the end of the encrypted segment, when known
  // Damaged charstring entries: the diagnostic for the first, the counts.
  std::string damageNote_;
  int damagedRead_ = 0;
  int damagedLost_ = 0;

  std::vector<unsigned char> lineBuffer_ = std::vector<unsigned char>(lim::TextLineBlanks + 1);
  // Body buffers grow to the longest body met (LibraryBody), so a small font
  // touches no more memory than its bodies need.
  std::vector<unsigned char> subrBuffer_;
  std::vector<unsigned char> charStringBuffer_;
};

ReadOutcome Reader::Run() {
  // The dialog bridge's long name is the file name here.
  m_.DisplayName = m_.FontFileName;

  if (!dll_.Load(host_)) return {};

  path_ = JoinFolder(m_.FontFolder, m_.FontFileName);
  switch (src_.Open(path_)) {
    case PfbSource::OpenResult::Ok:
      break;
    case PfbSource::OpenResult::Missing:
      host_.MessageBox(m_.FontFileName + std::string(msg::NotFound));
      return {};
    case PfbSource::OpenResult::Empty:
      host_.MessageBox(m_.FontFileName + std::string(msg::NullFile));
      return {};
    case PfbSource::OpenResult::Unreadable:
      host_.MessageBox(std::string(msg::CannotReadFile) + path_, mb::IconExclamation);
      return {};
    case PfbSource::OpenResult::TooLarge:
      host_.MessageBox(m_.DisplayName + std::string(msg::NotValidPfb));
      return {};
  }

  try {
    return ReadProgram();
  } catch (const InvalidPfb&) {
  } catch (const std::exception&) {
    // Any other run-time error while reading ends the same way.
  }
  return Stop(m_.DisplayName + std::string(msg::NotValidPfb));
}

ReadOutcome Reader::ReadProgram() {
  if (src_.Handle() > INT16_MAX) throw InvalidPfb{};
  // The library reads the bytes the reader holds and moves its position.
  src_.ShareWith(dll_);

  // The first segment header.
  if (Byte() != SegmentMarker || Byte() != 1) throw InvalidPfb{};
  Long();

  host_.ShowProgress(std::string(msg::Parsing) + m_.DisplayName);
  host_.SetStatus(std::string(msg::Parsing) + m_.DisplayName);
  Status(std::string(msg::ReadingFontDictionaries));
  m_.ResetForRead();
  m_.FontListing.reserve(512);
  host_.SetAbortRequested(false);

  ReadClearText();
  if (host_.AbortRequested()) return Abort();
  FindHeaderLines();

  // The encoding vector, from the same bytes the reader sees.
  ReadEncodingFromImage(m_, src_.Bytes(), false, host_);
  if (host_.AbortRequested()) return Abort();

  // The encrypted part.
  SkipLineEnds();
  if (Byte() != SegmentMarker || Byte() != 2) throw InvalidPfb{};
  Long();
  // With the segment chain known, the encrypted part ends with its segment:
  // a program cut short inside it meets that end, not the clear text after it.
  for (const PfbSegment& segment : src_.Segments())
    if (segment.Type == 2 && segment.Start == src_.Position()) encryptedEnd_ = segment.End;
  if (encryptedEnd_ >= 0) src_.SetLimit(encryptedEnd_);
  eexec_ = Type1Cipher::Eexec();
  for (int i = 0; i < limits::LenIV; ++i) DecryptedByte();
  if (!ReadPrivateLines()) return host_.AbortRequested() ? Abort() : Stop(msg::SubrsNotFound);

  const std::string& subrsText = m_.LineText(m_.SubrsLine);
  // The number starts one character after "/Subrs".
  const std::size_t countAt = std::min(subrsText.find("/Subrs") + 7, subrsText.size());
  const std::int64_t subrCount = LeadingNumber(std::string_view(subrsText).substr(countAt));
  if (subrCount < 0) throw InvalidPfb{};
  if (subrCount > lim::MaxDeclaredCount) return Stop(CountBeyondLimit(msg::Subroutines, msg::SubrsKey, subrCount));
  m_.SubrCount = static_cast<int>(subrCount);
  m_.LastSubrLine = m_.SubrsLine + m_.SubrCount;

  if (!FindTokens()) return Stop(msg::RdNotFound);
  TakeLeadIn();

  std::string charStringsText;
  if (!ReadSubrs(charStringsText)) return host_.AbortRequested() ? Abort() : Stop(msg::CharStringsNotFound);

  // The CharStrings dictionary.
  m_.CharStringsLine = Append(std::string(text::TrimRight(charStringsText, text::Spaces)));
  const auto keyAt = charStringsText.find("/CharStrings");
  const std::int64_t charStringCount = LeadingNumber(std::string_view(charStringsText).substr(keyAt + 12));
  if (charStringCount < 0) throw InvalidPfb{};
  if (charStringCount > lim::MaxDeclaredCount)
    return Stop(CountBeyondLimit(msg::Charstrings, msg::CharStringsKey, charStringCount));
  m_.CharStringCount = static_cast<int>(charStringCount);
  m_.CharStringBodies.clear();
  m_.SizeCharStringArrays(m_.CharStringCount);
  m_.FontListing.reserve(m_.FontListing.size() + static_cast<std::size_t>(m_.CharStringCount) + 32);
  Status(std::string(msg::Reading) + std::to_string(m_.CharStringCount) + std::string(msg::Charstrings));
  if (!ReadCharStrings()) return host_.AbortRequested() ? Abort() : Stop(msg::EndNotFound);

  Append("end");
  Status(std::string(msg::AlmostDone));
  if (!ReadClosingLines()) return host_.AbortRequested() ? Abort() : Stop(msg::ClosefileNotFound);

  // The trailing clear text: its segment header, then its lines.
  src_.ClearLimit();
  if (encryptedEnd_ >= 0) {
    // Whatever the encrypted segment holds after "closefile" is no program text.
    src_.SeekTo(encryptedEnd_);
  } else {
    SkipLineEnds();
  }
  if (ByteOrSpace() != SegmentMarker || ByteOrSpace() != 1) throw InvalidPfb{};
  Long();
  ReadTrailingSegment();
  if (host_.AbortRequested()) return Abort();

  return Finish(ReadOutcome::Done);
}

std::string Reader::LibraryLine(bool encrypted) {
  const std::int64_t start = src_.Position();
  const std::uint16_t startState = eexec_.State();
  bool whole = true;
  std::string line = LibraryLineInto(encrypted, lineBuffer_, whole);
  if (whole) return line;
  // Longer than the line buffer (a 256-entry /Encoding array on one line):
  // read it again, whole, into a buffer of its own size; a line longer than
  // any the library can report is read here.
  const std::int64_t length = src_.Position() - start - 1;
  src_.SeekTo(start);
  eexec_.SetState(startState);
  if (length > static_cast<std::int64_t>(lim::LibraryLineMax)) return OwnLine(encrypted);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(length) + 3, static_cast<unsigned char>(' '));
  buffer.back() = 0;
  line = LibraryLineInto(encrypted, buffer, whole);
  if (!whole) throw InvalidPfb{};
  return line;
}

std::string Reader::LibraryLineInto(bool encrypted, std::vector<unsigned char>& buffer, bool& whole) {
  // The library wants blanks up to the closing NUL. Behind a good call only
  // the bytes it wrote are blanked again, so the whole buffer is filled only
  // when the scratch cell is not a blank: the first time, and after a failure.
  const std::size_t size = buffer.size();
  if (buffer[0] != ' ') std::fill(buffer.begin(), buffer.end() - 1, static_cast<unsigned char>(' '));
  buffer.back() = 0;
  const std::int64_t start = src_.Position();
  if (!src_.BeforeLibraryCall()) throw InvalidPfb{};
  // The state goes in and comes back around every call: another reading on
  // this thread may use the library between two of ours.
  if (encrypted) HandStateToLibrary();
  const int16_t length = encrypted ? dll_.READEELINE(LibraryHandle(), buffer.data())
                                   : dll_.READTEXTLINE(LibraryHandle(), buffer.data());
  if (encrypted) eexec_.SetState(static_cast<uint16_t>(dll_.GETRDND()));
  // Below 0: the file ended inside the line.
  if (length < 0 || static_cast<std::size_t>(length) + 1 >= size) {
    buffer[0] = 0;
    throw InvalidPfb{};
  }
  // A line that fills every byte before the NUL may have been cut, and then
  // only the library knows how far it read; a shorter line took exactly its
  // bytes and its terminator.
  const auto kept = static_cast<std::size_t>(length);
  if (!src_.AfterLibraryCall(kept + 3 < size ? static_cast<std::int64_t>(kept) + 1 : -1)) {
    buffer[0] = 0;
    throw InvalidPfb{};
  }
  whole = src_.Position() - start == static_cast<std::int64_t>(kept) + 1;
  std::string line(reinterpret_cast<const char*>(buffer.data()) + 1, kept);
  // The scratch cell, the line and its terminator.
  std::fill_n(buffer.begin(), std::min(kept + 2, size - 1), static_cast<unsigned char>(' '));
  return line;
}

std::string Reader::OwnLine(bool encrypted) {
  std::string line;
  for (;;) {
    const std::uint8_t c = encrypted ? DecryptedByte() : Byte();
    if (c == Cr || c == Lf) return line;
    line += static_cast<char>(c);
  }
}

std::string_view Reader::LibraryBody(std::int64_t count, std::vector<unsigned char>& buffer) {
  if (count < 0 || count > static_cast<std::int64_t>(lim::MaxEncryptedBody) || count > src_.Left()) throw InvalidPfb{};
  if (buffer.size() < static_cast<std::size_t>(count) + 1) buffer.resize(static_cast<std::size_t>(count) + 1);
  HandStateToLibrary();
  if (!src_.BeforeLibraryCall()) throw InvalidPfb{};
  // The count is 16 bits taken as unsigned.
  const auto count16 = static_cast<int16_t>(static_cast<uint16_t>(count));
  const int32_t state = dll_.READCHLINE(LibraryHandle(), count16, buffer.data());
  if (state < 0) throw InvalidPfb{};
  if (!src_.AfterLibraryCall(count)) throw InvalidPfb{};
  eexec_.SetState(static_cast<uint16_t>(state));
  if (leadIn_ < 0) {
    // The body was never charstring-encrypted: undo the library's decryption.
    Type1Cipher cipher = Type1Cipher::CharString();
    for (std::int64_t i = 1; i <= count; ++i)
      buffer[static_cast<std::size_t>(i)] = cipher.Encrypt(buffer[static_cast<std::size_t>(i)]);
  }
  const std::int64_t leadIn = leadIn_ < 0 ? 0 : leadIn_;
  if (count <= leadIn) return {};
  return std::string_view(reinterpret_cast<const char*>(buffer.data()) + 1 + leadIn,
                          static_cast<std::size_t>(count - leadIn));
}

void Reader::ReadClearText() {
  // With the segment chain known, the clear text ends with its segment, and
  // its last line may stand there without a line end ("currentfile eexec"
  // right before the header of the binary segment): that line is taken up
  // to the segment's end, not into the binary bytes.
  std::int64_t segmentEnd = -1;
  std::int64_t lastLineEnd = -1;  // the segment's last CR or LF
  if (const PfbSegment* first = src_.FindSegment(1); first && first->Start == src_.Position()) {
    segmentEnd = first->End;
    for (lastLineEnd = segmentEnd - 1; lastLineEnd >= first->Start; --lastLineEnd) {
      src_.SeekTo(lastLineEnd);
      if (src_.Peek() == Cr || src_.Peek() == Lf) break;
    }
    src_.SeekTo(first->Start);
  }
  for (int lines = 1;; ++lines) {
    if (host_.AbortRequested()) return;
    std::string line;
    if (segmentEnd >= 0 && src_.Position() > lastLineEnd && src_.Position() < segmentEnd) {
      while (src_.Position() < segmentEnd) line += static_cast<char>(Byte());
    } else {
      line = LibraryLine(false);
    }
    const bool encoding = m_.EncodingLine == -1 && Contains(line, "/Encoding");
    const std::string_view content = text::TrimRight(line, text::BlanksAndTabs);
    const bool last = EndsWith(content, "eexec");
    const int index = Append(std::move(line));
    if (encoding) m_.EncodingLine = index;
    if (last) break;
    if (lines % lim::ProgressLines == 0) Progress(dll_.REALSEEK(LibraryHandle()));
  }
  clearTextEnd_ = m_.LineCount();
}

void Reader::FindHeaderLines() {
  bool version = false;
  bool fontName = false;
  bool fullName = false;
  bool bbox = false;
  for (int i = 0; i < clearTextEnd_; ++i) {
    const std::string text = m_.LineText(i);
    if (!version && Contains(text, "/version") && Contains(NormalizeLineSpacing(text), "/version (")) {
      m_.VersionLine = i;
      version = m_.SetHeaderLine(i, HeaderKey::Version, text);
    }
    if (!fontName && Contains(text, "/FontName") && Contains(NormalizeLineSpacing(text), "/FontName /")) {
      m_.FontNameLine = i;
      fontName = m_.SetHeaderLine(i, HeaderKey::FontName, text);
    }
    if (!fullName && Contains(text, "/FullName") && Contains(NormalizeLineSpacing(text), "/FullName (")) {
      m_.FullNameLine = i;
      fullName = m_.SetHeaderLine(i, HeaderKey::FullName, text);
      host_.SetCaption(FontCaption(m_));
    }
    if (!bbox && Contains(text, "/FontBBox")) {
      m_.FontBBoxLine = i;
      bbox = true;
      m_.ParseFontBBox();
    }
  }
}

bool Reader::ReadPrivateLines() {
  for (int lines = 1;; ++lines) {
    if (host_.AbortRequested()) return false;
    if (encryptedEnd_ >= 0 && src_.Position() >= encryptedEnd_) return false;
    const std::int64_t lineStart = src_.Position();
    const std::uint16_t lineState = eexec_.State();
    std::string line = LibraryLine(true);
    const bool subrs = Contains(line, "/Subrs");
    if (subrs) {
      // Subroutine entries on the /Subrs line itself are read from the first
      // "dup" on: the line ends there.
      const std::size_t key = line.find("/Subrs");
      for (std::size_t dup = line.find("dup", key + 6); dup != std::string::npos; dup = line.find("dup", dup + 3)) {
        if (dup + 3 < line.size() && !text::IsIn(line[dup + 3], text::PsWhiteSpace)) continue;
        line.resize(text::TrimRight(std::string_view(line).substr(0, dup), text::PsWhiteSpace).size());
        ReplayFrom(lineStart, lineState, dup);
        break;
      }
    }
    // A CharStrings dictionary before any Subrs array: the font has none.
    const bool charStrings = !subrs && Contains(line, "/CharStrings");
    const int index = Append(std::move(line));
    if (encryptedEnd_ >= 0 && src_.Position() > encryptedEnd_) return false;
    if (subrs) {
      m_.SubrsLine = index;
      return true;
    }
    if (charStrings) return false;
    if (lines % lim::ProgressLines == 0) Progress(dll_.REALSEEK(LibraryHandle()));
  }
}

bool Reader::FindTokens() {
  searchStart_ = m_.FullNameLine != 0 ? m_.FullNameLine : clearTextEnd_;
  // "{ string ... }" and "{string ...}" define the same procedure.
  for (int i = searchStart_; i < m_.LineCount(); ++i) TidyFirstBraces(m_.FontListing[static_cast<std::size_t>(i)].Text);

  if (std::string np = m_.FindDefinition(searchStart_, "{noaccess put}"); !np.empty()) {
    m_.NpToken = np;
  } else {
    if (std::string put = m_.FindDefinition(searchStart_, "{put}"); !put.empty())
      m_.NpToken = put;
    else
      host_.Beep();
    host_.SetStatus(msg::NpNotFound);
  }
  if (std::string nd = m_.FindDefinition(searchStart_, "{noaccess def}"); !nd.empty()) {
    m_.NdToken = nd;
  } else {
    if (std::string def = m_.FindDefinition(searchStart_, "{def}"); !def.empty())
      m_.NdToken = def;
    else
      host_.Beep();
    host_.AppendStatus(msg::NdNotFound);
  }
  std::string rd = m_.FindDefinition(searchStart_, "{string currentfile exch readstring pop}");
  if (rd.empty()) return false;
  m_.RdToken = rd;

  if (m_.FindDefinition(0, "eightVector") == "W") {
    m_.ParseWeightVector(host_);
  } else {
    m_.MasterCount = 0;
    m_.AxisCount = 0;
  }
  return true;
}

void Reader::TakeLeadIn() {
  // The model keeps plain bodies and the writer always encrypts them with
  // four lead-in bytes, so a font with another /lenIV (0 in many fonts made
  // by converters, -1 for unencrypted bodies) is read with its own lead-in
  // and its entry is rewritten to the value the bodies will be saved with.
  for (int i = clearTextEnd_; i < m_.SubrsLine; ++i) {
    std::string& text = m_.FontListing[static_cast<std::size_t>(i)].Text;
    const std::size_t key = text.find("/lenIV");
    if (key == std::string::npos) continue;
    std::size_t begin = key + 6;
    while (begin < text.size() && text::IsIn(text[begin], text::BlanksAndTabs)) ++begin;
    std::size_t end = begin;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == begin || !(text[end - 1] >= '0' && text[end - 1] <= '9')) return;  // no number: keep 4
    const std::int64_t value = LeadingNumber(std::string_view(text).substr(begin, end - begin));
    // Below -1 means nothing; a lead-in longer than any body leaves every body empty.
    if (value < -1) throw InvalidPfb{};
    leadIn_ = static_cast<int>(std::min<std::int64_t>(value, lim::MaxEncryptedBody));
    if (leadIn_ != limits::LenIV) text.replace(begin, end - begin, std::to_string(limits::LenIV));
    return;
  }
}

bool Reader::ReadSubrs(std::string& charStringsText) {
  m_.SubrBodies.clear();
  m_.SizeSubrArrays(m_.SubrCount);
  m_.FontListing.reserve(m_.FontListing.size() + static_cast<std::size_t>(m_.SubrCount) + 32);
  Status(std::string(msg::Reading) + std::to_string(m_.SubrCount) + std::string(msg::Subroutines));

  // One line per subroutine number, however often the array defines it (the
  // last definition is the one that counts, as in PostScript). Text met
  // inside the array follows the subroutine lines, so that none of it stands
  // where a subroutine line belongs.
  std::vector<char> listed(m_.SubrBodies.size(), 0);
  std::vector<std::string> otherLines;
  std::string line;
  for (int lines = 1;; ++lines) {
    if (host_.AbortRequested()) return false;
    std::uint8_t raw = 0;
    if (!src_.ReadByte(raw)) {
      // The encrypted segment ended without a CharStrings dictionary; a file
      // that simply stops here was cut short.
      if (encryptedEnd_ < 0) throw InvalidPfb{};
      return false;
    }
    // Where the text in line begins: the line's start, or the end of the
    // last body read on it.
    std::int64_t textStart = src_.Position() - 1;
    std::uint16_t textState = eexec_.State();
    std::uint8_t c = eexec_.Decrypt(raw);
    line.clear();
    bool body = false;
    bool charStrings = false;
    // After a body: its number gets its line once, and what follows on the
    // line is the NP procedure or another entry.
    const auto bodyRead = [&](int number) {
      if (!listed[static_cast<std::size_t>(number)]) {
        listed[static_cast<std::size_t>(number)] = 1;
        Append(std::to_string(number));
      }
      body = true;
      line.clear();
      textStart = src_.Position();
      textState = eexec_.State();
    };
    while (c != Lf && c != Cr) {
      line += static_cast<char>(c);
      if (EndsWithToken(line, m_.RdToken)) {
        // The first charstring entry on the /CharStrings line.
        if (Contains(line, "/CharStrings")) {
          charStrings = true;
          break;
        }
        bodyRead(ReadSubrBody(line));
      }
      c = DecryptedByte();
      // As every interpreter reads an entry, the body follows whatever token
      // stands after the length: a damaged token or separator loses nothing.
      std::int64_t value = 0;
      std::int64_t count = 0;
      if (text::IsIn(static_cast<char>(c), text::PsWhiteSpace) && !line.empty() &&
          !text::IsIn(line.back(), text::PsWhiteSpace) &&
          DamagedSubrEntry(line, value, count)) {
        const int number = StoreSubrBody(value, count);
        NoteDamagedSubr(number);
        bodyRead(number);
        c = DecryptedByte();
      }
    }
    if (charStrings || Contains(line, "/CharStrings")) {
      // Charstring entries on the same line are read from where they start.
      if (const std::size_t entries = CharStringEntriesStart(line, charStrings); entries != std::string::npos) {
        line.resize(entries);
        ReplayFrom(textStart, textState, entries);
      }
      charStringsText = body ? TextAfterSubrBody(line) : line;
      break;
    }
    // Whatever follows the last body ("NP ND", "NP readonly def") is kept
    // as a line of its own; an empty text line (the LF of a CR LF pair)
    // would only add a line.
    if (std::string text = body ? TextAfterSubrBody(line) : std::string(text::TrimRight(line, text::Spaces));
        !text.empty())
      otherLines.push_back(std::move(text));
    if (lines % lim::ProgressSubrLines == 0) Progress(src_.Position());
  }
  CoverUndeclaredSubrs(listed);
  AddMissingSubrs(listed);
  for (std::string& text : otherLines) Append(std::move(text));
  return true;
}

std::string Reader::TextAfterSubrBody(std::string_view tail) const {
  const auto skipSpace = [&](std::size_t i) {
    while (i < tail.size() && text::IsIn(tail[i], text::PsWhiteSpace)) ++i;
    return i;
  };
  const auto wordEnd = [&](std::size_t i) {
    while (i < tail.size() && !text::IsIn(tail[i], text::PsWhiteSpace)) ++i;
    return i;
  };
  const std::size_t first = skipSpace(0);
  std::size_t rest = first;
  const std::string_view np = m_.NpToken;
  if (tail.substr(first, np.size()) == np &&
      (first + np.size() == tail.size() || text::IsIn(tail[first + np.size()], text::PsWhiteSpace))) {
    rest = first + np.size();
  } else if (first < tail.size()) {
    // Another procedure stores the body: "put", "noaccess put", "readonly put".
    rest = wordEnd(first);
    const std::size_t second = skipSpace(rest);
    const std::size_t secondEnd = wordEnd(second);
    if (tail.substr(first, rest - first) != "put" && tail.substr(second, secondEnd - second) == "put") rest = secondEnd;
  }
  return std::string(text::TrimRight(tail.substr(skipSpace(rest)), text::PsWhiteSpace));
}

void Reader::CoverUndeclaredSubrs(const std::vector<char>& listed) {
  // A font that defines subroutines beyond its declared count would leave
  // their lines outside the array, and saving would write them as text.
  int highest = -1;
  for (std::size_t n = 0; n < listed.size(); ++n)
    if (listed[n]) highest = static_cast<int>(n);
  if (highest < m_.SubrCount) return;
  const int count = highest + 1;
  m_.UpdateDeclaredCount(m_.SubrsLine, m_.SubrCount, count, 1, host_);
  m_.SubrCount = count;
  m_.LastSubrLine = m_.SubrsLine + count;
  m_.SizeSubrArrays(count);
}

int Reader::ReadSubrBody(std::string_view line) {
  // "dup", the number, the length and the RD token, separated by any white space.
  const std::vector<std::string_view> words = Words(line);
  const std::size_t n = words.size();
  const std::int64_t value = n < 3 ? 0 : LeadingNumber(words[n - 3]);
  const std::int64_t count = n < 2 ? 0 : LeadingNumber(words[n - 2]);
  DecryptedByte();  // the single blank after the token
  return StoreSubrBody(value, count);
}

bool Reader::DamagedSubrEntry(std::string_view line, std::int64_t& value, std::int64_t& count) const {
  // The last four words, from the end: only the line's tail is looked at.
  std::string_view words[4];
  std::size_t n = 0;
  std::size_t end = line.size();
  while (n < 4) {
    while (end > 0 && text::IsIn(line[end - 1], text::PsWhiteSpace)) --end;
    std::size_t begin = end;
    while (begin > 0 && !text::IsIn(line[begin - 1], text::PsWhiteSpace)) --begin;
    if (begin == end) break;
    words[n++] = line.substr(begin, end - begin);
    end = begin;
  }
  // "dup 5 23 xD": any token but a number after the length.
  if (n == 4 && words[3] == "dup" && text::IsDigits(words[2]) && text::IsDigits(words[1]) &&
      !text::IsDigits(words[0]) && words[0] != m_.RdToken) {
    value = LeadingNumber(words[2]);
    count = LeadingNumber(words[1]);
    return true;
  }
  // "dup 5 23\xA0RD": the length and the token run together.
  if (n >= 3 && words[2] == "dup" && text::IsDigits(words[1]) && LeadingDigits(words[0]) > 0 &&
      LeadingDigits(words[0]) < words[0].size()) {
    value = LeadingNumber(words[1]);
    count = LeadingNumber(words[0]);
    return true;
  }
  return false;
}

int Reader::StoreSubrBody(std::int64_t value, std::int64_t count) {
  if (value < 0 || value >= static_cast<std::int64_t>(m_.SubrBodies.size())) throw InvalidPfb{};
  const int number = static_cast<int>(value);
  std::string_view plain = LibraryBody(count, subrBuffer_);
  std::string& body = m_.SubrBodies[static_cast<std::size_t>(number)];
  const std::size_t slot = lim::SubrBuffer - limits::LenIV;
  if (plain.size() > slot) {
    // Does not fit the subroutine buffer: keep what fits, ending in return.
    host_.Beep();
    host_.SetStatus(std::string(msg::TruncatedSubroutine) + std::to_string(number) +
                    std::string(msg::TruncatedSubroutineIs) + std::to_string(plain.size()) +
                    std::string(msg::TruncatedBytesLong));
    body.assign(plain.substr(0, slot));
    body.back() = static_cast<char>(cmd::Return.Code);
  } else {
    body.assign(plain);
  }
  return number;
}

void Reader::AddMissingSubrs(const std::vector<char>& listed) {
  // Right after the subroutine lines read, before the line that closes the array.
  bool empty = false;
  for (int n = 0; n < m_.SubrCount; ++n) {
    if (!m_.SubrBodies[static_cast<std::size_t>(n)].empty()) continue;
    empty = true;
    if (!listed[static_cast<std::size_t>(n)]) Append(std::to_string(n));
  }
  if (empty) {
    host_.SetStatus(msg::EmptySubrsFound);
    host_.Beep();
  }
}

bool Reader::ReadCharStrings() {
  const int declared = m_.CharStringCount;
  // An entry is /name, its length, the RD token, one separator and the body,
  // as every interpreter reads it: whatever token stands after the length,
  // the body follows it, so an entry with a damaged separator or token is
  // still read. An entry that has lost its name or its length is passed over
  // with a diagnostic; its body never goes under another glyph's name.
  enum class Expect { Name, Length, Token };
  Expect expect = Expect::Name;
  std::string word;
  std::string name;
  std::int64_t length = 0;
  std::int64_t looseNumber = -1;  // a number met outside an entry
  std::int64_t total = 0;
  int ordinal = 0;
  bool end = false;
  const auto body = [&](bool damaged) {
    if (damaged) NoteDamagedCharString(name, true);
    ReadCharStringBody(name, length, ordinal, total);
    expect = Expect::Name;
    looseNumber = -1;
  };
  // Handles the finished word; true when a body was read after it.
  const auto handle = [&] {
    bool read = false;
    switch (expect) {
      case Expect::Name:
        if (word.front() == '/') {
          name = word;
          expect = Expect::Length;
        } else if (word == "end") {
          end = true;
        } else if (word == m_.RdToken) {
          // A body without its name: read past it.
          NoteDamagedCharString(name, false, true);
          if (looseNumber >= 0 && looseNumber <= src_.Left()) LibraryBody(looseNumber, charStringBuffer_);
          looseNumber = -1;
        } else {
          looseNumber = word.front() >= '0' && word.front() <= '9' ? LeadingNumber(word) : -1;
        }
        break;
      case Expect::Length: {
        const std::size_t digits = LeadingDigits(word);
        if (digits > 0) {
          length = LeadingNumber(word);
          if (digits == word.size()) {
            expect = Expect::Token;
          } else {
            // The length and the token run together ("57\xA0RD").
            body(std::string_view(word).substr(digits) != m_.RdToken);
            read = true;
          }
        } else if (word.front() == '/') {
          NoteDamagedCharString(name, false);
          name = word;
        } else {
          NoteDamagedCharString(name, false);
          expect = Expect::Name;
          end = word == "end";
        }
        break;
      }
      case Expect::Token:
        if (word.front() == '/') {
          NoteDamagedCharString(name, false);
          name = word;
          expect = Expect::Length;
        } else {
          body(word != m_.RdToken);
          read = true;
        }
        break;
    }
    word.clear();
    return read;
  };
  while (!end) {
    if (host_.AbortRequested()) return false;
    std::uint8_t raw = 0;
    if (!src_.ReadByte(raw)) {
      // The end of the file ends the dictionary (and the word in progress).
      if (!word.empty()) handle();
      break;
    }
    const std::uint8_t c = eexec_.Decrypt(raw);
    if (text::IsIn(static_cast<char>(c), text::PsWhiteSpace)) {
      if (!word.empty()) handle();
    } else if (c == '/' && !word.empty()) {
      // A name starts a new word even without white space before it; after
      // a token, the "/" was its separator.
      if (!handle()) word = "/";
    } else if (word.size() < lim::TokenChars) {
      word += static_cast<char>(c);
    }
  }
  if (!end) return false;
  m_.LastCharStringLine = m_.CharStringsLine + ordinal;
  CheckCharStringCount(declared, ordinal);
  return true;
}

void Reader::NoteDamagedCharString(const std::string& name, bool read, bool nameless) {
  if (read) {
    ++damagedRead_;
  } else {
    ++damagedLost_;
  }
  if (!damageNote_.empty()) return;
  host_.Beep();
  if (nameless) {
    damageNote_ = name.empty() ? std::string(msg::DamagedFirstEntry)
                               : std::string(msg::DamagedEntryAfter) + name + std::string(msg::DamagedNotRead);
  } else {
    damageNote_ = std::string(msg::TruncatedCharString) + name +
                  std::string(read ? msg::DamagedReadAnyway : msg::DamagedNotRead);
  }
}

void Reader::NoteDamagedSubr(int number) {
  ++damagedRead_;
  if (!damageNote_.empty()) return;
  host_.Beep();
  damageNote_ = std::string(msg::TruncatedSubroutine) + std::to_string(number) + std::string(msg::DamagedSubrReadAnyway);
}

void Reader::ReadCharStringBody(const std::string& name, std::int64_t declared, int& ordinal, std::int64_t& total) {
  std::string_view plain = LibraryBody(declared, charStringBuffer_);
  if (static_cast<std::size_t>(ordinal) >= m_.CharStringBodies.size()) m_.SizeCharStringArrays(ordinal + 1);
  std::string& body = m_.CharStringBodies[static_cast<std::size_t>(ordinal)];
  if (plain.size() < lim::TruncateFrom) {
    body.assign(plain);
  } else {
    host_.Beep();
    host_.SetStatus(std::string(msg::TruncatedCharString) + name + std::string(msg::TruncatedIs) +
                    std::to_string(plain.size()) + std::string(msg::TruncatedBytesLong));
    host_.Wait(lim::TruncationWaitMs);
    body.assign(plain.substr(0, lim::TruncatedLength - lim::TruncatedEndchars));
    body.append(lim::TruncatedEndchars, static_cast<char>(cmd::EndChar.Code));
  }
  Append(name);
  ++ordinal;
  total += static_cast<std::int64_t>(body.size());
  host_.SetStatus(step_ + ": " + std::to_string(total) + std::string(msg::BodyBytes));
  if (ordinal % lim::ProgressCharStrings == 0) Progress(src_.Position());
}

void Reader::CheckCharStringCount(int declared, int found) {
  if (found != declared) {
    // Fewer found because entries were damaged: the declared number is not
    // lowered without the user's word.
    bool fix = settings_.FixAnswer == 1 && !(damagedLost_ > 0 && found < declared);
    if (settings_.FixAnswer == 2) {
      const std::string question = std::string(msg::CharStringsExpected) + std::to_string(declared) + "\n" +
                                   std::string(msg::Found) + std::to_string(found) + "\n\n" +
                                   std::string(msg::DoYouWantToFix);
      const std::string title = std::string(AppTitle) + std::string(msg::ErrorIn) + m_.FontFileName;
      fix = host_.MessageBox(question, mb::YesNo, title) == answer::Yes;
    }
    if (fix) m_.UpdateDeclaredCount(m_.CharStringsLine, declared, found, 4, host_);
  }
  m_.CharStringCount = found;
}

bool Reader::ReadClosingLines() {
  std::string line;
  for (int lines = 1; !src_.AtEnd(); ++lines) {
    if (host_.AbortRequested()) return false;
    line.clear();
    std::uint8_t raw = 0;
    while (src_.ReadByte(raw)) {
      const std::uint8_t c = eexec_.Decrypt(raw);
      if (c == Lf || c == Cr) break;
      line += static_cast<char>(c);
    }
    const bool last = Contains(line, "closefile");
    Append(line);
    if (last) return true;
    if (lines % lim::ProgressLines == 0) Progress(src_.Position());
  }
  return false;
}

void Reader::ReadTrailingSegment() {
  // With the segment chain known, the segment's own length ends its lines,
  // so the end marker is never taken for a line.
  std::int64_t limit = src_.Size();
  bool bounded = false;
  for (const PfbSegment& segment : src_.Segments()) {
    if (segment.Type == 1 && segment.Start == src_.Position()) {
      limit = segment.End;
      bounded = true;
    }
  }
  bool cleartomark = false;
  int appended = 0;
  std::string line;
  for (int lines = 1; src_.Position() < limit; ++lines) {
    if (host_.AbortRequested()) return;
    line.clear();
    std::uint8_t c = 0;
    while (src_.Position() < limit && src_.ReadByte(c)) {
      if (c == Lf || c == Cr) break;
      line += static_cast<char>(c);
    }
    if (Contains(line, "cleartomark")) cleartomark = true;
    Append(line);
    ++appended;
    if (lines % lim::ProgressLines == 0) Progress(src_.Position());
  }
  // Read to the end of the file, the last line holds the end marker.
  if (!bounded && appended > 0 && !m_.FontListing.back().Text.empty() &&
      static_cast<std::uint8_t>(m_.FontListing.back().Text.front()) == SegmentMarker) {
    m_.FontListing.pop_back();
  }
  if (!cleartomark) host_.MessageBox(msg::CleartomarkNotFound);
}

ReadOutcome Reader::Finish(ReadOutcome::Kind kind) {
  ReadOutcome outcome;
  outcome.kind = kind;
  if (kind == ReadOutcome::Done) {
    host_.SetTaskTitle(std::string(AppTitle) + " - " + m_.DisplayName);
    m_.CharStringOrder = 0;
    m_.EncodingChanged = 0;
    m_.FontChanged = 0;
  }
  outcome.lostEntries = damagedLost_;
  outcome.recoveredEntries = damagedRead_;
  if (kind == ReadOutcome::Aborted) host_.SetAbortRequested(false);
  src_.Close();
  host_.SetStatus({});
  // A damaged entry stays said once the reading is over.
  if (!damageNote_.empty()) {
    const int more = damagedRead_ + damagedLost_ - 1;
    outcome.finalStatus = more > 0 ? damageNote_ + std::string(msg::DamagedMore) + std::to_string(more) : damageNote_;
    host_.SetStatus(outcome.finalStatus);
  }
  host_.HideProgress();
  outcome.selectLine = m_.LineCount() - 1;
  if (kind == ReadOutcome::Done && settings_.hungarumlaut != 0) {
    if (const int otilde = m_.FindCharStringLine("/Otilde"); otilde > 0) outcome.selectLine = otilde;
  }
  return outcome;
}

ReadOutcome Reader::Stop(std::string_view message) {
  host_.MessageBox(message);
  return Finish(ReadOutcome::Stopped);
}

ReadOutcome Reader::Abort() { return Finish(ReadOutcome::Aborted); }

}  // namespace

ReadOutcome ReadFont(FontModel& model, const ReaderSettings& settings, Host& host, VornDll& library,
                     const ReadOptions& options) {
  BusyScope busy(host);
  Reader reader(model, settings, host, library, options);
  return reader.Run();
}

}  // namespace vorn
