#include "core/font_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "core/app_title.h"
#include "core/core_messages.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/text_util.h"

namespace vorn {

namespace {

// The search keys reach up to the value itself, so a value starts at the match position plus the
// key's length. They contain the single space that NormalizeLineSpacing leaves before "(" and "/",
// so SetHeaderLine must normalize a line before it searches.
constexpr std::string_view kVersionKey = "/version (";
constexpr std::string_view kFontNameKey = "/FontName /";
constexpr std::string_view kFullNameKey = "/FullName (";
constexpr std::string_view kHeaderPrefix = "%!PS-AdobeFont-1.0: ";

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

// Replaces the first occurrence of from in text with to; false when absent.
bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  // An empty search text would match at position 0 and put the new text in front of the line.
  if (from.empty()) return false;
  const auto pos = text.find(from);
  if (pos == std::string::npos) return false;
  text.replace(pos, from.size(), to);
  return true;
}

}  // namespace

// EncodingVector gets its "/.notdef" entries here because ResetForRead does not touch it: a vector
// already in place survives a reset.
FontModel::FontModel() {
  EncodingVector.fill("/.notdef");
  ResetForRead();
}

// Returns listing, landmarks, counts, bodies and cached header values to their state before a
// read. "No line" is -1 for EncodingLine but 0 for the other landmarks, so tests for a missing
// line differ between them.
void FontModel::ResetForRead() {
  FontListing.clear();
  EncodingLine = -1;
  VersionLine = FontNameLine = FullNameLine = FontBBoxLine = 0;
  SubrsLine = LastSubrLine = CharStringsLine = LastCharStringLine = ReturnLine = 0;
  SubrCount = CharStringCount = 0;
  SubrBodies.clear();
  CharStringBodies.clear();
  RdToken = DefaultRdToken;
  NdToken = DefaultNdToken;
  NpToken = DefaultNpToken;
  FontBBox = {};
  FontNameText.clear();
  VersionText.clear();
  FullNameText.reset();
  WeightVector.clear();
  MasterCount = AxisCount = 0;
}

// Moves the landmarks for one text line inserted (delta +1) or removed (delta -1) at index, and
// returns the shift applied. A result of 0 for a removal means that the line is itself a landmark,
// or closes the Subrs array, and has to stay; nothing has moved then. The caller changes the
// listing itself.
int FontModel::ShiftLandmarks(int index, int delta) {
  int shift = delta;
  if (delta < 0 && (index == VersionLine || index == FontNameLine || index == FullNameLine ||
                    index == EncodingLine || index == FontBBoxLine || index == SubrsLine ||
                    index == CharStringsLine || index == LastSubrLine + 1))
    shift = 0;
  // A landmark equal to index moves too, since an inserted line takes its place and pushes it
  // down. With FontBBoxLine at 12, an insertion at 12 makes it 13.
  for (int* landmark : {&VersionLine, &FontNameLine, &FullNameLine, &EncodingLine, &FontBBoxLine})
    if (*landmark >= index) *landmark += shift;
  // The first and last line of an array move together, so its count is unchanged by a text line
  // put in before it.
  if (index < SubrsLine + 1) {
    SubrsLine += shift;
    LastSubrLine += shift;
  }
  if (index < CharStringsLine + 1) {
    CharStringsLine += shift;
    LastCharStringLine += shift;
  }
  // Strictly less, unlike the landmarks above: a ReturnLine equal to index stays. InsertTextLine
  // makes up for that case itself, and after a removal the index then names the line that
  // followed.
  if (index < ReturnLine) ReturnLine += shift;
  return shift;
}

namespace {

std::string UpdateFailedText(int oldCount, std::string_view lineText) {
  return std::string(core_msg::UpdateFailed) + "\n\n" + std::to_string(oldCount) + std::string(core_msg::NotFoundIn) +
         std::string(lineText);
}

}  // namespace

// Replaces the first occurrence of the old count's digits at or after startColumn, which counts
// from 1. The line stays as it was when the digits are not found, and the result is false.
bool FontModel::RewriteDeclaredCount(int line, int oldCount, int newCount, int startColumn) {
  if (line < 0 || line >= LineCount()) return false;
  std::string& text = FontListing[static_cast<std::size_t>(line)].Text;
  const std::string oldText = std::to_string(oldCount);
  const std::size_t from = startColumn > 1 ? static_cast<std::size_t>(startColumn - 1) : 0;
  const auto pos = from <= text.size() ? text.find(oldText, from) : std::string::npos;
  if (pos == std::string::npos) return false;
  text.replace(pos, oldText.size(), std::to_string(newCount));
  return true;
}

