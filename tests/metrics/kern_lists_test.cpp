/*
 * Checks the kern pair and track lists apart from any import: loading them from a PFM image,
 * sorting, deleting, changing one amount and looking up glyph codes. Images come from KernImage,
 * which puts the first table at offset 220, and tests that need only a list use ListOf. Besides
 * the list itself the tests follow MetricsChanged, which must stay put when an operation alters
 * nothing.
 */
#include "metrics/kern_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/font_model.h"
#include "tests/metrics/kern_test_support.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

using ::testing::ElementsAre;

// The samples include both ends of the 16-bit amount and of the code byte, where a wrong sign or a
// carry between the parts would show. For 84, 111 and 0 the packed value is 84 * 256 + 111 =
// 21615.
TEST(KernPacked, PartsOfThePackedValue) {
  for (const Pair p : {Pair{65, 86, -80}, Pair{255, 0, 32767}, Pair{0, 255, -32768}, Pair{84, 111, 0}}) {
    const int32_t packed = PackKernPair(p.amount, p.first, p.second);
    EXPECT_EQ(KernAmount(packed), p.amount);
    EXPECT_EQ(KernFirst(packed), p.first);
    EXPECT_EQ(KernSecond(packed), p.second);
    EXPECT_EQ(packed, p.amount * 65536 + p.first * 256 + p.second);
  }
}

// Loading doesn't sort: /V /A stays ahead of /A /V as in the image. The first field of a track
// text is padded with spaces, which ParseTrackKernText must accept.
TEST(KernLists, LoadFillsBothListsInImageOrder) {
  MetricData data;
  data.PfmImage = KernImage({{86, 65, -80}, {65, 86, -90}, {84, 111, 35}}, {{1, 6, 50, 72, -150}, {-2, 1, 0, 300, -32768}});
  ScriptedHost host;
  LoadKernLists(data, FontModel{}, host);
  EXPECT_THAT(Texts(data), ElementsAre("/V /A -80", "/A /V -90", "/T /o 35"));
  EXPECT_EQ(data.KernPairList[1].Packed, -90 * 65536 + 65 * 256 + 86);
  ASSERT_EQ(data.TrackKernList.size(), 2u);
  EXPECT_EQ(data.TrackKernList[0], "1              |6|50|72|-150|");
  EXPECT_EQ(ParseTrackKernText(data.TrackKernList[1]), (TrackKernEntry{-2, 1, 0, 300, -32768}));
  EXPECT_TRUE(host.messages.empty());
}

TEST(KernLists, NoTablesGiveEmptyLists) {
  MetricData data;
  data.PfmImage = KernImage({}, {});
  // Loading replaces the list instead of adding to it, so this entry has to vanish even though the
  // image has no tables.
  data.KernPairList.push_back({"stale", 1});
  ScriptedHost host;
  LoadKernLists(data, FontModel{}, host);
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_TRUE(data.TrackKernList.empty());
}

// The track table must end exactly where the image ends. One byte too many or too few drops the
// tracks with a message, while the pairs loaded from the same image stay.
TEST(KernLists, TrackTableThatDoesNotEndTheImageIsAnError) {
  for (const int extra : {1, -1}) {
    MetricData data;
    data.PfmImage = KernImage({{65, 86, -80}}, {{1, 6, 50, 72, -150}});
    if (extra > 0) data.PfmImage += '\0';
    else data.PfmImage.pop_back();
    ScriptedHost host;
    LoadKernLists(data, FontModel{}, host);
    EXPECT_TRUE(data.TrackKernList.empty());
    EXPECT_THAT(host.MessageTexts(), ElementsAre("Error in KernTracks table"));
    EXPECT_EQ(data.KernPairList.size(), 1u);
  }
}

TEST(KernLists, OffsetsBeyondTheImageReadNothingPastItsEnd) {
  MetricData data;
  data.PfmImage = KernImage({{65, 86, -80}, {84, 111, 35}}, {});
  // Only two entries follow the count word at 220, so loading must stop at two despite the claimed
  // 500. The offsets of 100000 set later lie wholly outside the image and must empty both lists,
  // including the two pairs just loaded.
  PutWord(data.PfmImage, 220, 500);  // a count larger than the table
  ScriptedHost host;
  LoadKernLists(data, FontModel{}, host);
  EXPECT_EQ(data.KernPairList.size(), 2u);
  PutDword(data.PfmImage, pfm_offset::PairKernTable, 100000);
  PutDword(data.PfmImage, pfm_offset::TrackKernTable, 100000);
  LoadKernLists(data, FontModel{}, host);
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_TRUE(data.TrackKernList.empty());
}

TEST(KernLists, TrackTextsParseBack) {
  EXPECT_EQ(ParseTrackKernText(TrackKernText({1, 6, 50, 72, -150})), (TrackKernEntry{1, 6, 50, 72, -150}));
  // These are refused as empty, one field short, not a number, and beyond the 16-bit range.
  for (const char* bad : {"", "1|2|3|4|", "1|2|x|4|5|", "1|2|3|4|99999|"}) EXPECT_FALSE(ParseTrackKernText(bad)) << bad;
}

MetricData ListOf(const std::vector<Pair>& pairs) {
  MetricData data = AnsiMetricData();
  for (const Pair& p : pairs) data.KernPairList.push_back(MakeKernPairItem(data, p.first, p.second, p.amount));
  return data;
}

