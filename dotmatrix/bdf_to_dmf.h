// A BDF bitmap font turned into a dot matrix file: one character per glyph,
// named by the glyph's name, its set pixels as dots, and the metrics and
// rows laid out so that the font generated from the file with the settings
// written here draws every dot where the BDF font has its pixel and keeps
// the BDF advance widths.
#pragma once

#include <optional>

#include "dotmatrix/bdf_file.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_generate.h"

namespace vorn {

class Host;

// The layout of the rows: every character's first row is the row whose
// bottom edge lies Ascent - 1 pixels above the baseline, and the matrix
// reaches Baseline rows below it (the generation's DMFBaseline).
struct BdfRowLayout {
  int Ascent = 0;
  int Baseline = 0;
};

// The settings the file gets: the default grid and dot, no track kern
// (the widths are the BDF advances), the baseline of the layout.
DmfParameters BdfDmfParameters(const BdfRowLayout& layout);

// The document of the font. Glyphs wider than the matrix are left out and
// names a dot matrix file cannot hold (blanks, commas, quotes, PostScript
// delimiters; repeated names) are changed, each said in one message; a
// /.notdef character is added when the font has none. nullopt, with its
// message, when the dots span more rows than the matrix has or no glyph
// is left.
std::optional<DmfDocument> BdfToDmf(const BdfFont& font, Host& host);

}  // namespace vorn
