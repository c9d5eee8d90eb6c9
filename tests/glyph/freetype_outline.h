// The oracle of the outline tests: a glyph as FreeType loads it, unscaled and
// unhinted, reduced to what both sides must agree on: the contours with their
// points (curves with their two control points), and the advance width.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyph/bounding_box.h"
#include "glyph/glyph_sink.h"

namespace vorn::test {

// One contour's points in order: the start, each line's end point, and each
// curve's two control points and end point. Repeated points in a row and a
// last point equal to the first are dropped, so that both sides' ways of
// closing a contour compare equal.
using Contour = std::vector<GlyphPoint>;

struct OutlineSummary {
  double Width = 0;
  std::vector<Contour> Contours;
};

// Drops repeated points and a closing point equal to the start; empty
// contours are removed.
void NormalizeContours(std::vector<Contour>& contours);

class FreeTypeFont {
 public:
  FreeTypeFont();
  ~FreeTypeFont();
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  bool Open(const std::string& path);
  // The glyph of that PostScript name (without "/"); nullopt when FreeType
  // does not have it or cannot load it.
  std::optional<OutlineSummary> Load(const std::string& name);
  // The glyph of the occurrence-th definition of that name (from 0), for
  // fonts that define a name twice: FreeType keeps every definition, each
  // at its own index in the file's order (.notdef moved first), and by name
  // finds the first.
  std::optional<OutlineSummary> Load(const std::string& name, int occurrence);

 private:
  struct State;
  std::optional<OutlineSummary> LoadIndex(unsigned index);
  std::unique_ptr<State> state_;
};

// Records the interpreter's outline in the same form, and the command text
// (with the Subroutines view off it holds the subroutines' text too).
class SummarySink : public GlyphSink {
 public:
  bool WantsText() const override { return true; }
  void BeginSubpath(GlyphPoint start) override {
    summary.Contours.push_back({start});
    onCurve.Include(start);
  }
  void LineTo(GlyphPoint, GlyphPoint to) override {
    Add(to);
    onCurve.Include(to);
  }
  void CurveTo(GlyphPoint, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) override {
    Add(p1);
    Add(p2);
    Add(p3);
    onCurve.Include(p3);
  }
  void ClearCodeText() override { code.clear(); }
  void AppendCodeText(std::string_view text) override { code += text; }

  OutlineSummary summary;
  std::string code;
  // The box of the on-curve points, as the analysis run takes it.
  BoundingBoxSink onCurve;

 private:
  void Add(GlyphPoint p) {
    if (summary.Contours.empty()) summary.Contours.push_back({});
    summary.Contours.back().push_back(p);
  }
};

// How FreeType's whole units relate to the interpreter's real ones.
//
// FreeType (the Adobe engine its Type 1 driver uses) computes in fixed point
// and hands out an unscaled outline in whole font units: each coordinate
// rounded down, the advance width rounded to the nearest unit (a half away
// from zero). The interpreter keeps the reals that Type 1 defines. So:
// where the glyph computes nothing with fractions, both sides hold the same
// whole numbers and must be equal; where it does (div), each of our values
// must round to FreeType's the way FreeType rounds, give or take FreeType's
// fixed-point error, FixedError, around a whole unit.
struct Rounding {
  bool Fractions = false;
  static constexpr double FixedError = 1.0 / 1024;
};

// Empty when the two agree under that rounding; else what differs.
std::string CompareOutlines(const OutlineSummary& ours, const OutlineSummary& theirs, Rounding rounding);

}  // namespace vorn::test
