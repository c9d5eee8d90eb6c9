/*
 * Writes a dot matrix font as Type 1 charstring text in which a dot is a call of one shared
 * subroutine. Generate puts down a heading, the standard subroutines if wanted and the dot's own,
 * then reads the blocks and walks them twice, first for the common height and then to write the
 * characters. The dot shape's offsets tell WriteCharacter where the subroutine expects the current
 * point and where it leaves it. An early return hands back the text so far without setting
 * Complete.
 */
#include "dotmatrix/dmf_generate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "core/host.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"
#include "dotmatrix/dmf_number.h"
#include "fontfile/code_text_file.h"

namespace vorn {

namespace {

constexpr std::string_view CrLf = "\r\n";

std::string Num(long long value) { return std::to_string(value); }

// Int() of a value that was computed from decimal numbers: a product such
// as 5.1 * 100 must not fall to 509 by the binary representation.
long long Floor(double value) { return static_cast<long long>(std::floor(value + 1e-7)); }

// A zero move in both directions still yields "0 hmoveto".
std::string MoveText(long long dx, long long dy) {
  if (dy == 0) return Num(dx) + " hmoveto";
  if (dx == 0) return Num(dy) + " vmoveto";
  return Num(dx) + " " + Num(dy) + " rmoveto";
}

std::string_view Trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

void WriteSubrRecord(std::string& out, int number, std::string_view text) {
  out += SubrTagLine(number);
  out += CrLf;
  out += ' ';
  out += text;
  out += CrLf;
  out += CrLf;
}

bool Fits16(long long value) { return value >= DmfMinCoordinate && value <= DmfMaxCoordinate; }

// Writes the character's record; false, writing nothing, when a value of it
// leaves the 16-bit range.
bool WriteCharacter(std::string& out, const std::string& block, int height, const DmfParameters& p,
                    const DmfDotShape& dot, int dotSubr, std::string& name) {
  DmfRows rows;
  const DmfRowMeasure own = SplitRows(block, rows);
  const int w0 = own.WidestRow;
  const std::string_view metrics = rows[DmfMetricsRow];
  double left = 0, width = 0;
  if (!metrics.empty()) {  // it begins with the first comma
    const std::string_view rest = metrics.substr(1);
    left = ParseNumber(rest, 3);
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos) width = ParseNumber(rest.substr(comma + 1), 3);
  }
  // A missing, zero or negative width falls back to the widest row of dots.
  if (width < 0.01) width = w0;
  const long long lu = Floor(left * p.PixelGridWidth + 0.5);
  // The sidebearing is part of the advance. With a pixel 100 units wide, sidebearing 1, width 7
  // and tracking 1, lu is 100 and wx is 900.
  const long long wx = Floor((width + p.TrackKernInPixels) * p.PixelGridWidth + static_cast<double>(lu));

