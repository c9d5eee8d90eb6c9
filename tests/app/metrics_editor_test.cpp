// The metrics editor's commands over a session: what the list shows, the
// change count, and the metric data's image after every change.
#include "app/metrics_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/session.h"
#include "fontfile/new_font.h"
#include "metrics/create_metric_data.h"
#include "metrics/kern_lists.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

using ::testing::ElementsAre;

// Stands in for the list on screen: it keeps the row texts and the selection the editor hands it,
// and counts the draws. Tests write to selected directly to play the user's choice, which the
// editor reads back through SelectedPair.
class RecordingKernView : public KernListView {
 public:
  void ShowPairs(const KernPairItems& pairs, int selected) override {
    texts.clear();
    for (const KernPairItem& pair : pairs) texts.push_back(pair.Text);
    // Keeps the selection on an existing row, and at -1 for an empty list: with two pairs, a
    // request for 5 gives 1 and one for -1 gives 0.
    this->selected = pairs.empty() ? -1 : std::max(0, std::min<int>(selected, static_cast<int>(pairs.size()) - 1));
    ++shows;
  }
  void SetPairText(int index, std::string_view text) override { texts.at(static_cast<std::size_t>(index)) = text; }
  int SelectedPair() const override { return selected; }
  void DrawSelectedPair() override { ++draws; }
  void TrackListReplaced() override { ++trackReplacements; }

  std::vector<std::string> texts;
  int selected = -1;
  int shows = 0;
  int draws = 0;
  int trackReplacements = 0;
};

// Low byte first, as a signed 16-bit value: the bytes B0 FF give -80. Without the uint8_t casts, a
// byte above 7F would be sign-extended where char is signed and spoil the other half.
int Word(const std::string& image, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(image.at(at)) | static_cast<uint8_t>(image.at(at + 1)) << 8);
}
// Low word first. The uint16_t casts keep a low word of 8000 hex or more from extending its sign
// into the upper half.
unsigned Dword(const std::string& image, std::size_t at) {
  return static_cast<uint16_t>(Word(image, at)) | static_cast<unsigned>(static_cast<uint16_t>(Word(image, at + 2))) << 16;
}

struct StoredPair {
  int first, second, amount;
  friend bool operator==(const StoredPair&, const StoredPair&) = default;
};
// The pair table of the image, as a PFM reader finds it.
std::vector<StoredPair> ImagePairs(const std::string& image) {
  std::vector<StoredPair> pairs;
  const unsigned table = Dword(image, pfm_offset::PairKernTable);
  if (table == 0) return pairs;
  const int count = Word(image, table);
  // The image holds the count twice, before the table and in this field, so every read of a
  // present table checks that the two agree. An image without a table has returned already and is
  // not checked here.
  EXPECT_EQ(count, Word(image, pfm_offset::EtmKernPairs));
  for (int k = 0; k < count; ++k) {
    // Entries follow the two-byte count and take four bytes each: two codes, then the amount.
    // Entry 1 starts at table + 6.
    const std::size_t at = table + 2 + 4 * static_cast<std::size_t>(k);
    pairs.push_back({static_cast<uint8_t>(image.at(at)), static_cast<uint8_t>(image.at(at + 1)), Word(image, at + 2)});
  }
  return pairs;
}

// Each test starts with a new font in a temporary folder and metric data created for it. The
// editor is declared last because it is built from session, host and view, and members are
// constructed in the order of declaration.
class MetricsEditorTest : public ::testing::Test {
 protected:
  MetricsEditorTest() {
    CreateNewFont(session.Font(), host, 0);
    session.Font().FontFolder = dir.path();
    EXPECT_TRUE(CreateMetricData(session.Metrics(), session.Font(), host));
    session.Metrics().UpdateWinCharsetVector(session.Font());
  }
  // Stores the pairs in the image by way of the list, then empties the list so that Enter has to
  // read them back from the image. The change count is cleared to let a test count from zero.
  void UsePairs(const std::vector<StoredPair>& pairs) {
    MetricData& data = session.Metrics();
    data.KernPairList.clear();
    for (const StoredPair& p : pairs) data.KernPairList.push_back(MakeKernPairItem(data, p.first, p.second, p.amount));
    session.StoreKernTables();
    data.KernPairList.clear();
    data.MetricsChanged = 0;
    editor.Enter();
  }
  const std::string& Image() { return session.Metrics().PfmImage; }