// Shows the failure at once, while the ModelEdit methods collect theirs for ReportCountMisses. A
// line outside the listing is passed over silently.
void FontModel::UpdateDeclaredCount(int line, int oldCount, int newCount, int startColumn, Host& host) {
  if (line < 0 || line >= LineCount()) return;
  if (!RewriteDeclaredCount(line, oldCount, newCount, startColumn))
    host.MessageBox(UpdateFailedText(oldCount, LineText(line)), mb::IconExclamation);
}

// Returns the name under which a known piece of PostScript is defined. For the text "{string
// currentfile" and the line "/RD {string currentfile exch readstring pop} def", the slice from
// after the first slash (1) to the match (4) is "RD ", trimmed to "RD".
std::string FontModel::FindDefinition(int startLine, std::string_view text) const {
  for (int i = std::max(startLine, 0); i < LineCount(); ++i) {
    const std::string& line = LineText(i);
    const auto at = line.find(text);
    if (at == std::string::npos) continue;
    const auto slash = line.find('/');
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    // The first slash stands behind the match, so no name precedes the text. The search ends here
    // and does not try later lines.
    if (begin > at) return {};
    return std::string(text::Trim(std::string_view(line).substr(begin, at - begin), text::Spaces));
  }
  return {};
}

int FontModel::FindCharStringLine(std::string_view name) const {
  for (int i = std::min(LastCharStringLine, LineCount() - 1); i > CharStringsLine && i > 0; --i)
    if (LineText(i) == name) return i;
  return 0;
}

// Compares the text of the lines instead of computing SubrsLine + 1 + number, because subroutine
// lines may stand in any order, as ReplaceSubrsAndCharStrings can leave them.
int FontModel::FindSubrLine(int number) const {
  const std::string text = std::to_string(number);
  for (int i = SubrsLine + 1; i <= LastSubrLine && i < LineCount(); ++i)
    if (LineText(i) == text) return i;
  return 0;
}

// The number comes from the line's text, not from its position. -1 covers both a line outside the
// Subrs array and a text that gives no number.
int FontModel::SubrNumberOfLine(int line) const {
  if (!IsSubrLine(line) || line >= LineCount()) return -1;
  const std::string& text = LineText(line);
  return text::DigitsValue(text, 6).value_or(-1);
}

const std::string* FontModel::BodyOfLine(int line) const {
  if (IsCharStringLine(line)) {
    const auto k = static_cast<std::size_t>(line - CharStringsLine - 1);
    return k < CharStringBodies.size() ? &CharStringBodies[k] : nullptr;
  }
  const int number = SubrNumberOfLine(line);
  if (number >= 0 && static_cast<std::size_t>(number) < SubrBodies.size())
    return &SubrBodies[static_cast<std::size_t>(number)];
  return nullptr;
}

std::string* FontModel::BodyOfLine(int line) {
  // Casting const away is allowed because this overload is called on a non-const model.
  return const_cast<std::string*>(static_cast<const FontModel&>(*this).BodyOfLine(line));
}

bool FontModel::SetHeaderLine(int line, HeaderKey key, std::string_view text, std::string* renamedFrom) {
  if (line < 0 || line >= LineCount()) return false;
  std::string normalized = NormalizeLineSpacing(text);
  FontListing[static_cast<std::size_t>(line)].Text = normalized;

  if (key == HeaderKey::FullName) {
    const auto at = normalized.find(kFullNameKey);
    if (at == std::string::npos) return false;
    const std::size_t begin = at + kFullNameKey.size();
    // The last ")" ends the value, so names with parentheses stay whole: "(Foo (Bold)) readonly
    // def" gives "Foo (Bold)". A line without a usable ")" gives the rest of the line.
    const auto close = normalized.rfind(')');
    const std::string fullName =
        close == std::string::npos || close < begin ? normalized.substr(begin) : normalized.substr(begin, close - begin);
    FullNameText = fullName;
    return true;
  }

  const std::string_view keyText = key == HeaderKey::Version ? kVersionKey : kFontNameKey;
  const auto at = normalized.find(keyText);
  if (at == std::string::npos) return false;
  const std::size_t begin = at + keyText.size();
  // A version ends at its first ")", a font name at the next space.
  const auto end = normalized.find(key == HeaderKey::Version ? ')' : ' ', begin);
  // A value that runs to the end of the line is taken as it stands.
  const std::string value = normalized.substr(begin, end == std::string::npos ? std::string::npos : end - begin);

  std::string& cache = key == HeaderKey::Version ? VersionText : FontNameText;
  const std::string old = cache;
  // The cache has to be updated before the header line is handled, because the rebuilt header
  // below takes both values from the caches.
  cache = value;
  if (!old.empty() && !FontListing.empty()) {
    std::string& first = FontListing.front().Text;
    if (!ReplaceFirst(first, old, value)) first = std::string(kHeaderPrefix) + FontNameText + " " + VersionText;
  }
  // The old name is handed out just for a real change of the font name; otherwise the caller's
  // string is left untouched.
  if (key == HeaderKey::FontName && renamedFrom && old != value) *renamedFrom = old;
  return true;
}

