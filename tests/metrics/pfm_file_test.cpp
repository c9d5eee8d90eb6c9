// The PFM file: reading standard and non-standard files, the fix rule,
// the derived tables, and writing with backups, the read-only question and
// failed writes. FreeType judges the kerning and the widths of the files.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "core/encoding.h"
#include "core/font_model.h"
#include "metrics/kern_lists.h"
#include "metrics/metric_data.h"
#include "metrics/metrics_messages.h"
#include "metrics/pfm_file.h"
#include "metrics/pfm_layout.h"
#include "tests/metrics/pfm_test_writer.h"
#include "tests/support/font_round_trip.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Builds PFM files in memory, in the standard layout, in other layouts or with single fields
// patched, and feeds them to the reader. The reader returns a status and keeps an image normalised
// to the standard layout, which the helpers here decode again to check widths and pairs. The kern
// tables are then rebuilt from the lists, and the image is written to disk under good and bad
// conditions. At the end a real font goes through reading and saving, and FreeType compares the
// result with the original. A recurring check is that an image, once normalised, reads back as
// standard and unchanged.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs. Existing content is replaced.
void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The width table starts at the file's first character, with one word for each code: if the first
// is 32, code 65 lies 2 * 33 = 66 bytes into the table. The code must not be below the first
// character, and the offsets must lie inside the image, as the optional results are used
// unchecked.
int WidthAt(const std::string& image, int code) {
  // The cast keeps codes above 127 from turning negative where char is signed.
  const int first = static_cast<uint8_t>(image[pfm_layout::FirstChar]);
  return PfmSigned(*PfmWord(image, *PfmDword(image, pfm_layout::ExtentTable) + 2 * static_cast<std::size_t>(code - first)));
}
std::vector<PfmPair> PairsOf(const std::string& image) {
  std::vector<PfmPair> pairs;
  const uint32_t at = *PfmDword(image, pfm_layout::PairKernTable);
  // An offset of 0 means that the file has no pair table, which is not an error.
  if (at == 0) return pairs;
  const uint32_t k = *PfmWord(image, at);
  for (uint32_t n = 0; n < k; ++n) {
    // A count word comes first, then 4 bytes for each pair: two codes and a signed amount. Pair 2
    // starts at 2 + 4 * 2 = 10 bytes into the table.
    const std::size_t e = at + 2 + 4 * n;
    pairs.push_back({static_cast<uint8_t>(image[e]), static_cast<uint8_t>(image[e + 1]), PfmSigned(*PfmWord(image, e + 2))});
  }
  return pairs;
}
// The order counts as well: equal pairs in a different sequence are not the same table.
bool SamePairs(const std::vector<PfmPair>& a, const std::vector<PfmPair>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].first != b[k].first || a[k].second != b[k].second || a[k].amount != b[k].amount) return false;
  return true;
}

PfmSource SmallSource() {
  PfmSource src;
  // Each code gets a width of its own, 265 for code 65, so a table read one entry off shows at
  // once.
  for (int code = 32; code <= 255; ++code) src.widths[code] = 200 + code;
  src.pairs = {{65, 86, -80}, {84, 111, -120}, {86, 65, -75}};
  src.tracks = {{1, 8, -10, 72, -40}};
  return src;
}

// Reads the bytes under the fixed name TEST.PFM, which the expected messages contain. A fixAnswer
// of 1 repairs without asking, 0 leaves the fault in place and 2 asks the user. Without a font
// name there is nothing to compare the PostScript name in the PFM with.
int Read(MetricData& data, const std::string& bytes, ScriptedHost& host, int fixAnswer = 1,
         const std::string* fontName = nullptr) {
  data.MetricFileName = "TEST.PFM";
  return ReadPfmBytes(data, fontName, bytes, PfmReadSettings{fixAnswer}, host);
}

// --- reading ---------------------------------------------------------------

TEST(PfmRead, StandardFileReadsAsItIs) {
  const std::string file = BuildPfm(SmallSource(), PfmLayout::Standard);
  MetricData data;
  ScriptedHost host;
  EXPECT_EQ(Read(data, file, host), pfm_status::Standard);
  EXPECT_EQ(data.PfmImage, file);
  EXPECT_TRUE(host.messages.empty());
  // A standard file causes no pause; the nonstandard layouts below do.
  EXPECT_EQ(host.waitedMs, 0);
}

