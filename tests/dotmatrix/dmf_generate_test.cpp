// The generation from dot matrix files: the code text it writes, its
// messages, and the fonts it makes, rendered by FreeType and compared with
// the matrices dot for dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dmf_generation.h"
#include "app/dmf_settings.h"
#include "app/engine_settings.h"
#include "core/font_model.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_generate.h"
#include "dotmatrix/dmf_number.h"
#include "fontfile/new_font.h"
#include "fontfile/pfb_writer.h"
#include "pack/standard_subrs.h"
#include "tests/dotmatrix/dmf_font_support.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// Passes content straight to the text generator, so no DMF file is read from disk. The two paths
// and the program title only turn up in the generated text and the status line, and the tests
// compare them literally.
DmfGenerationText Generate(const std::string& content, const DmfParameters& p, test::ScriptedHost& host) {
  DmfGenerationSource source;
  source.DmfPath = "/x/FONT.DMF";
  source.CodeTextPath = "/tmp/VORNTM1.TXT";
  source.ProgramTitle = "Vorn(TM) - PostScript Type 1 font editor";
  source.StandardSubrTexts = StandardSubrTexts;
  return GenerateDmfCodeTextFrom(content, p, source, host);
}

// Opening lines of the generated text, built from the paths and title set in Generate. A change
// there has to be repeated here, with the CR LF endings.
const char* const Header =
    "% Subrs and CharStrings generated from /x/FONT.DMF\r\n"
    "% by Vorn(TM) - PostScript Type 1 font editor\r\n"
    "% as /tmp/VORNTM1.TXT\r\n\r\n";

// The matrix lines come in double quotes here and bare in later tests, and both forms are
// accepted. The advance of 200 is one column of 100 units plus the default track kern of one
// pixel. The pen moves to x = 88, the dot's lower right corner. The subroutine then draws up, left
// and down, and leaves the pen at x = 0, because closepath does not move the current point in Type
// 1.
TEST(DmfGenerate, OneDotWithTheDefaults) {
  test::ScriptedHost host;
  const DmfGenerationText g = Generate("\"/A\"\r\n\"@\"\r\n", DmfParameters{}, host);
  EXPECT_TRUE(g.Complete);
  EXPECT_EQ(g.Text, std::string(Header) +
                        "Subroutine_00000\r\n 88 vlineto \r\n-88 hlineto \r\n-88 vlineto closepath return\r\n\r\n"
                        "CharString_/A\r\n 0 200 hsbw\r\n 88 hmoveto 0 callsubr\r\n endchar\r\n\r\n");
  EXPECT_EQ(host.status, "Temp file: /tmp/VORNTM1.TXT");
  EXPECT_NE(std::find(host.statusHistory.begin(), host.statusHistory.end(), "Generating chars...   "),
            host.statusHistory.end());
}

// With the default baseline of 3 and a matrix height of at least 4 rows, the first row sits at y =
// 0 and the second at y = -100. The lower dot comes first, at (88, -100). Its subroutine ends at
// (0, -100), so the relative move 88 100 reaches the lower right corner of the upper dot at (88,
// 0).
TEST(DmfGenerate, ColumnsAreScannedBottomUp) {
  test::ScriptedHost host;
  const DmfGenerationText g = Generate("/A\r\n@\r\n@\r\n", DmfParameters{}, host);
  EXPECT_NE(g.Text.find("CharString_/A\r\n 0 200 hsbw\r\n 88 -100 rmoveto 0 callsubr\r\n 88 100 rmoveto 0 callsubr\r\n"
                        " endchar\r\n"),
            std::string::npos)
      << g.Text;
}

