// The PFM Info dialog's rules: what it loads from the image, the ranges of
// its numbers, the family and bit rules, the title, and writing back only
// what changed (a new menu name moves the tables after it and the file
// stays standard).
#include "metrics/pfm_info_rules.h"

#include <gtest/gtest.h>

#include "core/font_model.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"
#include "tests/metrics/pfm_test_writer.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {
namespace {

namespace L = pfm_layout;
using pfm_info::NumericFields;

// A standard image with widths, three pairs and a track entry, as read.
MetricData StandardData(const std::string& face = "Test Face") {
  // The defaults of PfmSource stay in force for the rest, so the PostScript name is "TestFont" and
  // the codes run from 32 to 255.
  PfmSource src;
  src.face = face;
  // Each code gets its own width, 332 for code 32 up to 555 for code 255, so a table read from a
  // wrong offset shows up in a comparison.
  for (int code = 32; code <= 255; ++code) src.widths[code] = 300 + code;
  src.pairs = {{65, 86, -80}, {84, 111, -120}, {86, 65, -75}};
  src.tracks = {{1, 8, -10, 72, -40}};
  MetricData data;
  data.MetricFileName = "TEST.PFM";
  ScriptedHost host;
  // EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function that returns void.
  EXPECT_EQ(ReadPfmBytes(data, nullptr, BuildPfm(src, PfmLayout::Standard), PfmReadSettings{1}, host),
            pfm_status::Standard);
  return data;
}

// Follows the extent table's offset in the header, so it finds the widths wherever a rename has
// moved them. The image must cover codes 32 to 255, which makes 224 WORDs.
std::vector<int> Widths(const std::string& image) {
  std::vector<int> widths;
  const std::size_t at = *PfmDword(image, L::ExtentTable);
  for (std::size_t k = 0; k < 224; ++k) widths.push_back(PfmSigned(*PfmWord(image, at + 2 * k)));
  return widths;
}

// The raw bytes of a table with its leading count WORD, which sets the length: three pairs of 4
// bytes give 2 + 12 = 14 bytes, one track entry of 10 bytes gives 12. The table must be there and
// start with its count.
std::string Table(const std::string& image, std::size_t field, std::size_t entryBytes) {
  const std::size_t at = *PfmDword(image, field);
  return image.substr(at, 2 + entryBytes * *PfmWord(image, at));
}

TEST(PfmInfoRules, LoadsTheImagesFields) {
  MetricData data = StandardData();
  std::string& image = data.PfmImage;
  PutPfmWord(image, 161, 718);
  // The cast stores -207 as the WORD 65329; Load has to give the sign back.
  PutPfmWord(image, 167, static_cast<uint16_t>(-207));
  image[L::CharSet] = 2;
  PutPfmWord(image, L::Weight, 700);
  image[L::Italic] = 1;
  // The length 12 is passed because the text starts with NULs; without it the string would end up
  // empty.
  std::string copyright("\0\0  (c) Test", 12);
  // Filled up to the field's full 60 bytes, so that the replace leaves the image size and the
  // offsets after it alone.
  copyright.resize(60, '\0');
  image.replace(L::Copyright, 60, copyright);
  const pfm_info::Values values = pfm_info::Load(image);
  EXPECT_EQ(values.Numbers[0], 718);
  EXPECT_EQ(values.Numbers[3], -207);
  EXPECT_EQ(values.Numbers[pfm_info::PitchAndFamilyField], 49);
  EXPECT_EQ(values.Numbers[pfm_info::CharSetField], 2);
  EXPECT_EQ(values.MenuName, "Test Face");
  EXPECT_EQ(values.PsName, "TestFont");
  EXPECT_TRUE(values.Bold);
  EXPECT_TRUE(values.Italic);
  // NULs become blanks, leading blanks go: 60 bytes less the 4 blanks.
  EXPECT_EQ(values.Copyright, "(c) Test" + std::string(48, ' '));
  EXPECT_EQ(pfm_info::Title(values.MenuName, true, true), "PFM Info - Test Face, Bold Italic");
  EXPECT_EQ(pfm_info::Title("Face", false, true), "PFM Info - Face, Italic");
  EXPECT_EQ(pfm_info::Title("Face", false, false), "PFM Info - Face");
  EXPECT_EQ(pfm_info::LoadingTitle(), "Vorn(TM) - PFM Info");
}

TEST(PfmInfoRules, NumbersAreReadAndLimitedToTheirRange) {
  struct Case {
    const char* text;
    std::size_t field;
    int value;
  };
  // Text that is no number gives 0, and so does 1e999, which is not cut to the upper limit.
  // Trailing letters are dropped, &H reads as hexadecimal, and fractions round to the nearest:
  // 12.6 gives 13, -12.4 gives -12. The lower limit is -32767, so even -32768 is raised by one.
  const Case cases[] = {
      {"70000", 0, 32767}, {"-70000", 0, -32767}, {"-32768", 1, -32767}, {"abc", 0, 0},   {"", 2, 0},
      {" 42 ", 3, 42},     {"12.6", 4, 13},       {"-12.4", 5, -12},     {"1e3", 6, 1000}, {"&H10", 7, 16},
      {"12abc", 0, 12},    {"300", 8, 255},       {"-5", 9, 0},          {"33", 8, 33},    {"1e999", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pfm_info::NumberOf(c.text, NumericFields[c.field]), c.value) << c.text << " in " << c.field;
}

TEST(PfmInfoRules, FamilyProportionalAndSymbol) {
  EXPECT_EQ(pfm_info::FamilyNames[pfm_info::FamilyIndex(33)], "Swiss");
  EXPECT_TRUE(pfm_info::Bit(33, 0));
  // 33 is 0x21 and 17 is 0x11: only the high four bits change, and the low bit tested above
  // survives.
  EXPECT_EQ(pfm_info::WithFamily(33, 1), 17);
  // Choosing the "other" entry must leave the byte as it is, since that entry stands for more than
  // one value, such as 0xF1 and 0x61.
  EXPECT_EQ(pfm_info::WithFamily(33, pfm_info::OtherFamily), 33);
  EXPECT_EQ(pfm_info::FamilyIndex(0xF1), pfm_info::OtherFamily);
  EXPECT_EQ(pfm_info::FamilyIndex(0x61), pfm_info::OtherFamily);
  EXPECT_EQ(pfm_info::WithBit(32, 0, true), 33);
  EXPECT_EQ(pfm_info::WithBit(33, 0, false), 32);
  EXPECT_FALSE(pfm_info::Bit(0, 1));
  EXPECT_EQ(pfm_info::WithBit(0, 1, true), 2);
  EXPECT_FALSE(pfm_info::CanConfirm(""));
  // A name over 31 characters is reported as too long but can still be confirmed; only the empty
  // name is refused here.
  EXPECT_TRUE(pfm_info::CanConfirm(std::string(32, 'M')));
  EXPECT_TRUE(pfm_info::MenuNameTooLong(std::string(32, 'M')));
  EXPECT_FALSE(pfm_info::MenuNameTooLong(std::string(31, 'M')));
}

TEST(PfmInfoRules, OnlyChangedFieldsAreWrittenEachCounted) {
  MetricData data = StandardData();
  const FontModel font;
  const pfm_info::Values shown = pfm_info::Load(data.PfmImage);
  const std::string before = data.PfmImage;
  // Apply compares the edited values with those shown, so passing the same ones twice must write
  // nothing.
  EXPECT_EQ(pfm_info::Apply(data, font, shown, shown).Writes, 0);
  EXPECT_EQ(data.PfmImage, before);
  EXPECT_EQ(data.MetricsChanged, 0);

  pfm_info::Values edited = shown;
  edited.Numbers[0] = 700;
  edited.Numbers[pfm_info::PitchAndFamilyField] = 17;
  edited.Bold = true;
  edited.Italic = true;
  edited.Copyright = "Copyright 2027 Nobody";
  const pfm_info::Outcome outcome = pfm_info::Apply(data, font, shown, edited);
  EXPECT_EQ(outcome.Writes, 5);
  EXPECT_FALSE(outcome.CharSetChanged);
  EXPECT_EQ(data.MetricsChanged, 5);
  EXPECT_EQ(PfmSigned(*PfmWord(data.PfmImage, 161)), 700);
  EXPECT_EQ(data.PfmImage[L::PitchAndFamily], 17);
  EXPECT_EQ(*PfmWord(data.PfmImage, L::Weight), 700u);
  EXPECT_EQ(data.PfmImage[L::Italic], 1);
  // The new text has 21 characters; the 39 NULs after it clear what was left of the old notice in
  // the 60-byte field.
  EXPECT_EQ(data.PfmImage.substr(L::Copyright, 60), "Copyright 2027 Nobody" + std::string(39, '\0'));
  EXPECT_EQ(data.PfmImage.size(), before.size());

  // Loaded afresh so that the baseline is bold and italic. Against the first values, which were
  // neither, switching both off would count as no change.
  pfm_info::Values plain = pfm_info::Load(data.PfmImage);
  plain.Bold = false;
  plain.Italic = false;
  pfm_info::Apply(data, font, pfm_info::Load(data.PfmImage), plain);
  EXPECT_EQ(*PfmWord(data.PfmImage, L::Weight), 400u);
  EXPECT_EQ(data.PfmImage[L::Italic], 0);
}

TEST(PfmInfoRules, ANewCharacterSetEmptiesTheKernPairListButKeepsThePairs) {
  MetricData data = StandardData();
  FontModel font;
  ScriptedHost host;
  // The list has to be filled first, or finding it empty after Apply would prove nothing.
  LoadKernLists(data, font, host);
  ASSERT_EQ(data.KernPairList.size(), 3u);
  pfm_info::Values shown = pfm_info::Load(data.PfmImage), edited = shown;
  edited.Numbers[pfm_info::CharSetField] = 2;
  const pfm_info::Outcome outcome = pfm_info::Apply(data, font, shown, edited);
  EXPECT_TRUE(outcome.CharSetChanged);
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_EQ(data.PfmImage[L::CharSet], 2);
  // The character mapping follows the symbol set: the font's own encoding.
  EXPECT_EQ(data.WinCharsetVector, font.EncodingVector);
  // Loading again brings back all three pairs, so Apply emptied only the list and not the data it
  // is built from.
  LoadKernLists(data, font, host);
  EXPECT_EQ(data.KernPairList.size(), 3u);
}

TEST(PfmInfoRules, ANewMenuNameMovesTheTablesAndTheImageStaysStandard) {
  // Against the 5 letters of "Short" these names shift the tables by +6, -2 and +35 bytes, so
  // growing, shrinking and a name beyond 31 characters are all covered.
  for (const std::string& newName : {std::string("Longer Name"), std::string("Abc"), std::string(40, 'L')}) {
    SCOPED_TRACE(newName);
    MetricData data = StandardData("Short");
    const std::string before = data.PfmImage;
    const long delta = static_cast<long>(newName.size()) - 5;
    pfm_info::Values shown = pfm_info::Load(data.PfmImage), edited = shown;
    edited.MenuName = newName;
    EXPECT_EQ(pfm_info::Apply(data, FontModel(), shown, edited).Writes, 1);
    const std::string& image = data.PfmImage;
    EXPECT_EQ(PfmText(image, L::FaceName), newName);
    // In the standard layout all four pieces lie after the face name, so each offset must move by
    // the same delta.
    for (const std::size_t field : {L::DriverInfo, L::ExtentTable, L::PairKernTable, L::TrackKernTable})
      EXPECT_EQ(static_cast<long>(*PfmDword(image, field)), static_cast<long>(*PfmDword(before, field)) + delta);
    EXPECT_EQ(PfmText(image, *PfmDword(image, L::DriverInfo)), "TestFont");
    EXPECT_EQ(Widths(image), Widths(before));
    EXPECT_EQ(Table(image, L::PairKernTable, 4), Table(before, L::PairKernTable, 4));
    EXPECT_EQ(Table(image, L::TrackKernTable, 10), Table(before, L::TrackKernTable, 10));
    EXPECT_EQ(*PfmDword(image, L::Size), image.size());

    // Reading the result into fresh data shows that the moved offsets still make a standard file,
    // and that the reader keeps the image byte for byte.
    MetricData back;
    back.MetricFileName = "BACK.PFM";
    ScriptedHost host;
    EXPECT_EQ(ReadPfmBytes(back, nullptr, image, PfmReadSettings{1}, host), pfm_status::Standard);
    EXPECT_EQ(back.PfmImage, image);
  }
}

TEST(PfmInfoRules, ATableThatIsNotThereIsNotMoved) {
  // With no pairs and no tracks BuildPfm skips both tables and leaves their header offsets at 0.
  PfmSource src;
  MetricData data;
  data.MetricFileName = "TEST.PFM";
  ScriptedHost host;
  ASSERT_EQ(ReadPfmBytes(data, nullptr, BuildPfm(src, PfmLayout::Standard), PfmReadSettings{1}, host), 1);
  pfm_info::Values shown = pfm_info::Load(data.PfmImage), edited = shown;
  edited.MenuName = "A much longer face name";
  pfm_info::Apply(data, FontModel(), shown, edited);
  // The name grows from 9 to 23 characters. Adding that 14 to an offset of 0 would point at a
  // table that does not exist, so 0 must stay 0.
  EXPECT_EQ(*PfmDword(data.PfmImage, L::PairKernTable), 0u);
  EXPECT_EQ(*PfmDword(data.PfmImage, L::TrackKernTable), 0u);
  MetricData back;
  EXPECT_EQ(ReadPfmBytes(back, nullptr, data.PfmImage, PfmReadSettings{1}, host), pfm_status::Standard);
}

}  // namespace
}  // namespace vorn::test