struct LayoutCase {
  const char* name;
  PfmLayout layout;
  // The value the reader must return for this layout.
  int status;
};

class PfmLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PfmLayouts, NormalisedWithEveryWidthAndPair) {
  const PfmSource src = SmallSource();
  const std::string file = BuildPfm(src, GetParam().layout);
  MetricData data;
  ScriptedHost host;
  EXPECT_EQ(Read(data, file, host), GetParam().status);
  ASSERT_TRUE(data.Held());
  EXPECT_EQ(host.status, metrics_msg::NonstandardPfm(GetParam().status));
  // The notice of a nonstandard file comes with a wait of 2000 ms, which the scripted host
  // records.
  EXPECT_EQ(host.waitedMs, 2000);
  // The layouts place the tables differently, so widths and pairs are looked up in the normalised
  // image and compared with the source.
  for (const auto& [code, width] : src.widths) EXPECT_EQ(WidthAt(data.PfmImage, code), width) << code;
  std::vector<PfmPair> expected;
  for (const PfmPair& p : src.pairs) expected.push_back(p);
  EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), expected));
  // The image is the standard layout: a file of it reads as standard.
  MetricData again;
  ScriptedHost quiet;
  // A second read must find nothing left to repair, otherwise a saved file would be reported as
  // nonstandard again.
  EXPECT_EQ(Read(again, data.PfmImage, quiet), pfm_status::Standard);
  EXPECT_EQ(again.PfmImage, data.PfmImage);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PfmLayouts,
                         ::testing::Values(LayoutCase{"NamesAfterTables", PfmLayout::NamesAfterTables, -12},
                                           LayoutCase{"EtmAtEnd", PfmLayout::EtmAtEnd, -12},
                                           LayoutCase{"NoCountWord", PfmLayout::NoCountWord, -15},
                                           LayoutCase{"CountZero", PfmLayout::CountZero, -14},
                                           LayoutCase{"NameAfterWidths", PfmLayout::NameAfterWidths, -12},
                                           LayoutCase{"Padded", PfmLayout::Padded, -12}),
                         [](const auto& info) { return std::string(info.param.name); });

// One field of a standard file changed, and the status it gives.
struct PatchCase {
  const char* name;
  std::size_t offset;
  uint32_t value;
  // The size of the patched field: 4 for an offset, 2 for a word, 1 for a single character.
  int bytes;
  int status;
};

class PfmPatches : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PfmPatches, GiveTheirStatus) {
  std::string file = BuildPfm(SmallSource(), PfmLayout::Standard);
  // Just one field differs from a file that reads as standard, so the status can come from that
  // field alone.
  Put(file, GetParam().offset, GetParam().value, GetParam().bytes);
  MetricData data;
  ScriptedHost host;
  EXPECT_EQ(Read(data, file, host), GetParam().status);
}

