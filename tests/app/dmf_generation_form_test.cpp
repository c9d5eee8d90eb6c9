// The generation window's rules without the window: the fields' ranges,
// decimals and up-down steps, the file it opens on, creating a file, and
// the preview's dots.
#include <gtest/gtest.h>

#include <string>

#include "app/dmf_generation_form.h"
#include "app/dmf_settings.h"
#include "dotmatrix/dmf_file.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

TEST(DmfGenerationForm, LeavingAFieldCutsToItsDecimalsAndClampsToItsRange) {
  struct Case {
    DmfField field;
    const char* text;
    double value;
  };
  // Extra decimals are cut, not rounded: 99.9 gives 99 and 0.567 gives 0.56. Blanks inside a
  // number are dropped, so "1 2 0" is 120. Reading stops at the first character that does not
  // belong to a number, so "2.5x" is 2.5 and "abc" is 0. The range is applied as well: 400 becomes
  // 300 and a baseline of -20 becomes -10.
  const Case cases[] = {
      {DmfField::GridWidth, "99.9", 99},    {DmfField::GridWidth, "5", 10},       {DmfField::GridHeight, "1 2 0", 120},
      {DmfField::DotWidth, "0", 1},         {DmfField::DotHeight, "400", 300},    {DmfField::TrackKern, "1.23456", 1.234},
      {DmfField::TrackKern, "-1", 0},       {DmfField::TrackKern, "64", 63},      {DmfField::Baseline, "-20", -10},
      {DmfField::Baseline, "2.5x", 2.5},    {DmfField::Baseline, "abc", 0},       {DmfField::SlantOffset, "-250", -200},
      {DmfField::SlantOffset, "17.9", 17},  {DmfField::SlantDot, "0.567", 0.56},  {DmfField::SlantDot, "11", 10},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DmfEnteredValue(DmfFieldLimitsOf(c.field), c.text), c.value) << c.text;
  EXPECT_EQ(DmfFieldText(1.5), "1.5");
  EXPECT_EQ(DmfFieldText(100), "100");
  EXPECT_EQ(DmfFieldText(-0.25), "-0.25");
}

// A step first drops the fraction toward zero and then adds the step: 1.5 goes up to 2 and down to
// 0, and -2.5 goes down to -3, not -4. A step past the end of the range stays at the end.
TEST(DmfGenerationForm, UpDownStepsTheIntegerPartWithinTheRange) {
  const DmfFieldLimits& track = DmfFieldLimitsOf(DmfField::TrackKern);
  EXPECT_DOUBLE_EQ(DmfSteppedValue(track, "1.5", 1), 2);
  EXPECT_DOUBLE_EQ(DmfSteppedValue(track, "1.5", -1), 0);
  EXPECT_DOUBLE_EQ(DmfSteppedValue(track, "0", -1), 0);
  EXPECT_DOUBLE_EQ(DmfSteppedValue(DmfFieldLimitsOf(DmfField::GridWidth), "300", 1), 300);
  EXPECT_DOUBLE_EQ(DmfSteppedValue(DmfFieldLimitsOf(DmfField::Baseline), "-2.5", -1), -3);
}

TEST(DmfGenerationForm, FieldValuesGoToTheirParameters) {
  DmfParameters p;
  for (const DmfFieldLimits& limits : DmfFields()) SetDmfFieldValue(p, limits.Field, limits.Max);
  EXPECT_EQ(p.PixelGridWidth, 300);
  EXPECT_EQ(p.PixelGridHeight, 300);
  EXPECT_EQ(p.DotWidth, 300);
  EXPECT_EQ(p.DotHeight, 300);
  EXPECT_EQ(p.TrackKernInPixels, 63);
  EXPECT_EQ(p.Baseline, 73);
  EXPECT_EQ(p.SlantUnitsPerPixel, 200);
  EXPECT_EQ(p.SlantDot, 10);
  // Read back only after every field is set, so that a field stored over another one's parameter
  // would show as a wrong maximum.
  for (const DmfFieldLimits& limits : DmfFields()) EXPECT_EQ(DmfFieldValue(p, limits.Field), limits.Max);
}

