// BDF fonts: the reader and its messages, the conversion into a dot matrix
// file, and the fonts generated from converted files, rendered by FreeType
// and compared with the BDF bitmaps pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/dmf_settings.h"
#include "dotmatrix/bdf_file.h"
#include "dotmatrix/bdf_to_dmf.h"
#include "dotmatrix/dmf_file.h"
#include "tests/dotmatrix/dmf_font_support.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// A glyph of a BDF fixture: its rows drawn with "#" for a set pixel.
struct GlyphSpec {
  // The name is written to STARTCHAR as it stands, so it may hold characters that the converter
  // has to remove.
  std::string name;
  // Horizontal advance in pixels, written as DWIDTH; it is independent of the width of the rows.
  int advance;
  // Position of the bitmap's lower left corner relative to the origin, as in BBX. A negative
  // offsetY puts rows below the baseline.
  int offsetX, offsetY;
  std::vector<std::string> rows;  // top row first, all of one width
};

// Packs a drawn row into BDF hexadecimal, eight pixels to a byte with the leftmost pixel in the
// highest bit. "#   #" becomes 10001000, which is "88"; the cells missing from the last byte count
// as 0.
std::string Hex(const std::string& row) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  // Rounds up to whole bytes: 5 pixels take 1 byte, 9 take 2, and an empty row takes none.
  const std::size_t bytes = (row.size() + 7) / 8;
  for (std::size_t b = 0; b < bytes; ++b) {
    int value = 0;
    // The length test comes first, so the padding bits never read past the end of the row.
    for (std::size_t i = 0; i < 8; ++i) value = value * 2 + (b * 8 + i < row.size() && row[b * 8 + i] == '#');
    hex += digits[value >> 4];
    hex += digits[value & 15];
  }
  return hex;
}

