/*
 * Writes small AFM and KPL texts to a temporary folder, runs them through AddKernPairs and checks
 * the resulting pair and track lists, the returned counts, the status text and MetricsChanged. The
 * metric data and the scripted host last for a whole test, so a second import works on the list
 * the first one left unless the test clears it. Expected lists are compared in order, which also
 * fixes that pairs already present keep their place and new ones are appended. The last tests
 * cover where the AFM and the shipped list are found and what that list derives from a few base
 * pairs.
 */
#include "metrics/kern_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/font_model.h"
#include "core/paths.h"
#include "metrics/kern_lists.h"
#include "tests/metrics/kern_test_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class KernImport : public ::testing::Test {
 protected:
  // Binary mode keeps the line ends exactly as the test wrote them. An AFM is shown under its own
  // name, a KPL as ADDKP.KPL, and status texts quote that shown name. Writing the same name again
  // replaces the earlier content.
  KernSource File(const std::string& name, const std::string& content, bool afm) {
    const std::string path = JoinPath(dir_.path(), name);
    std::ofstream(path, std::ios::binary) << content;
    return {path, afm ? name : "ADDKP.KPL", afm};
  }
  KernAddResult Afm(const std::string& content) { return AddKernPairs(data, host, File("F.AFM", content, true), ""); }
  KernAddResult Kpl(const std::string& content, const std::string& language) {
    return AddKernPairs(data, host, File("ADDKP.KPL", content, false), language);
  }
  // Puts pairs straight into the list without an import, so MetricsChanged stays as it was and the
  // pairs count as already existing for the next import.
  void Have(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) data.KernPairList.push_back(MakeKernPairItem(data, p.first, p.second, p.amount));
  }

  TempDir dir_;
  // Names resolve to codes through the Windows ANSI vector set up here; there is no PFM image
  // behind the list.
  MetricData data = AnsiMetricData();
  ScriptedHost host;
};

// Of the six KPX lines only two survive: the first and the last lie outside the pair section,
// /nosuch has no code, and a new pair with amount 0 is not added. The amount -35.4 becomes -35.
// Both additions together raise MetricsChanged by one.
TEST_F(KernImport, KpxOnlyInsideKernPairSections) {
  const auto result = Afm("StartFontMetrics 2.0\nKPX A V -80\nStartKernData\nStartKernPairs 2\nKPX A V -80\n"
                          "KPX T o -35.4\nKPX A nosuch -10\nKPX A W 0\nEndKernPairs\nKPX T a -50\nEndKernData\n");
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -80", "/T /o -35"));
  EXPECT_EQ(result.PairsAdded, 2);
  EXPECT_EQ(host.status, "2 pair(s) added from 'F.AFM'");
  EXPECT_EQ(data.MetricsChanged, 1);
}

TEST_F(KernImport, LineEndsCrLfAndCrReadAlike) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    // Without this the pairs of the first pass would still be there, and the check would pass even
    // if a later line end were not understood.
    data.KernPairList.clear();
    Afm("StartKernPairs 2" + end + "  KPX A V -80" + end + "\tKPX T o -35" + end + "EndKernPairs" + end);
    EXPECT_THAT(Texts(data), ElementsAre("/A /V -80", "/T /o -35"));
  }
}

// Only the two track amounts are scaled, 0.5 to 50 and -1.5 to -150; the degree 1 and the sizes 6
// and 72 stay as they are. Importing the same text again adds neither track nor pair, leaves
// MetricsChanged alone, and the status then drops its track part.
TEST_F(KernImport, TrackKernWithAmountsTimesHundredAddedOnce) {
  const std::string afm = "StartTrackKern 1\nTrackKern 1 6 0.5 72 -1.5\nEndTrackKern\nStartKernPairs 1\nKPX A V -80\n";
  const auto result = Afm(afm);
  EXPECT_EQ(result.TracksAdded, 1);
  ASSERT_EQ(data.TrackKernList.size(), 1u);
  EXPECT_EQ(ParseTrackKernText(data.TrackKernList[0]), (TrackKernEntry{1, 6, 50, 72, -150}));
  EXPECT_EQ(host.status, "1 pair(s) and 1 track(s) added from 'F.AFM'");
  const auto again = Afm(afm);
  EXPECT_EQ(again.TracksAdded + again.PairsAdded, 0);
  EXPECT_EQ(host.status, "0 pair(s) added from 'F.AFM'");
  EXPECT_EQ(data.MetricsChanged, 1);
}