  TempDir dir;
  ScriptedHost host;
  EditorSession session;
  RecordingKernView view;
  MetricsEditor editor{session, host, view};
};

TEST_F(MetricsEditorTest, EnteringFillsAnEmptyListFromTheImage) {
  UsePairs({{'A', 'V', -80}, {'T', 'o', 35}});
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/T /o 35"));
  EXPECT_EQ(session.Metrics().MetricsChanged, 0);
  // A list that holds pairs is shown as it stands.
  session.Metrics().KernPairList.pop_back();
  editor.Enter();
  // The image still holds both pairs, so the single row shows that it was not read again.
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80"));
}

TEST_F(MetricsEditorTest, SortingByKerningStoresTheNewOrder) {
  UsePairs({{'T', 'o', 35}, {'A', 'V', -80}, {'L', 'T', 0}, {'P', 'A', -120}});
  editor.Sort(kern_sort::Kerning);
  EXPECT_THAT(view.texts, ElementsAre("/P /A -120", "/A /V -80", "/L /T 0", "/T /o 35"));
  EXPECT_EQ(ImagePairs(Image()), (std::vector<StoredPair>{{'P', 'A', -120}, {'A', 'V', -80}, {'L', 'T', 0}, {'T', 'o', 35}}));
  EXPECT_EQ(session.Metrics().MetricsChanged, 1);
  editor.Sort(kern_sort::SecondChar);
  EXPECT_THAT(view.texts, ElementsAre("/P /A -120", "/L /T 0", "/A /V -80", "/T /o 35"));
  editor.Sort(kern_sort::FirstChar);
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/L /T 0", "/P /A -120", "/T /o 35"));
  EXPECT_EQ(session.Metrics().MetricsChanged, 3);
}

TEST_F(MetricsEditorTest, JunkAndAllPairsLeaveTheImageInStep) {
  // Two kinds of junk: a pair with amount 0, and a repeat of A V. Of the repeated pair the first,
  // with -80, has to stay.
  UsePairs({{'A', 'V', -80}, {'T', 'o', 0}, {'A', 'V', -70}, {'L', 'T', -60}});
  editor.DeleteJunkPairs();
  EXPECT_EQ(host.status, "2 pair(s) removed");
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/L /T -60"));
  EXPECT_EQ(ImagePairs(Image()), (std::vector<StoredPair>{{'A', 'V', -80}, {'L', 'T', -60}}));
  EXPECT_EQ(session.Metrics().MetricsChanged, 1);
  editor.DeleteJunkPairs();
  EXPECT_EQ(host.status, "0 pair(s) removed");
  EXPECT_EQ(session.Metrics().MetricsChanged, 1);
  editor.DeleteAllPairs();
  EXPECT_EQ(host.status, "2 pair(s) removed");
  EXPECT_TRUE(view.texts.empty());
  EXPECT_EQ(Dword(Image(), pfm_offset::PairKernTable), 0u);
  // ImagePairs does not look at this field when there is no table, so it is checked directly.
  EXPECT_EQ(Word(Image(), pfm_offset::EtmKernPairs), 0);
  EXPECT_EQ(session.Metrics().MetricsChanged, 2);
}

TEST_F(MetricsEditorTest, NudgingStepsByTheNudgeDistance) {
  session.Config().Main.NudgeDistance = 3;
  UsePairs({{'A', 'V', -80}, {'T', 'o', 35}});
  view.selected = 1;
  editor.Nudge(-1);
  editor.Nudge(10);
  // The two nudges add up: 35 - 1 * 3 + 10 * 3 = 62.
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/T /o 62"));
  EXPECT_EQ(ImagePairs(Image()), (std::vector<StoredPair>{{'A', 'V', -80}, {'T', 'o', 62}}));
  EXPECT_EQ(session.Metrics().MetricsChanged, 2);
  EXPECT_EQ(view.draws, 2);
  // Beyond what the image can hold: a beep, nothing changes.
  session.Config().Main.NudgeDistance = 20000;
  // 62 + 2 * 20000 = 40062, past the 32767 that a signed 16-bit word can hold.
  editor.Nudge(2);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/T /o 62"));
  view.selected = -1;
  editor.Nudge(1);
  EXPECT_EQ(session.Metrics().MetricsChanged, 2);
}

