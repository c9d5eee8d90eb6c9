#include "dotmatrix/bdf_to_dmf.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "dotmatrix/dmf_limits.h"
#include "dotmatrix/dmf_messages.h"

namespace vorn {

namespace {

namespace msg = dmf_messages;

// The generation's baseline range.
constexpr int BaselineMin = -10;
constexpr int BaselineMax = 73;
// A message names at most this many glyphs.
constexpr std::size_t NamesShown = 10;

// Where a glyph's set pixels lie: x of the pixel's left edge, y of its
// bottom edge, both from the origin.
struct Extent {
  bool Any = false;
  int Left = INT_MAX, Right = INT_MIN, Bottom = INT_MAX, Top = INT_MIN;
};

int PixelX(const BdfGlyph& g, int column) { return g.OffsetX + column; }
int PixelY(const BdfGlyph& g, int row) { return g.OffsetY + g.Height - 1 - row; }

Extent GlyphExtent(const BdfGlyph& g) {
  Extent e;
  for (int row = 0; row < g.Height; ++row)
    for (int column = 0; column < g.Width; ++column) {
      if (!g.Dot(column, row)) continue;
      e.Any = true;
      e.Left = std::min(e.Left, PixelX(g, column));
      e.Right = std::max(e.Right, PixelX(g, column));
      e.Bottom = std::min(e.Bottom, PixelY(g, row));
      e.Top = std::max(e.Top, PixelY(g, row));
    }
  return e;
}

// A name line ends at a comma and loses its quotes; PostScript ends a name
// at blanks and delimiters.
bool NameCharacter(unsigned char c) {
  return c > 32 && c < 127 && std::string_view("()<>[]{}/%,\"").find(static_cast<char>(c)) == std::string_view::npos;
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < NamesShown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > NamesShown) text += ", ...";
  return text;
}

std::string SettingsText(const DmfParameters& p) {
  std::string text = "[Settings]";
  for (const auto& [key, value] : DmfSettingValues(p)) text += "\r\n" + std::string(key) + " = " + value;
  return text;
}

}  // namespace

DmfParameters BdfDmfParameters(const BdfRowLayout& layout) {
  DmfParameters p;
  p.TrackKernInPixels = 0;
  p.Baseline = layout.Baseline;
  return p;
}

std::optional<DmfDocument> BdfToDmf(const BdfFont& font, Host& host) {
  // Each glyph's place in the matrix: the sidebearing puts the first column
  // at the leftmost pixel and the width is counted from there, so that the
  // advance stays the BDF's. A width that would come out 0 or less (the
  // generation would take the dots' instead) becomes 1 column, with blank
  // columns in front. Glyphs wider than the matrix are left out.
  struct Placed {
    std::size_t Glyph;
    long long Left, Width;
  };
  std::vector<Placed> placed;
  std::vector<std::string> leftOut;
  Extent all;
  for (std::size_t i = 0; i < font.Glyphs.size(); ++i) {
    const BdfGlyph& g = font.Glyphs[i];
    const Extent e = GlyphExtent(g);
    long long left = e.Any ? e.Left : 0;
    long long width = static_cast<long long>(g.Advance) - left;
    const long long shift = width < 1 ? 1 - width : 0;
    left -= shift;
    width += shift;
    if (e.Any && static_cast<long long>(e.Right) - left + 1 > MatrixColumns) {
      leftOut.push_back(g.Name);
      continue;
    }
    placed.push_back({i, left, width});
    if (!e.Any) continue;
    all.Any = true;
    all.Bottom = std::min(all.Bottom, e.Bottom);
    all.Top = std::max(all.Top, e.Top);
  }
  if (!leftOut.empty())
    host.MessageBox(std::to_string(leftOut.size()) + std::string(msg::BdfLeftOut) + ListOf(leftOut),
                    mb::IconInformation);
  if (placed.empty()) {
    host.MessageBox(msg::BdfNoGlyphs, mb::IconExclamation);
    return std::nullopt;
  }

  // The bottom row is the lowest pixel's; the top row the highest pixel's,
  // or the font's ascent when that fits too. The generation makes the
  // matrix at least DmfMinimumMatrixHeight rows high, so the top row rises
  // for smaller fonts: every character's rows are counted from it.
  BdfRowLayout layout;
  if (all.Any) {
    const long long span = static_cast<long long>(all.Top) - all.Bottom + 1;
    if (span > MatrixRows) {
      host.MessageBox(std::string(msg::BdfTooHigh) + std::to_string(span), mb::IconExclamation);
      return std::nullopt;
    }
    if (-all.Bottom < BaselineMin || -all.Bottom > BaselineMax) {
      host.MessageBox(std::string(msg::BdfFarFromBaseline) + std::to_string(-all.Bottom), mb::IconExclamation);
      return std::nullopt;
    }
    layout.Baseline = -all.Bottom;
    layout.Ascent = all.Top + 1;
    if (font.Ascent && *font.Ascent > layout.Ascent && *font.Ascent - all.Bottom <= MatrixRows)
      layout.Ascent = *font.Ascent;
    layout.Ascent = std::max(layout.Ascent, DmfMinimumMatrixHeight + all.Bottom);
  } else {
    layout.Baseline = std::clamp(font.Descent.value_or(0), 0, BaselineMax);
    layout.Ascent = DmfMinimumMatrixHeight;
  }

  DmfDocument document;
  document.SettingsText = SettingsText(BdfDmfParameters(layout));
  std::set<std::string> used;
  std::vector<std::string> renamed;
  for (const Placed& p : placed) {
    const BdfGlyph& g = font.Glyphs[p.Glyph];
    std::string name;
    for (const char c : g.Name)
      if (NameCharacter(static_cast<unsigned char>(c))) name.push_back(c);
    if (name.empty()) name = g.Encoding >= 0 ? "char" + std::to_string(g.Encoding) : "glyph" + std::to_string(p.Glyph);
    if (used.count(name)) {
      int n = 1;
      while (used.count(name + "." + std::to_string(n))) ++n;
      name += "." + std::to_string(n);
    }
    if (name != g.Name) renamed.push_back(g.Name.empty() ? name : g.Name);
    used.insert(name);

    DmfRows rows;
    rows[0] = "/" + name;
    for (int r = 1; r <= MatrixRows; ++r) rows[static_cast<std::size_t>(r)] = std::string(PaddedRowLength, ' ');
    for (int row = 0; row < g.Height; ++row)
      for (int column = 0; column < g.Width; ++column) {
        if (!g.Dot(column, row)) continue;
        const long long k = layout.Ascent - PixelY(g, row);  // 1 is the top row
        const long long c = PixelX(g, column) - p.Left;      // 0 is the first column
        rows.at(static_cast<std::size_t>(k)).at(static_cast<std::size_t>(c)) = '@';  // inside by the layout
      }
    InsertBlock(document, RebuildBlock(rows, static_cast<double>(p.Left), static_cast<double>(p.Width)),
                static_cast<int>(document.Chars.size()));
  }
  if (!renamed.empty())
    host.MessageBox(std::to_string(renamed.size()) + std::string(msg::BdfRenamed) + ListOf(renamed),
                    mb::IconInformation);
  if (!used.count(".notdef")) InsertBlock(document, "/.notdef", static_cast<int>(document.Chars.size()));
  return document;
}

}  // namespace vorn
