// The Edit kernpair dialog's rules: the code lists, the pair index, the
// pair field, the amount range and Add, Apply and Delete on the list.
#include "metrics/kern_pair_editing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/metrics/kern_test_support.h"

namespace vorn::test {
namespace {

using ::testing::ElementsAre;

// Checks the kern pair rules first as plain functions on texts and codes, then through
// KernPairEditor, which works directly on the metric data it is given. The editor finds pairs
// through an index, a string with two characters for each pair, which has to follow each change of
// the list. The tests therefore check the list, the reported position and MetricsChanged together:
// a refused or empty edit must leave the list and the count as they were.
MetricData WithPairs(const std::vector<Pair>& pairs) {
  MetricData data = AnsiMetricData();
  for (const Pair& p : pairs) data.KernPairList.push_back(MakeKernPairItem(data, p.first, p.second, p.amount));
  return data;
}

TEST(KernPairEditing, CodeEntriesShowCodeNameAndCharacter) {
  const MetricData data = AnsiMetricData();
  EXPECT_EQ(KernCodeEntryText(data, 65), "065  /A  (A)");
  EXPECT_EQ(KernCodeEntryText(data, 32), "032  /space  ( )");
  // Code 233 appears as the single byte E9 in the Windows character set, not as UTF-8.
  EXPECT_EQ(KernCodeEntryText(data, 233), "233  /eacute  (\xE9)");
}

TEST(KernPairEditing, IndexFindsPairsOnlyAtTheirOwnPositions) {
  // (86, 65) straddles the first two pairs: /A /V then /A /T reads A V A T.
  const MetricData data = WithPairs({{65, 86, -80}, {65, 84, -60}, {86, 65, -70}});
  const std::string index = BuildKernPairIndex(data.KernPairList);
  EXPECT_EQ(index, "AVATVA");
  EXPECT_EQ(FindInKernPairIndex(index, 65, 86), 0u);
  // "VA" occurs in AVATVA at offset 1 as well, across the first two pairs. Only even offsets start
  // a pair, so the match is offset 4, which is pair 4 / 2 = 2.
  EXPECT_EQ(FindInKernPairIndex(index, 86, 65), 2u);
  EXPECT_EQ(FindInKernPairIndex(index, 86, 65 + 0), 2u);
  EXPECT_FALSE(FindInKernPairIndex(index, 84, 86));  // T V only across pairs 1 and 2
  EXPECT_FALSE(FindInKernPairIndex(index, 86, 86));
  EXPECT_FALSE(FindInKernPairIndex("", 65, 86));
}

TEST(KernPairEditing, AmountsStrictlyInsideFiveThousand) {
  // The number at the start counts and the rest is ignored, so "12abc" gives 12, and text without
  // a number gives 0 instead of failing. Halves round to the even neighbour: 2.5 to 2, 3.5 to 4.
  // "&H10" is read as hexadecimal 16, and "1e9" as an exponent, which is out of range.
  const struct {
    const char* text;
    std::optional<int> amount;
  } cases[] = {
      {"4999", 4999}, {"-4999", -4999}, {"5000", std::nullopt}, {"-5000", std::nullopt}, {" 12 ", 12},
      {"12abc", 12},  {"", 0},          {"abc", 0},             {"2.5", 2},              {"3.5", 4},
      {"&H10", 16},   {"1e9", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KernAmountOfField(c.text), c.amount) << c.text;
}

TEST(KernPairEditing, PairFieldCodesAndPositions) {
  const PairFieldCodes both = CodesOfPairField("AV");
  EXPECT_EQ(both.First, 65);
  EXPECT_EQ(both.Second, 86);
  const PairFieldCodes one = CodesOfPairField("T");
  EXPECT_EQ(one.First, 84);
  // A field of one character leaves the second code unset, and an empty field leaves the first
  // unset too.
  EXPECT_FALSE(one.Second);
  EXPECT_FALSE(CodesOfPairField("").First);
  EXPECT_EQ(PairFieldWith("AV", 1, 'T'), "AT");
  // The position that is not given is filled with a space, so the character keeps its place:
  // second in " o", first in "T ".
  EXPECT_EQ(PairFieldWith("", 1, 'o'), " o");
  EXPECT_EQ(PairFieldWith("", 0, 'T'), "T ");
  // The field counts bytes: E9 is one character and is replaced as a whole.
  EXPECT_EQ(PairFieldWith("\xE9V", 0, 'A'), "AV");
}

TEST(KernPairEditor, AddInsertsAfterTheSelectionAndRefusesAnExistingPair) {
  MetricData data = WithPairs({{65, 86, -80}, {84, 111, -60}});
  KernPairEditor editor(data);
  editor.First = 'L';
  editor.Second = 'T';
  editor.AmountText = "-90";
  // No valid position in this list, so the check below shows that Add has written it.
  std::size_t at = 99;
  EXPECT_EQ(editor.Add(0, &at), KernEditOutcome::Done);
  EXPECT_EQ(at, 1u);
  // Selection 0 puts the new pair at 1, and the old second pair moves to 2.
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -80", "/L /T -90", "/T /o -60"));
  EXPECT_EQ(data.KernPairList[1].Packed, PackKernPair(-90, 'L', 'T'));
  EXPECT_EQ(data.MetricsChanged, 1);
  // The same pair again: it exists now (the index was rebuilt).
  EXPECT_EQ(editor.Add(std::nullopt, &at), KernEditOutcome::Exists);
  EXPECT_EQ(at, 1u);
  EXPECT_EQ(data.KernPairList.size(), 3u);
  EXPECT_EQ(data.MetricsChanged, 1);
  // Without a selection a new pair goes to the end.
  editor.Second = 'V';
  EXPECT_EQ(editor.Add(std::nullopt, &at), KernEditOutcome::Done);
  EXPECT_EQ(at, 3u);
}

TEST(KernPairEditor, AnOutOfRangeAmountKeepsTheStoredOne) {
  MetricData data = WithPairs({{65, 86, -80}});
  KernPairEditor editor(data);
  ASSERT_TRUE(editor.Load(0));
  EXPECT_EQ(editor.AmountText, "-80");
  editor.AmountText = "5000";
  EXPECT_EQ(editor.Apply(nullptr), KernEditOutcome::BadAmount);
  // A refused amount also puts the stored one back into the field, so the text again agrees with
  // the list.
  EXPECT_EQ(editor.AmountText, "-80");
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -80"));
  EXPECT_EQ(data.MetricsChanged, 0);
  editor.AmountText = "4999";
  EXPECT_EQ(editor.Apply(nullptr), KernEditOutcome::Done);
  EXPECT_THAT(Texts(data), ElementsAre("/A /V 4999"));
  // Text and packed value describe the same pair and have to change together.
  EXPECT_EQ(data.KernPairList[0].Packed, PackKernPair(4999, 65, 86));
  EXPECT_EQ(data.MetricsChanged, 1);
  // The same amount again is no change.
  EXPECT_EQ(editor.Apply(nullptr), KernEditOutcome::Done);
  EXPECT_EQ(data.MetricsChanged, 1);
  // A new pair with a bad amount is not added.
  editor.First = 'T';
  editor.AmountText = "-7000";
  EXPECT_EQ(editor.Add(std::nullopt, nullptr), KernEditOutcome::BadAmount);
  EXPECT_EQ(data.KernPairList.size(), 1u);
}

TEST(KernPairEditor, DeleteTakesEveryCopyAndMissingPairsAreNotFound) {
  // The pair 65, 86 is in the list twice, with different amounts.
  MetricData data = WithPairs({{65, 86, -80}, {84, 111, -60}, {65, 86, -70}});
  KernPairEditor editor(data);
  editor.First = 'A';
  editor.Second = 'V';
  std::size_t removed = 0;
  EXPECT_EQ(editor.Delete(&removed), KernEditOutcome::Done);
  EXPECT_EQ(removed, 2u);
  EXPECT_THAT(Texts(data), ElementsAre("/T /o -60"));
  // One Delete counts as one change, even though it removed two entries.
  EXPECT_EQ(data.MetricsChanged, 1);
  EXPECT_EQ(editor.Delete(&removed), KernEditOutcome::NotFound);
  // The output is set to 0 when nothing is found; it does not keep the 2 from the call before.
  EXPECT_EQ(removed, 0u);
  editor.AmountText = "10";
  EXPECT_EQ(editor.Apply(nullptr), KernEditOutcome::NotFound);
  EXPECT_EQ(data.MetricsChanged, 1);
}

TEST(KernPairEditor, AStaleIndexIsRebuiltAfterTheListChanged) {
  MetricData data = WithPairs({{65, 86, -80}});
  KernPairEditor editor(data);
  editor.First = 'T';
  editor.Second = 'o';
  // This lookup works on the list before the new pair is in it, so the later one succeeds only
  // with a fresh index.
  EXPECT_FALSE(editor.Lookup());
  data.KernPairList.push_back(MakeKernPairItem(data, 'T', 'o', -40));
  // The pair was pushed straight into the list and not through the editor, so the editor has to be
  // told before its next lookup.
  editor.ListChanged();
  EXPECT_EQ(editor.Lookup(), 1u);
  // A position past the end is refused; the list holds two pairs.
  EXPECT_FALSE(editor.Load(5));
}

}  // namespace
}  // namespace vorn::test
