// The code transformations judged by their outlines: every charstring of a
// real font expanded (and bound again) and every seac composite decomposed
// draws exactly as before, in our machine and in FreeType reading the font
// saved with the new bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/code_transforms.h"
#include "app/engine_settings.h"
#include "app/settings.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "fontfile/pfb_writer.h"
#include "glyph/charstring_display.h"
#include "glyph/interpreter.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// A fetched copy wins over an installed one of the same name. The tests take an empty path to mean
// the font is absent and skip.
std::string FontPath(const std::string& file) {
  const std::string fetched = FetchedFontFolder() + "/" + file;
  if (std::filesystem::is_regular_file(fetched)) return fetched;
  return SystemType1Font(file);
}

std::string NameOf(const FontModel& font, int ordinal) { return font.LineText(font.CharStringsLine + 1 + ordinal); }

// Our machine's outline of charstring ordinal, with its advance width.
OutlineSummary Ours(const FontModel& font, int ordinal) {
  ScriptedHost host;
  CharStringDisplay display(font, host);
  SummarySink sink;
  // This one call both returns the width and fills the sink with the contours, so normalizing has
  // to wait until it is done.
  sink.summary.Width = display.ShowCharstring(ordinal, false, sink).AdvanceWidth;
  NormalizeContours(sink.summary.Contours);
  return sink.summary;
}

// Describes the first difference, or returns an empty string when there is none. The comparison is
// exact, which works because the callers set our outline against ours and FreeType's against
// FreeType's, never one against the other. Contour and point counts are checked before indexing,
// so the indexes are valid in both.
std::string Differs(const OutlineSummary& a, const OutlineSummary& b) {
  if (a.Width != b.Width) return "width " + std::to_string(a.Width) + " vs " + std::to_string(b.Width);
  if (a.Contours.size() != b.Contours.size())
    return std::to_string(a.Contours.size()) + " contours vs " + std::to_string(b.Contours.size());
  for (std::size_t c = 0; c < a.Contours.size(); ++c) {
    if (a.Contours[c].size() != b.Contours[c].size()) return "contour " + std::to_string(c) + " point count";
    for (std::size_t p = 0; p < a.Contours[c].size(); ++p)
      if (!(a.Contours[c][p] == b.Contours[c][p]))
        return "contour " + std::to_string(c) + " point " + std::to_string(p) + " (" +
               std::to_string(a.Contours[c][p].X) + ", " + std::to_string(a.Contours[c][p].Y) + ") vs (" +
               std::to_string(b.Contours[c][p].X) + ", " + std::to_string(b.Contours[c][p].Y) + ")";
  }
  return {};
}

// A failed encoding becomes an empty body, which the expansion tests assert against. The host's
// messages are lost with it, so those tests print the text instead.
std::string Encoded(std::string text) {
  ScriptedHost host;
  const CharStringEncoding encoding = EncodeCharString(text, 0, 0, host);
  return encoding.Ok ? encoding.Body : std::string();
}

// FreeType's outlines of the named glyphs in the font saved at path.
std::vector<std::optional<OutlineSummary>> FreeTypeOutlines(const std::string& path,
                                                            const std::vector<std::string>& names) {
  FreeTypeFont ft;
  std::vector<std::optional<OutlineSummary>> outlines;
  // A font that does not open gives an empty list, which callers notice by its size; a glyph that
  // does not load gives nullopt in its own place.
  if (!ft.Open(path)) return outlines;
  // FreeType's names have no leading slash: "/A" is looked up as "A".
  for (const std::string& name : names) outlines.push_back(ft.Load(name.substr(1)));
  return outlines;
}

bool Save(FontModel& font, const std::string& path) {
  ScriptedHost host;
  Settings settings;
  settings.Main.CreateBackup = 0;
  return WriteFont(font, WriterSettingsFrom(settings), host, path);
}

// Replaces the charstrings' bodies, saves the font and has FreeType compare
// every named glyph with its outline before.
void ExpectFreeTypeSame(FontModel& font, const std::vector<std::pair<int, std::string>>& bodies,
                        const std::vector<std::optional<OutlineSummary>>& before, const std::vector<std::string>& names) {
  // Changes the caller's font for good. A failed ASSERT also leaves just this function and not the
  // test, so both callers make this their last step.
  for (const auto& [ordinal, body] : bodies) ASSERT_TRUE(font.ReplaceCharString(ordinal, NameOf(font, ordinal), body));
  TempDir dir;
  ASSERT_TRUE(Save(font, dir.File("AFTER.PFB")));
  const auto after = FreeTypeOutlines(dir.File("AFTER.PFB"), names);
  ASSERT_EQ(after.size(), before.size());
  int compared = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A glyph FreeType could not load before has nothing to be compared with, but one that did
    // load must still do so.
    if (!before[i]) continue;
    ASSERT_TRUE(after[i]) << names[i] << ": FreeType cannot load it after the change";
    OutlineSummary a = *before[i];
    OutlineSummary b = *after[i];
    NormalizeContours(a.Contours);
    NormalizeContours(b.Contours);
    EXPECT_EQ(Differs(a, b), "") << names[i];
    ++compared;
  }
  // Without this, a font whose glyphs were all skipped would pass.
  EXPECT_GT(compared, 0);
}

