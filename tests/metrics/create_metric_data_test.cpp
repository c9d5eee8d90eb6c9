// Metric data created from a font that has no PFM: every field of the
// standard header, the names, the heights of H, x, d and p (judged by
// FreeType on real fonts), the copyright notice, and the file a save makes
// of it (standard, read back unchanged).
#include "metrics/create_metric_data.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "glyph/glyph_messages.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"
#include "tests/support/cli_run.h"
#include "tests/support/font_round_trip.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

namespace L = pfm_layout;

// Reads one header field by its layout name. A field the image is too short to hold comes back as
// -99999, a value none of the tests expect, so a truncated image fails the comparison; a name that
// is not in PfmFields is reported as a failure of its own and gives 0.
long Field(const std::string& image, std::string_view name) {
  for (const PfmField& field : PfmFields)
    if (field.Name == name) return static_cast<long>(PfmFieldValue(image, field).value_or(-99999));
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// Turns charstring text into the encoded form the font model stores. A text that does not encode
// marks the test as failed but still returns, so look for this failure first when a later height
// is wrong.
std::string Body(std::string code) {
  ScriptedHost host;
  const CharStringEncoding encoded = EncodeCharString(code, 0, 0, host);
  EXPECT_TRUE(encoded.Ok) << code;
  return encoded.Body;
}

// The new font with a name, a bounding box and the four glyphs the heights
// come from (p's bottom below the baseline).
FontModel SmallFont(const std::string& fontName, std::array<int16_t, 4> bbox) {
  // The glyph tops are sums of the relative moves: H reaches 712, x 523 and d 731, while p starts
  // at -218 and climbs 718 to 500. Every value differs, so a height taken from the wrong glyph
  // shows up in the tests.
  FontModel font;
  ScriptedHost host;
  CreateNewFont(font, host);
  font.SetHeaderLine(font.FontNameLine, HeaderKey::FontName, "/FontName /" + fontName + " def");
  // The box is set directly on the model and need not fit the glyphs; the ascent and leading tests
  // rely on choosing it freely.
  font.FontBBox = bbox;
  const std::pair<const char*, const char*> glyphs[] = {
      {"/H", "20 700 hsbw 0 0 rmoveto 0 712 rlineto 600 0 rlineto closepath endchar"},
      {"/x", "20 500 hsbw 0 0 rmoveto 0 523 rlineto 400 0 rlineto closepath endchar"},
      {"/d", "20 550 hsbw 0 0 rmoveto 0 731 rlineto 400 -731 rlineto closepath endchar"},
      {"/p", "20 550 hsbw 0 -218 rmoveto 0 718 rlineto 400 0 rlineto closepath endchar"},
  };
  for (const auto& [name, code] : glyphs) {
    // Inserting at the current count appends, so the glyphs keep the order of the table above.
    const ModelEdit edit = font.InsertCharString(font.CharStringCount, name, Body(code));
    EXPECT_TRUE(edit.Done) << name;
  }
  return font;
}

// Creation is checked against a complete table of values, then against the raw layout of the
// image, and last for what it must clear in the data it is given.
TEST(CreateMetricData, EveryFieldOfTheStandardHeader) {
  const FontModel font = SmallFont("Test-Font", {-50, -250, 1100, 950});
  MetricData data;
  // The data starts out dirty, with a change mark and a kerning pair, so the checks at the end can
  // tell a real reset from values that were empty all along.
  data.MetricsChanged = 4;
  data.KernPairList = {{"/A /V -80", 0}};
  ScriptedHost host;
  ASSERT_TRUE(CreateMetricData(data, font, host));
  const std::string& image = data.PfmImage;

  // The values that depend on the font can be worked out by hand. The ascent is the top of the
  // box, 950, and the internal leading is 950 + 250 - 1000 = 200. The names follow the 199 header
  // bytes: "PostScript" with its terminator takes 11, which puts the face at 210; "Test-Font"
  // takes 10, which puts the driver name at 220; another 10 puts the width table at 230.
  const std::map<std::string_view, long> expected = {
      {"dfVersion", 256}, {"dfType", 129}, {"dfPoints", 10}, {"dfVertRes", 300}, {"dfHorizRes", 300},
      {"dfAscent", 950}, {"dfInternalLeading", 200}, {"dfExternalLeading", 196}, {"dfItalic", 0},
      {"dfUnderline", 0}, {"dfStrikeOut", 0}, {"dfWeight", 400}, {"dfCharSet", 0}, {"dfPixWidth", 0},
      {"dfPixHeight", 1000}, {"dfPitchAndFamily", 49}, {"dfAvgWidth", 500}, {"dfMaxWidth", 1000},
      {"dfFirstChar", 32}, {"dfLastChar", 255}, {"dfDefaultChar", 0}, {"dfBreakChar", 0}, {"dfWidthBytes", 0},
      {"dfDevice", 199}, {"dfFace", 210}, {"dfBitsPointer", 0}, {"dfBitsOffset", 0}, {"dfSizeFields", 30},
      {"dfExtMetricsOffset", 147}, {"dfExtentTable", 199 + 11 + 10 + 10}, {"dfOriginTable", 0},
      {"dfPairKernTable", 0}, {"dfTrackKernTable", 0}, {"dfDriverInfo", 199 + 11 + 10}, {"dfReserved", 0},
      {"etmSize", 52}, {"etmPointSize", 240}, {"etmOrientation", 0}, {"etmMasterHeight", 1000},
      {"etmMinScale", 3}, {"etmMaxScale", 1000}, {"etmMasterUnits", 1000}, {"etmCapHeight", 712},
      {"etmXHeight", 523}, {"etmLowerCaseAscent", 731}, {"etmLowerCaseDescent", -218}, {"etmSlant", 0},
      {"etmSuperScript", -500}, {"etmSubScript", 250}, {"etmSuperScriptSize", 500}, {"etmSubScriptSize", 500},
      {"etmUnderlineOffset", 100}, {"etmUnderlineWidth", 50}, {"etmDoubleUpperUnderlineOffset", 50},
      {"etmDoubleLowerUnderlineOffset", 100}, {"etmDoubleUpperUnderlineWidth", 25},
      {"etmDoubleLowerUnderlineWidth", 25}, {"etmStrikeOutOffset", 405}, {"etmStrikeOutWidth", 50},
      {"etmKernPairs", 0}, {"etmKernTracks", 0},
  };
  // Every field of the layout is named here, so none is left to chance.
  for (const PfmField& field : PfmFields) {
    // The size depends on the whole image and is compared with its real length below.
    if (field.Name == "dfSize") continue;
    const auto it = expected.find(field.Name);
    // A field added to the layout without an expected value stops the test here, before the
    // iterator is used.
    ASSERT_NE(it, expected.end()) << field.Name;
    EXPECT_EQ(Field(image, field.Name), it->second) << field.Name;
  }
  // The last 448 bytes are the width table, two bytes for each of the 224 codes from 32 to 255,
  // which makes 678 in all.
  EXPECT_EQ(image.size(), 199u + 11 + 10 + 10 + 448);
  EXPECT_EQ(Field(image, "dfSize"), static_cast<long>(image.size()));
  // The length 11 is given explicitly because the terminator belongs to the comparison; without it
  // the string would end at the zero byte.
  EXPECT_EQ(image.substr(L::DeviceName, 11), std::string("PostScript\0", 11));
  EXPECT_EQ(PfmText(image, L::FaceName), "Test-Font");
  EXPECT_EQ(PfmText(image, 220), "Test-Font");
  // Creation only reserves the widths and leaves them zero. The real font tests further down find
  // them filled in after the save.
  EXPECT_EQ(image.substr(230), std::string(448, '\0'));
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_TRUE(data.MetricFileName.empty());
  EXPECT_EQ(data.MetricsChanged, 0);
}

// Each case moves one derived value: the leading, the cut of the face name, or the character set.
TEST(CreateMetricData, NamesLeadingAndCharacterSet) {
  struct Case {
    const char* label;
    std::string name;
    std::array<int16_t, 4> bbox;
    bool customEncoding;
    long leading, charSet;
  };
  // Long enough to pass the 31 characters the face name may have, so the face is cut while the
  // driver name stays whole.
  const std::string longName(47, 'N');
  // The leading is the box height above 1000 and never negative: a height of 950 gives 0, exactly
  // 1000 gives 0, and 900 + 300 gives 200.
  const Case cases[] = {
      {"short box", "Short", {0, -200, 1000, 750}, false, 0, 0},
      {"exactly 1000", "Even", {0, -250, 1000, 750}, false, 0, 0},
      {"47 characters", longName, {0, -300, 1000, 900}, false, 200, 0},
      {"own encoding", "Symbolic", {0, -200, 1000, 800}, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FontModel font = SmallFont(c.name, c.bbox);
    // One code given another glyph is enough to make the encoding the font's own, and the
    // character set then becomes 2 instead of 0.
    if (c.customEncoding) font.EncodingVector[65] = "/H";
    MetricData data;
    ScriptedHost host;
    ASSERT_TRUE(CreateMetricData(data, font, host));
    const std::string face = c.name.substr(0, 31);
    EXPECT_EQ(PfmText(data.PfmImage, L::FaceName), face);
    // The driver name starts after the cut face and its terminator: for the 47 character name that
    // is 199 + 11 + 31 + 1 = 242.
    EXPECT_EQ(Field(data.PfmImage, "dfDriverInfo"), static_cast<long>(199 + 11 + face.size() + 1));
    EXPECT_EQ(PfmText(data.PfmImage, static_cast<std::size_t>(Field(data.PfmImage, "dfDriverInfo"))), c.name);
    EXPECT_EQ(Field(data.PfmImage, "dfAscent"), c.bbox[3]);
    EXPECT_EQ(Field(data.PfmImage, "dfInternalLeading"), c.leading);
    EXPECT_EQ(Field(data.PfmImage, "dfCharSet"), c.charSet);
  }
}

// Glyphs that cannot give a height must not stop the creation. The subroutine chain also shows
// that nesting beyond ten levels is still followed and is only mentioned in the status line.
TEST(CreateMetricData, MissingOrEmptyGlyphsGiveZeroAndDeepNestingIsReported) {
  FontModel font = SmallFont("Missing", {0, -200, 1000, 800});
  // /H draws nothing, /x is gone, /d calls subroutines eleven deep.
  font.ReplaceCharString(font.FindCharStringLine("/H") - font.CharStringsLine - 1, "/H", Body("0 500 hsbw endchar"));
  // A glyph's index is its line counted from the one after CharStringsLine. It is looked up anew
  // for each edit because removing /x moves the glyphs behind it, /d among them.
  font.RemoveCharString(font.FindCharStringLine("/x") - font.CharStringsLine - 1);
  // Each new subroutine takes the number SubrCount has before it is added, so SubrCount + 1 names
  // the one added next. If the font had 4, number 4 calls 5 and so on up to 14, the eleventh,
  // which draws the stem.
  for (int n = 0; n < 11; ++n)
    font.AddSubroutine(Body(n < 10 ? std::to_string(font.SubrCount + 1) + " callsubr return" : "0 731 rlineto return"));
  // The start of the chain, counted back from the end: with 4 subroutines before the loop, 15 - 11
  // = 4.
  const int first = font.SubrCount - 11;
  font.ReplaceCharString(font.FindCharStringLine("/d") - font.CharStringsLine - 1, "/d",
                         Body("0 500 hsbw 0 0 rmoveto " + std::to_string(first) + " callsubr 100 0 rlineto endchar"));
  MetricData data;
  ScriptedHost host;
  ASSERT_TRUE(CreateMetricData(data, font, host));
  EXPECT_EQ(Field(data.PfmImage, "etmCapHeight"), 0);
  EXPECT_EQ(Field(data.PfmImage, "etmXHeight"), 0);
  // The 731 is drawn only in the innermost subroutine, so this height proves that the whole chain
  // was run.
  EXPECT_EQ(Field(data.PfmImage, "etmLowerCaseAscent"), 731);
  EXPECT_EQ(Field(data.PfmImage, "etmLowerCaseDescent"), -218);
  // The deep nesting must not open a message box; the status line is the only place that tells of
  // it.
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.Status(), glyph_messages::NestedDeep(11));
}

// Only the name text is cleared and the header line stays, so the refusal hangs on FontNameText. A
// refused creation must leave no metric data behind.
TEST(CreateMetricData, AFontWithoutANameGetsNone) {
  FontModel font = SmallFont("X", {0, 0, 0, 0});
  font.FontNameText.clear();
  MetricData data;
  ScriptedHost host;
  EXPECT_FALSE(CreateMetricData(data, font, host));
  EXPECT_FALSE(data.Held());
}

// --- the copyright notice --------------------------------------------------------

FontModel HeaderOnly(std::vector<std::string> lines) {
  // Only the listing is filled and the rest of the model keeps its defaults, so the search has to
  // find both the notices and the end of the header from the text of the lines.
  FontModel font;
  for (std::string& line : lines) font.FontListing.push_back(ListingLine{std::move(line)});
  return font;
}

// A line counts when it has the word in any case, "(c)", the octal escape or the sign itself.
// Leading percent signs and blanks are dropped, and nothing from the /Subrs line on is looked at.
TEST(FindCopyrightNotice, NoticeLinesAndCommentsUpToTheSubroutines) {
  const std::string notice = "Copyright (c) 1990 Someone (Foundry). All Rights Reserved.";
  const FontModel font = HeaderOnly({
      "%!PS-AdobeFont-1.0: Test 001.000",
      "%  Copyright 1990 by Someone",
      "   (c) in brackets",
      "%\\251 escaped symbol sign",
      "% \xA9 1999 the sign itself",
      "COPYRIGHT shouting",
      "% a plain comment",
      "/Notice (" + notice + ") readonly def",
      "/Subrs 2 array",
      "% Copyright after the subroutines",
  });
  std::vector<std::string> list;
  // The notice has 58 characters, so the returned text ends in one blank of padding.
  const std::string found = FindCopyrightNotice(font, &list);
  // The notice is padded to 59 characters and so is the longest.
  EXPECT_EQ(found, (notice + std::string(59, ' ')).substr(0, 59));
  // The list keeps the order of the header and holds the notice without its padding. In a comment
  // the octal escape stays as written, since only the /Notice string is read as PostScript.
  const std::vector<std::string> expected = {"Copyright 1990 by Someone", "(c) in brackets", "\\251 escaped symbol sign",
                                             "\xA9 1999 the sign itself", "COPYRIGHT shouting",
                                             notice.substr(0, 59)};
  EXPECT_EQ(list, expected);
}

TEST(FindCopyrightNotice, LongestFirstCutAndRepeatsDropped) {
  const std::string longLine = "Copyright " + std::string(70, 'x');
  const FontModel font = HeaderOnly({
      "% Copyright one",
      "% Copyright one",
      "% Copyright two",
      "% Copyright one",
      "% " + longLine,
      "% " + longLine + "yz",
      "/Subrs 0 array",
  });
  std::vector<std::string> list;
  EXPECT_EQ(FindCopyrightNotice(font, &list), longLine.substr(0, 59));
  const std::vector<std::string> expected = {"Copyright one", "Copyright two", "Copyright one", longLine.substr(0, 59)};
  EXPECT_EQ(list, expected);
  // Without a match the result is empty rather than padding, and the list argument may be left
  // out.
  EXPECT_EQ(FindCopyrightNotice(HeaderOnly({"%!PS", "/Subrs 0 array"})), "");
}

// The notice is a PostScript string: its escapes stand for the characters
// the metric file holds (URW writes its brackets as \050 and \051).
TEST(FindCopyrightNotice, TheNoticesEscapesAreRead) {
  // Besides the octal brackets and the sign, the line covers escaped brackets, an escaped
  // backslash, an unknown escape that loses only its backslash, and an octal escape that ends
  // after three digits: \0618 is the character 1 followed by an 8.
  std::vector<std::string> list;
  const std::string found = FindCopyrightNotice(
      HeaderOnly({"/Notice (Copyright \\050URW\\051++ \\251 1999 \\(x\\) a\\\\b \\q \\0618) readonly def",
                  "/Subrs 0 array"}),
      &list);
  const std::string text = "Copyright (URW)++ \xA9 1999 (x) a\\b q 18";
  // The text has 37 characters, so 22 blanks follow it in the result; the list entry has none.
  EXPECT_EQ(found, text + std::string(59 - text.size(), ' '));
  EXPECT_EQ(list, std::vector<std::string>{text});
}

// Each line is longer than the one before, so the longest text shows where the search stopped: the
// tenth line has nine plus signs, and the two longer ones after it are not considered.
TEST(FindCopyrightNotice, TenTextsAtMost) {
  std::vector<std::string> lines;
  for (int n = 0; n < 12; ++n) lines.push_back("Copyright " + std::string(static_cast<std::size_t>(n), '+'));
  lines.push_back("/Subrs 0 array");
  std::vector<std::string> list;
  EXPECT_EQ(FindCopyrightNotice(HeaderOnly(lines), &list), "Copyright +++++++++");
  EXPECT_EQ(list.size(), 10u);
}

// --- real fonts -------------------------------------------------------------------

struct FreeTypeFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // A font that does not open leaves face null. The tests check for that before they call Box or
  // compare widths, both of which use the face unchecked.
  explicit FreeTypeFont(const std::string& path) {
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) face = nullptr;
  }
  // The face goes before the library that owns it. Because both are released here, the object is
  // handed on by reference and not copied.
  ~FreeTypeFont() {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  // The exact outline box of a glyph in font units; nullopt without it.
  std::optional<FT_BBox> Box(const char* name) const {
    // Index 0 is FreeType's answer for a name it does not find. Loading without scaling keeps the
    // outline in font units, so the box compares directly with the header fields.
    const FT_UInt glyph = FT_Get_Name_Index(face, name);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return std::nullopt;
    FT_BBox box{};
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    return box;
  }
};