// The standard subroutines take numbers 0 to 4, which pushes the dot to 5, and the charstring has
// to call that number instead of 0. The content also ends without a line break, so the last matrix
// row must count without one.
TEST(DmfGenerate, StandardSubroutinesComeFirstAndTheDotIsFive) {
  test::ScriptedHost host;
  DmfParameters p;
  p.IncludeStandardSubroutines = true;
  const DmfGenerationText g = Generate("/A\r\n@", p, host);
  EXPECT_EQ(g.DotSubroutine, 5);
  EXPECT_NE(g.Text.find("Subroutine_00000\r\n 3 0 callothersubr pop pop setcurrentpoint return \r\n\r\n"), std::string::npos);
  EXPECT_NE(g.Text.find("Subroutine_00004\r\n 1 3 callothersubr pop callsubr return \r\n\r\nSubroutine_00005\r\n"),
            std::string::npos);
  EXPECT_NE(g.Text.find(" 88 hmoveto 5 callsubr\r\n"), std::string::npos);
}

TEST(DmfGenerate, MetricsOfTheFirstLine) {
  struct Case {
    const char* dmf;
    double track;
    const char* hsbw;
  };
  // Advances are (width + track kern) * 100 plus the sidebearing. "/A,,5" with track 1 gives 600,
  // and "/A,1.5,5" with track 0 gives 500 + 150 = 650. The product 5.1 * 100 comes out just below
  // 510 in binary floating point, so a plain truncation would yield 509.
  const Case cases[] = {
      {"/A\r\n@@@", 1, " 0 400 hsbw"},        // widest row plus the track kern
      {"/A,,5\r\n@", 1, " 0 600 hsbw"},       // the width given
      {"/A,1.5,5\r\n@", 0, " 150 650 hsbw"},  // the sidebearing moves the advance too
      {"/A,0.004\r\n@", 0, " 0 100 hsbw"},    // below 0.5 unit: 0
      {"/A,,5.1\r\n@", 0, " 0 510 hsbw"},     // decimal products do not lose a unit
      {"/A,,0.005\r\n@@", 0, " 0 200 hsbw"},  // below 0.01: found from the dots
  };
  for (const Case& c : cases) {
    test::ScriptedHost host;
    DmfParameters p;
    p.TrackKernInPixels = c.track;
    const DmfGenerationText g = Generate(c.dmf, p, host);
    // The line breaks on both sides force a match of the whole line, so a longer number that
    // merely contains the expected one does not pass.
    EXPECT_NE(g.Text.find(std::string("\r\n") + c.hsbw + "\r\n"), std::string::npos) << c.dmf << "\n" << g.Text;
  }
}

// Text is the body of the dot subroutine, StartX is where the pen must stand before the call, and
// EndX is how far the call moves the pen horizontally. The charstring needs both to work out the
// relative move to the next dot.
TEST(DmfGenerate, DotShapes) {
  test::ScriptedHost host;
  DmfParameters p;
  p.SlantUnitsPerPixel = 20;
  p.SlantDot = 1;
  // A slant of 20 units per pixel of 100 units, taken over a dot 88 units high, is 17.6 and is
  // rounded to 18. The last side takes the same 18 back, so the outline closes at its lower edge.
  EXPECT_EQ(DmfDotSubroutine(p, host)->Text, "18 88 rlineto \r\n-88 hlineto \r\n-18 -88 rlineto closepath return\r\n");
  // The reset drops the slant, which would otherwise carry over into the ellipse and lemon texts
  // below.
  p = {};
  p.DotType = DmfDotType::Ellipse;
  p.DotWidth = 80;
  p.DotHeight = 40;
  // The ellipse starts at the middle of its bottom edge, (40, 0). The four curves pass through
  // (80, 20), (40, 40) and (0, 20) and return to the start, hence EndX 0. Control points lie a
  // quarter of the width or height away, 20 and 10 here.
  const DmfDotShape e = *DmfDotSubroutine(p, host);
  EXPECT_EQ(e.Text,
            "20 20 10 10 hvcurveto \r\n10 -20 10 -20 vhcurveto \r\n-20 -20 -10 -10 hvcurveto \r\n"
            "-10 20 -10 20 vhcurveto \r\nclosepath return");
  EXPECT_EQ(e.StartX, 40);
  EXPECT_EQ(e.EndX, 0);
  p.DotType = DmfDotType::WeirdLemon;
  // The lemon starts at its lower right corner, (80, 0). It rises to (80, 20), curves to (40, 40),
  // runs left to (0, 40), drops to (0, 20) and curves to (40, 0). The pen thus ends 40 units left
  // of its start, and closepath draws the remaining bottom edge. Quarters are written as
  // divisions, so 40 4 div stands for 10.
  const DmfDotShape l = *DmfDotSubroutine(p, host);
  EXPECT_EQ(l.Text,
            "20 vlineto \r\n40 4 div -80 4 div 40 4 div -80 4 div vhcurveto \r\n-40 hlineto \r\n-20 vlineto \r\n"
            "-40 4 div 80 4 div -40 4 div 80 4 div vhcurveto \r\nclosepath return");
  EXPECT_EQ(l.StartX, 80);
  EXPECT_EQ(l.EndX, -40);
  EXPECT_TRUE(host.messages.empty());
}

