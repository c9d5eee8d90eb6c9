// The open command around the PFB reader: which file a name leads to, the
// caption, and the metric data of the font read. The reader itself is a
// stand-in that notes what it was asked to read.
#include "app/open_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "core/app_title.h"
#include "core/encoding.h"
#include "metrics/metric_data.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// An entry has to equal text as a whole; a longer entry that merely begins with it does not count.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

class OpenFontFileTest : public ::testing::Test {
 protected:
  OpenFontFileTest() {
    dir.Write("Font.pfb", "font");
    // One line marks the font already loaded: tests in which no font is read check that
    // FontListing still has exactly this one.
    session.Font().FontListing.push_back({"previous"});
  }

  // Opens path as "&Open..." does, with a reader that ends as outcome and,
  // when it reads, sets the FullName line's text.
  ReadOutcome Open(const std::string& path, bool reopen = false) {
    // A reopen leaves path unused and goes by what the session still holds. Otherwise path needs a
    // slash: a/b/Font.pfb becomes folder a/b and name Font.pfb.
    if (!reopen) {
      const auto slash = path.rfind('/');
      session.Font().FontFolder = path.substr(0, slash);
      session.Font().FontFileName = path.substr(slash + 1);
      session.Font().DisplayName = session.Font().FontFileName;
    }
    return session.OpenFontFile(host, reopen, [&] {
      // Noted at the moment of the call, so a .pfm name that OpenFontFile has swapped for its font
      // shows up here as the .pfb.
      readPaths.push_back(session.Font().FontFolder + "/" + session.Font().FontFileName);
      // With fullName reset, FullNameText stays as the session handed it over, which shows whether
      // an older name was cleared.
      if (fullName) session.Font().FullNameText = fullName;
      ReadOutcome outcome;
      outcome.kind = kind;
      outcome.finalStatus = finalStatus;
      return outcome;
    });
  }

  test::TempDir dir;
  test::ScriptedHost host;
  EditorSession session;
  ReadOutcome::Kind kind = ReadOutcome::Done;
  std::optional<std::string> fullName = "Vorn Test";
  std::string finalStatus;
  std::vector<std::string> readPaths;
};

TEST_F(OpenFontFileTest, APfmBesideTheFontIsReadAfterTheFont) {
  dir.Write("Font.pfm", "x");
  std::string pfmPath;
  // The 300 bytes stand for a loaded image. The 5 checks that the open sets MetricsChanged back to
  // 0 after ReadPfm has run, not before.
  session.MetricProcedures().ReadPfm = [&](MetricData& metrics, const std::string& path, Host&) {
    pfmPath = path;
    metrics.PfmImage.assign(300, '\0');
    metrics.MetricsChanged = 5;
    return true;
  };
  finalStatus = " CharString '/A' is damaged";
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_EQ(readPaths, std::vector<std::string>{dir.File("Font.pfb")});
  EXPECT_EQ(pfmPath, dir.File("Font.pfm"));
  EXPECT_EQ(session.Metrics().MetricFolder, dir.path());
  EXPECT_EQ(session.Metrics().MetricFileName, "Font.pfm");
  EXPECT_TRUE(session.MetricDataHeld());
  EXPECT_EQ(session.Metrics().MetricsChanged, 0);
  // Announcing the PFM takes over the status line, so the font reader's final status has to be
  // written again after it.
  EXPECT_TRUE(Has(host.statusHistory, "Opening Font.pfm"));
  // The status line ends as the reading left it.
  EXPECT_EQ(host.status, finalStatus);
}

TEST_F(OpenFontFileTest, APfmInTheFontsPfmFolder) {
  std::filesystem::create_directory(dir.File("PFM"));
  dir.Write("PFM/Font.pfm", "x");
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_EQ(session.Metrics().MetricFolder, dir.File("PFM"));
  EXPECT_EQ(session.Metrics().MetricFileName, "Font.pfm");
  // Without a PFM reader there is no metric data.
  EXPECT_FALSE(session.MetricDataHeld());
}

TEST_F(OpenFontFileTest, WithoutAPfmMetricDataIsCreated) {
  // The old name must not outlive the open: created data belongs to no file, so the name is empty
  // afterwards.
  session.Metrics().MetricFileName = "Other.pfm";  // the previous font's
  int created = 0;
  session.MetricProcedures().CreateMetricData = [&](MetricData& metrics, const FontModel&, Host&) {
    ++created;
    metrics.PfmImage.assign(300, '\0');
  };
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(session.Metrics().MetricFileName.empty());
  EXPECT_TRUE(session.MetricDataHeld());
  EXPECT_FALSE(Has(host.statusHistory, "Opening "));
}

