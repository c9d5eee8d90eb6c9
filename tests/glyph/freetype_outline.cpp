/*
 * Loads glyph outlines through FreeType in font units, turns its drawing callbacks into plain
 * point lists, and compares such a list with one recorded by our own side. Open has to succeed
 * before a Load can yield a glyph; both Loads end in LoadIndex, which decomposes the outline into
 * a summary and normalizes it. CompareOutlines rounds our points as FreeType would, drops the
 * repeats this creates, and then walks both sides in step, stopping at the first contour or point
 * that differs.
 */
#include "tests/glyph/freetype_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <map>
#include <sstream>

namespace vorn::test {

struct FreeTypeFont::State {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Every glyph index of each name, filled at the first repeated name.
  std::map<std::string, std::vector<unsigned>> indices;
};

FreeTypeFont::FreeTypeFont() : state_(std::make_unique<State>()) {
  if (FT_Init_FreeType(&state_->library) != 0) state_->library = nullptr;
}

// The face goes first: FT_Done_FreeType also destroys the faces of its library, so the opposite
// order would release the face twice.
FreeTypeFont::~FreeTypeFont() {
  if (state_->face) FT_Done_Face(state_->face);
  if (state_->library) FT_Done_FreeType(state_->library);
}

bool FreeTypeFont::Open(const std::string& path) {
  if (!state_->library) return false;
  if (state_->face) FT_Done_Face(state_->face);
  // The old face is already released here, so the pointer is cleared before the new open can fail.
  state_->face = nullptr;
  // The indices belong to the old face. Left in place, they would also keep Load from building the
  // new font's map, since it does so only while the map is empty.
  state_->indices.clear();
  return FT_New_Face(state_->library, path.c_str(), 0, &state_->face) == 0;
}

namespace {

GlyphPoint ToPoint(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

int MoveTo(const FT_Vector* to, void* user) {
  // Opens a new contour holding its start point. LineTo appends to the last contour and so needs
  // this call first, which FT_Outline_Decompose makes for each contour.
  static_cast<OutlineSummary*>(user)->Contours.push_back({ToPoint(to)});
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<OutlineSummary*>(user)->Contours.back().push_back(ToPoint(to));
  return 0;
}
// The single control point is stored as it is, not raised to a cubic, so a conic adds two points
// where a cubic adds three.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  LineTo(c, user);
  return LineTo(to, user);
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  LineTo(c1, user);
  LineTo(c2, user);
  return LineTo(to, user);
}

}  // namespace

std::optional<OutlineSummary> FreeTypeFont::Load(const std::string& name) {
  FT_Face face = state_->face;
  if (!face) return std::nullopt;
  const FT_UInt index = FT_Get_Name_Index(face, name.c_str());
  // FreeType answers 0 for an unknown name, and 0 is also the index of .notdef, so only that name
  // may take it as a find.
  if (index == 0 && name != ".notdef") return std::nullopt;
  return LoadIndex(index);
}

std::optional<OutlineSummary> FreeTypeFont::Load(const std::string& name, int occurrence) {
  FT_Face face = state_->face;
  if (!face) return std::nullopt;
  if (occurrence <= 0) return Load(name);
  // Built once per opened face. Indices are added in rising order, so the position in a name's
  // list is its occurrence: a name at glyphs 3 and 9 gives 9 for occurrence 1 and nullopt for 2.
  if (state_->indices.empty()) {
    char glyphName[256];
    for (FT_Long i = 0; i < face->num_glyphs; ++i)
      if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(i), glyphName, sizeof glyphName) == 0)
        state_->indices[glyphName].push_back(static_cast<unsigned>(i));
  }
  const auto found = state_->indices.find(name);
  if (found == state_->indices.end() || found->second.size() <= static_cast<std::size_t>(occurrence))
    return std::nullopt;
  return LoadIndex(found->second[static_cast<std::size_t>(occurrence)]);
}

std::optional<OutlineSummary> FreeTypeFont::LoadIndex(unsigned index) {
  FT_Face face = state_->face;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return std::nullopt;
  OutlineSummary summary;
  summary.Width = static_cast<double>(face->glyph->metrics.horiAdvance);
  // The two zeros are shift and delta: FreeType hands the coordinates over unchanged.
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &summary) != 0) return std::nullopt;
  NormalizeContours(summary.Contours);
  return summary;
}