std::string FontCaptionFilePart(const FontModel& font) {
  if (font.DisplayName.empty()) return {};
  // A font that has no folder yet (the new font) names its file alone.
  return "  (" + (font.FontFolder.empty() ? font.DisplayName : font.FontFolder + "/" + font.DisplayName) + ")";
}

std::string FontCaption(const FontModel& font) {
  if (!font.FullNameText) return std::string(AppTitle);
  return std::string(AppTitle) + " - " + *font.FullNameText + FontCaptionFilePart(font);
}

void FontModel::ParseFontBBox() {
  FontBBox = {};
  if (FontBBoxLine <= 0 || FontBBoxLine >= LineCount()) return;
  const std::string& line = LineText(FontBBoxLine);
  auto open = line.find('{');
  if (open == std::string::npos) open = line.find('[');  // some fonts write the array form
  if (open == std::string::npos) return;
  std::size_t pos = open + 1;
  for (auto& value : FontBBox) {
    while (pos < line.size() && (line[pos] == '\0' || line[pos] == '\t' || line[pos] == '\n' || line[pos] == '\r' || line[pos] == ' '))
      ++pos;
    if (pos >= line.size()) return;
    // "." is the decimal point whatever the locale; a "nan" is no number.
    std::size_t used = 0;
    const std::optional<double> v = text::LeadingDecimal(std::string_view(line).substr(pos), &used);
    if (!v || std::isnan(*v)) return;
    value = static_cast<int16_t>(std::clamp(std::nearbyint(*v), -32768.0, 32767.0));
    pos += used;
  }
}

namespace {

// A weight of the /WeightVector line (digits and points), "." its decimal
// point whatever the locale; beyond a float it is infinite.
float WeightValue(std::string_view number) {
  const double v = text::LeadingDecimal(number).value_or(0);
  return v > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : static_cast<float>(v);
}

}  // namespace

void FontModel::ParseWeightVector(Host& host) {
  WeightVector.clear();
  MasterCount = AxisCount = 0;
  for (int i = 0; i < SubrsLine && i < LineCount(); ++i) {
    const std::string& line = LineText(i);
    const auto at = line.find("/WeightVector ");
    if (at == std::string::npos) continue;
    const auto open = line.find('[', at);
    if (open != std::string::npos) {
      std::string number;
      for (std::size_t p = open + 1; p < line.size(); ++p) {
        const char c = line[p];
        if ((c >= '0' && c <= '9') || c == '.') {
          number += c;
        } else if (c == ' ' || c == ']') {
          if (!number.empty()) WeightVector.push_back(WeightValue(number));
          number.clear();
          if (c == ']') break;
        }
      }
    }
    break;
  }
  MasterCount = static_cast<int>(WeightVector.size());
  switch (MasterCount) {
    case 2:
      AxisCount = 1;
      // A weight far beyond 1 (or one too long to be a number) must not
      // overflow the 16-bit position.
      AxisPositions[0] = static_cast<int16_t>(std::clamp(std::floor(WeightVector[1] * 100.0), -32768.0, 32767.0));
      break;
    case 4:
      AxisCount = 2;
      AxisPositions[0] = AxisPositions[1] = 0;
      break;
    case 8:
      AxisCount = 3;
      break;
    case 16:
      AxisCount = 4;
      break;
    default:
      MasterCount = AxisCount = 0;
      host.MessageBox("Incorrect number of values in /WeightVector");
      break;
  }
}

