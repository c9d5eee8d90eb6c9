// The oracle of the outline tests: a glyph as FreeType loads it, unscaled and
// unhinted, reduced to what both sides must agree on: the contours with their
// on-curve points, and the advance width.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyph/glyph_sink.h"

namespace vorn::test {

// One contour's on-curve points in order. Repeated points in a row and a last
// point equal to the first are dropped, so that both sides' ways of closing
// a contour compare equal.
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

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Records the interpreter's outline in the same form.
class SummarySink : public GlyphSink {
 public:
  void BeginSubpath(GlyphPoint start) override { summary.Contours.push_back({start}); }
  void LineTo(GlyphPoint, GlyphPoint to) override { Add(to); }
  void CurveTo(GlyphPoint, GlyphPoint, GlyphPoint, GlyphPoint p3) override { Add(p3); }

  OutlineSummary summary;

 private:
  void Add(GlyphPoint p) {
    if (summary.Contours.empty()) summary.Contours.push_back({});
    summary.Contours.back().push_back(p);
  }
};

// Empty when the two agree within tolerance units; else what differs.
std::string CompareOutlines(const OutlineSummary& ours, const OutlineSummary& theirs, double tolerance);

}  // namespace vorn::test
