// The metric readers take plain files only (a FIFO at the name is refused
// with the reader's message instead of blocking), and a save never writes
// a PFM larger than the reader takes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "core/font_model.h"
#include "metrics/kern_import.h"
#include "metrics/metric_data.h"
#include "metrics/metrics_messages.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"
#include "tests/metrics/kern_test_support.h"
#include "tests/metrics/pfm_test_writer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Puts things that are not plain files where the kern import and the PFM reader expect one, and
// checks that each gives a single message and leaves the data empty. The second test pushes the
// kern list past the size limit, where a save has to fail before the old file, the image, the list
// or the change count is touched. It then shortens the list, saves again and reads the file back.
TEST(MetricFileSafety, AFifoIsNoKernFileAndNoPfm) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("ADDKP.KPL").c_str(), 0600), 0);
  // A directory is the second kind of thing that is no plain file; it has an error text of its
  // own.
  ASSERT_EQ(::mkdir(dir.File("FONT.AFM").c_str(), 0700), 0);
  struct Case {
    const char* name;
    bool afm;
    int error;
  };
  // Each name comes with the errno whose text the message must carry: EINVAL for the FIFO, EISDIR
  // for the directory.
  for (const Case& c : {Case{"ADDKP.KPL", false, EINVAL}, Case{"FONT.AFM", true, EISDIR}}) {
    MetricData data = AnsiMetricData();
    ScriptedHost host;
    const KernAddResult result = AddKernPairs(data, host, {dir.File(c.name), c.name, c.afm}, "German");
    EXPECT_FALSE(result.Opened) << c.name;
    ASSERT_EQ(host.messages.size(), 1u) << c.name;
    EXPECT_EQ(host.messages[0].text, metrics_msg::OpenKernFileError(std::strerror(c.error), dir.File(c.name)));
    EXPECT_TRUE(data.KernPairList.empty());
  }

  ASSERT_EQ(::mkfifo(dir.File("FONT.PFM").c_str(), 0600), 0);
  MetricData data;
  data.MetricFileName = "FONT.PFM";
  ScriptedHost host;
  EXPECT_EQ(ReadPfm(data, nullptr, dir.File("FONT.PFM"), PfmReadSettings{1}, host), pfm_status::Ignored);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, metrics_msg::FileIgnored(metrics_msg::UnknownPfmFormat, "FONT.PFM"));
  EXPECT_FALSE(data.Held());
}

TEST(MetricFileSafety, ASaveNeverWritesAPfmTheReaderRefuses) {
  PfmSource src;
  MetricData data = AnsiMetricData();
  data.MetricFileName = "BIG.PFM";
  ScriptedHost host;
  ASSERT_EQ(ReadPfmBytes(data, nullptr, BuildPfm(src, PfmLayout::Standard), PfmReadSettings{1}, host), 1);
  // 15000 pairs take 60000 bytes: the image outgrows the reader's limit.
  for (int k = 0; k < 15000; ++k) data.KernPairList.push_back(MakeKernPairItem(data, 65 + k % 26, 97 + k / 26 % 26, -k % 100));
  // Taken after the pairs were pushed and before the save, so it shows whether a refused save has
  // rebuilt the image.
  const std::string image = data.PfmImage;
  data.MetricsChanged = 3;
  TempDir dir;
  // The old content shows whether the target was opened for writing before the size was checked.
  dir.Write("BIG.PFM", "old");
  PfmWriteSettings settings;
  settings.CreateBackup = 1;
  EXPECT_FALSE(WritePfm(data, FontModel(), host, dir.File("BIG.PFM"), settings));
  EXPECT_EQ(host.messages.back().text, metrics_msg::PfmTooLarge);
  EXPECT_EQ(dir.Read("BIG.PFM"), "old");
  EXPECT_EQ(data.PfmImage, image);
  // The edits are still unsaved, so the count must not fall to 0.
  EXPECT_EQ(data.MetricsChanged, 3);
  EXPECT_EQ(data.KernPairList.size(), 15000u);

  // 14800 pairs fit; the file reads back as written.
  data.KernPairList.resize(14800);
  ASSERT_TRUE(WritePfm(data, FontModel(), host, dir.File("BIG.PFM"), settings));
  MetricData back;
  back.MetricFileName = "BIG.PFM";
  EXPECT_EQ(ReadPfm(back, nullptr, dir.File("BIG.PFM"), PfmReadSettings{1}, host), pfm_status::Standard);
  // WritePfm stores the new tables in data.PfmImage, so the image after the save is what the file
  // must hold.
  EXPECT_EQ(back.PfmImage, data.PfmImage);
}

}  // namespace
}  // namespace vorn::test
