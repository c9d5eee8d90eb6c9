#include "metrics/create_metric_data.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/text_util.h"
#include "glyph/charstring_display.h"
#include "glyph/glyph_messages.h"
#include "glyph/interpreter.h"
#include "metrics/metric_data.h"
#include "metrics/metrics_limits.h"
#include "metrics/pfm_layout.h"

namespace vorn {

namespace {

namespace L = pfm_layout;

constexpr std::string_view kLeadingBlanks = " \t";
constexpr std::string_view kCopyrightSign = "\xA9";

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes such as A9 would be where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A PostScript string's text with its escapes read: \ddd (one to three
// octal digits), \n \r \t \b \f, and any other escaped character as
// itself. Fonts write brackets and the copyright sign as \050, \051 and
// \251; the metric file and the dialog hold plain text.
std::string StringText(std::string_view escaped) {
  std::string text;
  for (std::size_t k = 0; k < escaped.size(); ++k) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (escaped[k] != '\\' || k + 1 == escaped.size()) {
      text += escaped[k];
      continue;
    }
    const char next = escaped[++k];
    if (next >= '0' && next <= '7') {
      int code = 0;
      std::size_t digits = 0;
      // Stops after three digits, so a digit that follows stays text: \2515 gives the byte 169 (2
      // * 64 + 5 * 8 + 1) and then "5".
      for (; digits < 3 && k < escaped.size() && escaped[k] >= '0' && escaped[k] <= '7'; ++digits, ++k)
        code = code * 8 + (escaped[k] - '0');
      // The digit loop leaves k one past the last digit; stepping back lets the outer loop's
      // increment land on the next unread character.
      --k;
      // Three octal digits reach 511, so only the low eight bits are kept: \777 becomes 255.
      text += static_cast<char>(code & 255);
      continue;
    }
    switch (next) {
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      default: text += next; break;
    }
  }
  return text;
}

// The string of a /Notice line: from the first "(" after the key to the
// line's last ")", so that brackets inside the notice stay.
std::string NoticeText(std::string_view line, std::size_t key) {
  const std::size_t open = line.find('(', key);
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.rfind(')');
  // Without a closing bracket after the opening one, the rest of the line is taken as the notice.
  if (close == std::string_view::npos || close <= open) return StringText(line.substr(open + 1));
  return StringText(line.substr(open + 1, close - open - 1));
}

// Where the header ends: the first line holding "/Subrs", else the
// charstrings (a font without subroutines), else the end.
int HeaderEnd(const FontModel& font) {
  for (int line = 0; line < font.LineCount(); ++line) {
    if (font.LineText(line).find("/Subrs") != std::string::npos) return line;
    // A CharStringsLine of zero or less counts as not known, and the scan then runs on to "/Subrs"
    // or the end. The returned line is itself outside the header.
    if (font.CharStringsLine > 0 && line >= font.CharStringsLine) return line;
  }
  return font.LineCount();
}

// Sets one numeric field of the standard layout by its name.
void Set(std::string& image, std::string_view name, long value) {
  // A name that is not in PfmFields changes nothing and reports nothing, so a misspelt name leaves
  // its field zero.
  for (const PfmField& field : PfmFields) {
    if (field.Name != name) continue;
    // Going through uint32_t keeps the two's complement bits of negative values: -500 in a
    // two-byte field is stored as FE0C.
    const auto bits = static_cast<uint32_t>(value);
    if (field.Bytes == 1)
      image[field.Offset] = static_cast<char>(bits & 255);
    else if (field.Bytes == 2)
      PutPfmWord(image, field.Offset, bits & 0xFFFF);
    else
      PutPfmDword(image, field.Offset, bits);
    return;
  }
}

// The top or bottom of a glyph's bounding box; 0 for a glyph the font does
// not have or one that draws nothing.
class GlyphHeights {
 public:
  // Holds references to the font and the host, so both must outlive this object.
  GlyphHeights(const FontModel& font, Host& host) : font_(font), host_(host), machine_(font) {}

  int Top(std::string_view name) { return Box(name).YMax; }
  int Bottom(std::string_view name) { return Box(name).YMin; }

 private:
  GlyphBox Box(std::string_view name) {
    const int line = font_.FindCharStringLine(name);
    const std::string* body = line > 0 ? font_.BodyOfLine(line) : nullptr;
    if (!body) return {};
    // The same interpreter serves each glyph asked for, so it is reset to keep one run's state out
    // of the next.
    machine_.Reset();
    const RunResult result = machine_.RunAnalysis(*body, analysis_mode::BoundingBox);
    if (result.MaxNesting > CharStringDisplay::DeepNesting) host_.SetStatus(glyph_messages::NestedDeep(result.MaxNesting));
    return result.Box;
  }

  const FontModel& font_;
  Host& host_;
  Interpreter machine_;
};

}  // namespace

