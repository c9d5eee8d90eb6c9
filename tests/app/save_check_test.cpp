/*
 * Checks RunSaveCheck, which asks whether changed font and metric data should be saved, calls the
 * matching action and returns the answer. One changed side leads to a message box on the host, two
 * to the combined window. The fixture's actions clear or keep the change counters; apart from the
 * encoding export, a Yes that leaves a counter set comes back as Cancel. Tests set counters and
 * answers first, call Run, then inspect messages and recorded calls.
 */
#include "app/save_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "core/font_model.h"
#include "core/host.h"
#include "metrics/metric_data.h"
#include "tests/support/scripted_host.h"

namespace vorn {
namespace {

constexpr int kStyle = mb::YesNoCancel | mb::IconQuestion;

// Writers that succeed (reset their counter) or fail (leave it), and a
// record of what ran.
class SaveCheckTest : public ::testing::Test {
 protected:
  FontModel font;
  MetricData metrics;
  Settings settings;
  test::ScriptedHost host;
  bool metricData = false;
  bool writersSucceed = true;
  bool exportSucceeds = true;
  // Empty means that no window action is set up at all, which is not the same as a window answered
  // with Cancel.
  std::optional<int> saveWindowAnswer;
  // What the combined window's "saving" leaves changed afterwards.
  bool windowSavesFont = true;
  bool windowSavesMetrics = true;
  std::vector<std::string> ran;
  std::vector<int> windowModes;

  SaveCheckActions Actions() {
    SaveCheckActions a;
    a.SaveFont = [this] {
      ran.push_back("SaveFont");
      if (writersSucceed) font.FontChanged = 0;
    };
    // Reports through its return value and leaves FontChanged alone, unlike the other writers.
    a.ExportEncoding = [this] {
      ran.push_back("ExportEncoding");
      return exportSucceeds;
    };
    a.SaveMetricFile = [this] {
      ran.push_back("SaveMetricFile");
      if (writersSucceed) metrics.MetricsChanged = 0;
    };
    a.CreateMetricFile = [this] {
      ran.push_back("CreateMetricFile");
      if (writersSucceed) metrics.MetricsChanged = 0;
    };
    if (saveWindowAnswer) {
      a.ShowSaveWindow = [this](int mode) {
        windowModes.push_back(mode);
        const int answer = *saveWindowAnswer;
        // 6 saves both sides, 8 the font alone and 9 the metrics alone. A flag set to false leaves
        // its counter standing, as a failed save would.
        if ((answer == 6 || answer == 8) && windowSavesFont) font.FontChanged = 0;
        if ((answer == 6 || answer == 9) && windowSavesMetrics) metrics.MetricsChanged = 0;
        return answer;
      };
    }
    return a;
  }