// Saves the created data, reads it back (standard, the same image) and
// compares every width written with FreeType's advance of the glyph at
// that code.
void ExpectSavedStandardWithFreeTypesWidths(MetricData& data, const FontModel& font, const FreeTypeFont& ft,
                                            const TempDir& dir) {
  ScriptedHost host;
  // Gives each Windows code its glyph name; the width loop below depends on these names.
  data.UpdateWinCharsetVector(font);
  PfmWriteSettings settings;
  settings.CreateBackup = 0;
  ASSERT_TRUE(WritePfm(data, font, host, dir.File("FONT.PFM"), settings));
  MetricData back;
  // Only the name is set beforehand, so the image compared below comes entirely from the file.
  back.MetricFileName = "FONT.PFM";
  EXPECT_EQ(ReadPfm(back, &font.FontNameText, dir.File("FONT.PFM"), PfmReadSettings{1}, host), pfm_status::Standard);
  EXPECT_EQ(back.PfmImage, data.PfmImage);
  // A name the font defines twice (c059033d has two /uniFFFD) is left
  // out: PostScript keeps the later one, FreeType finds the first.
  std::map<std::string, int> defined;
  // Counts how often each glyph name occurs, so that the width loop can pass over the ambiguous
  // ones.
  for (FT_Long g = 0; g < ft.face->num_glyphs; ++g) {
    char glyphName[128] = {};
    if (FT_Get_Glyph_Name(ft.face, static_cast<FT_UInt>(g), glyphName, sizeof glyphName) == 0) ++defined[glyphName];
  }
  int compared = 0;
  for (int code = 32; code <= 255; ++code) {
    const std::string& name = data.WinCharsetVector[static_cast<std::size_t>(code)];
    // Names in the vector carry a leading slash that FreeType's names lack.
    const FT_UInt glyph = FT_Get_Name_Index(ft.face, name.substr(1).c_str());
    if (glyph == 0 || name == "/.notdef" || defined[name.substr(1)] > 1) continue;
    ASSERT_EQ(FT_Load_Glyph(ft.face, glyph, FT_LOAD_NO_SCALE), 0);
    const std::size_t table = static_cast<std::size_t>(Field(data.PfmImage, "dfExtentTable"));
    // The table has one word per code starting at 32, so the width of code 65 lies 66 bytes into
    // it.
    EXPECT_EQ(PfmSigned(*PfmWord(data.PfmImage, table + 2 * static_cast<std::size_t>(code - 32))),
              ft.face->glyph->metrics.horiAdvance)
        << name;
    ++compared;
  }
  // Guards against a run in which every code was skipped and nothing was compared.
  EXPECT_GT(compared, 0);
}

