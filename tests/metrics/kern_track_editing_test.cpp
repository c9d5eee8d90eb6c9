// The Edit track kerning dialog's rules: the field checks, the search by
// degree, and Add, Modify and Delete with their change counts.
#include "metrics/kern_track_editing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorn::test {
namespace {

using ::testing::ElementsAre;

// Checks the track kerning rules in the order in which an edit passes through them: single fields,
// the five fields as one entry, then changes to the list. The list stores entries as text made by
// TrackKernText, so the tests build their expected entries with the same function. A successful
// Add, Modify or Delete raises MetricsChanged by one, and a refused one leaves it alone.
TEST(KernTrackEditing, FieldRanges) {
  namespace tf = track_field;
  // Degrees and amounts may go from -32767 to 32767, sizes from 1 to 32767. A blank field is Empty
  // and not Invalid; fractions, words and numbers too long for an integer are Invalid.
  const struct {
    int field;
    const char* text;
    TrackFieldCheck check;
  } cases[] = {
      {tf::Degree, "", TrackFieldCheck::Empty},           {tf::Degree, "  ", TrackFieldCheck::Empty},
      {tf::Degree, "-32767", TrackFieldCheck::Valid},      {tf::Degree, "-32768", TrackFieldCheck::Invalid},
      {tf::MinAmount, "32767", TrackFieldCheck::Valid},    {tf::MaxAmount, "32768", TrackFieldCheck::Invalid},
      {tf::MinSize, "0", TrackFieldCheck::Invalid},        {tf::MinSize, "1", TrackFieldCheck::Valid},
      {tf::MaxSize, "-5", TrackFieldCheck::Invalid},       {tf::MaxSize, "32767", TrackFieldCheck::Valid},
      {tf::MinAmount, "1.5", TrackFieldCheck::Invalid},    {tf::MinAmount, "abc", TrackFieldCheck::Invalid},
      {tf::MinAmount, "99999999999999999999", TrackFieldCheck::Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckTrackField(c.field, c.text), c.check) << c.field << " " << c.text;
  int value = 0;
  // Spaces around the number are accepted, and the value is handed out through the optional
  // pointer.
  EXPECT_EQ(CheckTrackField(tf::MinAmount, " -150 ", &value), TrackFieldCheck::Valid);
  EXPECT_EQ(value, -150);
}

TEST(KernTrackEditing, EntryNeedsAllFiveFields) {
  // The order is degree, minimum size, minimum amount, maximum size, maximum amount.
  EXPECT_EQ(TrackEntryOfFields({"1", "6", "50", "72", "-150"}), (TrackKernEntry{1, 6, 50, 72, -150}));
  // One empty field is enough to give no entry, and so is a size of 0 on the next line.
  EXPECT_FALSE(TrackEntryOfFields({"1", "", "50", "72", "-150"}));
  EXPECT_FALSE(TrackEntryOfFields({"1", "0", "50", "72", "-150"}));
}

TEST(KernTrackEditing, AddModifyDeleteCountChanges) {
  MetricData data;
  EXPECT_EQ(AddTrackEntry(data, std::nullopt, {1, 6, 50, 72, -150}), 0u);
  EXPECT_EQ(AddTrackEntry(data, std::nullopt, {3, 6, 0, 72, -300}), 1u);
  // After the selected entry.
  EXPECT_EQ(AddTrackEntry(data, 0, {2, 6, 10, 72, -200}), 1u);
  EXPECT_THAT(data.TrackKernList, ElementsAre(TrackKernText({1, 6, 50, 72, -150}), TrackKernText({2, 6, 10, 72, -200}),
                                              TrackKernText({3, 6, 0, 72, -300})));
  // The insertion after entry 0 moved degree 3 from position 1 to 2.
  EXPECT_EQ(FindTrackDegree(data.TrackKernList, 3), 2u);
  EXPECT_FALSE(FindTrackDegree(data.TrackKernList, 4));
  // A modified entry is replaced as a whole, its degree included, so the search then finds -2 at
  // position 1.
  EXPECT_TRUE(ModifyTrackEntry(data, 1, {-2, 1, 0, 300, -32767}));
  EXPECT_EQ(FindTrackDegree(data.TrackKernList, -2), 1u);
  EXPECT_TRUE(DeleteTrackEntry(data, 0));
  EXPECT_FALSE(DeleteTrackEntry(data, 5));
  EXPECT_FALSE(ModifyTrackEntry(data, 5, {1, 1, 1, 1, 1}));
  EXPECT_EQ(data.TrackKernList.size(), 2u);
  // Three additions, one change and one deletion make 5; the two calls with position 5 add
  // nothing.
  EXPECT_EQ(data.MetricsChanged, 5);
}

}  // namespace
}  // namespace vorn::test