// Builds a complete BDF file around the glyphs. Only the ascent, descent, glyph count and glyph
// data vary; the font's bounding box is fixed and does not follow the glyphs.
std::string BdfText(const std::vector<GlyphSpec>& glyphs, int ascent = 8, int descent = 2) {
  std::string text =
      "STARTFONT 2.1\nFONT -test-fixture\nSIZE 10 75 75\nFONTBOUNDINGBOX 8 10 0 -2\nSTARTPROPERTIES 2\n"
      "FONT_ASCENT " + std::to_string(ascent) + "\nFONT_DESCENT " + std::to_string(descent) +
      "\nENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
  // Codes are handed out in list order from 32, so the glyph at index 3 gets 35 whatever its name
  // is.
  int code = 32;
  for (const GlyphSpec& g : glyphs) {
    // A glyph without rows has no first row to measure and is written with a 0 x 0 box and an
    // empty bitmap.
    const int width = g.rows.empty() ? 0 : static_cast<int>(g.rows[0].size());
    text += "STARTCHAR " + g.name + "\nENCODING " + std::to_string(code++) + "\nSWIDTH 500 0\nDWIDTH " +
            std::to_string(g.advance) + " 0\nBBX " + std::to_string(width) + " " + std::to_string(g.rows.size()) + " " +
            std::to_string(g.offsetX) + " " + std::to_string(g.offsetY) + "\nBITMAP\n";
    for (const std::string& row : g.rows) text += Hex(row) + "\n";
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// A proportional font with descenders, a glyph left of its origin, a
// zero-width mark, a glyph reaching past its advance and a blank space.
const std::vector<GlyphSpec>& Fixture() {
  // The order matters: the reader's test finds "j" at index 3 and expects code 35. The list is
  // static, so the returned reference stays valid.
  static const std::vector<GlyphSpec> glyphs = {
      {"space", 4, 0, 0, {}},
      {"A", 6, 0, 0, {" ### ", "#   #", "#####", "#   #", "#   #"}},
      {"g", 5, 0, -2, {" ###", "#  #", " ###", "   #", "### "}},
      {"j", 3, -1, -2, {"  #", "   ", "  #", "  #", "  #", "## "}},
      {"acutecomb", 0, -3, 6, {" #", "# "}},
      {"f", 3, 0, 0, {"  ##", " #  ", "### ", " #  ", " #  "}},
      {"dot", 2, 1, 7, {"#"}},
  };
  return glyphs;
}

std::optional<BdfFont> Read(const std::string& text, test::ScriptedHost& host) { return ReadBdfText(text, host); }

TEST(BdfFile, ReadsEveryGlyphWithItsMetricsAndBitmap) {
  test::ScriptedHost host;
  const std::optional<BdfFont> font = Read(BdfText(Fixture()), host);
  // An assertion, since the font is dereferenced below; on failure it prints the messages the
  // reader gave.
  ASSERT_TRUE(font) << ::testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(font->Ascent, 8);
  EXPECT_EQ(font->Descent, 2);
  ASSERT_EQ(font->Glyphs.size(), Fixture().size());
  const BdfGlyph& j = font->Glyphs[3];
  EXPECT_EQ(j.Name, "j");
  EXPECT_EQ(j.Encoding, 35);
  EXPECT_EQ(j.Advance, 3);
  EXPECT_EQ(j.Width, 3);
  EXPECT_EQ(j.Height, 6);
  EXPECT_EQ(j.OffsetX, -1);
  EXPECT_EQ(j.OffsetY, -2);
  // Dot takes the column first and then the row, with row 0 at the top. The top row of "j" is "
  // #" and its last is "## ", hence (2, 0) and (0, 5).
  EXPECT_TRUE(j.Dot(2, 0));
  EXPECT_FALSE(j.Dot(1, 0));
  EXPECT_TRUE(j.Dot(0, 5));
  EXPECT_TRUE(host.messages.empty());
}

TEST(BdfFile, AcceptsAByteOrderMarkCrLfCommentsBlankAndPaddedRowsAndFontWideMetrics) {
  test::ScriptedHost host;
  // The glyph has neither DWIDTH nor BBX and must take the font's. Its box is 4 dots wide, so only
  // the first hexadecimal digit of a row counts: 9 is 1001 and 6 is 0110. The blank line between
  // the rows is not a row, and lower-case digits and surrounding spaces are accepted.
  const std::string text =
      "\xEF\xBB\xBF\r\nCOMMENT made by hand\r\nSTARTFONT 2.2\r\nFONTBOUNDINGBOX 4 2 0 0\r\nDWIDTH 5 0\r\nCHARS 1\r\n"
      "STARTCHAR a b\r\nENCODING -1 97\r\nBITMAP\r\n90000000\r\n\r\n  6f  \r\nENDCHAR\r\nENDFONT\r\n";
  const std::optional<BdfFont> font = Read(text, host);
  ASSERT_TRUE(font) << ::testing::PrintToString(host.MessageTexts());
  const BdfGlyph& g = font->Glyphs.at(0);
  EXPECT_EQ(g.Name, "a b");
  EXPECT_EQ(g.Encoding, -1);
  EXPECT_EQ(g.Advance, 5);  // the font's DWIDTH
  EXPECT_EQ(g.Width, 4);    // the font's box
  EXPECT_TRUE(g.Dot(0, 0) && g.Dot(3, 0) && !g.Dot(1, 0));
  EXPECT_TRUE(!g.Dot(0, 1) && g.Dot(1, 1) && g.Dot(2, 1) && !g.Dot(3, 1));
}

TEST(BdfFile, DamagedFilesGetAMessageWithTheirLine) {
  const std::string head = "STARTFONT 2.1\nCHARS 1\nSTARTCHAR A\nDWIDTH 4 0\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "BDF line 1: not a BDF font (it must begin with STARTFONT)"},
      {"STARTFONT 2.1\n", "BDF line 1: the file ends inside a glyph or before ENDFONT"},
      {"FONT x\n", "BDF line 1: not a BDF font (it must begin with STARTFONT)"},
      {"\x89PNG\r\n", "BDF line 1: not a BDF font (it must begin with STARTFONT)"},
      {head + "BBX 4 1 0 0\nBITMAP\nF0\nENDCHAR\n", "BDF line 8: the file ends inside a glyph or before ENDFONT"},
      {head + "BBX 4 1 0 0\nBITMAP\nF0\n", "BDF line 7: the file ends inside a glyph or before ENDFONT"},
      {head + "BBX 4 x 0 0\n", "BDF line 5: a number is missing or out of range"},
      {head + "BBX 4 -1 0 0\n", "BDF line 5: a number is missing or out of range"},
      // The font's box stands in for a glyph's BBX, so it must not be negative either.
      {"STARTFONT 2.1\nFONTBOUNDINGBOX 9 -2 0 0\n", "BDF line 2: a number is missing or out of range"},
      {"STARTFONT 2.1\nFONTBOUNDINGBOX -9 2 0 0\n", "BDF line 2: a number is missing or out of range"},
      {head + "BBX 4 1 0 99999\n", "BDF line 5: a number is missing or out of range"},
      {head + "ENCODING 1114112\n", "BDF line 5: a number is missing or out of range"},
      {head + "BBX 2000 1 0 0\nBITMAP\n", "BDF line 6: the bitmap is larger than 1024 x 1024 dots"},
      {head + "BBX 12 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n", "BDF line 7: a bitmap row that is not hexadecimal or too short"},
      {head + "BBX 4 1 0 0\nBITMAP\nG0\nENDCHAR\nENDFONT\n", "BDF line 7: a bitmap row that is not hexadecimal or too short"},
      {head + "BBX 4 2 0 0\nBITMAP\nF0\nENDCHAR\nENDFONT\n", "BDF line 8: the bitmap's rows do not match its BBX height"},
      {head + "BBX 4 1 0 0\nBITMAP\nF0\nF0\nENDCHAR\nENDFONT\n", "BDF line 8: the bitmap's rows do not match its BBX height"},
      {head + "BITMAP\n", "BDF line 5: a glyph without BBX"},
      {"STARTFONT 2.1\nSTARTCHAR A\nBBX 1 1 0 0\nBITMAP\n", "BDF line 4: a glyph without DWIDTH"},
      {head + "STARTCHAR B\n", "BDF line 5: unexpected keyword"},
      {"STARTFONT 2.1\nENDCHAR\n", "BDF line 2: unexpected keyword"},
      {"STARTFONT 2.1\nSTARTPROPERTIES 1\nFONT_ASCENT many\n", "BDF line 3: a number is missing or out of range"},
      {"STARTFONT 2.1\nSTARTCHAR " + std::string(201, 'n') + "\n", "BDF line 2: a glyph name longer than 200 characters"},
  };
  for (const Case& c : cases) {
    test::ScriptedHost host;
    EXPECT_FALSE(Read(c.text, host)) << c.text;
    // Comparing the whole list also proves that reading stops at the first error, without further
    // messages.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{c.message}) << c.text;
  }
}

TEST(BdfFile, AMissingFileIsSaid) {
  test::TempDir dir;
  test::ScriptedHost host;
  EXPECT_FALSE(ReadBdfFile(dir.File("none.bdf"), host));
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"File '" + dir.File("none.bdf") + "' not found"});
}