class CreatedFromRealFont : public ::testing::TestWithParam<std::string> {};

TEST_P(CreatedFromRealFont, HeightsAreFreeTypesAndTheSavedFileReadsBackStandard) {
  const std::string pfb = SystemType1Font(GetParam());
  if (pfb.empty()) GTEST_SKIP() << GetParam() << " is not installed";
  TempDir dir;
  std::filesystem::copy_file(pfb, dir.File("FONT.PFB"));
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadInto(dir.path(), "FONT.PFB", font, host));
  MetricData data;
  ASSERT_TRUE(CreateMetricData(data, font, host));

  // H, x and d end in straight tops, p in a straight stem: there the
  // on-curve box is the outline's box.
  FreeTypeFont ft(pfb);
  // Stops here because Box would use a null face.
  ASSERT_NE(ft.face, nullptr);
  const std::pair<const char*, std::string_view> tops[] = {
      {"H", "etmCapHeight"}, {"x", "etmXHeight"}, {"d", "etmLowerCaseAscent"}};
  for (const auto& [glyph, field] : tops) {
    const auto box = ft.Box(glyph);
    ASSERT_TRUE(box) << glyph;
    EXPECT_EQ(Field(data.PfmImage, field), box->yMax) << glyph;
  }
  const auto p = ft.Box("p");
  ASSERT_TRUE(p);
  EXPECT_EQ(Field(data.PfmImage, "etmLowerCaseDescent"), p->yMin);
  EXPECT_EQ(Field(data.PfmImage, "dfAscent"), ft.face->bbox.yMax);
  const std::string notice = FindCopyrightNotice(font);
  EXPECT_FALSE(notice.empty());
  // The notice is compared over its own length only, so what follows it in the field does not
  // matter.
  EXPECT_EQ(data.PfmImage.substr(L::Copyright, notice.size()), notice);

  ExpectSavedStandardWithFreeTypesWidths(data, font, ft, dir);
}