TEST_F(MetricsEditorTest, NamesFollowTheEncodingWithoutLosingUnloadedPairs) {
  UsePairs({{'A', 'V', -80}});
  // The list was never filled: the image's pairs must stay.
  session.Metrics().KernPairList.clear();
  editor.NamesChanged();
  EXPECT_EQ(ImagePairs(Image()), (std::vector<StoredPair>{{'A', 'V', -80}}));
  editor.Enter();
  editor.NamesChanged();
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80"));
  EXPECT_EQ(ImagePairs(Image()), (std::vector<StoredPair>{{'A', 'V', -80}}));
}

TEST_F(MetricsEditorTest, KernPairFileSectionAddsOnceAndStores) {
  UsePairs({{'o', 'T', -40}, {'T', 'o', -60}});
  dir.Write("ADDKP.KPL", "[Hungarian]\r\nAF /ohungarumlaut /odieresis 0\r\nAS /odieresis /o 5\r\n/T /odieresis -80\r\n");
  const KernSource source{dir.File("ADDKP.KPL"), "ADDKP.KPL", false};
  // AF finds no (odieresis, x) pair; AS makes (T, odieresis) from (T, o) + 5;
  // the general line then meets that pair and keeps it.
  const KernAddResult first = editor.AddFrom(source);
  EXPECT_EQ(first.PairsAdded, 1);
  EXPECT_EQ(host.status, "1 pair(s) added for Hungarian language");
  EXPECT_THAT(view.texts, ElementsAre("/o /T -40", "/T /o -60", "/T /odieresis -55"));
  // -60 + 5 = -55, not the -80 of the general line. F6 is odieresis in the Windows character set.
  EXPECT_EQ(ImagePairs(Image()).back(), (StoredPair{'T', 0xF6, -55}));
  EXPECT_EQ(session.Metrics().MetricsChanged, 1);
  // The pair is there now, so a second run adds none and leaves the change count alone.
  EXPECT_EQ(editor.AddFrom(source).PairsAdded, 0);
  EXPECT_EQ(session.Metrics().MetricsChanged, 1);
  session.Config().Main.AddKPLanguage = "Klingon";
  editor.AddFrom(source);
  EXPECT_EQ(host.status, "'Klingon' language not found in 'ADDKP.KPL'");
}

TEST_F(MetricsEditorTest, AfmBesideTheFontGivesPairsAndTracks) {
  UsePairs({});
  const std::string stem = session.Font().DisplayName.substr(0, session.Font().DisplayName.size() - 4);
  // The first KPX line stands before the kerning section and repeats A V; it must not lead to a
  // third pair.
  dir.Write(stem + ".AFM",
            "StartFontMetrics 2.0\nKPX A V -80\nStartKernData\nStartTrackKern 1\nTrackKern 1 6 0.5 72 -1.5\n"
            "EndTrackKern\nStartKernPairs 2\nKPX A V -80\nKPX T o -60\nEndKernPairs\nEndKernData\n");
  const KernAddResult result = editor.ImportFromAfm();
  EXPECT_EQ(result.PairsAdded, 2);
  EXPECT_EQ(result.TracksAdded, 1);
  EXPECT_EQ(host.status, "2 pair(s) and 1 track(s) added from '" + stem + ".AFM'");
  EXPECT_THAT(view.texts, ElementsAre("/A /V -80", "/T /o -60"));
  EXPECT_EQ(view.trackReplacements, 1);
  const unsigned tracks = Dword(Image(), pfm_offset::TrackKernTable);
  ASSERT_NE(tracks, 0u);
  EXPECT_EQ(Word(Image(), tracks), 1);
  // Track amounts are kept in hundredths: 0.5 is stored as 50, and -1.5 as -150.
  EXPECT_EQ(Word(Image(), tracks + 2 + 4), 50);
  EXPECT_EQ(Word(Image(), tracks + 2 + 8), -150);
}

}  // namespace
}  // namespace vorn::test
