/*
 * Checks the rules behind a save window with two frames, one for the font file and one for its
 * metric file, without drawing a window. Open turns mode bits into a Window value, ApplyChoice
 * carries a name and folder chosen in one frame over to the other, and SaveAnswer and
 * WindowLetterAnswer turn the state into the answer. The folder rules ask a function passed in
 * whether a folder exists, so no test touches the disk.
 */
#include "app/save_window_rules.h"

#include <gtest/gtest.h>

#include "app/save_check.h"
#include "core/host.h"

namespace vorn::save_window_rules {
namespace {

// The companion keeps the letter case of a known extension, so "Name.PfB" leads to "Name.PfM". A
// name without a known extension keeps all it has and gets an uppercase one added: "name.txt"
// becomes "name.txt.PFB" and "name.txt.PFM".
TEST(SaveWindowRulesTest, CompanionNames) {
  struct Case {
    const char* from;
    bool fromFont;
    const char* font;
    const char* metric;
  };
  const Case cases[] = {
      {"NAME.PFB", true, "NAME.PFB", "NAME.PFM"}, {"name.pfb", true, "name.pfb", "name.pfm"},
      {"Name.PfB", true, "Name.PfB", "Name.PfM"}, {"name", true, "name.PFB", "name.PFM"},
      {"name.txt", true, "name.txt.PFB", "name.txt.PFM"}, {"NAME.PFA", true, "NAME.PFA", "NAME.PFM"},
      {"name.pfa", true, "name.pfa", "name.pfm"}, {"ARIAL.PFM", false, "ARIAL.PFB", "ARIAL.PFM"},
      {"arial.pfm", false, "arial.pfb", "arial.pfm"}, {"arial", false, "arial.PFB", "arial.PFM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const Names names = c.fromFont ? MetricNameFor(c.from) : FontNameFor(c.from);
    EXPECT_EQ(names.Font, c.font);
    EXPECT_EQ(names.Metric, c.metric);
  }
}

TEST(SaveWindowRulesTest, CompanionFolders) {
  const auto hasPfm = [](const std::string& folder) { return folder == "/fonts/PFM"; };
  EXPECT_EQ(MetricFolderFor("/fonts", hasPfm), "/fonts/PFM");
  EXPECT_EQ(MetricFolderFor("/other", hasPfm), "/other");
  EXPECT_EQ(FontFolderFor("/fonts/PFM"), "/fonts");
  EXPECT_EQ(FontFolderFor("/fonts/pfm"), "/fonts");
  // The parent of a top-level PFM folder is the root, not an empty path. The next line shows that
  // the last part must match as a whole, not just end in pfm.
  EXPECT_EQ(FontFolderFor("/PFM"), "/");
  EXPECT_EQ(FontFolderFor("/fonts/xpfm"), "/fonts/xpfm");
}

TEST(SaveWindowRulesTest, OpeningFollowsTheModeBits) {
  Window w = Open(save_window::FontChanged, "A.PFB", "/f", "A.PFM", "/m");
  EXPECT_TRUE(w.Font.Checked);
  // Without the MetricDataExists bit the metric frame is off, even though it was given a name and
  // a folder.
  EXPECT_FALSE(w.Metric.Enabled);
  EXPECT_FALSE(w.Metric.Checked);
  EXPECT_FALSE(w.DontSaveEnabled());
  EXPECT_EQ(w.SaveAnswer(), save_window::SaveFontOnly);

  w = Open(save_window::MetricsChanged | save_window::MetricDataExists | save_window::FromSaveCheck, "A.PFB", "/f",
           "A.PFM", "/m");
  EXPECT_FALSE(w.Font.Checked);
  EXPECT_TRUE(w.Metric.Checked);
  EXPECT_TRUE(w.DontSaveEnabled());
  EXPECT_EQ(w.SaveAnswer(), save_window::SaveMetricsOnly);
  // SaveAnswer follows the check marks as they stand now: with both frames checked, the answer
  // changes from SaveMetricsOnly to Yes.
  w.Font.Checked = true;
  EXPECT_EQ(w.SaveAnswer(), answer::Yes);

  // Metric changes without metric data cannot be saved.
  w = Open(save_window::MetricsChanged, "A.PFB", "/f", "", "");
  EXPECT_FALSE(w.SaveEnabled());
  EXPECT_EQ(WindowLetterAnswer(w, 'a'), 0);
}

TEST(SaveWindowRulesTest, ChoosingThroughTheFontFrameMovesTheMetricFrame) {
  const auto hasPfm = [](const std::string& folder) { return folder == "/fonts/PFM"; };
  Window w = Open(save_window::FontChanged | save_window::MetricDataExists, "old.pfb", "/old", "old.pfm", "/old");
  ApplyChoice(w, Which::Font, "/fonts", "name.pfb", hasPfm);
  EXPECT_EQ(w.Metric.Name, "name.pfm");
  EXPECT_EQ(w.Metric.Folder, "/fonts/PFM");

  // There is no /other/PFM, so the metric folder falls back to the font's own folder instead of
  // staying at /fonts/PFM.
  ApplyChoice(w, Which::Font, "/other", "name.pfb", hasPfm);
  EXPECT_EQ(w.Metric.Folder, "/other");
  EXPECT_EQ(w.Metric.Name, "name.pfm");

  // Back from the metric frame; an unchanged name leaves the font name alone.
  w.Font.Name = "kept.pfb";
  ApplyChoice(w, Which::Metric, "/x/PFM", "name.pfm", hasPfm);
  // The folder still follows, with its PFM part dropped, although the name is left alone.
  EXPECT_EQ(w.Font.Folder, "/x");
  EXPECT_EQ(w.Font.Name, "kept.pfb");
}

TEST(SaveWindowRulesTest, KeysOfFieldsAndWindow) {
  for (int key : {35, 36, 37, 39}) EXPECT_TRUE(FieldTakesKey(key)) << key;
  for (int key : {8, 46, 65, 38, 40, 13}) EXPECT_FALSE(FieldTakesKey(key)) << key;
  Window w = Open(save_window::FontChanged | save_window::FromSaveCheck, "a.pfb", "/f", "", "");
  EXPECT_EQ(WindowLetterAnswer(w, 'A'), save_window::SaveFontOnly);
  EXPECT_EQ(WindowLetterAnswer(w, 'd'), answer::No);
  EXPECT_EQ(WindowLetterAnswer(w, 'x'), 0);
  // Taking FromSaveCheck out of the mode is enough to switch the letter off, so the answer depends
  // on the mode at the time of the key, not on the one given to Open.
  w.Mode = save_window::FontChanged;
  EXPECT_EQ(WindowLetterAnswer(w, 'D'), 0);
}

}  // namespace
}  // namespace vorn::save_window_rules