// Runs a fixture through the reader and the converter. The function returns a value and so cannot
// use ASSERT; after a failure it records the error and returns an empty document for the caller to
// go on with.
DmfDocument Convert(const std::vector<GlyphSpec>& glyphs, test::ScriptedHost& host, int ascent = 8) {
  const std::optional<BdfFont> font = Read(BdfText(glyphs, ascent), host);
  EXPECT_TRUE(font);
  const std::optional<DmfDocument> document = font ? BdfToDmf(*font, host) : std::nullopt;
  EXPECT_TRUE(document) << ::testing::PrintToString(host.MessageTexts());
  return document.value_or(DmfDocument{});
}

// Returns the first character with that name, slash included, or nullptr. The pointer leads into
// document.Chars, so the document must outlive it.
const DmfChar* Find(const DmfDocument& document, const std::string& name) {
  for (const DmfChar& ch : document.Chars)
    if (ch.Name == name) return &ch;
  return nullptr;
}

TEST(BdfToDmf, RowsStartAtTheFontsTopAndTheBaselineIsTheLowestPixel) {
  test::ScriptedHost host;
  const DmfDocument d = Convert(Fixture(), host);
  EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.MessageTexts());
  // FONT_ASCENT 8 is the top; "g" and "j" reach 2 rows below the baseline.
  EXPECT_EQ(d.SettingsText,
            "[Settings]\r\nDMFPixelGridWidth = 100\r\nDMFPixelGridHeight = 100\r\nDMFDotWidth = 88\r\n"
            "DMFDotHeight = 88\r\nDMFTrackKernInPixels = 0\r\nDMFBaseline = 2\r\nDMFIncludeStandardSubroutines = 0\r\n"
            "DMFSlantUnitsPerPixel = 0\r\nDMFSlantDot = 0\r\nDMFDotType = 0");
  struct Expected {
    const char* name;
    const char* block;
  };
  // A block holds the name, sidebearing and width, then the rows from the font's top with trailing
  // blanks cut off. "A" is 5 rows high on the baseline, so 8 - 5 = 3 blank rows precede it. "j"
  // starts 4 rows above the baseline and gets 4. Its width is counted from its leftmost pixel:
  // advance 3 minus offset -1 is 4. An offset of 0 leaves the sidebearing field empty.
  const Expected cases[] = {
      {"/space", "/space,,4"},
      {"/A", "/A,,6\r\n\r\n\r\n\r\n @@@\r\n@   @\r\n@@@@@\r\n@   @\r\n@   @"},
      // the sidebearing at the leftmost pixel, the width counted from it
      {"/j", "/j,-1,4\r\n\r\n\r\n\r\n\r\n  @\r\n\r\n  @\r\n  @\r\n  @\r\n@@"},
      // a zero-width mark left of its origin: the width from its first column
      {"/acutecomb", "/acutecomb,-3,3\r\n @\r\n@"},
      {"/f", "/f,,3\r\n\r\n\r\n\r\n  @@\r\n @\r\n@@@\r\n @\r\n @"},
      {"/dot", "/dot,1,1\r\n@"},
      {"/.notdef", "/.notdef"},
  };
  for (const Expected& e : cases) {
    const DmfChar* ch = Find(d, e.name);
    ASSERT_NE(ch, nullptr) << e.name;
    EXPECT_EQ(ch->Block, e.block) << e.name;
  }
  // The fixture has no .notdef; the converter adds an empty one after the font's own glyphs.
  EXPECT_EQ(d.Chars.back().Name, "/.notdef");
}