// 90 is even but no multiple of 4, and 87 is odd, while the default height of 88 suits both types.
// The standard subroutines are written before the dot is checked, so the returned text is a
// fragment that still holds Subroutine_00004. Complete is what tells a caller not to use it.
TEST(DmfGenerate, DotSizesThatDoNotSuitTheirTypeStopTheGeneration) {
  struct Case {
    DmfDotType type;
    int width;
    const char* message;
  };
  const Case cases[] = {{DmfDotType::Ellipse, 90, "Dot width and dot height must be a multiple of 4"},
                        {DmfDotType::WeirdLemon, 87, "Dot width and dot height must be even numbers"}};
  for (const Case& c : cases) {
    test::ScriptedHost host;
    DmfParameters p;
    p.DotType = c.type;
    p.DotWidth = c.width;
    p.IncludeStandardSubroutines = true;
    const DmfGenerationText g = Generate("/A\r\n@", p, host);
    EXPECT_FALSE(g.Complete);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g.Text.find("Subroutine_00005"), std::string::npos);
    EXPECT_NE(g.Text.find("Subroutine_00004"), std::string::npos);
  }
}

// Font programs read charstring values beyond 16 bits as fractions (FreeType
// drew such a glyph 55 pixels to the left with a wrong advance): a character
// whose width or dots leave the range stops the generation, naming it.
TEST(DmfGenerate, WidthsAndDotsBeyondSixteenBitsStopTheGeneration) {
  struct Case {
    const char* block;
    bool fits;
  };
  const Case cases[] = {
      {"/A,200\r\n@", false},             // sidebearing 60000
      {"/A,,120\r\n@", false},            // advance 36300
      {"/A,100,1\r\n         @", false},  // advance 30600, the dot from 32700 to 33000
      {"/A,100\r\n@", true},              // 30000 .. 30600
      {"/A,100,1\r\n        @", true},    // the dot from 32400 to 32700
  };
  for (const Case& c : cases) {
    test::ScriptedHost host;
    DmfParameters p;
    p.PixelGridWidth = p.PixelGridHeight = 300;
    p.DotWidth = p.DotHeight = 300;
    const DmfGenerationText g = Generate(std::string("/B\r\n@\r\n") + c.block, p, host);
    EXPECT_EQ(g.Complete, c.fits) << c.block;
    if (c.fits) {
      EXPECT_TRUE(host.MessageTexts().empty()) << c.block;
      EXPECT_EQ(g.Characters, 2);
    } else {
      EXPECT_EQ(host.MessageTexts(),
                std::vector<std::string>{"Character /A: its width or a dot's position lies beyond -32768..32767 font "
                                         "units.\n\nUse a smaller grid, sidebearing, width or track kern."})
          << c.block;
      EXPECT_EQ(g.Characters, 1);
      EXPECT_EQ(g.Text.find("CharString_/A"), std::string::npos) << c.block;
    }
  }
}

