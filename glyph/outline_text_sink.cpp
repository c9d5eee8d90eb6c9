#include "glyph/outline_text_sink.h"

#include <charconv>
#include <cmath>

namespace vorn {

namespace {

// Room for one number: a 64-bit integer, or a fixed value with three decimals.
constexpr std::size_t NumberRoom = 40;

// Writes value at p (with at least NumberRoom bytes); returns the end.
char* WriteUnits(char* p, double value) {
  // Outlines are almost always whole units: the short way first.
  if (value > -1e15 && value < 1e15) {
    const auto whole = static_cast<long long>(value);
    if (static_cast<double>(whole) == value) return std::to_chars(p, p + NumberRoom, whole).ptr;
  }
  const double rounded = std::nearbyint(value * 1000) / 1000;
  if (rounded == std::floor(rounded) && std::abs(rounded) < 9e15)
    return std::to_chars(p, p + NumberRoom, static_cast<long long>(rounded)).ptr;
  const auto r = std::to_chars(p, p + NumberRoom, rounded, std::chars_format::fixed, 3);
  if (r.ec != std::errc()) return p;
  char* end = r.ptr;
  while (end > p && end[-1] == '0') --end;
  if (end > p && end[-1] == '.') --end;
  return end;
}

// One line: the word, then each point's two numbers after a blank.
template <std::size_t N>
void AppendLine(std::string& out, std::string_view word, const GlyphPoint (&points)[N]) {
  char line[16 + N * 2 * (NumberRoom + 1) + 1];
  char* p = std::copy(word.begin(), word.end(), line);
  for (const GlyphPoint& point : points) {
    *p++ = ' ';
    p = WriteUnits(p, point.X);
    *p++ = ' ';
    p = WriteUnits(p, point.Y);
  }
  *p++ = '\n';
  out.append(line, p);
}

}  // namespace

void AppendUnits(std::string& out, double value) {
  char buffer[NumberRoom];
  out.append(buffer, WriteUnits(buffer, value));
}

void OutlineTextSink::BeginSubpath(GlyphPoint start) {
  start_ = start;
  lineBackToStart_ = std::string::npos;
  AppendLine(Text, "moveto", {start});
}

void OutlineTextSink::LineTo(GlyphPoint from, GlyphPoint to) {
  // A line of no length adds no point to the outline (FreeType leaves it out too).
  if (from == to) return;
  lineBackToStart_ = to == start_ ? Text.size() : std::string::npos;
  AppendLine(Text, "lineto", {to});
}

void OutlineTextSink::CurveTo(GlyphPoint, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  lineBackToStart_ = std::string::npos;
  AppendLine(Text, "curveto", {p1, p2, p3});
}

void OutlineTextSink::ClosePath(GlyphPoint, GlyphPoint, bool) {
  // A last line onto the start point is the closing segment itself; the
  // check of the text guards against a caller that emptied Text meanwhile.
  if (lineBackToStart_ < Text.size() && Text.compare(lineBackToStart_, 7, "lineto ") == 0)
    Text.resize(lineBackToStart_);
  lineBackToStart_ = std::string::npos;
  Text += "closepath\n";
}

}  // namespace vorn