// Equal keys are settled by the other glyph or, for equal amounts, by the first one: /A /V comes
// before /T /A, both at -80. An unknown mode returns false and leaves MetricsChanged at 0.
TEST(KernSort, ThreeModes) {
  const std::vector<Pair> pairs = {{84, 111, 35}, {65, 86, -80}, {86, 65, -120}, {65, 84, 0}, {84, 65, -80}};
  struct Case {
    int mode;
    std::vector<std::string> texts;
  };
  for (const Case& c : std::vector<Case>{
           {kern_sort::FirstChar, {"/A /T 0", "/A /V -80", "/T /A -80", "/T /o 35", "/V /A -120"}},
           {kern_sort::SecondChar, {"/T /A -80", "/V /A -120", "/A /T 0", "/A /V -80", "/T /o 35"}},
           {kern_sort::Kerning, {"/V /A -120", "/A /V -80", "/T /A -80", "/A /T 0", "/T /o 35"}}}) {
    MetricData data = ListOf(pairs);
    EXPECT_TRUE(SortKernPairs(data, c.mode));
    EXPECT_EQ(Texts(data), c.texts) << c.mode;
    EXPECT_EQ(data.MetricsChanged, 1);
  }
  MetricData data = ListOf(pairs);
  EXPECT_FALSE(SortKernPairs(data, 4));
  EXPECT_EQ(data.MetricsChanged, 0);
}

// The amounts must compare as signed numbers. Compared as text, -20000 would come before -32768.
TEST(KernSort, KerningOrderHoldsBeyondTheTextKeyRange) {
  MetricData data = ListOf({{65, 86, -9000}, {65, 87, -20000}, {65, 88, 32000}, {65, 89, -32768}});
  SortKernPairs(data, kern_sort::Kerning);
  EXPECT_THAT(Texts(data), ElementsAre("/A /Y -32768", "/A /W -20000", "/A /V -9000", "/A /X 32000"));
}

// The first entry of a pair is the one kept, even when a repetition has another amount. Here /A /V
// -70, the second /A /V -80 and /T /o 0 go, which makes 3.
TEST(KernDelete, JunkPairsAreRepetitionsAndZeroAmounts) {
  MetricData data = ListOf({{65, 86, -80}, {84, 111, 0}, {65, 86, -70}, {86, 65, -60}, {65, 86, -80}});
  ScriptedHost host;
  EXPECT_EQ(DeleteJunkPairs(data, host), 3u);
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -80", "/V /A -60"));
  EXPECT_EQ(host.status, "3 pair(s) removed");
  EXPECT_EQ(data.MetricsChanged, 1);
  EXPECT_EQ(DeleteJunkPairs(data, host), 0u);
  EXPECT_EQ(host.status, "0 pair(s) removed");
  EXPECT_EQ(data.MetricsChanged, 1);
}

TEST(KernDelete, AllPairs) {
  MetricData data = ListOf({{65, 86, -80}, {84, 111, 0}});
  ScriptedHost host;
  EXPECT_EQ(DeleteAllPairs(data, host), 2u);
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_EQ(host.status, "2 pair(s) removed");
  EXPECT_EQ(data.MetricsChanged, 1);
  EXPECT_EQ(DeleteAllPairs(data, host), 0u);
  EXPECT_EQ(data.MetricsChanged, 1);
}

// The steps add up: 35 - 10 = 25, then 25 - 100 = -75. The second entry's amount lies at 220 + 2
// for the count + 4 for the first entry + 2 for its codes, and the neighbouring amount must remain
// -80. An index past the list, or a sum such as -80 + 40000 that leaves the 16-bit range, is
// refused without changing anything.
TEST(KernNudge, ChangesTextPackedValueAndTheImageEntry) {
  MetricData data = AnsiMetricData();
  data.PfmImage = KernImage({{65, 86, -80}, {84, 111, 35}}, {});
  ScriptedHost host;
  LoadKernLists(data, FontModel{}, host);
  EXPECT_TRUE(ChangeSelectedAmount(data, 1, -10));
  EXPECT_TRUE(ChangeSelectedAmount(data, 1, -100));
  EXPECT_EQ(data.KernPairList[1].Text, "/T /o -75");
  EXPECT_EQ(KernAmount(data.KernPairList[1].Packed), -75);
  EXPECT_EQ(WordAt(data.PfmImage, 220 + 2 + 4 + 2), -75);
  EXPECT_EQ(WordAt(data.PfmImage, 220 + 2 + 2), -80);
  EXPECT_EQ(data.MetricsChanged, 2);
  EXPECT_FALSE(ChangeSelectedAmount(data, 2, 10));
  EXPECT_FALSE(ChangeSelectedAmount(data, 0, 40000));
  EXPECT_EQ(data.KernPairList[0].Text, "/A /V -80");
  EXPECT_EQ(data.MetricsChanged, 2);
}

TEST(KernNudge, WithoutImageTheListChanges) {
  MetricData data = ListOf({{65, 86, -80}});
  EXPECT_TRUE(ChangeSelectedAmount(data, 0, 10));
  EXPECT_EQ(data.KernPairList[0].Text, "/A /V -70");
}

// Names need their leading slash. When /A also stands at 200, the lower code 65 still wins, so a
// glyph name always leads to the same code.
TEST(KernCodes, LowestCodeOfAName) {
  MetricData data = AnsiMetricData();
  EXPECT_EQ(GlyphCode(data, "/A"), 65);
  EXPECT_EQ(GlyphCode(data, "A"), std::nullopt);
  EXPECT_EQ(GlyphCode(data, "/nosuchglyph"), std::nullopt);
  data.WinCharsetVector[200] = "/A";
  EXPECT_EQ(GlyphCode(data, "/A"), 65);
}

}  // namespace
}  // namespace vorn::test