std::string FindCopyrightNotice(const FontModel& font, std::vector<std::string>* list) {
  std::vector<std::string> texts;
  const int end = HeaderEnd(font);
  // The limit counts every text collected, repeated ones included; duplicates are dropped only
  // when the list is filled.
  for (int line = 0; line < end && texts.size() < metrics_limits::MaxCopyrightTexts; ++line) {
    std::string_view text = text::TrimLeft(font.LineText(line), kLeadingBlanks);
    if (StartsWith(text, "%")) text = text::TrimLeft(text.substr(1), kLeadingBlanks);
    if (const std::size_t key = text.find("/Notice"); key != std::string_view::npos) {
      std::string notice = NoticeText(text, key);
      notice.resize(metrics_limits::CopyrightChars, ' ');
      texts.push_back(std::move(notice));
      continue;
    }
    // The copyright sign as PostScript writes it in a string ("\\251") and
    // as the Latin-1 byte itself, which a comment line holds.
    const std::string lower = Lower(text.substr(0, 9));
    if (StartsWith(lower, "copyright") || StartsWith(lower, "\\251") || StartsWith(lower, kCopyrightSign) ||
        StartsWith(lower, "(c)"))
      texts.emplace_back(text::Trim(text, kLeadingBlanks));
  }

  std::string longest;
  // The strict comparison keeps the earliest of equally long texts.
  for (const std::string& text : texts)
    if (text.size() > longest.size()) longest = text;
  if (longest.size() > metrics_limits::CopyrightChars) longest.resize(metrics_limits::CopyrightChars);

  if (list) {
    for (const std::string& text : texts) {
      std::string entry(text::Trim(std::string_view(text).substr(0, metrics_limits::CopyrightChars), kLeadingBlanks));
      // Only the last entry is compared, so neighbouring repeats are dropped while separated ones
      // stay. The list is not cleared first, so an entry the caller already had can also suppress
      // the first text.
      if (!list->empty() && list->back().substr(0, metrics_limits::CopyrightChars) == entry) continue;
      list->push_back(std::move(entry));
    }
  }
  return longest;
}

bool CreateMetricData(MetricData& data, const FontModel& font, Host& host) {
  // The old data is dropped before the font name is checked, so a false return leaves no earlier
  // metrics behind.
  data.Drop();
  data.MetricsChanged = 0;
  if (font.FontNameText.empty()) return false;

  const std::string face = font.FontNameText.substr(0, metrics_limits::MenuNameChars) + '\0';
  const std::string psName = font.FontNameText + '\0';
  constexpr int firstChar = 32, lastChar = 255;
  // Two bytes for each code from 32 to 255: 224 codes, 448 bytes.
  const std::size_t widthBytes = 2 * static_cast<std::size_t>(lastChar - firstChar + 1);
  // These offsets assume the tail order device text, face, full font name, width table. The
  // appends at the end must keep that order, and the terminating zeros of both names are part of
  // the sizes.
  const std::size_t driverInfo = L::DeviceName + L::DeviceText.size() + face.size();
  const std::size_t extentTable = driverInfo + psName.size();

  std::string image(L::DeviceName, '\0');
  const std::string copyright = FindCopyrightNotice(font).substr(0, metrics_limits::CopyrightChars);
  // Replaces as many bytes as it inserts, so the image keeps its length and the field offsets stay
  // valid.
  image.replace(L::Copyright, copyright.size(), copyright);
  const int lly = font.FontBBox[1], ury = font.FontBBox[3];
  // The font box's height also decides the internal leading, which is what exceeds 1000: a box
  // from -250 to 900 gives 1150, hence 150.
  const int extent = ury - lly;
  const int charSet = WriteEncoding(font, nullptr, false, false) == encoding_kind::Custom ? 2 : 0;

  GlyphHeights heights(font, host);
  const std::pair<std::string_view, long> values[] = {
      {"dfVersion", 256},
      {"dfSize", static_cast<long>(extentTable + widthBytes)},
      {"dfType", 129},
      {"dfPoints", 10},
      {"dfVertRes", 300},
      {"dfHorizRes", 300},
      {"dfAscent", ury},
      {"dfInternalLeading", extent < 1000 ? 0 : extent - 1000},
      {"dfExternalLeading", 196},
      {"dfWeight", 400},
      {"dfCharSet", charSet},
      {"dfPixHeight", 1000},
      {"dfPitchAndFamily", 49},
      {"dfAvgWidth", 500},
      {"dfMaxWidth", 1000},
      {"dfFirstChar", firstChar},
      {"dfLastChar", lastChar},
      {"dfDevice", static_cast<long>(L::DeviceName)},
      {"dfFace", static_cast<long>(L::FaceName)},
      {"dfSizeFields", 30},
      {"dfExtMetricsOffset", static_cast<long>(L::ExtMetrics)},
      {"dfExtentTable", static_cast<long>(extentTable)},
      {"dfDriverInfo", static_cast<long>(driverInfo)},
      {"etmSize", static_cast<long>(L::ExtMetricsBytes)},
      {"etmPointSize", 240},
      {"etmMasterHeight", 1000},
      {"etmMinScale", 3},
      {"etmMaxScale", 1000},
      {"etmMasterUnits", 1000},
      {"etmCapHeight", heights.Top("/H")},
      {"etmXHeight", heights.Top("/x")},
      {"etmLowerCaseAscent", heights.Top("/d")},
      {"etmLowerCaseDescent", heights.Bottom("/p")},
      {"etmSuperScript", -500},
      {"etmSubScript", 250},
      {"etmSuperScriptSize", 500},
      {"etmSubScriptSize", 500},
      {"etmUnderlineOffset", 100},
      {"etmUnderlineWidth", 50},
      {"etmDoubleUpperUnderlineOffset", 50},
      {"etmDoubleLowerUnderlineOffset", 100},
      {"etmDoubleUpperUnderlineWidth", 25},
      {"etmDoubleLowerUnderlineWidth", 25},
      {"etmStrikeOutOffset", 405},
      {"etmStrikeOutWidth", 50},
  };
  // Set writes in place, so this must follow the sizing of the fixed part to DeviceName bytes.
  for (const auto& [name, value] : values) Set(image, name, value);

  image += L::DeviceText;
  image += face;
  image += psName;
  // The width table starts as zeros; its size has to match the one counted in dfSize.
  image.append(widthBytes, '\0');
  data.PfmImage = std::move(image);
  // Called only after the finished image has been moved into data.
  data.UpdateWinCharsetVector(font);
  return true;
}

}  // namespace vorn
