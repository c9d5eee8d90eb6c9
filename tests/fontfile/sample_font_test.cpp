// The bundled sample font, data/sample/VornTM-TestFont.pfb: the new font
// with alignment zones and a few block capitals, built here through the program's own paths
// (the template, InsertRecords, the codec and the writer). The test checks
// that the committed file is this font and that other readers accept it.
// To build the file again: VORN_WRITE_SAMPLE_FONT=path fontfile_tests
// --gtest_filter='SampleFont*'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/insert_records.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "fontfile/new_font.h"
#include "fontfile/pfb_writer.h"
#include "tests/fontfile/writer_test_support.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

struct Point {
  int x, y;
};
// A closed contour; a point with curve set ends a curve whose two control
// points are the entries before it marked control.
struct Node {
  Point p;
  // Control nodes come in pairs before the node that ends their curve. A node with this unset and
  // no controls before it ends a straight line; the first node of a contour is its starting point.
  bool control = false;
};
using Contour = std::vector<Node>;

struct Glyph {
  // Includes the leading "/", since the name goes as it is into the record for InsertRecords.
  const char* name;
  int width;
  std::vector<Contour> contours;
};

// The first point is not repeated at the end; the closepath that GlyphText writes draws the last
// side.
Contour Polygon(std::initializer_list<Point> points) {
  Contour c;
  for (const Point& p : points) c.push_back({p, false});
  return c;
}

// An ellipse of four curves, counter-clockwise (outer) or clockwise (hole).
Contour Ellipse(int cx, int cy, int rx, int ry, bool counterClockwise) {
  const double k = 0.5523;
  // Distance of the control points from the on-curve points, so that each quarter is close to a
  // true ellipse. For the outer contour of /O, rx 250 gives 138 and ry 350 gives 193.
  const int kx = static_cast<int>(std::lround(rx * k)), ky = static_cast<int>(std::lround(ry * k));
  Contour c;
  const auto add = [&](int x, int y, bool control) { c.push_back({{x, y}, control}); };
  if (counterClockwise) {
    // Both directions start at the bottom and come back to it, so the last node repeats the first
    // and closepath has nothing left to draw. On-curve points lie at the four extremes and the
    // controls stay within them, so the nodes give the exact bounding box.
    add(cx, cy - ry, false);
    add(cx + kx, cy - ry, true), add(cx + rx, cy - ky, true), add(cx + rx, cy, false);
    add(cx + rx, cy + ky, true), add(cx + kx, cy + ry, true), add(cx, cy + ry, false);
    add(cx - kx, cy + ry, true), add(cx - rx, cy + ky, true), add(cx - rx, cy, false);
    add(cx - rx, cy - ky, true), add(cx - kx, cy - ry, true), add(cx, cy - ry, false);
  } else {
    add(cx, cy - ry, false);
    add(cx - kx, cy - ry, true), add(cx - rx, cy - ky, true), add(cx - rx, cy, false);
    add(cx - rx, cy + ky, true), add(cx - kx, cy + ry, true), add(cx, cy + ry, false);
    add(cx + kx, cy + ry, true), add(cx + rx, cy + ky, true), add(cx + rx, cy, false);
    add(cx + rx, cy - ky, true), add(cx + kx, cy - ry, true), add(cx, cy - ry, false);
  }
  return c;
}

