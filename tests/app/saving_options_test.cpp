/*
 * Exercises the values behind a saving-options frame, from opening to the work done after OK.
 * Opening copies settings and font fields into a Values, StoreOnOk corrects the edited Values,
 * writes them back to both and returns an encoding request, and PerformEncodingRequest then
 * applies that request to the font. The small functions tested first are the corrections for
 * single fields.
 */
#include "app/saving_options.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "core/encoding.h"
#include "core/font_model.h"

namespace vorn::saving_options {
namespace {

// The request packs the check box and the target into one number: 0 for nothing, 1 for a change
// without conversion, 2 to 4 for a conversion to that target.
TEST(SavingOptions, EncodingRequestFromTheFrame) {
  EXPECT_EQ(EncodingRequest(false, 0), 0);
  // A target chosen and the box unchecked again: nothing.
  EXPECT_EQ(EncodingRequest(false, 3), 0);
  // Checked by hand without a target: "changed", no conversion.
  EXPECT_EQ(EncodingRequest(true, 0), 1);
  EXPECT_EQ(EncodingRequest(true, 2), 2);
  EXPECT_EQ(EncodingRequest(true, 3), 3);
  EXPECT_EQ(EncodingRequest(true, 4), 4);
  EXPECT_EQ(TargetLabel(2), "to StdEnc");
  EXPECT_EQ(TargetLabel(3), "to ISOL1");
  EXPECT_EQ(TargetLabel(4), "to CEEnc");
  EXPECT_EQ(TargetLabel(1), "");
}

TEST(SavingOptions, ShortestMatchIsHeldWithinItsList) {
  // Out-of-range input moves to the nearer end of 4 to 512, and text without a number ends at 4.
  // Loading a settings file differs: there 600 falls back to 32.
  EXPECT_EQ(ShortestMatchOnOk("600"), 512);
  EXPECT_EQ(ShortestMatchOnOk("3"), 4);
  EXPECT_EQ(ShortestMatchOnOk("64"), 64);
  EXPECT_EQ(ShortestMatchOnOk("33"), 33);
  EXPECT_EQ(ShortestMatchOnOk("junk"), 4);
}

TEST(SavingOptions, CharStringOrder) {
  // The unchecked box wins over an option still selected beneath it.
  EXPECT_EQ(CharStringOrderOnOk(false, 2), 0);
  EXPECT_EQ(CharStringOrderOnOk(true, 1), 1);
  EXPECT_EQ(CharStringOrderOnOk(true, 2), 2);
  // Checked with neither option: alphabetically.
  EXPECT_EQ(CharStringOrderOnOk(true, 0), 1);
}

TEST(SavingOptions, OpeningAndOk) {
  Settings settings;
  settings.PackFont.ShortestMatch = 64;
  settings.PackFont.SubrStart = 1;
  settings.Main.CreateBackup = 1;
  FontModel font;
  font.CharStringOrder = 2;
  font.RdToken = "-|";
  Values v = Opening(settings, font);
  EXPECT_EQ(v.ShortestMatchText, "64");
  EXPECT_EQ(v.SubrStart, 1);
  EXPECT_TRUE(v.CreateBackup);
  EXPECT_TRUE(v.Sorted);
  // One font field feeds two controls: order 2 opens as Sorted with option 2, and unchecking
  // Sorted later stores 0.
  EXPECT_EQ(v.SortOption, 2);
  EXPECT_EQ(v.RdToken, "-|");
  EXPECT_FALSE(v.ChangeEncoding);

  v.ShortestMatchText = "1000";
  v.KeepExistingSubrs = true;
  v.Sorted = false;
  v.UpdatePFM = true;
  v.RdToken = "RD";
  v.NpToken = "   ";  // an emptied field keeps the old name
  v.NdToken = " ND ";
  v.ChangeEncoding = true;
  v.EncodingTarget = 3;
  // The return value is the request for target 3; storing does not convert the encoding itself.
  EXPECT_EQ(StoreOnOk(v, settings, font), 3);
  EXPECT_EQ(settings.PackFont.ShortestMatch, 512);
  EXPECT_EQ(settings.PackFont.KeepExistingSubrs, 1);
  EXPECT_EQ(settings.Main.UpdatePFM, 1);
  EXPECT_EQ(font.CharStringOrder, 0);
  EXPECT_EQ(font.RdToken, "RD");
  EXPECT_EQ(font.NpToken, FontModel::DefaultNpToken);
  // Blanks around a token are dropped before it is stored.
  EXPECT_EQ(font.NdToken, "ND");
}

TEST(SavingOptions, EncodingChangeAfterOk) {
  FontModel font;
  AssignEncoding(font, StandardNames);
  // Request 0 must leave both change marks alone, or an untouched font would count as modified.
  EXPECT_FALSE(PerformEncodingRequest(font, 0));
  EXPECT_EQ(font.FontChanged, 0);
  EXPECT_EQ(font.EncodingChanged, 0);

  // 1 converts nothing but counts as a change.
  EXPECT_TRUE(PerformEncodingRequest(font, 1));
  EXPECT_TRUE(EncodingEquals(font, StandardNames));
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_EQ(font.EncodingChanged, 1);

  EXPECT_TRUE(PerformEncodingRequest(font, 3));
  EXPECT_TRUE(EncodingEquals(font, ISOLatin1Names));
  EXPECT_TRUE(PerformEncodingRequest(font, 4));
  EXPECT_TRUE(EncodingEquals(font, CentralEuropeanNames));
  EXPECT_TRUE(PerformEncodingRequest(font, 2));
  EXPECT_TRUE(EncodingEquals(font, StandardNames));
  // FontChanged counts the requests that had an effect: 1, 3, 4 and 2 make four, while the first
  // request of 0 added nothing.
  EXPECT_EQ(font.FontChanged, 4);
}

}  // namespace
}  // namespace vorn::saving_options