// Fields set to zero give negative statuses, a different one for each. Wrong values that are not
// zero, such as a device offset of 70000 beyond the end, give 0, the status for an ignored file.
// An origin table offset of 5 leaves the file standard, with status 1.
INSTANTIATE_TEST_SUITE_P(
    Patches, PfmPatches,
    ::testing::Values(PatchCase{"DeviceZero", pfm_layout::Device, 0, 4, -1},
                      PatchCase{"FaceZero", pfm_layout::Face, 0, 4, -3},
                      PatchCase{"DriverInfoZero", pfm_layout::DriverInfo, 0, 4, -5},
                      PatchCase{"EtmOffsetZero", pfm_layout::ExtMetricsOffset, 0, 4, -7},
                      PatchCase{"EtmSizeZero", pfm_layout::ExtMetrics, 0, 2, -8},
                      PatchCase{"NoWidthTable", pfm_layout::ExtentTable, 0, 4, -10},
                      PatchCase{"BadDevice", pfm_layout::DeviceName, 'X', 1, 0},
                      PatchCase{"EtmSizeWrong", pfm_layout::ExtMetrics, 50, 2, 0},
                      PatchCase{"DeviceBeyondEnd", pfm_layout::Device, 70000, 4, 0},
                      PatchCase{"OriginTable", pfm_layout::OriginTable, 5, 4, 1},
                      PatchCase{"PairTableBeyondEnd", pfm_layout::PairKernTable, 60000, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PfmRead, TooShortAndTooLargeAreRefused) {
  struct Case {
    std::string file;
    std::string_view reason;
  };
  // A file can be refused at both ends of the size range, and each end has its own reason in the
  // message.
  const std::vector<Case> cases = {{std::string(197, '\0'), metrics_msg::UnknownPfmFormat},
                                   {std::string(60001, '\0'), metrics_msg::PfmTooLarge}};
  for (const Case& c : cases) {
    MetricData data;
    // An image from an earlier read must not survive a refused one, or the old metrics would pass
    // for those of the new file.
    data.PfmImage = "old";
    ScriptedHost host;
    EXPECT_EQ(Read(data, c.file, host), pfm_status::Ignored);
    EXPECT_FALSE(data.Held());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, metrics_msg::FileIgnored(c.reason, "TEST.PFM"));
    // The style holds button flags too; the mask leaves only the icon to compare.
    EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  }
}

// A file standard up to its last table that goes on (padding to a block,
// an origin table) keeps every width and pair; it reads as not standard and
// is saved without the rest.
TEST(PfmRead, BytesAfterTheLastTableAreDropped) {
  const std::string standard = BuildPfm(SmallSource(), PfmLayout::Standard);
  // An origin table has one word for each code: 224 codes from 32 to 255 make 448 bytes.
  std::string origin = standard + std::string(448, '\x01');
  // The table was appended, so its offset is the length of the file before that.
  test::Put(origin, pfm_layout::OriginTable, static_cast<uint32_t>(standard.size()), 4);
  // Pads to a multiple of 128. A length that is already a multiple gets a whole block more, so at
  // least one extra byte follows in each case.
  for (const std::string& file : {standard + std::string(128 - standard.size() % 128, '\x1a'), origin}) {
    MetricData data;
    ScriptedHost host;
    EXPECT_EQ(Read(data, file, host), pfm_status::TableMoved);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.status, metrics_msg::NonstandardPfm(pfm_status::TableMoved));
    // The repaired image equals the standard file byte for byte, so the header no longer points to
    // the dropped table.
    EXPECT_EQ(data.PfmImage, standard);
    EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), SmallSource().pairs));
    for (int code = 32; code <= 255; ++code) EXPECT_EQ(WidthAt(data.PfmImage, code), 200 + code);
  }
}

TEST(PfmRead, LastCharBelow255ByFixAnswer) {
  PfmSource src = SmallSource();
  // The width table now ends at 250, so the file has no widths for 251 to 255.
  src.lastChar = 250;
  const std::string file = BuildPfm(src, PfmLayout::Standard);
  {
    MetricData data;
    ScriptedHost host;
    EXPECT_EQ(Read(data, file, host, 1), pfm_status::LastCharRaised);
    EXPECT_EQ(static_cast<uint8_t>(data.PfmImage[pfm_layout::LastChar]), 255);
    // The added codes get width 0, while code 250 keeps its 200 + 250 = 450. The pair table behind
    // the widths has to move and still be found.
    for (int code = 251; code <= 255; ++code) EXPECT_EQ(WidthAt(data.PfmImage, code), 0);
    EXPECT_EQ(WidthAt(data.PfmImage, 250), 450);
    EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), src.pairs));
    // The status line shows the number without its sign: -11 appears as 11.
    EXPECT_EQ(host.status, " Nonstandard PFM (11)");
    EXPECT_EQ(host.waitedMs, 0);
  }
  {
    MetricData data;
    ScriptedHost host;
    // Left unrepaired, a last character of 250 counts as standard.
    EXPECT_EQ(Read(data, file, host, 0), pfm_status::Standard);
    EXPECT_EQ(static_cast<uint8_t>(data.PfmImage[pfm_layout::LastChar]), 250);
  }
  {
    MetricData data;
    ScriptedHost host;
    // Answers the question that a fixAnswer of 2 puts to the user; Yes leads to the same status as
    // the automatic repair.
    host.answers = {answer::Yes};
    EXPECT_EQ(Read(data, file, host, 2), pfm_status::LastCharRaised);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "LastChar is 250 (should be 255).\nThis renders Win-ANSI characters above 250 unprintable under "
              "Windows.\n\nDo you want to fix this?");
    EXPECT_EQ(host.messages[0].title, "Vorn(TM) - Error in TEST.PFM");
    EXPECT_EQ(host.messages[0].style, mb::YesNo | mb::IconQuestion);
  }
}