TEST(DmfGenerate, SettingsAndDroppedBlocksMakeNoCharacters) {
  test::ScriptedHost host;
  // Six characters for the name line and 12 for each row: the loop stops after 508 rows, at 6102
  // characters. A block of that size is left out, and the block after it must still be read.
  std::string big = "/Big\r\n";
  while (big.size() < 6100) big += "@@@@@@@@@@\r\n";
  const DmfGenerationText g =
      Generate("/A\r\n@\r\n[Settings]\r\n/notme = 1\r\nDMFDotType = 0\r\n" + big + "@\r\n/B\r\n@", DmfParameters{}, host);
  EXPECT_EQ(g.Characters, 3);  // /A, /notme (a "/" line starts a block), /B
  EXPECT_EQ(g.Text.find("CharString_/Big"), std::string::npos);
  EXPECT_EQ(g.Text.find("DMFDotType"), std::string::npos);
}

TEST(DmfGenerate, AMissingFileIsSaidInTheStatusLineAndNothingIsImported) {
  test::TempDir dir;
  test::ScriptedHost host;
  FontModel font;
  CreateNewFont(font, host);
  // Counted after CreateNewFont, so a single line brought in by the failed import would show as a
  // difference.
  const std::size_t lines = font.LineCount();
  const CodeTextImport r = GenerateAndImportDmf(font, dir.File("NONE.DMF"), dir.File("CODE.TXT"), host);
  EXPECT_FALSE(r.Done);
  EXPECT_EQ(host.status, "File '" + dir.File("NONE.DMF") + "' not found");
  EXPECT_EQ(font.LineCount(), lines);
}

// ---- Fonts judged by FreeType ----

using test::FreeTypeFace;
using test::GenerateFont;
using test::Rendered;