// Each point is compared with the last one kept, so (0,0) (5,0) (5,0) (0,0) becomes (0,0) (5,0).
// Runs are already collapsed when the end is checked, so removing one closing point is enough. A
// contour of a single point stays.
void NormalizeContours(std::vector<Contour>& contours) {
  std::vector<Contour> out;
  for (const Contour& c : contours) {
    Contour n;
    for (const GlyphPoint& p : c)
      if (n.empty() || !(n.back() == p)) n.push_back(p);
    if (n.size() > 1 && n.back() == n.front()) n.pop_back();
    if (!n.empty()) out.push_back(std::move(n));
  }
  contours = std::move(out);
}

namespace {

// FreeType's rounding of a point coordinate and of the width.
double FloorUnits(double v) { return std::floor(v); }
double NearestUnits(double v) { return std::round(v); }

// Whether FreeType's whole value f is ours, v, as FreeType rounds it.
bool Agrees(double v, double f, Rounding rounding, double (*round)(double)) {
  if (!rounding.Fractions) return v == f;
  // Accepts each whole value that rounding can give within FixedError of v. With FloorUnits,
  // 2.9995 may be 2 or 3, while 2.5 can only be 2.
  return round(v - Rounding::FixedError) <= f && f <= round(v + Rounding::FixedError);
}

// One of our points with the whole point FreeType would make of it.
struct Sample {
  GlyphPoint exact;
  GlyphPoint whole;
};

// Our contours, with the repeats dropped as FreeType's whole points repeat.
std::vector<std::vector<Sample>> OurSamples(const std::vector<Contour>& contours, Rounding rounding) {
  std::vector<std::vector<Sample>> out;
  for (const Contour& c : contours) {
    std::vector<Sample> n;
    for (const GlyphPoint& p : c) {
      // Floors at the upper edge of the tolerance, so 2.9995 counts as 3. This value only decides
      // which points repeat; Agrees still gets the exact one.
      const GlyphPoint whole = rounding.Fractions ? GlyphPoint{std::floor(p.X + Rounding::FixedError),
                                                               std::floor(p.Y + Rounding::FixedError)}
                                                  : p;
      // Points at 10.2 and 10.7 with the same Y both become 10 and leave one sample, which keeps
      // the exact 10.2 of the first.
      if (n.empty() || !(n.back().whole == whole)) n.push_back({p, whole});
    }
    if (n.size() > 1 && n.back().whole == n.front().whole) n.pop_back();
    if (!n.empty()) out.push_back(std::move(n));
  }
  return out;
}

}  // namespace

std::string CompareOutlines(const OutlineSummary& ours, const OutlineSummary& theirs, Rounding rounding) {
  std::ostringstream why;
  if (!Agrees(ours.Width, theirs.Width, rounding, NearestUnits))
    why << "width " << ours.Width << " vs " << theirs.Width << "; ";
  const auto samples = OurSamples(ours.Contours, rounding);
  // Checked before the loop, which uses one index for both sides. A width difference does not
  // return, so it can stand in front of this message.
  if (samples.size() != theirs.Contours.size()) {
    why << samples.size() << " contours vs " << theirs.Contours.size();
    return why.str();
  }
  for (std::size_t c = 0; c < samples.size(); ++c) {
    const std::vector<Sample>& a = samples[c];
    const Contour& b = theirs.Contours[c];
    if (a.size() != b.size()) {
      why << "contour " << c << ": " << a.size() << " points vs " << b.size();
      return why.str();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Agrees(a[i].exact.X, b[i].X, rounding, FloorUnits) || !Agrees(a[i].exact.Y, b[i].Y, rounding, FloorUnits)) {
        why << "contour " << c << " point " << i << ": (" << a[i].exact.X << ", " << a[i].exact.Y << ") vs (" << b[i].X
            << ", " << b[i].Y << ")";
        return why.str();
      }
    }
  }
  return why.str();
}

}  // namespace vorn::test
