// Whole real fonts packed as "&Pack font" packs them, judged by others: the
// saved packed font draws every glyph as the original to FreeType (unscaled,
// unhinted: same points, contours and advance widths), t1lint finds nothing
// in it that it did not find in the original, and Ghostscript shows every
// glyph of it. URW fonts (only the five standard subroutines) and Latin
// Modern fonts (hint replacement), with the default settings and others.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/font_model.h"
#include "pack/pack_font.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/support/program_run.h"
#include "tests/pack/pack_test_fonts.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// t1lint's complaints, one a line, with the file's name taken out; a
// complaint about a charstring is named by the glyph, and its command and
// subroutine numbers (which packing changes) are taken out.
std::set<std::string> Complaints(const std::string& path) {
  std::string output;
  test::RunProgram({"t1lint", path}, &output);
  static const std::regex numbers(R"((command|at '|subr|callsubr) ?-?\d+)");
  std::set<std::string> lines;
  std::istringstream in(output);
  std::string glyph;
  for (std::string line; std::getline(in, line);) {
    for (auto at = line.find(path); at != std::string::npos; at = line.find(path)) line.replace(at, path.size(), "FONT");
    if (line.rfind("While interpreting ", 0) == 0) {
      glyph = line;
      continue;
    }
    // Code that moved into a subroutine is reported "called from" the command
    // that calls it: the same complaint.
    if (line.rfind("  ", 0) == 0) {
      line = std::regex_replace(line, numbers, "$1#");
      for (auto at = line.find("called from "); at != std::string::npos; at = line.find("called from "))
        line.erase(at, 12);
      line = glyph + line;
    }
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

struct WholeCase {
  std::string File;
  PackCoreSettings Settings;
  std::string Name;  // for the test's name
};

void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.File << " " << c.Name; }

class PackWholeFont : public ::testing::TestWithParam<WholeCase> {};

TEST_P(PackWholeFont, DrawsEveryGlyphAsBeforeLintsAndPrints) {
  const WholeCase& c = GetParam();
  const std::string path = test::FetchedOrSystemFont(c.File);
  if (path.empty()) GTEST_SKIP() << c.File << " not installed";
  FontModel font;
  ScriptedHost readHost;
  ASSERT_TRUE(test::ReadRealFont(path, font, readHost)) << path;
  test::TempDir dir;
  const std::string original = test::SaveFontCopy(font, dir, "original.pfb");
  ASSERT_FALSE(original.empty());

  ScriptedHost host;
  host.answers.assign(4, answer::Ok);  // keep mode asks on fonts whose subroutine 4 is not the standard one
  const PackFontOutcome outcome = PackFont(font, host, c.Settings, dir.path(), "VORNTM1.TXT");
  ASSERT_TRUE(outcome.Imported) << (host.messages.empty() ? "" : host.MessageTexts()[0]);
  EXPECT_TRUE(outcome.Core.Finished);
  EXPECT_EQ(outcome.Import.CharsLost, 0);
  EXPECT_LE(outcome.BodyBytesAfter, outcome.BodyBytesBefore);
  EXPECT_EQ(outcome.Nesting.StillTooDeep, 0);
  // The default settings nest no call too deep in these fonts: the core's
  // records are rendered as they are.
  if (c.Name == "default") EXPECT_EQ(outcome.Records, outcome.Core.Records);
  const std::string packed = test::SaveFontCopy(font, dir, "packed.pfb");
  ASSERT_FALSE(packed.empty());
  std::printf("%s %s: %d subroutines, bodies %zu -> %zu bytes, %d calls inlined\n", c.File.c_str(), c.Name.c_str(),
              font.SubrCount, outcome.BodyBytesBefore, outcome.BodyBytesAfter, outcome.Nesting.Inlined);

  // FreeType: every glyph the same.
  EXPECT_EQ(test::CompareGlyphsWithFreeType(font, original, packed), font.CharStringCount);

  // t1lint: no complaint the original did not have.
  if (test::HaveProgram("t1lint")) {
    const std::set<std::string> old = Complaints(original);
    for (const std::string& line : Complaints(packed)) EXPECT_TRUE(old.count(line)) << "new complaint: " << line;
  }

  // Ghostscript shows every glyph of the packed font.
  if (test::HaveProgram("gs") && test::HaveProgram("t1ascii")) {
    std::string output;
    const std::string pfa = dir.File("packed.pfa");
    ASSERT_EQ(test::RunProgram({"t1ascii", packed, pfa}, &output), 0) << output;
    const std::string program = dir.File("show.ps");
    {
      FILE* f = std::fopen(program.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fprintf(f,
                   "(%s) run\n/%s findfont 12 scalefont setfont\n"
                   "currentfont /CharStrings get { pop 72 72 moveto glyphshow } forall\n"
                   "count 0 ne { (stack left) = } if (done) =\n",
                   pfa.c_str(), font.FontNameText.c_str());
      std::fclose(f);
    }
    ASSERT_EQ(test::RunGhostscript(program, dir.path(), &output), 0) << output;
    EXPECT_EQ(output, "done\n");
  }
}

std::vector<WholeCase> Cases() {
  const PackCoreSettings standard{32, 2, false};
  std::vector<WholeCase> cases;
  // Every URW font (skipped where not installed) and a few Latin Modern ones.
  for (const std::string& file : test::UrwFontNames()) cases.push_back({file, standard, "default"});
  for (const char* file : {"lmr10.pfb", "lmss10.pfb", "lmtt10.pfb", "lmbx10.pfb"})
    cases.push_back({file, standard, "default"});
  cases.push_back({"NimbusSans-Regular.pfb", {8, 0, false}, "match8_fullop"});
  cases.push_back({"NimbusMonoPS-Regular.pfb", {4, 3, false}, "match4_callsubr"});
  cases.push_back({"NimbusSans-Regular.pfb", {4, 3, false}, "match4_callsubr"});
  cases.push_back({"URWGothic-Book.pfb", {4, 2, false}, "match4_command"});
  cases.push_back({"lmr10.pfb", {4, 3, true}, "match4_callsubr_keep"});
  cases.push_back({"P052-Roman.pfb", {16, 1, true}, "match16_operand_keep"});
  cases.push_back({"lmr10.pfb", {8, 1, true}, "match8_operand_keep"});
  cases.push_back({"lmri10.pfb", {4, 0, false}, "match4_fullop"});
  cases.push_back({"lmss10.pfb", {64, 3, true}, "match64_callsubr_keep"});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<WholeCase>& info) {
  std::string name = info.param.File.substr(0, info.param.File.find('.')) + "_" + info.param.Name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fonts, PackWholeFont, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace vorn