TEST(DmfGenerationForm, TheWindowOpensOnTheRememberedFileOrTheFirstOfItsFolder) {
  test::TempDir dir, other;
  dir.Write("B.DMF", "x");
  dir.Write("a.dmf", "x");
  dir.Write("C.TXT", "x");
  struct Case {
    std::string folder, name, wantFolder, wantName;
  };
  // B.DMF comes ahead of a.dmf when names are compared byte by byte, where capitals precede small
  // letters. The folder named other holds no file, so both the folder and the name fall back to
  // the defaults.
  const Case cases[] = {
      {dir.path(), "B.DMF", dir.path(), "B.DMF"},
      {dir.path(), "GONE.DMF", dir.path(), "B.DMF"},  // the first in name order
      {other.path(), "GONE.DMF", "/default", "DMFEDIT.DMF"},
      {"", "", "/default", "DMFEDIT.DMF"},
  };
  for (const Case& c : cases) {
    // ResolveDmfFile changes both strings in place, so it works on copies and the case keeps its
    // input for the comparison.
    std::string folder = c.folder, name = c.name;
    ResolveDmfFile(folder, name, "/default");
    EXPECT_EQ(folder, c.wantFolder) << c.name;
    EXPECT_EQ(name, c.wantName) << c.name;
  }
}

TEST(DmfGenerationForm, ANewFileHoldsTheSettingsAndTwoEmptyCharacters) {
  test::TempDir dir;
  test::ScriptedHost host;
  DmfParameters p;
  // Ellipse is not the default dot type, so finding it again shows that the value came through the
  // file.
  p.DotType = DmfDotType::Ellipse;
  ASSERT_TRUE(CreateDmfFile(p, dir.File("NEW.DMF"), host));
  EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.MessageTexts());
  EXPECT_EQ(ReadDmfSettings(dir.File("NEW.DMF")).DotType, DmfDotType::Ellipse);
  const DmfDocument d = ReadDmfText(dir.Read("NEW.DMF"));
  ASSERT_EQ(d.Chars.size(), 2u);
  EXPECT_EQ(d.Chars[0].Name, "/space");
  EXPECT_EQ(d.Chars[1].Name, "/.notdef");
  EXPECT_NE(d.SettingsText.find("DMFSlantDot"), std::string::npos);
}

// The dots are the origin, its right neighbour, the dot one row up and that one's right neighbour.
// With a grid of 100 and a slant of 20 per row, their first corners lie at (0, 0), (100, 0), (20,
// 100) and (120, 100). Corners run from the lower left over the lower right to the upper right.
TEST(DmfGenerationForm, ThePreviewShowsFourDotsSlantedAsGenerated) {
  DmfParameters p;
  p.SlantUnitsPerPixel = 20;
  p.SlantDot = 1;
  const std::vector<DmfPreviewDot> dots = DmfPreviewDots(p);
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_FALSE(dots[0].Ellipse);
  // The origin's dot: 88 x 88, its top edge shifted by the dot's slant (18).
  EXPECT_EQ(dots[0].Corners[1], (std::array<double, 2>{88, 0}));
  EXPECT_EQ(dots[0].Corners[2], (std::array<double, 2>{106, 88}));
  EXPECT_EQ(dots[1].Corners[0], (std::array<double, 2>{100, 0}));
  EXPECT_EQ(dots[2].Corners[0], (std::array<double, 2>{20, 100}));  // one row up: the row's slant
  EXPECT_EQ(dots[3].Corners[0], (std::array<double, 2>{120, 100}));
  p.DotType = DmfDotType::Ellipse;
  const std::vector<DmfPreviewDot> ellipses = DmfPreviewDots(p);
  EXPECT_TRUE(ellipses[0].Ellipse);
  // The corners of an ellipse are not slanted by SlantDot: the upper right one stays at x 88,
  // where the rectangle's went to 106.
  EXPECT_EQ(ellipses[0].Corners[2], (std::array<double, 2>{88, 88}));
}

}  // namespace
}  // namespace vorn