  // Set before the range checks, because the caller names the character in its message.
  name = std::string(Trim(rows[0]));
  std::string record = CharStringTagLine(name);
  record += CrLf;
  record += " " + Num(lu) + " " + Num(wx) + " hsbw";
  record += CrLf;
  bool fits = Fits16(lu) && Fits16(wx);
  const int slant = p.DotType == DmfDotType::Rectangle ? DmfDotSlant(p) : 0;
  // hsbw leaves the current point at the left sidebearing with y at 0, and the first move is
  // relative to that.
  long long curX = lu, curY = 0;
  for (int c = 1; c <= w0; ++c) {
    for (int r = 0; r < height; ++r) {
      // r counts up from the bottom: at height 16, r = 0 is row 16 and r = 15 is row 1. The height
      // is common to all characters, so one with fewer rows gets blank rows below and stays level
      // with the others at the top.
      const std::string& row = rows[static_cast<std::size_t>(height - r)];
      if (row[static_cast<std::size_t>(c - 1)] == ' ') continue;
      const long long x = std::llrint(static_cast<double>(lu) + static_cast<double>(c - 1) * p.PixelGridWidth +
                                      static_cast<double>(r) * p.SlantUnitsPerPixel + dot.StartX);
      // With baseline 3 and a pixel 100 units high, the cells of r = 0 start at -300 and those of
      // r = 3 at 0.
      const long long y = std::llrint((r - p.Baseline) * p.PixelGridHeight + dot.StartY);
      // The move, and the dot's corners from its cell's lower left corner.
      const long long cellX = x - std::llrint(dot.StartX), cellY = y - std::llrint(dot.StartY);
      // A slanted dot overhangs its cell to the right for a positive slant and to the left for a
      // negative one, hence the min and max.
      fits = fits && Fits16(x - curX) && Fits16(y - curY) && Fits16(cellX + std::min(0, slant)) &&
             Fits16(cellX + p.DotWidth + std::max(0, slant)) && Fits16(cellY) && Fits16(cellY + p.DotHeight);
      record += " " + MoveText(x - curX, y - curY) + " " + Num(dotSubr) + " callsubr";
      record += CrLf;
      // Follows the point the subroutine leaves behind, from which the next move is counted.
      curX = x + std::llrint(dot.EndX);
      curY = y + std::llrint(dot.EndY);
    }
  }
  if (!fits) return false;
  out += record;
  out += " endchar";
  out += CrLf;
  out += CrLf;
  return true;
}

DmfGenerationText Generate(const std::function<std::optional<std::string>()>& read, const DmfParameters& p,
                           const DmfGenerationSource& source, Host& host) {
  DmfGenerationText result;
  std::string& out = result.Text;
  out += std::string(dmf_messages::GeneratedFrom) + source.DmfPath;
  out += CrLf;
  out += std::string(dmf_messages::GeneratedBy) + source.ProgramTitle;
  out += CrLf;
  out += std::string(dmf_messages::GeneratedAs) + source.CodeTextPath;
  out += CrLf;
  out += CrLf;

  int number = 0;
  if (p.IncludeStandardSubroutines)
    for (const std::string_view text : source.StandardSubrTexts) WriteSubrRecord(out, number++, text);

  const std::optional<DmfDotShape> dot = DmfDotSubroutine(p, host);
  if (!dot) return result;
  // Numbers run on from 0: after four standard texts the dot is subroutine 4, without them it is
  // 0.
  result.DotSubroutine = number;
  WriteSubrRecord(out, number, dot->Text);

  // Reading waits until the dot has a shape, so a refused dot size ends the run before the source
  // is read.
  const std::optional<std::string> content = read();
  if (!content) return result;
  const std::vector<std::string> blocks = ReadDmfBlocks(*content);

  int height = 0;
  DmfRows rows;
  for (const std::string& block : blocks) {
    if (block.empty() || block.front() != '/') continue;  // the settings
    const DmfRowMeasure m = SplitRows(block, rows);
    if (m.RowCount > height) height = m.RowCount;
  }
  if (height < DmfMinimumMatrixHeight) height = DmfMinimumMatrixHeight;

  for (const std::string& block : blocks) {
    if (block.empty() || block.front() != '/') continue;
    std::string name;
    if (!WriteCharacter(out, block, height, p, *dot, result.DotSubroutine, name)) {
      host.MessageBox(std::string(dmf_messages::CharacterPrefix) + name + std::string(dmf_messages::OutOfRange),
                      mb::IconExclamation);
      // Characters written earlier stay in Text and in the count.
      return result;
    }
    ++result.Characters;
    host.SetStatus(dmf_messages::GeneratingChars);
    host.DoEvents();
  }
  host.SetStatus(std::string(dmf_messages::TempFile) + source.CodeTextPath);
  result.Complete = true;
  return result;
}

}  // namespace

// The dot type is given as its enumerator's number, so renumbering DmfDotType changes the text
// produced here.
std::vector<std::pair<std::string_view, std::string>> DmfSettingValues(const DmfParameters& p) {
  return {
      {"DMFPixelGridWidth", std::to_string(p.PixelGridWidth)},
      {"DMFPixelGridHeight", std::to_string(p.PixelGridHeight)},
      {"DMFDotWidth", std::to_string(p.DotWidth)},
      {"DMFDotHeight", std::to_string(p.DotHeight)},
      {"DMFTrackKernInPixels", DmfNumberText(p.TrackKernInPixels)},
      {"DMFBaseline", DmfNumberText(p.Baseline)},
      {"DMFIncludeStandardSubroutines", p.IncludeStandardSubroutines ? "1" : "0"},
      {"DMFSlantUnitsPerPixel", std::to_string(p.SlantUnitsPerPixel)},
      {"DMFSlantDot", DmfNumberText(p.SlantDot)},
      {"DMFDotType", std::to_string(static_cast<int>(p.DotType))},
  };
}

