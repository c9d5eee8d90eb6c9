#include "tests/glyph/freetype_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <sstream>

namespace vorn::test {

struct FreeTypeFont::State {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

FreeTypeFont::FreeTypeFont() : state_(std::make_unique<State>()) {
  if (FT_Init_FreeType(&state_->library) != 0) state_->library = nullptr;
}

FreeTypeFont::~FreeTypeFont() {
  if (state_->face) FT_Done_Face(state_->face);
  if (state_->library) FT_Done_FreeType(state_->library);
}

bool FreeTypeFont::Open(const std::string& path) {
  if (!state_->library) return false;
  if (state_->face) FT_Done_Face(state_->face);
  state_->face = nullptr;
  return FT_New_Face(state_->library, path.c_str(), 0, &state_->face) == 0;
}

namespace {

GlyphPoint ToPoint(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

int MoveTo(const FT_Vector* to, void* user) {
  static_cast<OutlineSummary*>(user)->Contours.push_back({ToPoint(to)});
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<OutlineSummary*>(user)->Contours.back().push_back(ToPoint(to));
  return 0;
}
int ConicTo(const FT_Vector*, const FT_Vector* to, void* user) { return LineTo(to, user); }
int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) { return LineTo(to, user); }

}  // namespace

std::optional<OutlineSummary> FreeTypeFont::Load(const std::string& name) {
  FT_Face face = state_->face;
  if (!face) return std::nullopt;
  const FT_UInt index = FT_Get_Name_Index(face, name.c_str());
  if (index == 0 && name != ".notdef") return std::nullopt;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return std::nullopt;
  OutlineSummary summary;
  summary.Width = static_cast<double>(face->glyph->metrics.horiAdvance);
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &summary) != 0) return std::nullopt;
  NormalizeContours(summary.Contours);
  return summary;
}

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

std::string CompareOutlines(const OutlineSummary& ours, const OutlineSummary& theirs, double tolerance) {
  std::ostringstream why;
  if (std::abs(ours.Width - theirs.Width) > tolerance)
    why << "width " << ours.Width << " vs " << theirs.Width << "; ";
  if (ours.Contours.size() != theirs.Contours.size()) {
    why << ours.Contours.size() << " contours vs " << theirs.Contours.size();
    return why.str();
  }
  for (std::size_t c = 0; c < ours.Contours.size(); ++c) {
    const Contour& a = ours.Contours[c];
    const Contour& b = theirs.Contours[c];
    if (a.size() != b.size()) {
      why << "contour " << c << ": " << a.size() << " points vs " << b.size();
      return why.str();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::abs(a[i].X - b[i].X) > tolerance || std::abs(a[i].Y - b[i].Y) > tolerance) {
        why << "contour " << c << " point " << i << ": (" << a[i].X << ", " << a[i].Y << ") vs (" << b[i].X << ", "
            << b[i].Y << ")";
        return why.str();
      }
    }
  }
  return why.str();
}

}  // namespace vorn::test