TEST_F(OpenFontFileTest, AFailedPfmReadLeavesNoMetricData) {
  dir.Write("Font.pfm", "x");
  session.MetricProcedures().ReadPfm = [&](MetricData& metrics, const std::string&, Host&) {
    // The image is already partly filled when the reader gives up, so its false result has to
    // leave no data held. The file name stays all the same.
    metrics.PfmImage = "half";
    return false;
  };
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_FALSE(session.MetricDataHeld());
  EXPECT_EQ(session.Metrics().MetricFileName, "Font.pfm");
}

TEST_F(OpenFontFileTest, ReopenKeepsTheKnownMetricFile) {
  std::filesystem::create_directory(dir.File("elsewhere"));
  dir.Write("elsewhere/Mine.pfm", "x");
  dir.Write("Font.pfm", "x");
  // This open finds Font.pfm beside the font. Folder and name are then changed by hand, so a
  // reopen that searched anew would come back to Font.pfm and fail the checks.
  Open(dir.File("Font.pfb"));
  session.Metrics().MetricFolder = dir.File("elsewhere");
  session.Metrics().MetricFileName = "Mine.pfm";
  ASSERT_EQ(Open("", true).kind, ReadOutcome::Done);
  EXPECT_EQ(session.Metrics().MetricFileName, "Mine.pfm");
  EXPECT_EQ(session.Metrics().MetricFolder, dir.File("elsewhere"));
  EXPECT_EQ(readPaths.back(), dir.File("Font.pfb"));
}

TEST_F(OpenFontFileTest, OpeningAPfmOpensTheFontBesideIt) {
  dir.Write("Font.pfm", "x");
  ASSERT_EQ(Open(dir.File("Font.pfm")).kind, ReadOutcome::Done);
  EXPECT_EQ(readPaths, std::vector<std::string>{dir.File("Font.pfb")});
  EXPECT_EQ(session.Font().DisplayName, "Font.pfb");
  EXPECT_EQ(session.Metrics().MetricFolder, dir.path());
  EXPECT_EQ(session.Metrics().MetricFileName, "Font.pfm");
}

TEST_F(OpenFontFileTest, OpeningAPfmFindsTheFontInTheParentFolderKeepingTheCase) {
  std::filesystem::create_directory(dir.File("PFM"));
  dir.Write("PFM/Upper.PFM", "x");
  // The extension PFM leads to PFB one folder up. Where file names are case-sensitive, a search
  // for Upper.pfb alone would find nothing.
  dir.Write("Upper.PFB", "font");
  ASSERT_EQ(Open(dir.File("PFM/Upper.PFM")).kind, ReadOutcome::Done);
  EXPECT_EQ(readPaths, std::vector<std::string>{dir.File("Upper.PFB")});
  EXPECT_EQ(session.Metrics().MetricFolder, dir.File("PFM"));
  EXPECT_EQ(session.Metrics().MetricFileName, "Upper.PFM");
}

TEST(MetricFileNamesForTest, EveryFontNameGivesMetricNames) {
  // The names stand in the order they are to be tried. For pfb and pfa only the last letter
  // changes, in its own case, so one name is enough: Font.Pfb gives Font.Pfm. Other names get both
  // spellings, with upper case first for X.T1 and FONT. Only the last extension is replaced, a
  // leading dot starts none, and an empty name gives nothing to try.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Font.pfb", {"Font.pfm"}},
      {"FONT.PFB", {"FONT.PFM"}},
      {"Font.pfa", {"Font.pfm"}},
      {"FONT.PFA", {"FONT.PFM"}},
      {"Font.Pfb", {"Font.Pfm"}},
      {"X.t1", {"X.pfm", "X.PFM"}},
      {"X.T1", {"X.PFM", "X.pfm"}},
      {"x.font.t1", {"x.font.pfm", "x.font.PFM"}},
      {"Font", {"Font.pfm", "Font.PFM"}},
      {"FONT", {"FONT.PFM", "FONT.pfm"}},
      {"Font.", {"Font.pfm", "Font.PFM"}},
      {".hidden", {".hidden.pfm", ".hidden.PFM"}},
      {"a.1", {"a.pfm", "a.PFM"}},
      {"", {}},
  };
  for (const auto& [font, metric] : cases) EXPECT_EQ(MetricFileNamesFor(font), metric) << font;
}