TEST(BdfToDmf, WidthsThatWouldBeFoundFromTheDotsGetBlankColumnsInFront) {
  test::ScriptedHost host;
  // Advance 0 at the origin, and a glyph beginning right of its advance.
  const DmfDocument d = Convert({{"mark", 0, 0, 0, {"##"}}, {"late", 2, 3, 0, {"#"}}, {"empty", 0, 0, 0, {}}}, host);
  // The advance counted from the first dot would be 0, so one blank column goes in front: the
  // sidebearing becomes -1 and the width 1. The advance is their sum, still 0.
  EXPECT_EQ(Find(d, "/mark")->Block, "/mark,-1,1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n @@");
  // Counted from its dot at 3 the advance of 2 would give -1. Starting at 1 instead gives width 1,
  // with 3 - 1 = 2 blank columns before the dot.
  EXPECT_EQ(Find(d, "/late")->Block, "/late,1,1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n  @");
  // Even without dots the width must not be 0, so the same sidebearing of -1 is used with no rows
  // behind it.
  EXPECT_EQ(Find(d, "/empty")->Block, "/empty,-1,1");
}

TEST(BdfToDmf, SmallFontsRiseToTheSmallestMatrixHeight) {
  test::ScriptedHost host;
  // One row of dots: the generation's matrix is 4 rows, so the top rises.
  const DmfDocument d = Convert({{"minus", 3, 0, 1, {"###"}}}, host, 0);
  // Three blank rows above the single row of dots fill the four rows.
  EXPECT_EQ(Find(d, "/minus")->Block, "/minus,,3\r\n\r\n\r\n\r\n@@@");
  // The lowest pixel lies one row above the baseline, which makes the value negative.
  EXPECT_NE(d.SettingsText.find("DMFBaseline = -1\r\n"), std::string::npos);
}

