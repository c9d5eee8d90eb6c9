// The list of installed fonts that the real-font sweeps take their cases
// from: whatever a machine holds, every case name is unique and usable, and
// every real file is one case.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Bytes that begin as a PFB file does.
std::string Pfb(const std::string& text) { return std::string("\x80\x01", 2) + text; }

TEST(InstalledFontsList, EveryRealFileIsOneCaseUnderAUniqueName) {
  TempDir dir;
  fs::create_directories(dir.File("system/dir.pfb"));
  fs::create_directories(dir.File("fetched"));
  dir.Write("system/lmb10.pfb", Pfb("lmodern bytes"));
  dir.Write("system/Font.PFB", Pfb("upper-case extension"));
  dir.Write("system/a-b.pfb", Pfb("one font"));
  dir.Write("system/a_b.pfb", Pfb("another font"));
  dir.Write("system/notes.txt", Pfb("no font"));
  dir.Write("system/ascii.pfb", "%!PS-AdobeFont-1.0: a PFA under a PFB name");
  fs::create_symlink(dir.File("system/lmb10.pfb"), dir.File("system/link.pfb"));
  fs::create_symlink(dir.File("system/link.pfb"), dir.File("system/link-to-link.pfb"));
  fs::create_symlink(dir.File("nowhere.pfb"), dir.File("system/dangling.pfb"));
  dir.Write("fetched/lmb10.pfb", Pfb("lmodern bytes"));  // the installed font again
  dir.Write("fetched/lmr10.pfb", Pfb("lmodern BYTES"));  // the same size, other bytes
  dir.Write("fetched/a_b.pfb", Pfb("a third font"));

  const std::vector<InstalledFont> fonts =
      ListType1Fonts({{dir.File("system"), "system"}, {dir.File("fetched"), "fetched"}});
  std::vector<std::pair<std::string, std::string>> got;
  for (const InstalledFont& f : fonts) got.emplace_back(f.CaseName, fs::path(f.Path).lexically_relative(dir.path()).string());
  const std::vector<std::pair<std::string, std::string>> want = {
      {"fetched_a_b", "fetched/a_b.pfb"},      {"fetched_lmr10", "fetched/lmr10.pfb"},
      {"system_Font", "system/Font.PFB"},      {"system_a_b", "system/a-b.pfb"},
      {"system_a_b_2", "system/a_b.pfb"},      {"system_lmb10", "system/lmb10.pfb"}};
  EXPECT_EQ(got, want);
}

TEST(InstalledFontsList, MissingFoldersGiveNoFonts) {
  TempDir dir;
  EXPECT_TRUE(ListType1Fonts({{dir.File("none"), "system"}, {"", "fetched"}}).empty());
}

}  // namespace
}  // namespace vorn::test