  // metricData has to be set before the call, since the image is rebuilt from it each time; the
  // counters carry over from the run before.
  int Run() {
    // Metric data is held while the image holds something.
    metrics.PfmImage = metricData ? std::string(300, '\0') : std::string();
    return RunSaveCheck(font, metrics, settings, host, Actions());
  }
};

TEST_F(SaveCheckTest, NothingChangedAsksNothing) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(ran.empty());
}

TEST_F(SaveCheckTest, FontQuestionWordsAndAnswers) {
  struct Case {
    int answer;
    bool succeed;
    int result;
    // Tells whether the writer ran, not whether it succeeded.
    bool saved;
  };
  const Case cases[] = {
      {answer::Yes, true, answer::Yes, true},
      {answer::Yes, false, answer::Cancel, true},  // a failed save keeps the data here
      {answer::No, true, answer::No, false},
      {answer::Cancel, true, answer::Cancel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    font.FontChanged = 3;
    font.FontFileName = "MyFont.pfb";
    writersSucceed = c.succeed;
    host.messages.clear();
    ran.clear();
    host.answers = {c.answer};
    EXPECT_EQ(Run(), c.result);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "MyFont.pfb was changed.\n\nSave current changes?");
    EXPECT_EQ(host.messages[0].style, kStyle);
    // The plain number pins the flags themselves, 3 for Yes/No/Cancel plus 32 for the question
    // icon; kStyle would shift along with them.
    EXPECT_EQ(host.messages[0].style, 35);
    EXPECT_EQ(host.messages[0].title, "Vorn(TM) - Font file changed");
    EXPECT_EQ(ran.size(), c.saved ? 1u : 0u);
  }
}

TEST_F(SaveCheckTest, AFontWithoutFileOffersTheEncodingExport) {
  font.FontChanged = 1;
  host.answers = {answer::Yes};
  // FontChanged is still 1 after this run, so the export's return value decides the result and the
  // run below asks again.
  EXPECT_EQ(Run(), answer::Yes);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Encoding vector was changed.\n\nSave current changes?");
  EXPECT_EQ(host.messages[0].title, "Vorn(TM) - Encoding changed");
  EXPECT_EQ(host.messages[0].style, kStyle);
  EXPECT_EQ(ran, std::vector<std::string>{"ExportEncoding"});

  // An export that did not happen keeps the font here.
  exportSucceeds = false;
  host.answers = {answer::Yes};
  EXPECT_EQ(Run(), answer::Cancel);
}

TEST_F(SaveCheckTest, MetricQuestions) {
  struct Case {
    const char* fileName;
    const char* text;
    const char* title;
    const char* writer;
  };
  const Case cases[] = {
      {"MyFont.pfm", "MyFont.pfm was changed.\n\nSave current changes?", "Vorn(TM) - Metric file changed",
       "SaveMetricFile"},
      {"", "Metric data created.\n\nSave a PFM file?", "Vorn(TM) - Metric data created", "CreateMetricFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both rows run with a working and a failing writer; a Yes whose writer leaves MetricsChanged
    // at 1 comes back as Cancel.
    for (bool succeed : {true, false}) {
      metrics.MetricsChanged = 1;
      metrics.MetricFileName = c.fileName;
      writersSucceed = succeed;
      host.messages.clear();
      ran.clear();
      host.answers = {answer::Yes};
      EXPECT_EQ(Run(), succeed ? answer::Yes : answer::Cancel);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, c.text);
      EXPECT_EQ(host.messages[0].title, c.title);
      EXPECT_EQ(host.messages[0].style, kStyle);
      EXPECT_EQ(ran, std::vector<std::string>{c.writer});
    }
  }
}

TEST_F(SaveCheckTest, CancelOnTheFontStopsBeforeTheMetrics) {
  // UpdatePFM makes the metrics count as changed, but that leads to the
  // combined window; a font-only change with a cancelled answer asks once.
  font.FontChanged = 1;
  font.FontFileName = "A.pfb";
  // The spare Yes would answer a second question if one came.
  host.answers = {answer::Cancel, answer::Yes};
  EXPECT_EQ(Run(), answer::Cancel);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(SaveCheckTest, UpdatePfmCountsHeldMetricDataAsChanged) {
  settings.Main.UpdatePFM = 1;
  // Without metric data nothing is raised.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(metrics.MetricsChanged, 0);

  metricData = true;
  metrics.MetricFileName = "A.pfm";
  host.answers = {answer::No};
  EXPECT_EQ(Run(), answer::No);
  // The counter was raised by the check itself and stays raised after a No.
  EXPECT_EQ(metrics.MetricsChanged, 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Vorn(TM) - Metric file changed");
}

TEST_F(SaveCheckTest, BothChangedShowTheCombinedWindowInstead) {
  struct Case {
    int answer;
    bool savesFont;
    bool savesMetrics;
    int result;
  };
  // Yes needs both counters cleared, while the one-sided answers look at their own side only:
  // SaveFontOnly stands though the metrics are still changed. A shortfall turns the answer into
  // Cancel.
  const Case cases[] = {
      {answer::Yes, true, true, answer::Yes},
      {answer::Yes, false, true, answer::Cancel},
      {answer::Yes, true, false, answer::Cancel},
      {save_window::SaveFontOnly, true, false, save_window::SaveFontOnly},
      {save_window::SaveFontOnly, false, false, answer::Cancel},
      {save_window::SaveMetricsOnly, false, true, save_window::SaveMetricsOnly},
      {save_window::SaveMetricsOnly, false, false, answer::Cancel},
      {answer::No, false, false, answer::No},
      {answer::Cancel, false, false, answer::Cancel},
  };
  metricData = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    font.FontChanged = 2;
    metrics.MetricsChanged = 1;
    font.FontFileName = "A.pfb";
    metrics.MetricFileName = "A.pfm";
    saveWindowAnswer = c.answer;
    windowSavesFont = c.savesFont;
    windowSavesMetrics = c.savesMetrics;
    windowModes.clear();
    EXPECT_EQ(Run(), c.result);
    EXPECT_TRUE(host.messages.empty());
    // The mode is 15 whatever the answer, and the single entry shows that the window came up once
    // per run.
    EXPECT_EQ(windowModes, std::vector<int>{1 + 2 + 4 + 8});
  }
}

TEST_F(SaveCheckTest, UpdatePfmWithAChangedFontLeadsToTheCombinedWindow) {
  settings.Main.UpdatePFM = 1;
  metricData = true;
  font.FontChanged = 1;
  saveWindowAnswer = answer::No;
  // MetricsChanged starts at 0, so the check has to raise it before it chooses between message box
  // and window; the other order would ask about the font alone.
  EXPECT_EQ(Run(), answer::No);
  EXPECT_EQ(windowModes, std::vector<int>{15});
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SaveCheckTest, WithoutASaveWindowTheCheckCancels) {
  font.FontChanged = 1;
  metrics.MetricsChanged = 1;
  // No window action is set, and Cancel is the result since neither change was saved or given up.
  // metricData is false too, so the counters alone lead here.
  EXPECT_EQ(Run(), answer::Cancel);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace vorn
