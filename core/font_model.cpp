#include "core/font_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app_title.h"
#include "core/host.h"

namespace vorn {

namespace {

constexpr std::string_view kVersionKey = "/version (";
constexpr std::string_view kFontNameKey = "/FontName /";
constexpr std::string_view kFullNameKey = "/FullName (";
constexpr std::string_view kHeaderPrefix = "%!PS-AdobeFont-1.0: ";

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

// Replaces the first occurrence of from in text with to; false when absent.
bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return false;
  const auto pos = text.find(from);
  if (pos == std::string::npos) return false;
  text.replace(pos, from.size(), to);
  return true;
}

}  // namespace

FontModel::FontModel() {
  EncodingVector.fill("/.notdef");
  WinCharsetVector = EncodingVector;
  ResetForRead();
}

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
  WeightVector.clear();
  MasterCount = AxisCount = 0;
  Caption = AppTitle;
}

int FontModel::ShiftLandmarks(int index, int delta) {
  int shift = delta;
  if (delta < 0 && (index == VersionLine || index == FontNameLine || index == FullNameLine ||
                    index == EncodingLine || index == FontBBoxLine || index == SubrsLine ||
                    index == CharStringsLine || index == LastSubrLine + 1))
    shift = 0;
  for (int* landmark : {&VersionLine, &FontNameLine, &FullNameLine, &EncodingLine, &FontBBoxLine})
    if (*landmark >= index) *landmark += shift;
  if (index < SubrsLine + 1) {
    SubrsLine += shift;
    LastSubrLine += shift;
  }
  if (index < CharStringsLine + 1) {
    CharStringsLine += shift;
    LastCharStringLine += shift;
  }
  if (index < ReturnLine) ReturnLine += shift;
  return shift;
}

void FontModel::UpdateDeclaredCount(int line, int oldCount, int newCount, int startColumn, Host& host) {
  if (line < 0 || line >= LineCount()) return;
  std::string& text = FontListing[static_cast<std::size_t>(line)].Text;
  const std::string oldText = std::to_string(oldCount);
  const std::size_t from = startColumn > 1 ? static_cast<std::size_t>(startColumn - 1) : 0;
  const auto pos = from <= text.size() ? text.find(oldText, from) : std::string::npos;
  if (pos == std::string::npos) {
    host.MessageBox("Update failed\n\n" + oldText + " not found in " + text, mb::IconExclamation);
    return;
  }
  text.replace(pos, oldText.size(), std::to_string(newCount));
}

std::string FontModel::FindDefinition(int startLine, std::string_view text) const {
  for (int i = std::max(startLine, 0); i < LineCount(); ++i) {
    const std::string& line = LineText(i);
    const auto at = line.find(text);
    if (at == std::string::npos) continue;
    const auto slash = line.find('/');
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    if (begin > at) return {};
    return Trim(std::string_view(line).substr(begin, at - begin));
  }
  return {};
}

int FontModel::FindCharStringLine(std::string_view name) const {
  for (int i = CharStringsLine + 1; i <= LastCharStringLine && i < LineCount(); ++i)
    if (LineText(i) == name) return i;
  return 0;
}

int FontModel::FindSubrLine(int number) const {
  const std::string text = std::to_string(number);
  for (int i = SubrsLine + 1; i <= LastSubrLine && i < LineCount(); ++i)
    if (LineText(i) == text) return i;
  return 0;
}

int FontModel::SubrNumberOfLine(int line) const {
  if (!IsSubrLine(line) || line >= LineCount()) return -1;
  const std::string& text = LineText(line);
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::atoi(text.c_str());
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
    const auto close = normalized.rfind(')');
    const std::string fullName =
        close == std::string::npos || close < begin ? normalized.substr(begin) : normalized.substr(begin, close - begin);
    UpdateCaption(fullName);
    return true;
  }

  const std::string_view keyText = key == HeaderKey::Version ? kVersionKey : kFontNameKey;
  const auto at = normalized.find(keyText);
  if (at == std::string::npos) return false;
  const std::size_t begin = at + keyText.size();
  const auto end = normalized.find(key == HeaderKey::Version ? ')' : ' ', begin);
  // A value that runs to the end of the line is taken as it stands.
  const std::string value = normalized.substr(begin, end == std::string::npos ? std::string::npos : end - begin);

  std::string& cache = key == HeaderKey::Version ? VersionText : FontNameText;
  const std::string old = cache;
  cache = value;
  if (!old.empty() && !FontListing.empty()) {
    std::string& first = FontListing.front().Text;
    if (!ReplaceFirst(first, old, value)) first = std::string(kHeaderPrefix) + FontNameText + " " + VersionText;
  }
  if (key == HeaderKey::FontName && renamedFrom && old != value) *renamedFrom = old;
  return true;
}

void FontModel::UpdateCaption(std::string_view fullNameText) {
  Caption = std::string(AppTitle) + " - " + std::string(fullNameText);
  if (!DisplayName.empty()) Caption += "  (" + FontFolder + "/" + DisplayName + ")";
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
    const char* start = line.c_str() + pos;
    char* stop = nullptr;
    const double v = std::strtod(start, &stop);
    if (stop == start) return;
    value = static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
    pos += static_cast<std::size_t>(stop - start);
  }
}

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
          if (!number.empty()) WeightVector.push_back(std::strtof(number.c_str(), nullptr));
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
      AxisPositions[0] = static_cast<int16_t>(std::floor(WeightVector[1] * 100.0));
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
  std::size_t size = static_cast<std::size_t>(std::max(count, 0)) + 10;
  std::size_t used = bodies.size();
  while (used > 0 && bodies[used - 1].empty()) --used;
  bodies.resize(std::max(size, used));
}

}  // namespace

void FontModel::SizeSubrArrays(int count) { SizeBodies(SubrBodies, count); }
void FontModel::SizeCharStringArrays(int count) { SizeBodies(CharStringBodies, count); }

void FontModel::RecountFromLandmarks() {
  SubrCount = LastSubrLine - SubrsLine;
  CharStringCount = LastCharStringLine - CharStringsLine;
}

std::string NormalizeLineSpacing(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  int depth = 0;
  const auto prevIsSpace = [&] { return out.empty() || out.back() == ' '; };
  for (const char c : line) {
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
      if (depth > 0 && --depth == 0) out += ' ';
    } else {
      out += c;
    }
  }
  return Trim(out);
}

}  // namespace vorn
