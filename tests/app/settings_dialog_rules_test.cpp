/*
 * Covers the arithmetic of a settings dialog without the dialog: reading numbers from text fields,
 * correcting them on OK, and tying the zoom and origin sliders together. Opening gathers settings,
 * view and font into a Values holding field texts and slider positions. StoreOnOk passes the texts
 * through the single-field rules and writes everything back to the same three objects. The last
 * test runs that whole path, once unchanged and once with bad input.
 */
#include "app/settings_dialog_rules.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "core/font_model.h"
#include "glyph/view_transform.h"

namespace vorn::settings_dialog {
namespace {

// Reading stops at the first character that does not fit, and no number at all gives 0. Halves
// round to the even neighbour, so 7.5 gives 8 but 6.5 gives 6. Values beyond 16 bits stop at the
// limit, and an exponent is not read: 1e3 is 1.
TEST(SettingsDialogRules, LeadingNumberOfAField) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"100", 100},    {"  -200", -200}, {"+15", 15},       {"12abc", 12},     {"abc", 0},
      {"", 0},         {"-", 0},         {"7.5", 8},        {"6.5", 6},        {"2.4", 2},
      {"99999", 32767}, {"-99999", -32768}, {"1e3", 1},     {"\t42", 42},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Each field has its own way with bad values. Grid and nudge rise to their minimum, flatness
// outside 1 to 100 becomes 10, and a guideline beyond 5000 either way drops to 0 instead of
// stopping at the limit.
TEST(SettingsDialogRules, WhatOkStores) {
  EXPECT_EQ(GridSizeOnOk(9), 10);
  EXPECT_EQ(GridSizeOnOk(10), 10);
  EXPECT_EQ(GridSizeOnOk(250), 250);
  EXPECT_EQ(NudgeOnOk(0), 1);
  EXPECT_EQ(NudgeOnOk(-3), 1);
  EXPECT_EQ(NudgeOnOk(5), 5);
  // Typing 0 stores 10, unlike reading 0 from the file (8).
  EXPECT_EQ(FlatnessOnOk(0), 10);
  EXPECT_EQ(FlatnessOnOk(101), 10);
  EXPECT_EQ(FlatnessOnOk(1), 1);
  EXPECT_EQ(FlatnessOnOk(100), 100);
  EXPECT_EQ(GuidelineOnOk(-200), -200);
  EXPECT_EQ(GuidelineOnOk(5000), 5000);
  EXPECT_EQ(GuidelineOnOk(-5000), -5000);
  EXPECT_EQ(GuidelineOnOk(5001), 0);
  EXPECT_EQ(GuidelineOnOk(-5001), 0);
  EXPECT_EQ(AutoListFilesOnOk(-1), 0);
  EXPECT_EQ(AutoListFilesOnOk(32767), 32767);
  EXPECT_EQ(AutoListFilesOnOk(500), 500);
}

TEST(SettingsDialogRules, NumbersShowTheirSign) {
  EXPECT_EQ(NumberText(-200), "-200");
  EXPECT_EQ(NumberText(100), "100");
  EXPECT_EQ(NumberText(0), "0");
}

// A single & marks the access key and disappears, while a pair stands for one real &. In "&&&" the
// pair gives & and the lone third one is dropped.
TEST(SettingsDialogRules, NameKindCaptionsLoseTheirAccessKeys) {
  EXPECT_EQ(PlainCaption("F&ullName"), "FullName");
  EXPECT_EQ(PlainCaption("F&ontName"), "FontName");
  EXPECT_EQ(PlainCaption("Fa&milyName&&Weight"), "FamilyName&Weight");
  EXPECT_EQ(PlainCaption("&&&"), "&");
}

TEST(SettingsDialogRules, ZoomSliders) {
  // The first end is the larger value, so the slider runs from 12000 down to 150. Min and Max put
  // the two ends in order for callers that need a range.
  EXPECT_EQ(ZoomXEnds(), (SliderEnds{12000, 150}));
  EXPECT_EQ(ZoomYEnds(0.75), (SliderEnds{9000, 113}));  // 112.5 rounds up
  EXPECT_EQ(ZoomYEnds(0.5).Min(), 75);
  EXPECT_EQ(ZoomYEnds(0.5).Max(), 6000);
  // Keeping the ratio: Y = X x ratio, rounded, and back.
  EXPECT_EQ(YForX(2400, 0.75), 1800);
  // 1001 x 0.75 is 750.75, which rounds to 751.
  EXPECT_EQ(YForX(1001, 0.75), 751);
  EXPECT_EQ(XForY(1800, 0.75), 2400);
  // Held within the other slider's ends.
  EXPECT_EQ(XForY(9000, 0.5), 12000);
  EXPECT_EQ(YForX(150, 0.75), 113);
}

TEST(SettingsDialogRules, OriginSliders) {
  // The origin may move two view sizes to either side, and a large step is a twentieth of that
  // range: 9600 / 20 = 480.
  EXPECT_EQ(OriginEnds(2400), (SliderEnds{-4800, 4800}));
  EXPECT_EQ(OriginLargeStep(OriginEnds(2400)), 480);
  // The same fraction of the new range: -600 of -4800..4800 is 7/16 along.
  EXPECT_EQ(KeepFraction(-600, OriginEnds(2400), OriginEnds(4800)), -1200);
  // A value at the very end stays at the end of the new range.
  EXPECT_EQ(KeepFraction(4800, OriginEnds(2400), OriginEnds(1200)), 2400);
  EXPECT_EQ(KeepFraction(0, OriginEnds(2400), OriginEnds(150)), 0);
  // A range of nothing keeps the value within the new ends.
  EXPECT_EQ(KeepFraction(50, OriginEnds(0), OriginEnds(10)), 20);
}

TEST(SettingsDialogRules, OpeningAndOkRoundTrip) {
  Settings settings;
  // Only X is set, because the dialog has one grid field: it opens from X and OK stores it in both
  // directions.
  settings.Main.GridFrequencyX = 50;
  settings.Main.Guideline = -200;
  settings.OpenDlg.FontNames = 2;
  ViewTransform view;
  view.ViewWidth = 2400;
  view.ViewHeight = 1800;
  view.ViewLeft = -600;
  view.ViewTop = 1400;
  FontModel font;
  font.AxisCount = 2;
  font.AxisPositions = {30, 70, 0, 0};

  Values v = Opening(settings, view, font);
  EXPECT_EQ(v.GridText, "50");
  EXPECT_EQ(v.GuidelineText, "-200");
  EXPECT_EQ(v.FlatnessText, "8");
  EXPECT_EQ(v.FontNames, 2);
  EXPECT_EQ(v.ZoomX, 2400);
  EXPECT_EQ(v.ZoomY, 1800);
  EXPECT_EQ(v.OriginX, -600);
  EXPECT_EQ(v.OriginY, 1400);
  EXPECT_EQ(v.AxisCount, 2);
  EXPECT_EQ(v.Axes[1], 70);

  // Unchanged values survive OK as they were.
  Settings copy = settings;
  // Stores into a copy so that settings keeps its first values for the second round.
  StoreOnOk(v, copy, view, font);
  EXPECT_EQ(copy.Main.Guideline, -200);
  EXPECT_EQ(copy.Main.GridFrequencyY, 50);

  v.GridText = "5";
  v.FlatnessText = "0";
  // Text without a number reads as 0, and the nudge minimum then lifts it to 1.
  v.NudgeText = "x";
  v.GuidelineText = "6000";
  v.AutoListText = "-4";
  v.ZoomX = 1200;
  v.ZoomY = 900;
  v.OriginX = -100;
  v.OriginY = 800;
  // The last two entries differ from the font's 0 on purpose: with AxisCount at 2 they must not
  // get through.
  v.Axes = {100, 0, 55, 55};
  StoreOnOk(v, settings, view, font);
  EXPECT_EQ(settings.Main.GridFrequencyX, 10);
  EXPECT_EQ(settings.Main.GridFrequencyY, 10);
  EXPECT_EQ(settings.Main.Flatness, 10);
  EXPECT_EQ(settings.Main.NudgeDistance, 1);
  EXPECT_EQ(settings.Main.Guideline, 0);
  EXPECT_EQ(settings.OpenDlg.AutoListFilesMax, 0);
  EXPECT_EQ(view.ViewWidth, 1200);
  EXPECT_EQ(view.ViewHeight, 900);
  EXPECT_EQ(view.ViewLeft, -100);
  EXPECT_EQ(view.ViewTop, 800);
  // Only the font's own axes are stored.
  EXPECT_EQ(font.AxisPositions[0], 100);
  EXPECT_EQ(font.AxisPositions[1], 0);
  EXPECT_EQ(font.AxisPositions[2], 0);
}

}  // namespace
}  // namespace vorn::settings_dialog