TEST_F(KernImport, NoSectionInAfm) {
  const auto result = Afm("StartFontMetrics 2.0\nKPX A V -80\n");
  EXPECT_FALSE(result.SectionFound);
  EXPECT_TRUE(data.KernPairList.empty());
  EXPECT_EQ(host.status, "'StartKernPairs' not found in 'F.AFM'");
  EXPECT_EQ(data.MetricsChanged, 0);
}

// AF copies each existing pair whose first glyph is the second name, putting the first name there
// and adding the number: /A /V -80 with 5 gives /Agrave /V -75. AS does the same for the second
// glyph, so /T /A -70 with -5 gives /T /Agrave -75. CF and CS add one pair for each code between
// two glyphs, on the first or the second side, and accept the ends in either order.
TEST_F(KernImport, LineKindsOfBothFiles) {
  struct Case {
    const char* line;
    std::vector<Pair> before;
    std::vector<std::string> after;
  };
  // A plain line may carry a correction after its amount, so -80 x 5 gives -75. With four names,
  // the amount is that of the pair in the last two plus the number: -80 + 10 = -70, or just 10
  // when that pair doesn't exist. Lines with unknown names, names without a slash, a zero amount
  // or one beyond 16 bits add nothing, and an existing pair keeps its amount.
  const std::vector<Case> cases = {
      {"AF /Agrave /A 5", {{65, 86, -80}, {84, 65, -70}, {65, 87, -60}}, {"/A /V -80", "/T /A -70", "/A /W -60", "/Agrave /V -75", "/Agrave /W -55"}},
      {"AS /Agrave /A -5", {{65, 86, -80}, {84, 65, -70}, {86, 65, -60}}, {"/A /V -80", "/T /A -70", "/V /A -60", "/T /Agrave -75", "/V /Agrave -65"}},
      {"CF /a /c /v -20", {}, {"/a /v -20", "/b /v -20", "/c /v -20"}},
      {"CF /c /a /v -20", {}, {"/a /v -20", "/b /v -20", "/c /v -20"}},
      {"CF /a /c /v -20", {{98, 118, -10}}, {"/b /v -10", "/a /v -20", "/c /v -20"}},
      {"CS /T /a /c -30", {}, {"/T /a -30", "/T /b -30", "/T /c -30"}},
      {"/T /odieresis -80", {}, {"/T /odieresis -80"}},
      {"/T /odieresis -80 x 5", {}, {"/T /odieresis -75"}},
      {"/Scaron /o /T /o 10", {{84, 111, -80}}, {"/T /o -80", "/Scaron /o -70"}},
      {"/Scaron /o /T /a 10", {{84, 111, -80}}, {"/T /o -80", "/Scaron /o 10"}},
      {"/T /o 0", {}, {}},
      {"/nosuch /o -80", {}, {}},
      {"T o -80", {}, {}},
      {"AF /nosuch /A 5", {{65, 86, -80}}, {"/A /V -80"}},
      {"CF /a /nosuch /v -20", {}, {}},
      {"/T /o 99999", {}, {}},
      {"/A /V -10", {{65, 86, -80}}, {"/A /V -80"}},
  };
  for (const Case& c : cases) {
    // Both file kinds must accept the same lines; only the wrapping section differs. The KPL
    // header [Test] is asked for as "test", so language names match regardless of case.
    for (const bool afm : {false, true}) {
      data.KernPairList.clear();
      Have(c.before);
      const std::string body = std::string(c.line) + "\n";
      if (afm) Afm("StartKernPairs\n" + body + "EndKernPairs\n");
      else Kpl("[Test]\n" + body, "test");
      EXPECT_EQ(Texts(data), c.after) << c.line << (afm ? " (AFM)" : " (KPL)");
    }
  }
}

