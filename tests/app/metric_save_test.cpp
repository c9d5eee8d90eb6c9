// Saving the metric data through the File commands and the save check:
// created metric data is named through the Save As dialog, a PFM that was
// read is written in place, the combined Save window proposes the name that
// follows the font's, and a PFM that could not be read is never replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/file_commands.h"
#include "app/open_font.h"
#include "app/save_check.h"
#include "app/session.h"
#include "core/font_model.h"
#include "metrics/create_metric_data.h"
#include "metrics/metrics_messages.h"
#include "metrics/pfm_file.h"
#include "tests/app/file_commands_rig.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
namespace rules = save_window_rules;

class MetricSave : public test::FileCommandsRig {
 protected:
  MetricSave() { session_.Config().Main.UseComDlg32 = 0; }
  MetricData& Metrics() { return session_.Metrics(); }
  // Opening the font: its PFM read, or metric data created.
  void LoadMetrics() { LoadMetricData(Font(), Metrics(), host_, session_.MetricProcedures()); }
  int ReadBack(const std::string& path) {
    MetricData back;
    back.MetricFileName = "BACK.PFM";
    return ReadPfm(back, &Font().FontNameText, path, PfmReadSettings{1}, host_);
  }
};

TEST_F(MetricSave, CreatedMetricDataIsNamedThroughTheSaveAsDialog) {
  LoadMetrics();
  ASSERT_TRUE(Metrics().Held());
  EXPECT_TRUE(Metrics().MetricFileName.empty());
  Metrics().MetricsChanged = 1;

  // Cancelled: nothing written, still changed.
  commands_.Save();
  ASSERT_EQ(dialogs_.requests.size(), 1u);
  EXPECT_EQ(dialogs_.requests[0].Title, "Vorn(TM) - Save metric file as...");
  EXPECT_EQ(dialogs_.requests[0].Filter, "Font Metric Files (*.PFM)|*.PFM");
  EXPECT_EQ(dialogs_.requests[0].InitialName, "NONAME.PFM");
  EXPECT_EQ(Metrics().MetricsChanged, 1);
  EXPECT_FALSE(fs::exists(files_.File("NONAME.PFM")));

  dialogs_.systemChoice = files_.File("NONAME.PFM");
  commands_.Save();
  EXPECT_EQ(Metrics().MetricsChanged, 0);
  EXPECT_EQ(Metrics().MetricFileName, "NONAME.PFM");
  EXPECT_EQ(Metrics().MetricFolder, files_.path());
  EXPECT_EQ(ReadBack(files_.File("NONAME.PFM")), pfm_status::Standard);

  // Now it has a file: the next save writes it in place, keeping a backup.
  Metrics().MetricsChanged = 2;
  commands_.Save();
  EXPECT_EQ(dialogs_.requests.size(), 2u);
  EXPECT_EQ(Metrics().MetricsChanged, 0);
  EXPECT_TRUE(fs::exists(files_.File("NONAME.BKM")));
}

TEST_F(MetricSave, AFailedSaveAsLeavesTheMetricFileItsName) {
  LoadMetrics();
  dialogs_.systemChoice = files_.File("NONAME.PFM");
  Metrics().MetricsChanged = 1;
  commands_.Save();
  ASSERT_EQ(Metrics().MetricFileName, "NONAME.PFM");
  ASSERT_TRUE(session_.EnterMetricsEditor());
  dialogs_.systemChoice = files_.File("no such folder/OTHER.PFM");
  commands_.SaveAs();
  EXPECT_EQ(Metrics().MetricFileName, "NONAME.PFM");
  EXPECT_EQ(Metrics().MetricFolder, files_.path());
  Metrics().MetricsChanged = 1;
  commands_.Save();
  EXPECT_EQ(Metrics().MetricsChanged, 0);
  EXPECT_FALSE(fs::exists(files_.File("OTHER.PFM")));
}