TEST(BdfToDmf, NamesAreMadeFitAndWideGlyphsLeftOut) {
  test::ScriptedHost host;
  // The names cover a comma to remove, a repeat and parentheses to remove. The two widths lie on
  // either side of the limit: 64 dots are kept and 65 are left out.
  const DmfDocument d =
      Convert({{"a,b", 1, 0, 0, {"#"}}, {"a", 1, 0, 0, {"#"}}, {"a", 1, 0, 0, {"#"}}, {"(x)", 1, 0, 0, {"#"}},
               {"wide", 70, 0, 0, {std::string(65, '#')}}, {"edge", 70, 0, 0, {std::string(64, '#')}}},
              host);
  std::vector<std::string> names;
  for (const DmfChar& ch : d.Chars) names.push_back(ch.Name);
  // The second "a" gets the suffix ".1", because names in the result must differ. The remaining
  // glyphs keep their order.
  EXPECT_EQ(names, (std::vector<std::string>{"/ab", "/a", "/a.1", "/x", "/edge", "/.notdef"}));
  // Problems of one kind are gathered into one message, which lists the names as the BDF font has
  // them.
  EXPECT_EQ(host.MessageTexts(),
            (std::vector<std::string>{"1 glyph(s) wider than 64 dots left out: wide",
                                      "3 glyph name(s) changed to fit a dot matrix file: a,b, a, (x)"}));
}

TEST(BdfToDmf, FontsTooHighForTheMatrixAreRefused) {
  struct Case {
    std::vector<GlyphSpec> glyphs;
    const char* message;
  };
  // 65 rows are one too many. The second glyph is a single row 20 rows above the baseline, hence
  // -20. The third is left out for its width, and then no glyph remains.
  const Case cases[] = {
      {{{"tall", 1, 0, -10, std::vector<std::string>(65, "#")}}, "The BDF font's dots span more than 64 rows: 65"},
      {{{"high", 1, 0, 20, {"#"}}}, "The BDF font's dots lie further from the baseline than a dot matrix file allows: -20"},
      {{{"wide", 1, 0, 0, {std::string(80, '#')}}}, "The BDF font has no glyph that fits a dot matrix file"},
  };
  for (const Case& c : cases) {
    test::ScriptedHost host;
    const std::optional<BdfFont> font = Read(BdfText(c.glyphs), host);
    ASSERT_TRUE(font);
    EXPECT_FALSE(BdfToDmf(*font, host));
    // Only the last message is compared, since a note about glyphs left out may come before the
    // refusal.
    EXPECT_EQ(host.MessageTexts().back(), c.message);
  }
}

TEST(BdfToDmf, TheFileReadsAndSavesByteIdentical) {
  test::ScriptedHost host;
  const std::string text = DmfFileText(Convert(Fixture(), host));
  // Reading the file's text and writing it again must change nothing, so a converted file does not
  // drift when it is saved later.
  EXPECT_EQ(DmfFileText(ReadDmfText(text)), text);
}

// ---- Fonts generated from converted BDF fonts, judged by FreeType ----

// Converts bdfText into CONV.DMF in dir and generates OUT.PFB from it.
std::string ConvertAndGenerate(const test::TempDir& dir, const std::string& bdfText, BdfFont& font) {
  // Returns the path of the generated font, or an empty string when reading or converting failed.
  // EXPECT does not leave the function, so each failure is followed by its own return.
  test::ScriptedHost host;
  const std::optional<BdfFont> read = ReadBdfText(bdfText, host);
  EXPECT_TRUE(read);
  if (!read) return {};
  // The parsed font is handed back as well, because the caller compares the rendered glyphs with
  // its bitmaps.
  font = *read;
  const std::optional<DmfDocument> document = BdfToDmf(font, host);
  EXPECT_TRUE(document);
  if (!document) return {};
  EXPECT_TRUE(SaveDmfFile(*document, dir.File("CONV.DMF"), host));
  return test::GenerateFont(dir, "CONV.DMF", host);
}