// With overwriting on, an existing pair takes the new amount even when that is 0, although a zero
// pair would not be added as new. After OFF, /A /V keeps -90 while the missing /V /A is still
// added.
TEST_F(KernImport, OverwriteChangesExistingPairsEvenToZero) {
  Have({{84, 111, -80}, {65, 86, -60}});
  const auto result = Kpl("[Test]\nOVERWRITE on\n/T /o 0\n/A /V -90\noverwrite OFF\n/A /V -10\n/V /A -20\n", "Test");
  EXPECT_THAT(Texts(data), ElementsAre("/T /o 0", "/A /V -90", "/V /A -20"));
  EXPECT_EQ(result.PairsChanged, 2);
  EXPECT_EQ(result.PairsAdded, 1);
  // The total of 3 fits one step for each of the two changed pairs and one for the addition.
  EXPECT_EQ(data.MetricsChanged, 3);
  // The zero left by overwriting is an ordinary list entry until DeleteJunkPairs removes it.
  ScriptedHost quiet;
  EXPECT_EQ(DeleteJunkPairs(data, quiet), 1u);
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -90", "/V /A -20"));
}

// The first run ends with overwriting still on. If that carried over, the second run would change
// /T /o from -80 to -10.
TEST_F(KernImport, OverwriteStartsOffForEachRun) {
  Kpl("[Test]\nOVERWRITE ON\n", "Test");
  Have({{84, 111, -80}});
  Kpl("[Test]\n/T /o -10\n", "Test");
  EXPECT_THAT(Texts(data), ElementsAre("/T /o -80"));
}

// Both Hungarian sections are read, whatever the case of their headers, and the German one between
// them is skipped. The line after ENDKERNPAIRS belongs to no section, so German gets only /T
// /adieresis. The AF line finds nothing to copy, because glyph names are case-sensitive and the
// /Odieresis /V pair is not one of /odieresis.
TEST_F(KernImport, KplSectionsByLanguage) {
  const std::string kpl =
      "; kern pair list\n[Hungarian]\n; o with double acute kerns like o with dieresis\n"
      "AF /ohungarumlaut /odieresis 0\n/T /odieresis -80\n[German]\n/T /adieresis -70\nENDKERNPAIRS\n/V /A -1\n"
      "[hungarian]\n/V /odieresis -40\n";
  Have({{214, 86, -50}});  // /Odieresis /V
  auto result = Kpl(kpl, "HUNGARIAN");
  EXPECT_THAT(Texts(data), ElementsAre("/Odieresis /V -50", "/T /odieresis -80", "/V /odieresis -40"));
  EXPECT_EQ(host.status, "2 pair(s) added for HUNGARIAN language");
  result = Kpl(kpl, "HUNGARIAN");
  EXPECT_EQ(result.PairsAdded, 0);
  EXPECT_EQ(host.status, "0 pair(s) added for HUNGARIAN language");
  EXPECT_EQ(data.MetricsChanged, 1);
  result = Kpl(kpl, "German");
  EXPECT_THAT(Texts(data), ElementsAre("/Odieresis /V -50", "/T /odieresis -80", "/V /odieresis -40", "/T /adieresis -70"));
  result = Kpl(kpl, "Klingon");
  EXPECT_FALSE(result.SectionFound);
  EXPECT_EQ(host.status, "'Klingon' language not found in 'ADDKP.KPL'");
}

TEST_F(KernImport, KplIgnoresAfmSectionLinesAndAfmIgnoresHeaders) {
  Kpl("StartKernPairs\n/T /o -80\n", "x");
  EXPECT_TRUE(data.KernPairList.empty());
  Afm("[x]\n/T /o -80\n");
  EXPECT_TRUE(data.KernPairList.empty());
}

// The text has 100 lines, the section line and 99 comments, so reports every forty lines come
// twice, at 40 and 80.
TEST_F(KernImport, ProgressEveryFortyLines) {
  std::string afm = "StartKernPairs\n";
  for (int k = 0; k < 99; ++k) afm += "Comment " + std::to_string(k) + "\n";
  Afm(afm);
  std::vector<std::string> progress;
  for (const std::string& s : host.statusHistory)
    if (s.rfind("Processing...  ", 0) == 0) progress.push_back(s);
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_THAT(progress[1], ::testing::EndsWith("%"));
}