// Outer contours run counter-clockwise, holes clockwise, as the Type 1
// format asks.
std::vector<Glyph> SampleGlyphs() {
  // These 17 glyphs join the two of the new font. The space has a width but no contour; /A, /O and
  // /R have a second contour as their hole.
  return {
      {"/space", 300, {}},
      {"/hyphen", 400, {Polygon({{50, 300}, {350, 300}, {350, 400}, {50, 400}})}},
      {"/A", 550,
       {Polygon({{0, 0}, {100, 0}, {160, 200}, {390, 200}, {450, 0}, {550, 0}, {325, 700}, {225, 700}}),
        Polygon({{190, 300}, {275, 580}, {360, 300}})}},
      {"/E", 500,
       {Polygon({{50, 0}, {450, 0}, {450, 100}, {150, 100}, {150, 300}, {400, 300}, {400, 400}, {150, 400},
                 {150, 600}, {450, 600}, {450, 700}, {50, 700}})}},
      {"/F", 500,
       {Polygon({{50, 0}, {150, 0}, {150, 300}, {400, 300}, {400, 400}, {150, 400}, {150, 600}, {450, 600},
                 {450, 700}, {50, 700}})}},
      {"/H", 550,
       {Polygon({{50, 0}, {150, 0}, {150, 300}, {400, 300}, {400, 0}, {500, 0}, {500, 700}, {400, 700},
                 {400, 400}, {150, 400}, {150, 700}, {50, 700}})}},
      {"/I", 200, {Polygon({{50, 0}, {150, 0}, {150, 700}, {50, 700}})}},
      {"/K", 550,
       {Polygon({{50, 0}, {150, 0}, {150, 300}, {400, 0}, {530, 0}, {230, 360}, {500, 700}, {380, 700},
                 {150, 420}, {150, 700}, {50, 700}})}},
      {"/L", 500, {Polygon({{50, 0}, {450, 0}, {450, 100}, {150, 100}, {150, 700}, {50, 700}})}},
      {"/M", 550,
       {Polygon({{50, 0}, {150, 0}, {150, 500}, {275, 250}, {400, 500}, {400, 0}, {500, 0}, {500, 700},
                 {400, 700}, {275, 450}, {150, 700}, {50, 700}})}},
      {"/N", 550,
       {Polygon({{50, 0}, {150, 0}, {150, 500}, {400, 0}, {500, 0}, {500, 700}, {400, 700}, {400, 200},
                 {150, 700}, {50, 700}})}},
      {"/O", 600, {Ellipse(300, 350, 250, 350, true), Ellipse(300, 350, 150, 250, false)}},
      {"/R", 550,
       {Polygon({{50, 0}, {150, 0}, {150, 300}, {280, 300}, {400, 0}, {510, 0}, {380, 320}, {470, 380},
                 {470, 640}, {410, 700}, {50, 700}}),
        Polygon({{150, 400}, {150, 600}, {370, 600}, {370, 400}})}},
      {"/S", 500,
       {Polygon({{50, 0}, {450, 0}, {450, 400}, {150, 400}, {150, 600}, {450, 600}, {450, 700}, {50, 700},
                 {50, 300}, {350, 300}, {350, 100}, {50, 100}})}},
      {"/T", 600,
       {Polygon({{250, 0}, {350, 0}, {350, 600}, {550, 600}, {550, 700}, {50, 700}, {50, 600}, {250, 600}})}},
      {"/V", 550,
       {Polygon({{200, 0}, {350, 0}, {550, 700}, {450, 700}, {275, 100}, {100, 700}, {0, 700}})}},
      {"/Z", 550,
       {Polygon({{50, 0}, {500, 0}, {500, 100}, {180, 100}, {500, 600}, {500, 700}, {50, 700}, {50, 600},
                 {370, 600}, {50, 100}})}},
  };
}

// The charstring text of a glyph: relative moves, lines and curves from the
// origin that hsbw sets.
std::string GlyphText(const Glyph& glyph) {
  // The left sidebearing is 0, so the coordinates in the table count from the glyph origin.
  // /hyphen becomes "0 400 hsbw 50 300 rmoveto 300 0 rlineto 0 100 rlineto -300 0 rlineto
  // closepath endchar", and /space just "0 300 hsbw endchar".
  std::string text = "0 " + std::to_string(glyph.width) + " hsbw ";
  Point at{0, 0};
  for (const Contour& contour : glyph.contours) {
    // In a charstring closepath leaves the current point where it was, so the move to the next
    // contour counts from the last node drawn. In /A the outer contour ends at 225 700 and the
    // hole starts at 190 300, which gives "-35 -400 rmoveto".
    text += std::to_string(contour[0].p.x - at.x) + " " + std::to_string(contour[0].p.y - at.y) + " rmoveto ";
    at = contour[0].p;
    std::vector<Point> controls;
    for (std::size_t i = 1; i < contour.size(); ++i) {
      const Node& n = contour[i];
      if (n.control) {
        controls.push_back(n.p);
        continue;
      }
      // Each pair of rrcurveto is relative to the point before it: first control, second control,
      // end. The first curve of /O runs from 300 0 by way of 438 0 and 550 157 to 550 350 and is
      // written "138 0 112 157 0 193 rrcurveto".
      if (controls.size() == 2) {
        text += std::to_string(controls[0].x - at.x) + " " + std::to_string(controls[0].y - at.y) + " " +
                std::to_string(controls[1].x - controls[0].x) + " " + std::to_string(controls[1].y - controls[0].y) +
                " " + std::to_string(n.p.x - controls[1].x) + " " + std::to_string(n.p.y - controls[1].y) +
                " rrcurveto ";
      } else {
        text += std::to_string(n.p.x - at.x) + " " + std::to_string(n.p.y - at.y) + " rlineto ";
      }
      controls.clear();
      // Moves only at end points. Control nodes leave it alone, because the first control's offset
      // is taken from the start of the curve.
      at = n.p;
    }
    text += "closepath ";
  }
  return text + "endchar";
}