// Every glyph at `scale` pixels a cell (ppem 10 * scale: a cell of 100
// units): each BDF pixel becomes the pixels whose centres the 88-unit dot
// covers, no other pixel is set, and the advance is the BDF's.
void ExpectBdfPixels(const BdfFont& bdf, const std::string& font, int scale) {
  test::FreeTypeFace face(font);
  ASSERT_TRUE(face.Ok());
  std::set<std::string> names;
  int glyphs = 0;
  for (const BdfGlyph& g : bdf.Glyphs) {
    // Only the first glyph of a name can be looked up by that name in the generated font.
    if (!names.insert(g.Name).second) continue;  // the converter renamed the repeats
    // Glyphs are looked up by their BDF name, so those whose name the converter has to alter are
    // passed over: empty names, characters outside printable ASCII, PostScript delimiters, commas
    // and quotes.
    bool plain = !g.Name.empty();
    for (const char c : g.Name) plain = plain && c > 32 && c < 127 && std::string_view("()<>[]{}/%,\"").find(c) == std::string_view::npos;
    if (!plain) continue;
    const std::optional<test::Rendered> r = face.Render(g.Name, 10 * scale);
    ASSERT_TRUE(r) << g.Name;
    // One BDF pixel is 100 font units, so an advance of 6 must come out as 600 at either scale.
    EXPECT_EQ(r->advance, g.Advance * 100) << g.Name;
    // Holds device pixels as (x, y) with y growing upwards. At scale 1 a cell's only centre is at
    // 50 units, inside the 88-unit dot. At scale 3 the centres at 16.7, 50 and 83.3 are all
    // covered. At scale 5 they are 10, 30, 50, 70 and 90, so the fifth pixel stays blank and shows
    // the gap between dots.
    std::set<std::pair<int, int>> expected;
    for (int row = 0; row < g.Height; ++row)
      for (int col = 0; col < g.Width; ++col) {
        if (!g.Dot(col, row)) continue;
        // Rows count down from the top while y counts up from the baseline. For "j", with offset
        // -2 and height 6, row 0 is at y = 3 and row 5 at y = -2.
        const int x = g.OffsetX + col, y = g.OffsetY + g.Height - 1 - row;
        // Pixel i of the cell has its centre at (i + 0.5) * 100 / scale units.
        for (int i = 0; (i + 0.5) * 100 / scale < 88; ++i)
          for (int j = 0; (j + 0.5) * 100 / scale < 88; ++j) expected.emplace(x * scale + i, y * scale + j);
      }
    const std::vector<std::pair<int, int>> got = r->SetPixels();
    const std::set<std::pair<int, int>> gotSet(got.begin(), got.end());
    EXPECT_EQ(gotSet, expected) << g.Name;
    // The set drops repeats, so the sizes are compared as well to catch a pixel listed twice.
    EXPECT_EQ(got.size(), expected.size()) << g.Name;
    ++glyphs;
  }
  // Without this the check would pass for a font whose glyphs were all passed over.
  EXPECT_GT(glyphs, 0);
}

TEST(BdfGeneratedFont, DrawsEveryPixelOfTheBdfFontAtItsPlace) {
  test::TempDir dir;
  BdfFont bdf;
  const std::string font = ConvertAndGenerate(dir, BdfText(Fixture()), bdf);
  ExpectBdfPixels(bdf, font, 1);
  ExpectBdfPixels(bdf, font, 5);
}