TEST(PfmRead, PostScriptNameMismatch) {
  const std::string file = BuildPfm(SmallSource(), PfmLayout::Standard);
  // The built file carries the name TestFont, so this one cannot match.
  const std::string fontName = "OtherName";
  struct Case {
    int fixAnswer;
    std::deque<int> answers;
    int status;
    std::string statusLine;
  };
  // Only a corrected name gives -13. When the user says No, or fixing is off, the file counts as
  // standard and the mismatch is just reported.
  for (const Case& c : {Case{1, {}, -13, " PSName mismatch in PFM (autocorrected)"},
                        Case{2, {answer::No}, 1, " PSName mismatch in PFM"},
                        Case{0, {}, 1, " PSName mismatch in PFM"}}) {
    MetricData data;
    ScriptedHost host;
    host.answers = c.answers;
    EXPECT_EQ(Read(data, file, host, c.fixAnswer, &fontName), c.status);
    EXPECT_EQ(host.beeps, 1);
    // The mismatch must be the first status line; others may follow it.
    EXPECT_EQ(host.statusHistory.front(), c.statusLine);
    // The name is found through its offset. OtherName is one byte longer than TestFont, so the
    // tables behind it may have moved, which is why the pairs are checked again below.
    const std::size_t at = *PfmDword(data.PfmImage, pfm_layout::DriverInfo);
    EXPECT_EQ(*PfmText(data.PfmImage, at), c.status == -13 ? "OtherName" : "TestFont");
    if (c.status == -13) EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), SmallSource().pairs));
  }
}

TEST(PfmRead, TablesTheMetricsDoNotCountAreKept) {
  // etmKernPairs and etmKernTracks 0 although both tables are there.
  std::string file = BuildPfm(SmallSource(), PfmLayout::Standard);
  // Only the counts in the extended metrics are cleared; the tables and their offsets stay.
  Put(file, pfm_layout::EtmKernPairs, 0, 2);
  Put(file, pfm_layout::EtmKernTracks, 0, 2);
  MetricData data;
  ScriptedHost host;
  EXPECT_EQ(Read(data, file, host), pfm_status::TableMoved);
  EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), SmallSource().pairs));
  // The counts are set again from the tables themselves: three pairs and one track.
  EXPECT_EQ(*PfmWord(data.PfmImage, pfm_layout::EtmKernPairs), 3u);
  EXPECT_EQ(*PfmWord(data.PfmImage, pfm_layout::EtmKernTracks), 1u);
}

// --- the derived tables ------------------------------------------------------

TEST(PfmTables, StoreKernTablesFromTheLists) {
  MetricData data;
  ScriptedHost host;
  ASSERT_EQ(Read(data, BuildPfm(SmallSource(), PfmLayout::Standard), host), 1);
  // The item has no text, yet the pair is stored, so the pair table comes from the packed value.
  // The track table is built from the list's texts.
  data.KernPairList = {{"", PackKernPair(-5, 70, 71)}};
  data.TrackKernList = {TrackKernText({2, 6, -3, 60, -30}), TrackKernText({3, 6, -4, 60, -40})};
  StoreKernTables(data);
  // The three pairs of the file are gone: the lists replace the tables and are not added to them.
  EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), {{70, 71, -5}}));
  EXPECT_EQ(*PfmWord(data.PfmImage, pfm_layout::EtmKernPairs), 1u);
  EXPECT_EQ(*PfmWord(data.PfmImage, pfm_layout::EtmKernTracks), 2u);
  // The size field in the header has to follow each change in length.
  EXPECT_EQ(*PfmDword(data.PfmImage, pfm_layout::Size), data.PfmImage.size());
  const std::size_t tracks = *PfmDword(data.PfmImage, pfm_layout::TrackKernTable);
  // A track entry is five words, 10 bytes, so two entries and the count word take 22 bytes.
  EXPECT_EQ(data.PfmImage.size(), tracks + 2 + 20);
  // Skips the count word and the first entry; the fifth word of the second entry, 8 bytes in, is
  // its maximum amount.
  EXPECT_EQ(PfmSigned(*PfmWord(data.PfmImage, tracks + 2 + 10 + 8)), -40);

  data.KernPairList.clear();
  data.TrackKernList.clear();
  // Empty lists remove the tables altogether: offsets and counts become 0, where a table with a
  // count of 0 would still take up space.
  StoreKernTables(data);
  EXPECT_EQ(*PfmDword(data.PfmImage, pfm_layout::PairKernTable), 0u);
  EXPECT_EQ(*PfmWord(data.PfmImage, pfm_layout::EtmKernPairs), 0u);
  EXPECT_EQ(*PfmDword(data.PfmImage, pfm_layout::TrackKernTable), 0u);
  // Without kern tables the widths come last: 224 words for codes 32 to 255.
  EXPECT_EQ(data.PfmImage.size(), *PfmDword(data.PfmImage, pfm_layout::ExtentTable) + 2 * 224);
  MetricData again;
  EXPECT_EQ(Read(again, data.PfmImage, host), pfm_status::Standard);
}