// How far the dot's top edge is shifted sideways, rounded: SlantDot 1, a dot 80 high in a pixel of
// 100 and 20 slant units give 16. PixelGridHeight is a divisor and must not be 0.
int DmfDotSlant(const DmfParameters& p) {
  return static_cast<int>(
      Floor(p.SlantDot * p.DotHeight / p.PixelGridHeight * p.SlantUnitsPerPixel + 0.5));
}

std::optional<DmfDotShape> DmfDotSubroutine(const DmfParameters& p, Host& host) {
  const long long w = p.DotWidth, h = p.DotHeight;
  DmfDotShape dot;
  switch (p.DotType) {
    case DmfDotType::Rectangle: {
      // The path starts at the lower right corner and goes up, left and down; closepath then draws
      // the bottom edge without moving the current point. That point is therefore the lower left
      // corner, w to the left of the start.
      const long long s = DmfDotSlant(p);
      if (s == 0) {
        dot.Text = Num(h) + " vlineto \r\n" + Num(-w) + " hlineto \r\n" + Num(-h) + " vlineto closepath return";
      } else {
        dot.Text = Num(s) + " " + Num(h) + " rlineto \r\n" + Num(-w) + " hlineto \r\n" + Num(-s) + " " + Num(-h) +
                   " rlineto closepath return\r\n";
      }
      dot.StartX = static_cast<double>(w);
      dot.EndX = static_cast<double>(-w);
      return dot;
    }
    case DmfDotType::Ellipse: {
      // The curves are written in quarters of the size, which must come out as whole numbers.
      if (w % 4 != 0 || h % 4 != 0) {
        host.MessageBox(dmf_messages::EllipseSize);
        return std::nullopt;
      }
      const long long a = w / 4, b = h / 4;
      // Runs anticlockwise from the bottom centre through right, top and left back to it, so no
      // end offset is set.
      dot.Text = Num(a) + " " + Num(a) + " " + Num(b) + " " + Num(b) + " hvcurveto \r\n" + Num(b) + " " + Num(-a) +
                 " " + Num(b) + " " + Num(-a) + " vhcurveto \r\n" + Num(-a) + " " + Num(-a) + " " + Num(-b) + " " +
                 Num(-b) + " hvcurveto \r\n" + Num(-b) + " " + Num(a) + " " + Num(-b) + " " + Num(a) +
                 " vhcurveto \r\nclosepath return";
      dot.StartX = static_cast<double>(w) / 2;
      return dot;
    }
    case DmfDotType::WeirdLemon: {
      // Whole halves suffice here, because the quarters are left to the div operator in the text.
      if (w % 2 != 0 || h % 2 != 0) {
        host.MessageBox(dmf_messages::LemonSize);
        return std::nullopt;
      }
      dot.Text = Num(h / 2) + " vlineto \r\n" + Num(h) + " 4 div " + Num(-w) + " 4 div " + Num(h) + " 4 div " +
                 Num(-w) + " 4 div vhcurveto \r\n" + Num(-w / 2) + " hlineto \r\n" + Num(-h / 2) + " vlineto \r\n" +
                 Num(-h) + " 4 div " + Num(w) + " 4 div " + Num(-h) + " 4 div " + Num(w) +
                 " 4 div vhcurveto \r\nclosepath return";
      // The start is the lower right corner; the last curve ends at the bottom centre, half a
      // width to the left.
      dot.StartX = static_cast<double>(w);
      dot.EndX = -static_cast<double>(w) / 2;
      return dot;
    }
  }
  return std::nullopt;
}

DmfGenerationText GenerateDmfCodeText(const DmfParameters& parameters, const DmfGenerationSource& source, Host& host) {
  // When the file cannot be read, the status line says so and the text ends after the subroutines.
  return Generate([&] { return ReadDmfFileBytes(source.DmfPath, host); }, parameters, source, host);
}

DmfGenerationText GenerateDmfCodeTextFrom(std::string_view content, const DmfParameters& parameters,
                                          const DmfGenerationSource& source, Host& host) {
  // No file is read; source.DmfPath still goes into the heading.
  return Generate([&] { return std::optional<std::string>(content); }, parameters, source, host);
}

}  // namespace vorn