namespace {

// Grows or shrinks to count + 10 entries, never dropping a non-empty body.
void SizeBodies(std::vector<std::string>& bodies, int count) {
  // The ten spare entries leave room behind the last body. Trailing empty strings do not count as
  // used: for a count of 5 and a last non-empty body at index 17, the size becomes 18, not 15.
  std::size_t size = static_cast<std::size_t>(std::max(count, 0)) + 10;
  std::size_t used = bodies.size();
  while (used > 0 && bodies[used - 1].empty()) --used;
  bodies.resize(std::max(size, used));
}

}  // namespace

void FontModel::SizeSubrArrays(int count) { SizeBodies(SubrBodies, count); }
void FontModel::SizeCharStringArrays(int count) { SizeBodies(CharStringBodies, count); }

// The landmarks point at the line that opens an array and at its last entry, so their difference
// is the count: 20 and 24 mean four entries, and equal values an empty array. The landmarks must
// already be moved when this is called.
void FontModel::RecountFromLandmarks() {
  SubrCount = LastSubrLine - SubrsLine;
  CharStringCount = LastCharStringLine - CharStringsLine;
}

// --- editing the subroutines, charstrings and text lines --------------------

namespace {

constexpr int kSubrsCountColumn = 1;
// The search starts at the fourth character to get past a leading number, as in "2 index
// /CharStrings 2 dict dup begin". With an old count of 2, a search from column 1 would change the
// "2" of "2 index".
constexpr int kCharStringsCountColumn = 4;

bool BodyFits(const std::string& body) { return body.size() <= limits::BodySlot; }
// A listing entry is one line of text; a CR or LF inside it would make it two lines once written
// out, and the landmarks after it would no longer fit.
bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }
bool IsCharStringName(std::string_view name) { return name.size() >= 2 && name.front() == '/' && !HoldsLineBreak(name); }
std::ptrdiff_t At(int index) { return static_cast<std::ptrdiff_t>(index); }

// Every edit starts from a model whose arrays lie in the listing in order
// and whose counts match them, so no index it computes can leave a vector.
bool ArraysInPlace(const FontModel& m) {
  // Empty arrays pass, as their last line equals their opening line. A freshly reset model fails,
  // because LastSubrLine and CharStringsLine are both 0 and 0 < 0 is false.
  return m.SubrsLine >= 0 && m.LastSubrLine - m.SubrsLine == m.SubrCount && m.SubrCount >= 0 &&
         m.LastSubrLine < m.CharStringsLine && m.LastCharStringLine - m.CharStringsLine == m.CharStringCount &&
         m.CharStringCount >= 0 && m.LastCharStringLine < m.LineCount();
}

// The line before which a line was inserted moves down with the others.
void ReturnLineAfterInsert(FontModel& m, int at) {
  if (m.ReturnLine >= at) ++m.ReturnLine;
}
void ReturnLineAfterErase(FontModel& m, int at) {
  // When the removed line is ReturnLine itself, the index stays and names the line that moved up
  // into its place.
  if (m.ReturnLine > at) --m.ReturnLine;
}

// Notes a failed rewrite in the edit instead of undoing it: the edit still counts as done, and
// ReportCountMisses can show the misses later. Call it after the landmarks have moved, so that
// line is the opening line's present index.
void RewriteCount(FontModel& m, int line, int oldCount, int newCount, int column, ModelEdit& edit) {
  if (oldCount == newCount || m.RewriteDeclaredCount(line, oldCount, newCount, column)) return;
  if (line >= 0 && line < m.LineCount()) edit.CountMisses.push_back({oldCount, m.LineText(line)});
}

ModelEdit DoneAt(int line, std::vector<ListingChange> changes = {}) {
  ModelEdit edit;
  edit.Done = true;
  edit.Line = line;
  edit.LineChanges = std::move(changes);
  return edit;
}

// A change is a line, the number of lines removed there and the number put in their place.
ListingChange Inserted(int line) { return {line, 0, 1}; }
ListingChange Removed(int line) { return {line, 1, 0}; }

}  // namespace