TEST(PfmNames, BackupFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ARIAL.PFM", "ARIAL.BKM"}, {"arial.pfm", "arial.bkm"}, {"NAME.MET", "NAME.BKM"}, {"NAME", "NAME.BKM"}};
  // The extension is replaced, whatever it was, and a name without one gets it appended. A
  // lower-case extension gives a lower-case backup extension.
  for (const auto& [name, backup] : cases) EXPECT_EQ(MetricBackupFileName(name), backup);
}

// --- writing ----------------------------------------------------------------

class PfmWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hides the fixture's host on purpose, so the messages and status lines of this read do not
    // reach the tests.
    ScriptedHost host;
    ASSERT_EQ(Read(data, BuildPfm(SmallSource(), PfmLayout::Standard), host), 1);
    // Not 0, so a successful save, which sets the count to 0, can be told from one that left it
    // alone.
    data.MetricsChanged = 3;
    path = dir.File("ARIAL.PFM");
  }
  MetricData data;
  FontModel font;  // no charstrings: the widths stay
  ScriptedHost host;
  TempDir dir;
  std::string path;
};

TEST_F(PfmWrite, WritesTheImageAndKeepsABackup) {
  // A backup needs a file that is already there; its content must turn up in ARIAL.BKM.
  Spit(path, "old");
  ASSERT_TRUE(WritePfm(data, font, host, path, {}));
  EXPECT_EQ(Slurp(path), data.PfmImage);
  EXPECT_EQ(Slurp(dir.File("ARIAL.BKM")), "old");
  EXPECT_EQ(data.MetricsChanged, 0);
  MetricData back;
  ScriptedHost quiet;
  EXPECT_EQ(Read(back, Slurp(path), quiet), pfm_status::Standard);
  EXPECT_EQ(back.PfmImage, data.PfmImage);
}

TEST_F(PfmWrite, RefusedAndFailedWritesChangeNothing) {
  const std::string before = data.PfmImage;
  // The backup extension is refused as a target, because a later backup would overwrite the
  // metrics saved there.
  EXPECT_FALSE(WritePfm(data, font, host, dir.File("ARIAL.BKM"), {}));
  EXPECT_EQ(host.MessageTexts().back(), metrics_msg::CantSaveMetricsAsBackup);
  EXPECT_FALSE(WritePfm(data, font, host, dir.File("missing/ARIAL.PFM"), {}));
  EXPECT_EQ(host.MessageTexts().back(), "Error opening file '" + dir.File("missing/ARIAL.PFM") + "' for writing");
  // Something that is no plain file is refused for writing as well as for reading.
  ASSERT_EQ(::mkfifo(dir.File("FIFO.PFM").c_str(), 0600), 0);
  EXPECT_FALSE(WritePfm(data, font, host, dir.File("FIFO.PFM"), {}));
  // Image, change count and kern list are compared after all three failures, so a save that
  // prepares its tables first must not leave them behind.
  EXPECT_EQ(data.PfmImage, before);
  EXPECT_EQ(data.MetricsChanged, 3);
  EXPECT_TRUE(data.KernPairList.empty());
}