TEST_F(MetricSave, TheSaveCheckSavesThroughTheCommands) {
  LoadMetrics();
  Metrics().MetricsChanged = 1;
  SaveCheckActions actions;
  actions.SaveMetricFile = [this] { commands_.SaveMetricFile(); };
  actions.CreateMetricFile = [this] { commands_.SaveMetricFile(); };
  dialogs_.systemChoice = files_.File("Made.pfm");
  host_.answers = {answer::Yes};
  EXPECT_EQ(session_.SaveCheck(host_, actions), answer::Yes);
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages[0].title, "Vorn(TM) - Metric data created");
  EXPECT_EQ(ReadBack(files_.File("Made.pfm")), pfm_status::Standard);

  Metrics().MetricsChanged = 1;
  host_.messages.clear();
  host_.answers = {answer::Yes};
  EXPECT_EQ(session_.SaveCheck(host_, actions), answer::Yes);
  EXPECT_EQ(host_.messages[0].text, "Made.pfm was changed.\n\nSave current changes?");
  EXPECT_EQ(dialogs_.requests.size(), 1u);
  EXPECT_EQ(Metrics().MetricsChanged, 0);

  // A save that does not happen keeps the font open.
  Metrics().MetricsChanged = 1;
  fs::remove(files_.File("Made.pfm"));
  fs::create_directory(files_.File("Made.pfm"));
  host_.answers = {answer::Yes};
  EXPECT_EQ(session_.SaveCheck(host_, actions), answer::Cancel);
  EXPECT_EQ(Metrics().MetricsChanged, 1);
}

TEST_F(MetricSave, TheSaveWindowProposesTheNameThatFollowsTheFonts) {
  LoadMetrics();
  Metrics().MetricsChanged = 1;
  dialogs_.saveAnswer = save_window::SaveMetricsOnly;
  EXPECT_EQ(commands_.ShowSaveWindow(save_window::MetricsChanged | save_window::MetricDataExists),
            save_window::SaveMetricsOnly);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].Metric.Name, "NONAME.PFM");
  EXPECT_TRUE(dialogs_.shown[0].Metric.Checked);
  EXPECT_EQ(ReadBack(files_.File("NONAME.PFM")), pfm_status::Standard);
  EXPECT_EQ(Metrics().MetricFileName, "NONAME.PFM");
  EXPECT_EQ(Metrics().MetricsChanged, 0);
}

// With the bridge, a metric file known only by its long name is written to
// a temporary file that the bridge copies; an existing one is backed up
// through the bridge's copy.
TEST_F(MetricSave, TheBridgeCopiesToALongNameAndMakesTheBackup) {
  session_.Config().Main.UseComDlg32 = 1;
  LoadMetrics();
  Metrics().MetricsChanged = 1;
  commands_.MetricDisplayName = "Long Metric Name.pfm";
  dialogs_.saveAnswer = save_window::SaveMetricsOnly;
  commands_.ShowSaveWindow(save_window::MetricsChanged | save_window::MetricDataExists);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].Metric.ShortName, "?");
  EXPECT_EQ(ReadBack(files_.File("Long Metric Name.pfm")), pfm_status::Standard);
  EXPECT_EQ(Metrics().MetricFileName, "Long Metric Name.pfm");
  EXPECT_EQ(Metrics().MetricsChanged, 0);

  Metrics().MetricsChanged = 1;
  commands_.Save();
  EXPECT_EQ(Metrics().MetricsChanged, 0);
  bool backedUp = false;
  for (const auto& job : emulation_.jobs)
    backedUp = backedUp || job == std::vector<std::string>{"-c", files_.File("Long Metric Name.pfm"),
                                                          files_.File("Long Metric Name.bkm")};
  EXPECT_TRUE(backedUp);
  EXPECT_TRUE(fs::exists(files_.File("Long Metric Name.bkm")));
}

TEST_F(MetricSave, APfmThatCouldNotBeReadIsNeverReplaced) {
  const std::string damaged = "a user's file that is no PFM";
  files_.Write("NONAME.PFM", damaged);
  LoadMetrics();
  EXPECT_FALSE(Metrics().Held());
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages.back().text, metrics_msg::FileIgnored(metrics_msg::UnknownPfmFormat, "NONAME.PFM"));
  Metrics().MetricsChanged = 1;
  commands_.Save();
  commands_.SaveMetricFile();
  dialogs_.saveAnswer = answer::Yes;
  commands_.ShowSaveWindow(save_window::FontChanged | save_window::MetricsChanged);
  EXPECT_FALSE(dialogs_.shown.back().Metric.Enabled);
  EXPECT_EQ(files_.Read("NONAME.PFM"), damaged);
  EXPECT_FALSE(fs::exists(files_.File("NONAME.BKM")));
  EXPECT_TRUE(dialogs_.requests.empty());
}

}  // namespace
}  // namespace vorn