// Appends a subroutine under the next number. With SubrsLine 20 and four entries, line "4" goes in
// at 25, the landmarks below move down by one and the declared 4 becomes 5. A body over the slot
// limit is refused before anything changes.
ModelEdit FontModel::AddSubroutine(std::string body) {
  if (!ArraysInPlace(*this) || !BodyFits(body)) return {};
  const int number = SubrCount;
  const int at = LastSubrLine + 1;
  // Must come before the assignment below, which indexes the vector at the new number.
  SizeSubrArrays(number + 1);
  SubrBodies[static_cast<std::size_t>(number)] = std::move(body);
  FontListing.insert(FontListing.begin() + At(at), ListingLine{std::to_string(number)});
  ReturnLineAfterInsert(*this, at);
  ++LastSubrLine;
  ++CharStringsLine;
  ++LastCharStringLine;
  RecountFromLandmarks();
  ModelEdit edit = DoneAt(at, {Inserted(at)});
  RewriteCount(*this, SubrsLine, number, SubrCount, kSubrsCountColumn, edit);
  return edit;
}

// Exchanges the body alone; listing and counts stay the same. The edit is done even when no line
// carries the number, and its line is -1 then.
ModelEdit FontModel::ReplaceSubroutine(int number, std::string body) {
  if (!ArraysInPlace(*this) || !BodyFits(body) || number < 0 || number >= SubrCount) return {};
  if (SubrBodies.size() <= static_cast<std::size_t>(number)) SizeSubrArrays(SubrCount);
  SubrBodies[static_cast<std::size_t>(number)] = std::move(body);
  const int line = FindSubrLine(number);
  return DoneAt(line > 0 ? line : -1);
}

ModelEdit FontModel::RemoveSubroutine(int number) {
  if (number < 0 || number >= SubrCount) return {};
  const int line = FindSubrLine(number);
  return line > 0 ? RemoveSubroutineLine(line) : ModelEdit{};
}

// Empties the subroutine's body, but takes the line out just when it has the highest number.
// Removing a lower one would leave a gap or force the later ones to be renumbered, which would
// break calls by number. Of ten subroutines, removing 4 leaves an empty entry, while removing 9
// lowers the count to 9.
ModelEdit FontModel::RemoveSubroutineLine(int line) {
  if (!ArraysInPlace(*this)) return {};
  const int number = SubrNumberOfLine(line);
  if (number < 0) return {};
  if (static_cast<std::size_t>(number) < SubrBodies.size()) SubrBodies[static_cast<std::size_t>(number)].clear();
  ModelEdit edit = DoneAt(line);
  if (number != SubrCount - 1) return edit;
  FontListing.erase(FontListing.begin() + At(line));
  edit.LineChanges.push_back(Removed(line));
  ReturnLineAfterErase(*this, line);
  const int oldCount = SubrCount;
  --LastSubrLine;
  --CharStringsLine;
  --LastCharStringLine;
  RecountFromLandmarks();
  RewriteCount(*this, SubrsLine, oldCount, SubrCount, kSubrsCountColumn, edit);
  return edit;
}