// The sample font, built through the program's own paths.
void BuildSampleFont(FontModel& model, Host& host) {
  CreateNewFont(model, host);
  // A fixed date, because the built listing is compared line by line with the bundled file and has
  // to come out the same on every run. The plain indexes here are positions in the fresh template,
  // so these edits come before the first insertion shifts later lines.
  model.FontListing[2].Text = "%%CreationDate: Thu Dec 18 0:00:00 2025";
  model.SetHeaderLine(model.FontNameLine, HeaderKey::FontName, "/FontName /VornTM-TestFont def");
  model.SetHeaderLine(model.FullNameLine, HeaderKey::FullName, "/FullName (VornTM Test Font) readonly def");
  // The dictionary size has to leave room for the /Notice entry inserted below.
  model.FontListing[5].Text = "/FontInfo 9 dict dup begin";
  model.FontListing[8].Text = "/FamilyName (VornTM Test Font) readonly def";
  InsertRecords(model, host, 6, "Textline /Notice (Sample font of Vorn(TM) - PostScript Type 1 font editor) readonly def\r\n");
  // Beyond the template: alignment zones for the capitals.
  for (int i = model.FontNameLine; i < model.SubrsLine; ++i)
    if (model.LineText(i) == "/BlueValues [] def") model.FontListing[static_cast<std::size_t>(i)].Text = "/BlueValues [-10 0 700 710] def";
  const auto encode = [&](std::string text) { return EncodeCharString(text, 0, 0, host).Body; };
  // Replaces the body of /period: sidebearing 50, width 300, with the outline taken from
  // subroutine 0.
  model.CharStringBodies[0] = encode("50 300 hsbw 0 callsubr endchar");

  // The box starts at the origin and only grows, so it contains 0 0 even if no glyph touches it.
  // Only the glyphs of the table count, not /period.
  int llx = 0, lly = 0, urx = 0, ury = 0;
  for (const Glyph& glyph : SampleGlyphs()) {
    std::string text = GlyphText(glyph);
    const CharStringEncoding encoded = EncodeCharString(text, 0, 0, host);
    ASSERT_TRUE(encoded.Ok) << glyph.name;
    // The position is read again for each glyph, so that each one goes in behind the last
    // charstring and the table's order is kept.
    const InsertResult result = InsertRecords(model, host, model.LastCharStringLine + 1,
                                              std::string("CharString ") + glyph.name + " " + ToHex(encoded.Body) + "\r\n");
    ASSERT_EQ(result.Inserted, 1) << glyph.name;
    for (const Contour& c : glyph.contours)
      for (const Node& n : c) {
        llx = std::min(llx, n.p.x), lly = std::min(lly, n.p.y);
        urx = std::max(urx, n.p.x), ury = std::max(ury, n.p.y);
      }
  }
  model.FontListing[static_cast<std::size_t>(model.FontBBoxLine)].Text =
      "/FontBBox {" + std::to_string(llx) + " " + std::to_string(lly) + " " + std::to_string(urx) + " " +
      std::to_string(ury) + "} readonly def";
  // The edit above changed only the listing's text; this brings the parsed FontBBox numbers in
  // line with it.
  model.ParseFontBBox();
  model.FontChanged = 0;
}

const std::string& BundledFont() {
  static const std::string path = std::string(VORN_SOURCE_DATA_DIR) + "/sample/VornTM-TestFont.pfb";
  return path;
}

class SampleFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSampleFont(built, host);
    // An empty variable counts as unset. The file is written before the test body runs, so if the
    // target is the bundled path, the tests already check the new file.
    if (const char* target = std::getenv("VORN_WRITE_SAMPLE_FONT"); target && *target) {
      ASSERT_TRUE(WriteFont(built, TestSettings(), host, target));
    }
  }
  ScriptedHost host;
  FontModel built;
  TempDir dir;
};