// Every character of the file rendered at a size where a cell is `scale`
// pixels (the grid a multiple of 1000 / ppem units): every dot fills the
// pixels of its share of the cell at the place the generation puts it, no
// other pixel is set, and the advance is the generated one.
void ExpectDotsAsDrawn(const std::string& dmfText, const std::string& font, const DmfParameters& p, int ppem) {
  const double unitsPerPixel = 1000.0 / ppem;
  FreeTypeFace face(font);
  ASSERT_TRUE(face.Ok());
  const std::vector<std::string> blocks = ReadDmfBlocks(dmfText);
  int height = 4;
  DmfRows rows;
  for (const std::string& b : blocks)
    if (b.front() == '/') height = std::max(height, SplitRows(b, rows).RowCount);
  int checked = 0;
  for (const std::string& b : blocks) {
    if (b.front() != '/') continue;
    const DmfRowMeasure own = SplitRows(b, rows);
    const std::string name = rows[0].substr(1, rows[0].find_last_not_of(' '));
    double left = 0, width = 0;
    if (!rows[DmfMetricsRow].empty()) {
      const std::string rest = rows[DmfMetricsRow].substr(1);
      left = std::atof(rest.c_str());
      const std::size_t comma = rest.find(',');
      if (comma != std::string::npos) width = std::atof(rest.c_str() + comma + 1);
    }
    if (width < 0.01) width = own.WidestRow;
    const int lu = static_cast<int>(std::floor(left * p.PixelGridWidth + 0.5));
    const int wx = static_cast<int>(std::floor((width + p.TrackKernInPixels) * p.PixelGridWidth + lu + 1e-7));
    const std::optional<Rendered> g = face.Render(name, ppem);
    ASSERT_TRUE(g) << name;
    EXPECT_EQ(g->advance, wx) << name;
    // The expected picture: which pixel centres lie inside a dot.
    std::vector<std::pair<int, int>> expected;
    for (int c = 1; c <= own.WidestRow; ++c)
      for (int r = 0; r < height; ++r) {
        if (rows[static_cast<std::size_t>(height - r)][static_cast<std::size_t>(c - 1)] == ' ') continue;
        // An unslanted dot moves right by the slant offset per row (a
        // slanted dot's edges are not axis-parallel).
        const double x0 = lu + (c - 1) * p.PixelGridWidth + r * p.SlantUnitsPerPixel,
                     y0 = (r - p.Baseline) * p.PixelGridHeight;
        for (int py = static_cast<int>(std::floor(y0 / unitsPerPixel)); (py + 0.5) * unitsPerPixel < y0 + p.DotHeight; ++py)
          for (int px = static_cast<int>(std::floor(x0 / unitsPerPixel)); (px + 0.5) * unitsPerPixel < x0 + p.DotWidth;
               ++px)
            if ((px + 0.5) * unitsPerPixel > x0 && (py + 0.5) * unitsPerPixel > y0) expected.emplace_back(px, py);
      }
    int set = 0;
    for (bool b2 : g->pixels) set += b2;
    EXPECT_EQ(set, static_cast<int>(expected.size())) << name;
    for (const auto& [px, py] : expected) EXPECT_TRUE(g->At(px, py)) << name << " pixel " << px << "," << py;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(DmfGeneratedFont, TheSampleShowsEveryDotOfItsMatrices) {
  test::TempDir dir;
  test::ScriptedHost host;
  const std::string sample = test::ReadFileBytes(VORN_SOURCE_DATA_DIR "/SAMPLE.DMF");
  ASSERT_FALSE(sample.empty());
  dir.Write("SAMPLE.DMF", sample);
  const DmfParameters p = ReadDmfSettings(dir.File("SAMPLE.DMF"));
  // Differs from the default of 3, which shows that the settings were read from the sample itself.
  EXPECT_EQ(p.Baseline, 2);
  const std::string font = GenerateFont(dir, "SAMPLE.DMF", host);
  // A cell of 100 units is 5 pixels at 50 pixels per em; the 88-unit dot
  // covers the centres of 4 x 4 of them.
  ExpectDotsAsDrawn(sample, font, p, 50);
  ExpectDotsAsDrawn(sample, font, p, 10);  // one pixel a cell
}

TEST(DmfGeneratedFont, OtherGridsSidebearingsAndBaselines) {
  test::TempDir dir;
  test::ScriptedHost host;
  // Covers a cell that is not square, dots as wide as the cell so that neighbours touch, an empty
  // row inside a matrix, a sidebearing without a width and a width without a sidebearing.
  const std::string dmf =
      "[Settings]\r\nDMFPixelGridWidth = 200\r\nDMFPixelGridHeight = 120\r\nDMFDotWidth = 200\r\nDMFDotHeight = 100\r\n"
      "DMFTrackKernInPixels = 0.5\r\nDMFBaseline = 1\r\n\r\n"
      "\"/A,1.5\"\r\n\" @ @\"\r\n\"@@@@\"\r\n\"\"\r\n\"@  @\"\r\n\r\n"
      "\"/B,,6\"\r\n\"   @\"\r\n\"  @\"\r\n\" @\"\r\n\"@\"\r\n\"@\"\r\n\"@\"\r\n";
  dir.Write("G.DMF", dmf);
  const DmfParameters p = ReadDmfSettings(dir.File("G.DMF"));
  // The expected picture is computed from p as well, so settings that were misread in the same way
  // on both sides would still agree. These checks tie p to the text above.
  ASSERT_EQ(p.PixelGridWidth, 200);
  ASSERT_EQ(p.DotHeight, 100);
  const std::string font = GenerateFont(dir, "G.DMF", host);
  ExpectDotsAsDrawn(dmf, font, p, 50);  // 20 units a pixel: cells of 10 x 6 pixels
}

TEST(DmfGeneratedFont, RowsShiftByTheSlantOffsetAndBaselinesMayBeFractions) {
  test::TempDir dir;
  test::ScriptedHost host;
  const std::string dmf =
      "[Settings]\r\nDMFSlantUnitsPerPixel = -40\r\nDMFSlantDot = 0\r\nDMFBaseline = 2.2\r\n\r\n"
      "\"/A,2\"\r\n\"@@@\"\r\n\" @\"\r\n\"@ @\"\r\n\"  @\"\r\n\"@\"\r\n";
  dir.Write("S.DMF", dmf);
  const DmfParameters p = ReadDmfSettings(dir.File("S.DMF"));
  ASSERT_EQ(p.SlantUnitsPerPixel, -40);
  const std::string font = GenerateFont(dir, "S.DMF", host);
  ExpectDotsAsDrawn(dmf, font, p, 50);  // 20 units a pixel: the slant is 2 pixels a row, the baseline 0.2 of a row
}

// A slanted rectangle dot is a parallelogram: its lower edge at the cell's
// lower left corner, its upper edge shifted right by the dot's slant. Every
// pixel centre inside one is set, every one outside is not (centres within a
// unit of an edge are left to the rasteriser).
TEST(DmfGeneratedFont, SlantedDotsAreParallelogramsInTheirSlantedRows) {
  struct Case {
    int offset;
    double dotSlant;
    double baseline;
  };
  for (const Case& c : {Case{20, 1, 3}, Case{-30, 0.5, 1.5}, Case{45, -1, 0}}) {
    test::TempDir dir;
    test::ScriptedHost host;
    const std::string dmf = "[Settings]\r\nDMFSlantUnitsPerPixel = " + std::to_string(c.offset) +
                            "\r\nDMFSlantDot = " + DmfNumberText(c.dotSlant) + "\r\nDMFBaseline = " +
                            DmfNumberText(c.baseline) + "\r\nDMFDotWidth = 70\r\nDMFDotHeight = 90\r\n\r\n" +
                            "\"/A,1.5\"\r\n\"@ @@\"\r\n\" @\"\r\n\"\"\r\n\"@  @\"\r\n\"@@@@\"\r\n";
    dir.Write("P.DMF", dmf);
    const DmfParameters p = ReadDmfSettings(dir.File("P.DMF"));
    const int s = DmfDotSlant(p);
    ASSERT_NE(s, 0);
    SCOPED_TRACE("slant " + std::to_string(s));
    const std::string font = GenerateFont(dir, "P.DMF", host);
    FreeTypeFace face(font);
    ASSERT_TRUE(face.Ok());
    const std::optional<Rendered> g = face.Render("A", 50);  // 20 units a pixel
    ASSERT_TRUE(g);
    EXPECT_EQ(g->advance, 150 + 500);  // sidebearing 1.5 columns, 4 columns and the track kern of 1
    DmfRows rows;
    SplitRows(ReadDmfBlocks(dmf).at(1), rows);
    const int height = 5;
    // How far inside the dots a point lies (negative: outside), in units.
    auto depth = [&](double x, double y) {
      double best = -1e9;
      for (int col = 1; col <= 4; ++col)
        for (int r = 0; r < height; ++r) {
          if (rows[static_cast<std::size_t>(height - r)][static_cast<std::size_t>(col - 1)] == ' ') continue;
          const double x0 = 150 + (col - 1) * 100 + r * p.SlantUnitsPerPixel, y0 = (r - p.Baseline) * 100;
          const double t = (y - y0) / p.DotHeight, left = x0 + s * t;
          // The slanted sides' distance is measured across, not along x.
          const double across = p.DotHeight / std::hypot(p.DotHeight, s);
          best = std::max(best, std::min({y - y0, y0 + p.DotHeight - y, (x - left) * across,
                                          (left + p.DotWidth - x) * across}));
        }
      return best;
    };
    int inside = 0;
    for (int py = -30; py < 30; ++py)
      for (int px = -10; px < 40; ++px) {
        const double d = depth((px + 0.5) * 20, (py + 0.5) * 20);
        if (d > 1) {
          ++inside;
          EXPECT_TRUE(g->At(px, py)) << px << "," << py;
        } else if (d < -1) {
          EXPECT_FALSE(g->At(px, py)) << px << "," << py;
        }
      }
    EXPECT_GT(inside, 10 * 10);  // ten dots, about 3.5 x 4.5 pixels each
  }
}

TEST(DmfGeneratedFont, TheSamplePrintsInGhostscript) {
  if (std::system("command -v gs >/dev/null 2>&1 && command -v t1ascii >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gs or t1ascii not installed";
  test::TempDir dir;
  test::ScriptedHost host;
  dir.Write("SAMPLE.DMF", test::ReadFileBytes(VORN_SOURCE_DATA_DIR "/SAMPLE.DMF"));
  const std::string font = GenerateFont(dir, "SAMPLE.DMF", host);
  ASSERT_EQ(std::system(("t1ascii '" + font + "' '" + dir.File("font.pfa") + "'").c_str()), 0);
  // "Hello" set at 10 points: its advance is the sum of the generated widths.
  dir.Write("show.ps", "(" + dir.File("font.pfa") +
                           ") run\n/NoName findfont 10 scalefont setfont 0 0 moveto (Hello) show\n"
                           "currentpoint pop 1000 mul round cvi = \n");
  const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER --permit-file-read='" + dir.path() +
                              "/' -sDEVICE=nullpage '" + dir.File("show.ps") + "' > '" + dir.File("gs.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir.Read("gs.txt");
  FreeTypeFace face(font);
  int sum = 0;
  for (const char* name : {"H", "e", "l", "l", "o"}) sum += face.Render(name, 10)->advance;
  EXPECT_EQ(dir.Read("gs.txt"), std::to_string(sum * 10) + "\n");
}

TEST(DmfGeneratedFont, EllipsesAndLemonsStayInsideTheirCells) {
  for (const int type : {1, 2}) {
    test::TempDir dir;
    test::ScriptedHost host;
    const std::string dmf = "[Settings]\r\nDMFDotType = " + std::to_string(type) +
                            "\r\nDMFDotWidth = 80\r\nDMFDotHeight = 80\r\n\r\n\"/A\"\r\n\"@@\"\r\n\"@ @\"\r\n\"@@@\"\r\n";
    dir.Write("E.DMF", dmf);
    const std::string font = GenerateFont(dir, "E.DMF", host);
    FreeTypeFace face(font);
    ASSERT_TRUE(face.Ok());
    const std::optional<Rendered> g = face.Render("A", 100);  // 10 pixels a cell
    ASSERT_TRUE(g);
    DmfRows rows;
    // Block 0 is the settings section and block 1 the character.
    SplitRows(ReadDmfBlocks(dmf).at(1), rows);
    for (int row = 0; row < g->rows; ++row)
      for (int col = 0; col < g->width; ++col) {
        if (!g->pixels[static_cast<std::size_t>(row * g->width + col)]) continue;
        const int px = g->left + col, py = g->top - 1 - row;
        // Division rounds towards zero, so rows below the baseline need floor: py = -16 gives -2,
        // and r = 1 is the third row from the top.
        const int c = px / 10, r = static_cast<int>(std::floor(py / 10.0)) + 3;  // cell column, rows up from the matrix bottom (4 rows, baseline 3)
        ASSERT_GE(px, 0);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4);
        EXPECT_NE(rows[static_cast<std::size_t>(4 - r)][static_cast<std::size_t>(c)], ' ') << type << ": " << px << "," << py;
        EXPECT_LT(px % 10, 8);  // inside the 80-unit dot
        // Adding 30, the depth of the three rows below the baseline, keeps the remainder from
        // being negative.
        EXPECT_LT((py + 30) % 10, 8);
      }
    // The centre of each dot is set.
    EXPECT_TRUE(g->At(4, 4));     // top row (on the baseline), first cell
    // The third cell spans x 20 to 28 and the third row y -20 to -12, so this is the middle of the
    // dot.
    EXPECT_TRUE(g->At(24, -16));  // third row, third cell
    EXPECT_FALSE(g->At(14, -6));  // the gap in the second row
  }
}

TEST(DmfGeneratedFont, TheSamplePassesT1lint) {
  if (std::system("command -v t1lint >/dev/null 2>&1") != 0) GTEST_SKIP() << "t1lint not installed";
  test::TempDir dir;
  test::ScriptedHost host;
  dir.Write("SAMPLE.DMF", test::ReadFileBytes(VORN_SOURCE_DATA_DIR "/SAMPLE.DMF"));
  const std::string font = GenerateFont(dir, "SAMPLE.DMF", host);
  // Both output streams go to the file, and the test wants it empty, so a warning fails even when
  // the exit status is 0.
  const std::string command = "t1lint '" + font + "' > '" + dir.File("lint.txt") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << dir.Read("lint.txt");
  EXPECT_EQ(dir.Read("lint.txt"), "");
}

}  // namespace
}  // namespace vorn