// The message names the full path, not the shown name, and the list already held survives the
// failure.
TEST_F(KernImport, MissingFileGetsTheMessageAndChangesNothing) {
  Have({{84, 111, -80}});
  const KernSource source{JoinPath(dir_.path(), "none.afm"), "none.afm", true};
  const auto result = AddKernPairs(data, host, source, "");
  EXPECT_FALSE(result.Opened);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "No such file or directory error opening KernPair List file '" + source.Path + "'");
  EXPECT_THAT(Texts(data), ElementsAre("/T /o -80"));
  EXPECT_EQ(data.MetricsChanged, 0);
}

// The order of the steps matters: with no file the .AFM name is returned anyway, with only the
// lower-case file that one is chosen, and once both exist .AFM wins.
TEST_F(KernImport, AfmBesideTheFontInEitherCase) {
  FontModel font;
  font.FontFolder = dir_.path();
  font.DisplayName = "Font.pfb";
  MetricData metrics;
  EXPECT_EQ(AfmSourceFor(font, metrics).Path, JoinPath(dir_.path(), "Font.AFM"));
  File("Font.afm", "", true);
  EXPECT_EQ(AfmSourceFor(font, metrics).ShownName, "Font.afm");
  File("Font.AFM", "", true);
  EXPECT_EQ(AfmSourceFor(font, metrics).ShownName, "Font.AFM");
}

TEST_F(KernImport, ShippedListDerivesAccentedLettersFromTheirBaseLetters) {
  // Only the shipped file, not one in the user's program folder.
  const ScopedEnv home("VORN_HOME", dir_.path().c_str());
  const KernSource source = KernPairListSource();
  ASSERT_FALSE(source.Path.empty());
  EXPECT_EQ(source.ShownName, "ADDKP.KPL");
  for (const char* language : {"German", "French", "Spanish", "Hungarian", "Czech", "Polish"}) {
    data.KernPairList.clear();
    Have({{'A', 'V', -80}, {'T', 'A', -70}, {'T', 'o', -40}, {'V', 'o', -30}, {'V', 'a', -50}});
    const auto first = AddKernPairs(data, host, source, language);
    EXPECT_TRUE(first.SectionFound) << language;
    EXPECT_GT(first.PairsAdded, 0) << language;
    // Every added pair has the amount of the pair of its base letters.
    for (std::size_t k = 5; k < data.KernPairList.size(); ++k) {
      const std::string& text = data.KernPairList[k].Text;
      const std::string firstName = text.substr(0, text.find(' '));
      const std::string rest = text.substr(text.find(' ') + 1);
      const std::string secondName = rest.substr(0, rest.find(' '));
      // The slash and one letter are enough to find the base: /Adieresis becomes /A.
      const auto base = [](const std::string& name) { return name.substr(0, 2); };
      bool matched = false;
      for (std::size_t b = 0; b < 5; ++b) {
        const std::string& baseText = data.KernPairList[b].Text;
        // Offset 3 is where the second name starts in a base text such as "/A /V -80", which holds
        // only while the first names of the base pairs are a single letter.
        if (baseText.substr(0, 2) == base(firstName) && baseText.substr(3, 2) == base(secondName))
          matched = KernAmount(data.KernPairList[b].Packed) == KernAmount(data.KernPairList[k].Packed);
      }
      EXPECT_TRUE(matched) << language << ": " << text;
    }
    // A second run finds its derived pairs already present and must add none.
    EXPECT_EQ(AddKernPairs(data, host, source, language).PairsAdded, 0) << language;
  }
  data.KernPairList.clear();
  Have({{'A', 'V', -80}, {'T', 'o', -40}});
  AddKernPairs(data, host, source, "german");
  EXPECT_THAT(Texts(data), ElementsAre("/A /V -80", "/T /o -40", "/Adieresis /V -80", "/T /odieresis -40"));
}

}  // namespace
}  // namespace vorn::test