TEST_F(SampleFontTest, BuildsWithoutAMessage) {
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(built.LineText(0), "%!FontType1-1.0: VornTM-TestFont 001.000");
  // 17 glyphs from the table plus /period and /.notdef.
  EXPECT_EQ(built.CharStringCount, 19);
  EXPECT_EQ(built.FontBBox, (std::array<int16_t, 4>{0, 0, 550, 700}));
}

TEST_F(SampleFontTest, TheBundledFileIsThisFont) {
  ASSERT_TRUE(std::filesystem::exists(BundledFont()));
  FontModel bundled;
  ScriptedHost h;
  ASSERT_TRUE(ReadFontFile(BundledFont(), bundled, h));
  EXPECT_TRUE(h.messages.empty());
  // Must stop the test on a difference, since the loop below uses the built font's count to index
  // both listings.
  ASSERT_EQ(bundled.LineCount(), built.LineCount());
  for (int i = 0; i < built.LineCount(); ++i) EXPECT_EQ(bundled.LineText(i), built.LineText(i)) << i;
  for (int k = 0; k < built.CharStringCount; ++k)
    EXPECT_EQ(bundled.CharStringBodies[static_cast<std::size_t>(k)], built.CharStringBodies[static_cast<std::size_t>(k)])
        << built.LineText(built.CharStringsLine + 1 + k);
  EXPECT_EQ(bundled.SubrBodies[0], built.SubrBodies[0]);
}

TEST_F(SampleFontTest, AStrictCheckerFindsNothing) {
  if (!HaveProgram("t1lint")) GTEST_SKIP() << "t1lint (lcdf-typetools) missing";
  std::string output;
  EXPECT_EQ(RunProgram({"t1lint", BundledFont()}, &output), 0) << output;
  // Even a warning with exit status 0 fails, as the output has to be empty.
  EXPECT_EQ(output, "");
}

TEST_F(SampleFontTest, FreeTypeLoadsEveryGlyphWithItsWidth) {
  if (!HaveFreeType()) GTEST_SKIP() << "built without FreeType";
  std::string error;
  const auto face = LoadWithFreeType(BundledFont(), &error);
  ASSERT_TRUE(face) << error;
  EXPECT_EQ(face->PostScriptName, "VornTM-TestFont");
  EXPECT_EQ(face->FamilyName, "VornTM Test Font");
  ASSERT_EQ(face->GlyphCount, 19);
  for (const Glyph& glyph : SampleGlyphs()) {
    // Looks glyphs up by name, so their order in the face does not matter. FreeType's names have
    // no slash, hence the one added here.
    const auto it = std::find_if(face->Glyphs.begin(), face->Glyphs.end(),
                                 [&](const GlyphShape& g) { return "/" + g.Name == glyph.name; });
    ASSERT_NE(it, face->Glyphs.end()) << glyph.name;
    EXPECT_EQ(it->Advance, glyph.width) << glyph.name;
    EXPECT_EQ(it->ContourEnds.size(), glyph.contours.size()) << glyph.name;
  }
}

TEST_F(SampleFontTest, GhostscriptSetsATestLineInIt) {
  if (!HaveProgram("gs") || !HaveProgram("t1ascii")) GTEST_SKIP() << "gs or t1ascii missing";
  // Ghostscript gets the font as PFA text, so that the program can simply run the file.
  ASSERT_EQ(RunProgram({"t1ascii", BundledFont(), dir.File("font.pfa")}), 0);
  // The advance of the line is the sum of the widths: V O R N space T M.
  dir.Write("line.ps", "(" + dir.File("font.pfa") + ") run\n"
            "/VornTM-TestFont findfont 10 scalefont setfont 0 0 moveto (VORN TM) show\n"
            "currentpoint pop 37 sub abs 0.01 gt { (wrong advance) = } if (done) =\n");
  std::string output;
  EXPECT_EQ(RunGhostscript(dir.File("line.ps"), dir.path(), &output), 0) << output;
  // The widths add up to 550 + 600 + 550 + 550 + 300 + 600 + 550 = 3700 units, which is 37 at size
  // 10. The 0.01 leaves room for rounding in real arithmetic.
  EXPECT_EQ(output, "done\n");
}

}  // namespace
}  // namespace vorn::test
