/*
 * Finds the Type 1 fonts on this machine and turns them into named test cases. A folder scan
 * collects the readable PFB files as candidates; these are then reduced to one per real file and
 * content, given unique names and sorted by them. Other functions look up fonts by known file
 * names in the system folder, and the metrics file that belongs to one. What is not installed
 * gives an empty result and not an error, so callers must expect empty strings and lists.
 */
#include "tests/support/real_fonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace vorn::test {

namespace fs = std::filesystem;

namespace {

bool IsReadableFile(const fs::path& path) {
  std::error_code ec;
  // Follows links: a dangling link is no font, nor is a file this user cannot read.
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

// A PFB file begins with the marker of its first text segment; a file of
// another kind named .pfb (a PFA, say) is not one.
bool StartsAsPfb(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes fails the read and is refused. The cast matters where char is
  // signed: 0x80 would be negative there and never compare equal.
  return in.read(head, 2) && static_cast<unsigned char>(head[0]) == 0x80 && head[1] == 1;
}

// The case of the extension does not matter, so FONT.PFB counts too.
bool HasPfbExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pfb";
}

// GoogleTest allows only letters, digits and underscores in the names of parameterized cases.
// Different names can become equal here: "A-B" and "A_B" both give "A_B".
std::string SafeName(const std::string& text) {
  std::string name = text;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct Candidate {
  fs::path Path;
  std::string Tag;
};

}  // namespace

std::vector<InstalledFont> ListType1Fonts(const std::vector<FontFolder>& folders) {
  std::vector<Candidate> candidates;
  for (const FontFolder& folder : folders) {
    std::error_code ec;
    std::vector<fs::path> here;
    // A folder that is missing or cannot be opened sets ec, so the loop does not start and the
    // folder adds nothing.
    for (fs::directory_iterator it(folder.Path, ec), end; !ec && it != end; it.increment(ec))
      if (HasPfbExtension(it->path()) && IsReadableFile(it->path()) && StartsAsPfb(it->path()))
        here.push_back(it->path());
    // A file before the links to it: the case takes the file's own name.
    const auto isLink = [](const fs::path& p) {
      std::error_code linkEc;
      return fs::is_symlink(p, linkEc);
    };
    // Directory order is unspecified, so sorting also keeps the choice among duplicates, and thus
    // the case names, the same from run to run. With a.pfb linking to z.pfb, z.pfb comes first and
    // the link is dropped later as a repeat.
    std::sort(here.begin(), here.end(), [&](const fs::path& a, const fs::path& b) {
      const bool la = isLink(a), lb = isLink(b);
      return la != lb ? lb : a < b;
    });
    // Folders keep the order given, so of two equal fonts the one from the earlier folder is kept.
    for (fs::path& p : here) candidates.push_back({std::move(p), folder.Tag});
  }

  // One case per real file: links resolve to their targets; copies with the
  // same bytes (the fetched Latin Modern fonts when lmodern is installed)
  // are compared only when their sizes meet.
  std::set<fs::path> seenPaths;
  std::multimap<std::uintmax_t, std::string> seenBySize;  // size -> path of a kept font
  std::vector<InstalledFont> fonts;
  std::set<std::string> names;
  for (const Candidate& c : candidates) {
    std::error_code ec;
    const fs::path real = fs::canonical(c.Path, ec);
    // A second path to the same real file ends here, before any file is read.
    if (ec || !seenPaths.insert(real).second) continue;
    const std::uintmax_t size = fs::file_size(real, ec);
    if (ec) continue;
    bool copy = false;
    const auto [from, to] = seenBySize.equal_range(size);
    // The first font of a given size has nothing to be compared with, so its bytes are not read.
    if (from != to) {
      const std::string bytes = ReadFileBytes(real.string());
      for (auto it = from; it != to && !copy; ++it) copy = ReadFileBytes(it->second) == bytes;
    }
    if (copy) continue;
    seenBySize.emplace(size, real.string());

    // The name comes from the path as found in the folder and not from the link's target.
    const std::string base = c.Tag + "_" + SafeName(c.Path.stem().string());
    std::string name = base;
    // The insert both tests and reserves a name: a second "system_A_B" becomes "system_A_B_2", a
    // third "system_A_B_3".
    for (int n = 2; !names.insert(name).second; ++n) name = base + "_" + std::to_string(n);
    fonts.push_back({c.Path.string(), name});
  }
  // Names are unique by now, so this order has no ties; it mixes the folders only as far as their
  // tags sort.
  std::sort(fonts.begin(), fonts.end(),
            [](const InstalledFont& a, const InstalledFont& b) { return a.CaseName < b.CaseName; });
  return fonts;
}

std::string SystemType1Folder() {
  const char* folder = std::getenv("VORN_TEST_SYSTEM_TYPE1");
  return folder && *folder ? folder : "/usr/share/fonts/X11/Type1";
}

std::string FetchedFontFolder() { return VORN_TEST_FONTS; }

std::string SystemType1Font(const std::string& fileName) {
  const fs::path path = fs::path(SystemType1Folder()) / fileName;
  return IsReadableFile(path) ? path.string() : std::string();
}

const std::vector<std::string>& UrwFontNames() {
  static const std::vector<std::string> names = {
      "C059-BdIta.pfb",           "C059-Bold.pfb",
      "C059-Italic.pfb",          "C059-Roman.pfb",
      "D050000L.pfb",             "NimbusMonoPS-Bold.pfb",
      "NimbusMonoPS-BoldItalic.pfb", "NimbusMonoPS-Italic.pfb",
      "NimbusMonoPS-Regular.pfb", "NimbusRoman-Bold.pfb",
      "NimbusRoman-BoldItalic.pfb", "NimbusRoman-Italic.pfb",
      "NimbusRoman-Regular.pfb",  "NimbusSans-Bold.pfb",
      "NimbusSans-BoldItalic.pfb", "NimbusSans-Italic.pfb",
      "NimbusSans-Regular.pfb",   "NimbusSansNarrow-Bold.pfb",
      "NimbusSansNarrow-BoldOblique.pfb", "NimbusSansNarrow-Oblique.pfb",
      "NimbusSansNarrow-Regular.pfb", "P052-Bold.pfb",
      "P052-BoldItalic.pfb",      "P052-Italic.pfb",
      "P052-Roman.pfb",           "StandardSymbolsPS.pfb",
      "URWBookman-Demi.pfb",      "URWBookman-DemiItalic.pfb",
      "URWBookman-Light.pfb",     "URWBookman-LightItalic.pfb",
      "URWGothic-Book.pfb",       "URWGothic-BookOblique.pfb",
      "URWGothic-Demi.pfb",       "URWGothic-DemiOblique.pfb",
      "Z003-MediumItalic.pfb"};
  return names;
}

// The result follows the order of the name table and leaves out the fonts that are not installed.
std::vector<std::string> InstalledUrwFonts() {
  std::vector<std::string> fonts;
  for (const std::string& name : UrwFontNames())
    if (std::string path = SystemType1Font(name); !path.empty()) fonts.push_back(path);
  return fonts;
}

std::string UrwAfmFile(const std::string& fileName) {
  const std::string stem = fs::path(fileName).stem().string();
  // Debian keeps the AFM files beside the fonts' real files, which the
  // system folder's entries may link to.
  std::vector<fs::path> folders = {SystemType1Folder(), "/usr/share/fonts/type1/urw-base35"};
  std::error_code ec;
  if (const std::string font = SystemType1Font(fileName); !font.empty()) {
    const fs::path real = fs::canonical(font, ec);
    // The real file's folder goes second: the system folder is searched before it and the fixed
    // folder after it. If the font is not installed or its path does not resolve, just those two
    // are searched.
    if (!ec) folders.insert(folders.begin() + 1, real.parent_path());
  }
  for (const fs::path& folder : folders)
    if (IsReadableFile(folder / (stem + ".afm"))) return (folder / (stem + ".afm")).string();
  return {};
}

std::vector<InstalledFont> InstalledType1Fonts() {
  // The scan runs once, at the first call; fonts added or an environment variable changed later in
  // the process do not alter the list.
  static const std::vector<InstalledFont> fonts =
      ListType1Fonts({{SystemType1Folder(), "system"}, {FetchedFontFolder(), "fetched"}});
  return fonts;
}

std::vector<std::string> InstalledType1FontPaths() {
  std::vector<std::string> paths;
  for (const InstalledFont& f : InstalledType1Fonts()) paths.push_back(f.Path);
  return paths;
}

}  // namespace vorn::test