TEST_F(PfmWrite, ReadOnlyQuestion) {
  // Root may write to a file without the write bit, so the question would not come up.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  struct Case {
    int reply;
    bool written;
    bool writableAfter;
  };
  // Yes writes and leaves the file writable, No writes and leaves it read-only, and Cancel writes
  // nothing.
  for (const Case& c : {Case{answer::Yes, true, true}, Case{answer::No, true, false}, Case{answer::Cancel, false, false}}) {
    ::chmod(path.c_str(), 0644);
    // The file is unlocked, refilled and locked again in each round, as the round before may have
    // changed both its content and its mode.
    Spit(path, "old");
    ::chmod(path.c_str(), 0444);
    host.answers = {c.reply};
    PfmWriteSettings settings;
    settings.CreateBackup = 0;
    settings.DisplayName = "ARIAL.PFM";
    EXPECT_EQ(WritePfm(data, font, host, path, settings), c.written);
    EXPECT_EQ(host.messages.back().title, "ARIAL.PFM");
    // The old content must remain exactly when the save was cancelled.
    EXPECT_EQ(Slurp(path) == "old", !c.written);
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Looks at the owner's write bit alone, which shows whether the save changed the mode for
    // good.
    EXPECT_EQ((info.st_mode & S_IWUSR) != 0, c.writableAfter);
  }
  ::chmod(path.c_str(), 0644);
}

// --- real fonts, with FreeType as the judge ------------------------------------

struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FreeTypeFace(const std::string& font, const std::string& metrics) {
    FT_Init_FreeType(&library);
    // Sets the handle to null after a failure, as the destructor and the test use it to tell
    // whether there is a face.
    if (FT_New_Face(library, font.c_str(), 0, &face) != 0) face = nullptr;
    // Unlike a font that cannot be opened, metrics that cannot be attached leave the face usable;
    // attached records the outcome.
    if (face && !metrics.empty()) attached = FT_Attach_File(face, metrics.c_str()) == 0;
  }
  ~FreeTypeFace() {
    // The face must be released while its library still exists.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  // Looks the glyphs up by character code through the face's current charmap. The vector starts at
  // zero, so a failed query reads as no kerning.
  long Kerning(int first, int second) const {
    FT_Vector v{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_UNSCALED, &v);
    return v.x;
  }
  bool attached = false;
};

class PfmRealFont : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PfmRealFont, FreeTypeReadsTheSavedKerningAndWidths) {
  const std::string pfb = SystemType1Font("NimbusSans-Regular.pfb");
  const std::string afm = UrwAfmFile("NimbusSans-Regular.pfb");
  if (pfb.empty() || afm.empty()) GTEST_SKIP() << "NimbusSans-Regular with its AFM is not installed";
  TempDir dir;
  ::symlink(pfb.c_str(), dir.File("NIMBUS.PFB").c_str());
  FontModel font;
  ScriptedHost host;
  ASSERT_TRUE(ReadInto(dir.path(), "NIMBUS.PFB", font, host));

  // Takes the PostScript name from the font itself, so the name check cannot add a status of its
  // own.
  PfmSource src = SourceFromAfm(afm, font.FontNameText);
  ASSERT_GT(src.pairs.size(), 500u);
  // With zeros in the file, a correct width after the save can only have been computed from the
  // font's glyphs.
  for (auto& [code, width] : src.widths) width = 0;  // the save computes them
  // Two cases share the standard layout, so the name tells which of them gets the shortened
  // character range.
  if (GetParam().layout == PfmLayout::Standard && std::string(GetParam().name) == "LastChar250") src.lastChar = 250;
  const std::string original = dir.File("ORIGINAL.PFM");
  Spit(original, BuildPfm(src, GetParam().layout));

  MetricData data;
  data.MetricFileName = "ORIGINAL.PFM";
  // The synthetic layouts give the same statuses here as above; the shortened range adds -11.
  EXPECT_EQ(ReadPfm(data, &font.FontNameText, original, PfmReadSettings{1}, host), GetParam().status);
  // The width check at the end finds its glyphs by the names in this vector.
  data.UpdateWinCharsetVector(font);
  const std::string saved = dir.File("SAVED.PFM");
  PfmWriteSettings settings;
  settings.CreateBackup = 0;
  ASSERT_TRUE(WritePfm(data, font, host, saved, settings));
  // The amounts must survive the save unchanged, although the widths in the same image were
  // replaced.
  EXPECT_TRUE(SamePairs(PairsOf(data.PfmImage), src.pairs));