INSTANTIATE_TEST_SUITE_P(Urw, CreatedFromRealFont,
                         ::testing::Values("NimbusSans-Regular.pfb", "NimbusRoman-Italic.pfb", "C059-Bold.pfb"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // extension and the hyphens go: "C059-Bold.pfb" becomes C059Bold.
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

// Every installed font (URW, TeX Gyre, Cyrillic sets, whatever is there):
// created data saves as a standard file whose widths are FreeType's.
class CreatedFromInstalledFont : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(CreatedFromInstalledFont, SavedFileIsStandardWithFreeTypesWidths) {
  TempDir dir;
  std::filesystem::copy_file(GetParam().Path, dir.File("FONT.PFB"));
  FontModel font;
  ScriptedHost host;
  // A font the reader refuses is skipped, not failed; the test judges only metric data made from a
  // font that was read.
  if (!ReadInto(dir.path(), "FONT.PFB", font, host)) GTEST_SKIP() << "the reader refuses " << GetParam().Path;
  MetricData data;
  ASSERT_TRUE(CreateMetricData(data, font, host));
  FreeTypeFont ft(GetParam().Path);
  ASSERT_NE(ft.face, nullptr);
  ExpectSavedStandardWithFreeTypesWidths(data, font, ft, dir);
}

INSTANTIATE_TEST_SUITE_P(Installed, CreatedFromInstalledFont, ::testing::ValuesIn(InstalledType1Fonts()),
                         CaseNameOf<::testing::TestParamInfo<InstalledFont>>);
// A machine without installed Type 1 fonts gives an empty list, which GoogleTest would otherwise
// report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CreatedFromInstalledFont);

// vorn-cli pfm FONT -o OUT: a font without a PFM gets created metric data;
// one whose PFM cannot be read is refused and the PFM left alone.
TEST(CreateMetricDataCli, WrittenForAFontWithoutPfmAndRefusedOverAnUnreadableOne) {
  const std::string pfb = SystemType1Font("NimbusSans-Regular.pfb");
  if (pfb.empty()) GTEST_SKIP() << "NimbusSans-Regular is not installed";
  TempDir dir;
  const std::string font = dir.File("Nimbus.pfb");
  std::filesystem::copy_file(pfb, font);
  const CliRun made = RunCli(dir.path(), {"pfm", font, "-o", dir.File("Nimbus.pfm")});
  ASSERT_EQ(made.status, 0) << made.err;
  const CliRun listing = RunCli(dir.path(), {"pfm", dir.File("Nimbus.pfm")});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // The listing has to open with the status line; 1 is the standard format.
  EXPECT_EQ(listing.out.rfind("status 1\n", 0), 0u);
  EXPECT_NE(listing.out.find("dfPitchAndFamily=49\n"), std::string::npos);
  EXPECT_NE(listing.out.find("width 65 "), std::string::npos);

  const std::string damaged = "not a PFM at all";
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the program runs.
  std::ofstream(dir.File("Nimbus.pfm"), std::ios::binary | std::ios::trunc) << damaged;
  // The output path is the damaged file itself, so anything written despite the refusal would show
  // in the comparison below.
  const CliRun refused = RunCli(dir.path(), {"pfm", font, "-o", dir.File("Nimbus.pfm")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Unknown PFM format"), std::string::npos) << refused.err;
  std::ifstream in(dir.File("Nimbus.pfm"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

}  // namespace
}  // namespace vorn::test
