// Where the tests find real Type 1 fonts. Every test that reads installed
// fonts asks here, so that one variable points them all at another folder:
// VORN_TEST_SYSTEM_TYPE1 (default /usr/share/fonts/X11/Type1). A machine may
// hold any fonts there, links among them, and the same font twice.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorn::test {

// The folder of the system's Type 1 fonts.
std::string SystemType1Folder();
// The folder the test run fetches the Latin Modern fonts into (may be absent).
std::string FetchedFontFolder();

// One font of the system folder by file name ("NimbusSans-Regular.pfb");
// empty when it is not there as a readable file.
std::string SystemType1Font(const std::string& fileName);

// The 35 fonts of fonts-urw-base35 by file name: the fonts whose exact
// properties (token names, AFM files, encodings) tests rely on.
const std::vector<std::string>& UrwFontNames();
// Those of them that are installed, as paths, in the order of the list.
std::vector<std::string> InstalledUrwFonts();
// The AFM file of an installed URW font; empty when there is none.
std::string UrwAfmFile(const std::string& fileName);

struct InstalledFont {
  std::string Path;
  // Unique among the list and usable as a GoogleTest name: the folder's tag
  // ("system", "fetched") and the file name, with a number when two names
  // would otherwise meet.
  std::string CaseName;
};
// GoogleTest prints a font parameter as its path.
inline void PrintTo(const InstalledFont& font, std::ostream* out) { *out << font.Path; }
// The name generator for INSTANTIATE_TEST_SUITE_P over InstalledType1Fonts().
template <typename ParamInfo>
std::string CaseNameOf(const ParamInfo& info) {
  return info.param.CaseName;
}

// Every PFB file (by name and by its first bytes) this user can read in the
// system folder and in the fetched folder, each real
// file once (a link and its target, or two copies of the same bytes, are one
// font; the system folder's entry is kept), sorted by case name.
std::vector<InstalledFont> InstalledType1Fonts();

// The same over any folders, each with its tag; a font met in an earlier
// folder is not listed again.
struct FontFolder {
  std::string Path;
  std::string Tag;
};
std::vector<InstalledFont> ListType1Fonts(const std::vector<FontFolder>& folders);
// The same, paths only.
std::vector<std::string> InstalledType1FontPaths();

}  // namespace vorn::test