  MetricData back;
  back.MetricFileName = "SAVED.PFM";
  // Whatever layout the original had, the saved file is standard.
  EXPECT_EQ(ReadPfm(back, &font.FontNameText, saved, PfmReadSettings{1}, host), pfm_status::Standard);
  EXPECT_EQ(back.PfmImage, data.PfmImage);

  FreeTypeFace before(pfb, original), after(pfb, saved);
  // Only the saved file has to attach; for some layouts FreeType cannot read the original.
  ASSERT_TRUE(after.face && after.attached);
  // FreeType reads the count WORD, so the files without a proper one are
  // only judged by their pairs.
  const bool readable = GetParam().layout != PfmLayout::NoCountWord && GetParam().layout != PfmLayout::CountZero;
  // Keyed by glyph and not by code, since two codes may stand for one glyph. A repeated pair of
  // glyphs keeps its first amount, because emplace does not overwrite.
  std::map<std::pair<FT_UInt, FT_UInt>, int> expected;
  for (const PfmPair& p : src.pairs) {
    const FT_UInt a = FT_Get_Char_Index(after.face, p.first), b = FT_Get_Char_Index(after.face, p.second);
    if (a != 0 && b != 0) expected.emplace(std::make_pair(a, b), p.amount);
  }
  ASSERT_FALSE(expected.empty());
  int checked = 0;
  for (const PfmPair& p : src.pairs) {
    const FT_UInt a = FT_Get_Char_Index(after.face, p.first), b = FT_Get_Char_Index(after.face, p.second);
    // Glyph 0 means that the font has no glyph at that code, so there is nothing to compare.
    if (a == 0 || b == 0) continue;
    // FreeType maps a PFM's codes through the font's own encoding; the
    // printable ASCII codes mean the same glyphs there and in Windows ANSI.
    const auto ascii = [](int code) { return code > 32 && code < 127 && code != 39 && code != 96; };
    if (ascii(p.first) && ascii(p.second))
      EXPECT_EQ(after.Kerning(p.first, p.second), (expected[{a, b}])) << p.first << " " << p.second;
    // Both faces use the same font, so this comparison needs no agreement between the encodings
    // and covers the pairs outside ASCII too.
    if (readable) EXPECT_EQ(before.Kerning(p.first, p.second), after.Kerning(p.first, p.second));
    ++checked;
  }
  // Too many skipped pairs would make the loop pass without proving anything.
  EXPECT_GT(checked, 500);

  // Every width written is FreeType's advance of the glyph at that code.
  for (int code = 32; code <= 255; ++code) {
    const std::string& name = data.WinCharsetVector[static_cast<std::size_t>(code)];
    // The names carry a slash that FreeType does not expect. Looking up by name avoids the font's
    // own encoding, so codes above 127 can be checked as well.
    const FT_UInt glyph = FT_Get_Name_Index(after.face, name.substr(1).c_str());
    if (glyph == 0) continue;
    // FT_LOAD_NO_SCALE gives the advance in font units, the unit of the PFM widths, and needs no
    // size to be set.
    ASSERT_EQ(FT_Load_Glyph(after.face, glyph, FT_LOAD_NO_SCALE), 0);
    EXPECT_EQ(WidthAt(data.PfmImage, code), after.face->glyph->metrics.horiAdvance) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PfmRealFont,
                         ::testing::Values(LayoutCase{"Standard", PfmLayout::Standard, 1},
                                           LayoutCase{"LastChar250", PfmLayout::Standard, -11},
                                           LayoutCase{"NamesAfterTables", PfmLayout::NamesAfterTables, -12},
                                           LayoutCase{"EtmAtEnd", PfmLayout::EtmAtEnd, -12},
                                           LayoutCase{"NoCountWord", PfmLayout::NoCountWord, -15},
                                           LayoutCase{"CountZero", PfmLayout::CountZero, -14},
                                           LayoutCase{"NameAfterWidths", PfmLayout::NameAfterWidths, -12},
                                           LayoutCase{"Padded", PfmLayout::Padded, -12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