// Entry i of newNumbers is the new number of subroutine i, or -1 to drop it: {0, -1, 1} drops 1
// and turns 2 into 1. Bodies are moved without being read, so numbers used in calls inside them
// are not changed here. The checks come before the first change, so a refused call leaves the
// model as it was.
ModelEdit FontModel::RenumberSubroutines(const std::vector<int>& newNumbers) {
  if (!ArraysInPlace(*this) || newNumbers.size() != static_cast<std::size_t>(SubrCount)) return {};
  // Each old number has to be listed exactly once. With SubrCount lines, no repeat and no number
  // out of range, none can be missing.
  std::vector<char> listed(newNumbers.size(), 0);
  for (int i = SubrsLine + 1; i <= LastSubrLine; ++i) {
    const int number = SubrNumberOfLine(i);
    if (number < 0 || number >= SubrCount || listed[static_cast<std::size_t>(number)]) return {};
    listed[static_cast<std::size_t>(number)] = 1;
  }
  const auto kept = static_cast<int>(std::count_if(newNumbers.begin(), newNumbers.end(), [](int n) { return n >= 0; }));
  // The new numbers must fill 0 to kept - 1 without gap or repeat, so that no two bodies land in
  // the same entry below.
  std::vector<char> taken(static_cast<std::size_t>(kept), 0);
  for (const int n : newNumbers) {
    if (n < -1 || n >= kept || (n >= 0 && taken[static_cast<std::size_t>(n)])) return {};
    if (n >= 0) taken[static_cast<std::size_t>(n)] = 1;
  }

  // The bodies go into a new vector because old and new numbers can overlap; moving them in place
  // could overwrite a body not yet moved.
  std::vector<std::string> bodies(static_cast<std::size_t>(kept + limits::ArraySpare));
  for (std::size_t old = 0; old < newNumbers.size() && old < SubrBodies.size(); ++old)
    if (newNumbers[old] >= 0) bodies[static_cast<std::size_t>(newNumbers[old])] = std::move(SubrBodies[old]);
  SubrBodies = std::move(bodies);

  std::vector<ListingLine> lines;
  lines.reserve(static_cast<std::size_t>(kept));
  std::vector<ListingChange> changes;
  int removedBeforeReturn = 0;
  for (int i = SubrsLine + 1; i <= LastSubrLine; ++i) {
    const int number = newNumbers[static_cast<std::size_t>(SubrNumberOfLine(i))];
    if (number < 0) {
      // Counts just removed lines above ReturnLine. If its own line goes, the index comes to rest
      // on whatever follows the removed line.
      if (i < ReturnLine) ++removedBeforeReturn;
      // Where the line stands once the removed lines before it are gone.
      changes.push_back(Removed(i - static_cast<int>(changes.size())));
      continue;
    }
    // The whole entry is copied and just its text replaced, so the line's other data follows the
    // subroutine. The lines keep their order in the listing.
    ListingLine line = FontListing[static_cast<std::size_t>(i)];
    line.Text = std::to_string(number);
    lines.push_back(std::move(line));
  }
  FontListing.erase(FontListing.begin() + At(SubrsLine + 1), FontListing.begin() + At(LastSubrLine + 1));
  FontListing.insert(FontListing.begin() + At(SubrsLine + 1), lines.begin(), lines.end());

  const int removed = SubrCount - kept;
  ReturnLine -= removedBeforeReturn;
  LastSubrLine -= removed;
  CharStringsLine -= removed;
  LastCharStringLine -= removed;
  const int oldCount = SubrCount;
  RecountFromLandmarks();
  ModelEdit edit = DoneAt(SubrsLine, std::move(changes));
  RewriteCount(*this, SubrsLine, oldCount, SubrCount, kSubrsCountColumn, edit);
  return edit;
}

ModelEdit FontModel::InsertCharString(int ordinal, std::string name, std::string body) {
  if (!ArraysInPlace(*this) || !BodyFits(body) || !IsCharStringName(name) || ordinal < 0 || ordinal > CharStringCount)
    return {};
  const int at = CharStringsLine + 1 + ordinal;
  // Sized to the old count (so that the ordinal lies inside), the arrays
  // hold the new count + 10 once the body is in.
  SizeCharStringArrays(CharStringCount);
  CharStringBodies.insert(CharStringBodies.begin() + At(ordinal), std::move(body));
  FontListing.insert(FontListing.begin() + At(at), ListingLine{std::move(name)});
  ReturnLineAfterInsert(*this, at);
  ++LastCharStringLine;
  const int oldCount = CharStringCount;
  RecountFromLandmarks();
  ModelEdit edit = DoneAt(at, {Inserted(at)});
  RewriteCount(*this, CharStringsLine, oldCount, CharStringCount, kCharStringsCountColumn, edit);
  return edit;
}

// The count stays the same, so there are no landmarks to move and no line changes to report.
ModelEdit FontModel::ReplaceCharString(int ordinal, std::string name, std::string body) {
  if (!ArraysInPlace(*this) || !BodyFits(body) || !IsCharStringName(name) || ordinal < 0 || ordinal >= CharStringCount)
    return {};
  if (CharStringBodies.size() <= static_cast<std::size_t>(ordinal)) SizeCharStringArrays(CharStringCount);
  const int line = CharStringsLine + 1 + ordinal;
  FontListing[static_cast<std::size_t>(line)].Text = std::move(name);
  CharStringBodies[static_cast<std::size_t>(ordinal)] = std::move(body);
  return DoneAt(line);
}

ModelEdit FontModel::RemoveCharString(int ordinal) {
  if (!ArraysInPlace(*this) || ordinal < 0 || ordinal >= CharStringCount) return {};
  const int line = CharStringsLine + 1 + ordinal;
  // The body is erased, not just emptied as for a subroutine: the bodies behind it have to move up
  // with their lines.
  if (static_cast<std::size_t>(ordinal) < CharStringBodies.size())
    CharStringBodies.erase(CharStringBodies.begin() + At(ordinal));
  FontListing.erase(FontListing.begin() + At(line));
  ReturnLineAfterErase(*this, line);
  const int oldCount = CharStringCount;
  --LastCharStringLine;
  RecountFromLandmarks();
  SizeCharStringArrays(CharStringCount);
  ModelEdit edit = DoneAt(line, {Removed(line)});
  RewriteCount(*this, CharStringsLine, oldCount, CharStringCount, kCharStringsCountColumn, edit);
  return edit;
}