// The real BDF fonts: PCF fonts of the X11 font folders converted by pcf2bdf.
std::vector<std::string> RealBdfFonts(const test::TempDir& dir) {
  std::vector<std::string> texts;
  // Without the converter the list stays empty, and the calling test skips itself instead of
  // failing.
  if (std::system("command -v pcf2bdf >/dev/null 2>&1") != 0) return texts;
  // Fixed cells, a cursor font far off its origins, a large Unicode set;
  // proportional and italic faces with negative offsets (xfonts-75dpi,
  // xfonts-100dpi); Terminus's 32-pixel cells (xfonts-terminus).
  const char* names[] = {"misc/6x13-ISO8859-1.pcf.gz",         "misc/10x20-ISO8859-1.pcf.gz",
                         "misc/cursor.pcf.gz",                 "misc/5x8.pcf.gz",
                         "misc/9x15B-ISO8859-1.pcf.gz",        "75dpi/helvR12.pcf.gz",
                         "75dpi/timI24.pcf.gz",                "75dpi/courBO18.pcf.gz",
                         "75dpi/symb14.pcf.gz",                "100dpi/timBI24-ISO8859-1.pcf.gz",
                         "misc/ter-u32b_iso-8859-1.pcf.gz",    "misc/ter-u12n_iso-8859-1.pcf.gz"};
  for (const char* name : names) {
    const std::string pcf = std::string("/usr/share/fonts/X11/") + name;
    // A font that is not installed reads as empty and is passed over, so the test runs on
    // whichever of them exist.
    if (test::ReadFileBytes(pcf).empty()) continue;
    std::string file = name;
    // Drops the folder part, since the temporary folder has no such subfolder:
    // "misc/cursor.pcf.gz" becomes "cursor.pcf.gz".
    file = file.substr(file.find('/') + 1);
    const std::string bdf = dir.File(file + ".bdf");
    if (std::system(("pcf2bdf -o '" + bdf + "' '" + pcf + "' 2>/dev/null").c_str()) != 0) continue;
    texts.push_back(test::ReadFileBytes(bdf));
  }
  return texts;
}

TEST(BdfGeneratedFont, RealFontsDrawEveryPixelAndPassT1lintAndGhostscript) {
  test::TempDir fonts;
  const std::vector<std::string> texts = RealBdfFonts(fonts);
  if (texts.empty()) GTEST_SKIP() << "pcf2bdf or the X11 misc fonts (xfonts-base) missing";
  const bool lint = std::system("command -v t1lint >/dev/null 2>&1") == 0;
  const bool gs = std::system("command -v gs >/dev/null 2>&1 && command -v t1ascii >/dev/null 2>&1") == 0;
  for (const std::string& text : texts) {
    // A new folder for each font, because every round writes the same file names.
    test::TempDir dir;
    BdfFont bdf;
    const std::string font = ConvertAndGenerate(dir, text, bdf);
    SCOPED_TRACE(text.substr(0, text.find('\n', text.find("FONT "))));
    ExpectBdfPixels(bdf, font, 1);
    ExpectBdfPixels(bdf, font, 3);
    const std::string dmf = dir.Read("CONV.DMF");
    EXPECT_EQ(DmfFileText(ReadDmfText(dmf)), dmf);
    if (lint) {
      EXPECT_EQ(std::system(("t1lint '" + font + "' > '" + dir.File("lint.txt") + "' 2>&1").c_str()), 0);
      // The exit status alone is not enough: standard output and standard error both go to this
      // file, so a mere warning fails the test too.
      EXPECT_EQ(dir.Read("lint.txt"), "");
    }
    if (gs) {
      // An assertion, because the PostScript program below loads the file written here.
      ASSERT_EQ(std::system(("t1ascii '" + font + "' '" + dir.File("font.pfa") + "'").c_str()), 0);
      // Loads the font and draws every entry of its CharStrings. forall pushes the glyph name and
      // its procedure; pop removes the procedure, and glyphshow takes the name. The word "printed"
      // is reached only if no glyph stopped the program.
      dir.Write("show.ps", "(" + dir.File("font.pfa") +
                               ") run\n/NoName findfont 12 scalefont setfont 10 10 moveto\n"
                               "currentfont /CharStrings get { pop glyphshow } forall (printed) =\n");
      // -dSAFER restricts file access, so the temporary folder has to be permitted for the program
      // to load the font. The nullpage device runs the glyphs without producing a page.
      const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER --permit-file-read='" + dir.path() +
                                  "/' -sDEVICE=nullpage '" + dir.File("show.ps") + "' > '" + dir.File("gs.txt") +
                                  "' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0) << dir.Read("gs.txt");
      // The output must be exactly this line, so a warning before it counts as a failure.
      EXPECT_EQ(dir.Read("gs.txt"), "printed\n");
    }
  }
}

}  // namespace
}  // namespace vorn