TEST_F(OpenFontFileTest, AFontOfAnotherExtensionFindsItsPfm) {
  struct Case {
    const char* font;
    const char* metric;  // where it lies, below the font's folder
  };
  // The rows mix both folders with both spellings. NoExt needs the second name tried: NoExt.pfm is
  // not there, NoExt.PFM is.
  const Case cases[] = {
      {"Clear.t1", "Clear.pfm"},
      {"Upper.T1", "PFM/Upper.PFM"},
      {"NoExt", "NoExt.PFM"},
      {"lower", "PFM/lower.pfm"},
  };
  std::filesystem::create_directory(dir.File("PFM"));
  for (const Case& c : cases) {
    dir.Write(c.font, "font");
    dir.Write(c.metric, "x");
    // Otherwise the name found for the row before would still be in the session when the next font
    // is opened.
    session.Metrics().MetricFileName.clear();
    ASSERT_EQ(Open(dir.File(c.font)).kind, ReadOutcome::Done) << c.font;
    const std::string found = session.Metrics().MetricFolder + "/" + session.Metrics().MetricFileName;
    EXPECT_EQ(found, dir.File(c.metric)) << c.font;
  }
}

TEST_F(OpenFontFileTest, APfmWithoutItsFontReadsNothing) {
  dir.Write("Lone.pfm", "x");
  EXPECT_EQ(Open(dir.File("Lone.pfm")).kind, ReadOutcome::NotRead);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Lone.pfb not found"});
  EXPECT_TRUE(readPaths.empty());
  EXPECT_EQ(session.Font().FontListing.size(), 1u);
  EXPECT_EQ(host.caption, AppTitle);
}

TEST_F(OpenFontFileTest, ADotMatrixFileIsHandedToItsEditor) {
  // glyphs.dmf is never written to the folder, so its name has to be enough. The caller gets the
  // full path to pass on.
  const ReadOutcome outcome = Open(dir.File("glyphs.dmf"));
  EXPECT_EQ(outcome.kind, ReadOutcome::OpenDotMatrix);
  EXPECT_EQ(outcome.dotMatrixPath, dir.File("glyphs.dmf"));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(readPaths.empty());
  EXPECT_EQ(session.Font().FontListing.size(), 1u);
}

TEST_F(OpenFontFileTest, TheCaptionTakesTheFullNameOfThisReadingOnly) {
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_EQ(session.Caption(), std::string(AppTitle) + " - Vorn Test  (" + dir.File("Font.pfb") + ")");

  // A reading that stopped before any FullName line: the program's title.
  fullName.reset();
  // Nothing sets a name in this second reading, so "Vorn Test" would still be in the caption
  // unless the open cleared it.
  kind = ReadOutcome::Stopped;
  Open(dir.File("Font.pfb"));
  EXPECT_EQ(session.Caption(), AppTitle);

  // A reading that did not happen leaves the font, its full name included.
  session.Font().FullNameText = "Kept";
  // NotRead is known only once the reader has returned, so a name cleared for the reading has to
  // be back afterwards.
  kind = ReadOutcome::NotRead;
  Open(dir.File("Font.pfb"));
  EXPECT_EQ(session.Font().FullNameText, "Kept");
}

TEST_F(OpenFontFileTest, AReadThatStartedForgetsTheShownLineAndFollowsTheEncoding) {
  session.Listing().CurrentLine = 0;
  session.Listing().SetCursorMemory(0, 77);
  session.Metrics().MetricsChanged = 3;
  AssignEncoding(session.Font(), CentralEuropeanNames);
  ASSERT_EQ(Open(dir.File("Font.pfb")).kind, ReadOutcome::Done);
  EXPECT_EQ(session.Listing().CurrentLine, -1);
  EXPECT_EQ(session.Listing().CursorMemory(0), 0);
  EXPECT_EQ(session.Metrics().MetricsChanged, 0);
  // A custom vector without metric data maps Windows codes through itself.
  EXPECT_EQ(session.Metrics().WinCharsetVector, session.Font().EncodingVector);
}

}  // namespace
}  // namespace vorn