class ExpansionOutline : public ::testing::TestWithParam<std::string> {};

TEST_P(ExpansionOutline, EveryExpandedCharStringDrawsAsBefore) {
  const std::string path = FontPath(GetParam());
  if (path.empty()) GTEST_SKIP() << GetParam() << " is not here";
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(path, font, host));
  std::vector<std::string> names;
  for (int i = 0; i < font.CharStringCount; ++i) names.push_back(NameOf(font, i));
  // Taken from the untouched file on disk, as the reference for the font saved at the end.
  const auto freeTypeBefore = FreeTypeOutlines(path, names);
  ASSERT_EQ(freeTypeBefore.size(), names.size());

  std::vector<OutlineSummary> oursBefore;
  // All outlines are taken before the first ExpandCalls, which can add subroutines to the font.
  for (int i = 0; i < font.CharStringCount; ++i) oursBefore.push_back(Ours(font, i));
  std::vector<std::pair<int, std::string>> bodies;
  for (int i = 0; i < font.CharStringCount; ++i) {
    const auto expanded = ExpandCalls(font, host, font.CharStringsLine + 1 + i, ExpandMode::Expound);
    ASSERT_TRUE(expanded) << names[i] << ": " << testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(expanded->Text.find("newhints"), std::string::npos) << names[i];
    const std::string body = Encoded(expanded->Text);
    ASSERT_FALSE(body.empty()) << names[i] << ": " << expanded->Text;
    // The bodies are collected and not yet put in, so each charstring is expanded from a font
    // whose other charstrings still have their first bodies.
    bodies.emplace_back(i, body);
  }
  // Our machine, on the expanded bodies (the subroutines the hint blocks
  // added are in the font).
  FontModel expanded = font;
  // The bodies go into the copy; font keeps its own until ExpectFreeTypeSame replaces them there.
  for (const auto& [i, body] : bodies) ASSERT_TRUE(expanded.ReplaceCharString(i, names[static_cast<std::size_t>(i)], body));
  for (int i = 0; i < font.CharStringCount; ++i)
    EXPECT_EQ(Differs(oursBefore[static_cast<std::size_t>(i)], Ours(expanded, i)), "") << names[static_cast<std::size_t>(i)];
  ExpectFreeTypeSame(font, bodies, freeTypeBefore, names);
}