// Exchanges the contents of both arrays in one edit. subrCount may exceed the number of entries
// given; numbers left over get a line and an empty body. With a count of 4 and entries 2 and 0,
// the lines read 2, 0, 1, 3. Everything is checked before the first change.
ModelEdit FontModel::ReplaceSubrsAndCharStrings(int subrCount, std::vector<SubrEntry> subrs,
                                                std::vector<CharStringEntry> charStrings) {
  if (!ArraysInPlace(*this) || subrCount < 0) return {};
  std::vector<char> defined(static_cast<std::size_t>(subrCount), 0);
  for (const SubrEntry& entry : subrs) {
    if (entry.Number < 0 || entry.Number >= subrCount || defined[static_cast<std::size_t>(entry.Number)] ||
        !BodyFits(entry.Body))
      return {};
    defined[static_cast<std::size_t>(entry.Number)] = 1;
  }
  for (const CharStringEntry& entry : charStrings)
    if (!IsCharStringName(entry.Name) || !BodyFits(entry.Body)) return {};

  // The given subroutines first, in their order; then the numbers left.
  std::vector<std::string> subrBodies(static_cast<std::size_t>(subrCount + limits::ArraySpare));
  std::vector<ListingLine> subrLines;
  subrLines.reserve(static_cast<std::size_t>(subrCount));
  for (SubrEntry& entry : subrs) {
    subrBodies[static_cast<std::size_t>(entry.Number)] = std::move(entry.Body);
    subrLines.push_back(ListingLine{std::to_string(entry.Number)});
  }
  for (int n = 0; n < subrCount; ++n)
    if (!defined[static_cast<std::size_t>(n)]) subrLines.push_back(ListingLine{std::to_string(n)});

  const auto charCount = static_cast<int>(charStrings.size());
  std::vector<std::string> charBodies;
  std::vector<ListingLine> charLines;
  charBodies.reserve(charStrings.size() + limits::ArraySpare);
  charLines.reserve(charStrings.size());
  for (CharStringEntry& entry : charStrings) {
    charBodies.push_back(std::move(entry.Body));
    charLines.push_back(ListingLine{std::move(entry.Name)});
  }
  charBodies.resize(charStrings.size() + limits::ArraySpare);

  // The old values are kept because the ReturnLine cases and the reported changes refer to the
  // listing as it was.
  const int oldSubrCount = SubrCount;
  const int oldCharCount = CharStringCount;
  const int oldLastSubrLine = LastSubrLine;
  const int oldCharStringsLine = CharStringsLine;
  const int oldLastCharStringLine = LastCharStringLine;
  const int subrShift = subrCount - oldSubrCount;

  // The CharStrings part is exchanged first. It stands lower, so the Subrs landmarks used for the
  // second exchange still hold.
  FontListing.erase(FontListing.begin() + At(CharStringsLine + 1), FontListing.begin() + At(LastCharStringLine + 1));
  FontListing.insert(FontListing.begin() + At(CharStringsLine + 1), charLines.begin(), charLines.end());
  FontListing.erase(FontListing.begin() + At(SubrsLine + 1), FontListing.begin() + At(LastSubrLine + 1));
  FontListing.insert(FontListing.begin() + At(SubrsLine + 1), subrLines.begin(), subrLines.end());
  SubrBodies = std::move(subrBodies);
  CharStringBodies = std::move(charBodies);
  LastSubrLine = SubrsLine + subrCount;
  CharStringsLine += subrShift;
  LastCharStringLine = CharStringsLine + charCount;

  // ReturnLine moves according to where it stood. Below both arrays it takes both differences:
  // from 10 to 12 subroutines and 200 to 150 charstrings it moves by 2 - 50 = -48. Inside an array
  // it keeps its place but is held to the array's new last line; between the arrays just the
  // subroutine difference counts. Above them it stays.
  if (ReturnLine > oldLastCharStringLine)
    ReturnLine += subrShift + charCount - oldCharCount;
  else if (ReturnLine > oldCharStringsLine)
    ReturnLine = std::min(ReturnLine + subrShift, LastCharStringLine);
  else if (ReturnLine > oldLastSubrLine)
    ReturnLine += subrShift;
  else if (ReturnLine > SubrsLine)
    ReturnLine = std::min(ReturnLine, LastSubrLine);

  RecountFromLandmarks();
  // The charstring lines first: they stand after the subroutine lines.
  ModelEdit edit = DoneAt(SubrsLine, {{oldCharStringsLine + 1, oldCharCount, charCount},
                                      {SubrsLine + 1, oldSubrCount, subrCount}});
  RewriteCount(*this, SubrsLine, oldSubrCount, SubrCount, kSubrsCountColumn, edit);
  RewriteCount(*this, CharStringsLine, oldCharCount, CharStringCount, kCharStringsCountColumn, edit);
  return edit;
}

