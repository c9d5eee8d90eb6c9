// Kerning imported through the metrics editor from a real font's AFM and
// saved as a PFM: every pair has the amount FreeType gives with the AFM
// attached, and so does FreeType reading the saved PFM.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <fstream>

#include "app/metrics_editor.h"
#include "app/session.h"
#include "fontfile/pfb_reader.h"
#include "metrics/create_metric_data.h"
#include "metrics/kern_lists.h"
#include "metrics/pfm_file.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Takes a real Type 1 font through the editor's whole kerning path: read the font, build metric
// data, import the AFM, write a PFM. FreeType then opens the same font twice, with the AFM
// attached to one face and the saved PFM to the other, and answers for each imported pair. The
// order is fixed, since the metric data is built from the font that was read and the second face
// needs the PFM on disk. A font or AFM that is not installed skips its case. The view only
// remembers a selection, which lets the editor run without a window.
class NoKernView : public KernListView {
 public:
  void ShowPairs(const KernPairItems&, int selected) override { selected_ = selected; }
  void SetPairText(int, std::string_view) override {}
  int SelectedPair() const override { return selected_; }
  void DrawSelectedPair() override {}

 private:
  // Returned by SelectedPair until ShowPairs is first called; a negative value cannot be a
  // position in the list.
  int selected_ = -1;
};

// Inserting a stream buffer that yields no characters sets the output's fail bit, so a missing or
// an empty source file returns false as well.
bool Copy(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in && out;
}

// Owns one FreeType library and one face. A non-null face means that the font was opened and the
// metrics were attached, so testing face is enough before Kerning is called.
struct Face {
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  Face(const std::string& font, const std::string& metrics) {
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, font.c_str(), 0, &face) != 0) return;
    if (FT_Attach_File(face, metrics.c_str()) != 0) {
      // A font without its metrics would answer 0 for its pairs, which looks like real kerning
      // data, so the face is dropped instead.
      FT_Done_Face(face);
      face = nullptr;
    }
  }
  ~Face() {
    // The face goes before the library: FT_Done_FreeType destroys the faces that are still open,
    // and the handle would then be stale.
    if (face) FT_Done_Face(face);
    if (ft) FT_Done_FreeType(ft);
  }
  // Takes glyph names without the slash and gives the horizontal kerning in font units, so no
  // character size has to be set. Index 0 is FreeType's answer for an unknown name. The failure
  // value -99999 lies outside the signed 16-bit amounts a PFM can hold, so a failed lookup shows
  // as a mismatch and not as an amount of 0.
  long Kerning(const std::string& left, const std::string& right) const {
    const FT_UInt l = FT_Get_Name_Index(face, const_cast<char*>(left.c_str()));
    const FT_UInt r = FT_Get_Name_Index(face, const_cast<char*>(right.c_str()));
    FT_Vector kern{};
    if (l == 0 || r == 0 || FT_Get_Kerning(face, l, r, FT_KERNING_UNSCALED, &kern) != 0) return -99999;
    return kern.x;
  }
};

class KernEditorFreeType : public ::testing::TestWithParam<const char*> {};

TEST_P(KernEditorFreeType, SavedPfmKernsAsTheAfm) {
  const std::string name = GetParam();
  const std::string pfb = SystemType1Font(name + ".pfb");
  const std::string afm = UrwAfmFile(name + ".pfb");
  if (pfb.empty() || afm.empty()) GTEST_SKIP() << name << " or its AFM is not installed";
  TempDir dir;
  // Font and AFM are copied under one base name into the folder that FontFolder names, where the
  // import finds the AFM.
  ASSERT_TRUE(Copy(pfb, dir.File(name + ".pfb")));
  ASSERT_TRUE(Copy(afm, dir.File(name + ".afm")));

  ScriptedHost host;
  EditorSession session;
  FontModel& font = session.Font();
  font.FontFolder = dir.path();
  font.FontFileName = font.DisplayName = name + ".pfb";
  VornDll library;
  ASSERT_EQ(ReadFont(font, ReaderSettings{}, host, library).kind, ReadOutcome::Done);
  ASSERT_TRUE(CreateMetricData(session.Metrics(), font, host));
  NoKernView view;
  MetricsEditor editor(session, host, view);
  editor.Enter();
  const KernAddResult result = editor.ImportFromAfm();
  ASSERT_TRUE(result.SectionFound) << host.status;
  // Keeps the loop below from passing on a nearly empty import.
  ASSERT_GT(result.PairsAdded, 100);
  EXPECT_EQ(host.status, std::to_string(result.PairsAdded) + " pair(s) added from '" + name + ".afm'");
  const MetricData& data = session.Metrics();
  // The metric data was just created, so the list has to hold exactly the pairs that were counted
  // as added.
  ASSERT_EQ(data.KernPairList.size(), static_cast<std::size_t>(result.PairsAdded));

  const std::string pfm = dir.File(name + ".pfm");
  PfmWriteSettings settings;
  settings.CreateBackup = 0;
  ASSERT_TRUE(WritePfm(session.Metrics(), font, host, pfm, settings)) << ::testing::PrintToString(host.MessageTexts());

  const Face withAfm(pfb, afm);
  const Face withPfm(pfb, pfm);
  ASSERT_TRUE(withAfm.face && withPfm.face);
  int judged = 0;
  for (const KernPairItem& item : data.KernPairList) {
    // The charset holds names with their slash while FreeType wants them without: /A becomes A. An
    // empty name would make substr(1) throw, so each code in a pair must have a name.
    const std::string left = data.WinCharsetVector[static_cast<std::size_t>(KernFirst(item.Packed))].substr(1);
    const std::string right = data.WinCharsetVector[static_cast<std::size_t>(KernSecond(item.Packed))].substr(1);
    const long expected = withAfm.Kerning(left, right);
    EXPECT_EQ(KernAmount(item.Packed), expected) << item.Text;
    // FreeType reads a PFM's codes through the font's own encoding: it can
    // judge the pairs whose Windows codes the font encodes alike.
    const auto same = [&](int code) {
      return font.EncodingVector[static_cast<std::size_t>(code)] == data.WinCharsetVector[static_cast<std::size_t>(code)];
    };
    // Pairs with unlike codes have already been checked against the AFM; they are left out of the
    // PFM comparison only.
    if (!same(KernFirst(item.Packed)) || !same(KernSecond(item.Packed))) continue;
    EXPECT_EQ(withPfm.Kerning(left, right), expected) << item.Text;
    ++judged;
  }
  // Ensures that the encoding filter has not skipped nearly all pairs.
  EXPECT_GT(judged, 100);
}

INSTANTIATE_TEST_SUITE_P(Urw, KernEditorFreeType,
                         ::testing::Values("NimbusSans-Regular", "NimbusRoman-Italic", "URWBookman-Demi"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // NimbusSans-Regular becomes NimbusSans_Regular.
                           std::string text = info.param;
                           for (char& c : text)
                             if (c == '-') c = '_';
                           return text;
                         });

}  // namespace
}  // namespace vorn::test