TEST_P(ExpansionOutline, ExpandedAndBoundAgainDrawsAsBefore) {
  const std::string path = FontPath(GetParam());
  if (path.empty()) GTEST_SKIP() << GetParam() << " is not here";
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(path, font, host));
  int bound = 0;
  int withCalls = 0;
  for (int i = 0; i < font.CharStringCount; ++i) {
    const OutlineSummary before = Ours(font, i);
    const auto rebound = ExpandCalls(font, host, font.CharStringsLine + 1 + i, ExpandMode::Rebind);
    ASSERT_TRUE(rebound) << NameOf(font, i);
    const std::string body = Encoded(rebound->Text);
    ASSERT_FALSE(body.empty()) << rebound->Text;
    if (rebound->Text.find("callsubr") != std::string::npos) ++withCalls;
    // A fresh copy for each charstring, so a difference found below comes from this body alone and
    // not from one rebound earlier.
    FontModel changed = font;
    ASSERT_TRUE(changed.ReplaceCharString(i, NameOf(font, i), body));
    EXPECT_EQ(Differs(before, Ours(changed, i)), "") << NameOf(font, i) << ": " << rebound->Text;
    ++bound;
  }
  EXPECT_GT(bound, 0);
  // Fonts with many subroutines get calls back.
  if (font.SubrCount > 20) {
    // A single charstring with a callsubr is enough; it shows that binding does happen and that
    // the outlines did not match merely because all code stayed inline.
    EXPECT_GT(withCalls, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(RealFonts, ExpansionOutline,
                         ::testing::Values("lmr10.pfb", "lmbx12.pfb", "lmri10.pfb", "lmsy10.pfb",
                                           "NimbusRoman-Regular.pfb", "NimbusSans-BoldItalic.pfb", "C059-Roman.pfb"),
                         [](const auto& info) {
                           // GoogleTest does not accept a hyphen or a dot in a parameter's name,
                           // so "NimbusRoman-Regular.pfb" becomes "NimbusRoman_Regular". The cast
                           // matters because isalnum is undefined for negative values.
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Composites of real glyphs (the URW fonts hold none of their own).
struct CompositeCase {
  std::string Base;
  // seac names its parts by their StandardEncoding codes, whatever the font's own encoding: 65 is
  // A and 194 is acute. Code and name in a row must therefore agree.
  int BaseCode;
  std::string Accent;
  int AccentCode;
  int Adx;
  int Ady;
  int SideBearingShift;  // the composite's side bearing against the base's
  int AsbShift = 0;      // asb against the accent's side bearing
};

TEST(DecomposeOutline, EverySeacCompositeDrawsAsBeforeAfterDecompose) {
  const std::string path = SystemType1Font("NimbusRoman-Regular.pfb");
  if (path.empty()) GTEST_SKIP() << "NimbusRoman-Regular.pfb is not here";
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadRealFont(path, font, host));
  // The rows vary one thing or several: some move just the accent, "/a" and "/u" also shift the
  // composite's side bearing, "/i" shifts asb alone, and "/U" shifts both.
  const std::vector<CompositeCase> cases = {
      {"/A", 65, "/acute", 194, 180, 220, 0},     {"/e", 101, "/grave", 193, 60, 0, 0},
      {"/o", 111, "/dieresis", 200, 40, 0, 0},    {"/n", 110, "/tilde", 196, 55, -10, 0},
      {"/c", 99, "/cedilla", 203, 90, 0, 0},      {"/O", 79, "/circumflex", 195, 210, 230, 0},
      {"/a", 97, "/ring", 202, 30, 5, 12},        {"/u", 117, "/hungarumlaut", 205, 70, 0, -9},
      {"/i", 105, "/macron", 197, 0, 0, 0, 6},    {"/U", 85, "/breve", 198, 160, 220, 4, -3},
  };
  std::vector<std::string> names;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const CompositeCase& c = cases[k];
    const int base = font.FindCharStringLine(c.Base);
    const int accent = font.FindCharStringLine(c.Accent);
    ASSERT_GT(base, 0) << c.Base;
    ASSERT_GT(accent, 0) << c.Accent;
    Interpreter machine(font);
    // Running the two parts gives the side bearings and the width from which a matching seac is
    // written.
    const RunResult b = machine.RunAnalysis(*font.BodyOfLine(base), analysis_mode::WidthOnly);
    const RunResult a = machine.RunAnalysis(*font.BodyOfLine(accent), analysis_mode::WidthOnly);
    // For "/a", with a base side bearing of 40, a width of 444 and an accent side bearing of 67,
    // the text would be "52 444 hsbw 67 30 5 97 202 seac", where 52 is 40 plus the shift of 12.
    const long long sbx = std::llround(b.SideBearing) + c.SideBearingShift;
    const std::string text = std::to_string(sbx) + " " + std::to_string(std::llround(b.AdvanceWidth)) + " hsbw " +
                             std::to_string(std::llround(a.SideBearing) + c.AsbShift) + " " + std::to_string(c.Adx) + " " +
                             std::to_string(c.Ady) + " " + std::to_string(c.BaseCode) + " " +
                             std::to_string(c.AccentCode) + " seac";
    const std::string name = "/composite" + std::to_string(k);
    // Inserting at the current count appends, so the ordinals of the font's own charstrings stay
    // as they were.
    ASSERT_TRUE(font.InsertCharString(font.CharStringCount, name, Encoded(text)));
    names.push_back(name);
  }
  TempDir dir;
  // Saved while the composites still use seac: the font on disk has none of them, so FreeType's
  // reference must come from this file.
  ASSERT_TRUE(Save(font, dir.File("COMPOSITES.PFB")));
  const auto freeTypeBefore = FreeTypeOutlines(dir.File("COMPOSITES.PFB"), names);
  ASSERT_EQ(freeTypeBefore.size(), names.size());

  std::vector<std::pair<int, std::string>> bodies;
  for (const std::string& name : names) {
    const int ordinal = font.FindCharStringLine(name) - font.CharStringsLine - 1;
    const OutlineSummary before = Ours(font, ordinal);
    const auto decomposed = DecomposeCharString(font, host, ordinal);
    ASSERT_TRUE(decomposed) << name << ": " << testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(decomposed->Text.find("seac"), std::string::npos) << decomposed->Text;
    // Text and Body must be the same code, since the messages show one while the font receives the
    // other.
    EXPECT_EQ(decomposed->Body, Encoded(decomposed->Text));
    // The change goes into a copy, so the next composite is decomposed from a font in which the
    // seac bodies are still in place.
    FontModel changed = font;
    ASSERT_TRUE(changed.ReplaceCharString(ordinal, name, decomposed->Body));
    EXPECT_EQ(Differs(before, Ours(changed, ordinal)), "") << name << ": " << decomposed->Text;
    bodies.emplace_back(ordinal, decomposed->Body);
  }
  ExpectFreeTypeSame(font, bodies, freeTypeBefore, names);
}

}  // namespace
}  // namespace vorn::test