// Inserts a plain line outside both arrays; a line equal to LineCount() appends. The array counts
// do not change, so no declared number is rewritten.
ModelEdit FontModel::InsertTextLine(int line, std::string text) {
  // Line 0 is the header comment; nothing goes before it.
  if (!ArraysInPlace(*this) || line <= 0 || line > LineCount() || HoldsLineBreak(text)) return {};
  // One past either array is still inside it: the line there closes the
  // Subrs array, and the CharStrings dictionary holds nothing but entries
  // up to its "end", so a line put there would not read back where it was.
  if ((line > SubrsLine && line <= LastSubrLine + 1) || (line > CharStringsLine && line <= LastCharStringLine + 1))
    return {};
  // Keeps a line containing "/Subrs" or "/CharStrings" from being put ahead of the line that opens
  // that array.
  if (!TextLineFitsBefore(text, line <= SubrsLine, line <= CharStringsLine)) return {};
  FontListing.insert(FontListing.begin() + At(line), ListingLine{std::move(text)});
  // Has to be noted before ShiftLandmarks, which leaves a ReturnLine equal to the index where it
  // is.
  const bool returnLineHere = ReturnLine == line;
  ShiftLandmarks(line, +1);
  if (returnLineHere) ++ReturnLine;
  return DoneAt(line, {Inserted(line)});
}

ModelEdit FontModel::RemoveTextLine(int line) {
  if (!ArraysInPlace(*this) || line < 0 || line >= LineCount() || IsSubrLine(line) || IsCharStringLine(line)) return {};
  // The shift is applied during this test, so the erase below must follow whenever the result is
  // not 0.
  if (ShiftLandmarks(line, -1) == 0) return {};
  FontListing.erase(FontListing.begin() + At(line));
  return DoneAt(line, {Removed(line)});
}

// Shows one message for each miss, quoting the line as it stood when the rewrite failed.
void ReportCountMisses(const ModelEdit& edit, Host& host) {
  for (const DeclaredCountMiss& miss : edit.CountMisses)
    host.MessageBox(UpdateFailedText(miss.OldCount, miss.LineText), mb::IconExclamation);
}

// A plain substring test, so a longer name that begins with one of these words is refused as well.
bool TextLineFitsBefore(std::string_view text, bool beforeSubrs, bool beforeCharStrings) {
  if (beforeSubrs && text.find("/Subrs") != std::string_view::npos) return false;
  if (beforeCharStrings && text.find("/CharStrings") != std::string_view::npos) return false;
  return true;
}

// Brings a line to the spacing the search keys expect: "/version(001.001)readonly def" becomes
// "/version (001.001) readonly def". Text inside brackets is copied unchanged, so spaces within a
// string survive. The three bracket kinds share one depth counter.
std::string NormalizeLineSpacing(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  int depth = 0;
  const auto prevIsSpace = [&] { return out.empty() || out.back() == ' '; };
  for (const char c : line) {
    // Outside brackets, runs of spaces shrink to one and leading spaces vanish, because an empty
    // result counts as ending in a space.
    if (depth == 0 && c == ' ' && prevIsSpace()) continue;
    if (IsOpening(c)) {
      if (depth == 0 && !prevIsSpace()) out += ' ';
      ++depth;
      out += c;
    } else if (c == '/' && depth == 0) {
      // "//name" is one immediately evaluated name: keep it together.
      if (!prevIsSpace() && out.back() != '/') out += ' ';
      out += c;
    } else if (IsClosing(c)) {
      out += c;
      // Just the outermost closing bracket is followed by a space, and a stray one at depth 0 gets
      // none, which keeps depth from going negative. The final trim removes that space at the
      // line's end.
      if (depth > 0 && --depth == 0) out += ' ';
    } else {
      out += c;
    }
  }
  return std::string(text::Trim(out, text::Spaces));
}

}  // namespace vorn
