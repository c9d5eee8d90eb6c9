/*
 * Checks the container for PFM metric data: when it counts as held, what Drop clears, and which
 * names its Windows code vector receives. The presence of an image decides the first, and its
 * dfCharSet byte together with the font's encoding decides the last. The packing of a kern pair
 * into one 32-bit value is checked at the end.
 */
#include "metrics/metric_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/encoding.h"
#include "core/font_model.h"
#include "metrics/kern_pair.h"

namespace vorn {
namespace {

// Copies the table into the type of WinCharsetVector so that the two can be compared whole.
std::array<std::string, 256> Names(const EncodingTable& table) {
  std::array<std::string, 256> names;
  for (std::size_t k = 0; k < 256; ++k) names[k] = table[k];
  return names;
}

// An image of the given size whose dfCharSet byte (when it has one) is charSet.
std::string Image(std::size_t size, std::uint8_t charSet) {
  std::string image(size, '\0');
  if (size > pfm_offset::CharSet) image[pfm_offset::CharSet] = static_cast<char>(charSet);
  return image;
}

TEST(MetricData, HeldWhileItHasAnImage) {
  MetricData metrics;
  EXPECT_FALSE(metrics.Held());
  EXPECT_EQ(metrics.CharSet(), std::nullopt);
  metrics.PfmImage = Image(300, 2);
  EXPECT_TRUE(metrics.Held());
  EXPECT_EQ(metrics.CharSet(), 2);
  // An image too short to hold dfCharSet has none.
  metrics.PfmImage = Image(pfm_offset::CharSet, 2);
  EXPECT_TRUE(metrics.Held());
  EXPECT_EQ(metrics.CharSet(), std::nullopt);
}

// The folder, file name and change count must outlive the image; only the image and the two kern
// lists go.
TEST(MetricData, DropForgetsTheImageAndTheKernListsButNotTheFile) {
  MetricData metrics;
  metrics.PfmImage = Image(300, 0);
  metrics.KernPairList = {{"/A /V -80", PackKernPair(-80, 65, 86)}};
  metrics.TrackKernList = {"1"};
  metrics.MetricFolder = "/fonts";
  metrics.MetricFileName = "A.PFM";
  metrics.MetricsChanged = 3;
  metrics.Drop();
  EXPECT_FALSE(metrics.Held());
  EXPECT_TRUE(metrics.KernPairList.empty());
  EXPECT_TRUE(metrics.TrackKernList.empty());
  EXPECT_EQ(metrics.MetricFolder, "/fonts");
  EXPECT_EQ(metrics.MetricFileName, "A.PFM");
  EXPECT_EQ(metrics.MetricsChanged, 3);
}

// The font's own encoding is used with a symbol image (character set 2), or with no image when
// that encoding is not the standard one. An ANSI image (0) overrides even a custom encoding with
// the Windows ANSI names, and a standard-encoded font without an image gets them too.
TEST(MetricData, WinCharsetVectorFollowsTheImagesCharacterSet) {
  struct Case {
    const char* label;
    const EncodingTable* encoding;
    std::optional<std::uint8_t> charSet;  // nullopt: no metric data
    bool usesEncoding;
  };
  const Case cases[] = {
      {"CustomWithoutMetrics", &CentralEuropeanNames, std::nullopt, true},
      {"StandardWithoutMetrics", &StandardNames, std::nullopt, false},
      {"CustomWithAnsiMetrics", &CentralEuropeanNames, std::uint8_t{0}, false},
      {"StandardWithSymbolMetrics", &StandardNames, std::uint8_t{2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FontModel font;
    AssignEncoding(font, *c.encoding);
    MetricData metrics;
    if (c.charSet) metrics.PfmImage = Image(300, *c.charSet);
    metrics.UpdateWinCharsetVector(font);
    EXPECT_EQ(metrics.WinCharsetVector, c.usesEncoding ? font.EncodingVector : Names(WinAnsiNames));
  }
}

// In the first value -80 is FFB0, 65 is 41 and 86 is 56 in hexadecimal. In the last, 257 and 514
// are cut to 1 and 2, so an oversized code can't spill into its neighbour or the amount.
TEST(KernPair, PacksTheAmountAboveTheTwoCodes) {
  EXPECT_EQ(PackKernPair(-80, 65, 86), static_cast<int32_t>(0xFFB04156u));
  EXPECT_EQ(PackKernPair(35, 84, 111), 35 * 65536 + 84 * 256 + 111);
  // Codes keep to their byte.
  EXPECT_EQ(PackKernPair(0, 256 + 1, 512 + 2), 1 * 256 + 2);
}

}  // namespace
}  // namespace vorn
