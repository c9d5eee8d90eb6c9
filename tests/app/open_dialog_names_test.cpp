/*
 * Checks how the open dialog gets the names it lists and how it fills its file, folder and place
 * lists. Heads of PFB, PFM and PFA files are built in memory and passed to NameFromHead, which
 * returns the kind of name asked for, or "[N/A]" where the head does not give it. ReadNames lists
 * the names of a folder's files up to a limit on the text it collects. The tests over installed
 * fonts skip themselves when there are none.
 */
#include "app/open_dialog_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "fontfile/pfa_format.h"
#include "tests/support/comma_locale.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

namespace vorn::open_dialog {
namespace {

namespace fs = std::filesystem;

// Puts a PFB segment header before the text: the 80 marker, type 1 for clear text, and a length
// with its low byte first. The length is fixed at 1000 hex, 4096, whatever the text's real size.
// The count of 6 is needed because the literal contains zero bytes, where a plain C string would
// end.
std::string Pfb(const std::string& clearText) { return std::string("\x80\x01\x00\x10\x00\x00", 6) + clearText; }

// A PFM head in the standard layout: device at 199, face at 210, driver info after.
std::string Pfm(const std::string& face, const std::string& psName, int weight, bool italic,
                const std::string& device = "PostScript") {
  // The zero fill ends each string that is copied in below.
  std::string head(400, '\0');
  head[0] = 0;
  head[1] = 1;
  head[80] = italic ? 1 : 0;
  // The weight is a 16-bit value, low byte first: 700 is 2BC hex, stored as BC 02.
  head[83] = static_cast<char>(weight & 0xFF);
  head[84] = static_cast<char>(weight >> 8);
  const std::size_t info = 210 + face.size() + 1;
  // Only the low byte of the offset is written, so info must stay below 256, which limits the face
  // to 44 characters. "Courier" gives 210 + 7 + 1 = 218.
  head[139] = static_cast<char>(info);
  // "PostScript" fills 199 to 208 and leaves one zero before the face at 210. A longer device name
  // would run into the face.
  head.replace(199, device.size(), device);
  head.replace(210, face.size(), face);
  head.replace(info, psName.size(), psName);
  return head;
}

const std::string kHead = Pfb(
    "%!PS-AdobeFont-1.0: Test-BoldItalic 001.000\r"
    "/FontInfo 8 dict dup begin\r"
    "/FullName (Test Bold Italic) readonly def\r"
    "/FamilyName (Test) readonly def\r"
    "/Weight (Bold) readonly def\r"
    "/ItalicAngle -12 def\r"
    "end readonly def\r"
    "/FontName /Test-BoldItalic def\r");

TEST(OpenDialogNamesTest, PfbNames) {
  EXPECT_EQ(NameFromHead(kHead, FullName), "Test Bold Italic");
  EXPECT_EQ(NameFromHead(kHead, FontName), "Test-BoldItalic");
  // The family, a comma and the weight; "Italic" is added because the angle of -12 is not zero.
  EXPECT_EQ(NameFromHead(kHead, FamilyWeight), "Test, Bold Italic");
  EXPECT_EQ(NameFromHead(kHead, MenuName), "[N/A]");

  const std::string upright = Pfb("/FamilyName (Test) def\r/ItalicAngle 0 def\r");
  // A missing weight costs only its own half of the name, while a missing family, as with the lone
  // /Weight below, makes the whole name "[N/A]".
  EXPECT_EQ(NameFromHead(upright, FamilyWeight), "Test, [N/A]");
  EXPECT_EQ(NameFromHead(upright, FullName), "[N/A]");
  EXPECT_EQ(NameFromHead(upright, FontName), "[N/A]");
  EXPECT_EQ(NameFromHead(Pfb("/Weight (Bold) def\r"), FamilyWeight), "[N/A]");
  EXPECT_EQ(NameFromHead(Pfb("/FamilyName (Test) def /Weight (Roman) def"), FamilyWeight), "Test, Roman");
}

// The dialog runs in the user's locale: a German one must not read a slant
// of 0.5 degrees as upright.
TEST(OpenDialogNamesTest, AFractionalSlantIsItalicInALocaleWithADecimalComma) {
  test::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << test::CommaDecimalLocale::Name << " is not available";
  // A conversion that follows the locale would stop at the point and read 0, losing "Italic".
  EXPECT_EQ(NameFromHead(Pfb("/FamilyName (Test) def\r/Weight (Book) def\r/ItalicAngle 0.5 def\r"), FamilyWeight),
            "Test, Book Italic");
  // The counterpart: an angle written with a decimal point is still upright when its value is
  // zero.
  EXPECT_EQ(NameFromHead(Pfb("/FamilyName (Test) def\r/Weight (Book) def\r/ItalicAngle 0.0 def\r"), FamilyWeight),
            "Test, Book");
}

// Covers where a name is cut off. A keyword with nothing after it gives an empty name, unlike a
// keyword that is absent, which gives "[N/A]".
TEST(OpenDialogNamesTest, NamesEndAtTheirStretch) {
  // FontName reads at most 40 characters after the keyword, one fewer kept.
  const std::string longName(60, 'N');
  EXPECT_EQ(NameFromHead(Pfb("/FontName /" + longName + " def"), FontName), std::string(38, 'N'));
  // Text in parentheses ends at a line end or tab.
  EXPECT_EQ(NameFromHead(Pfb("/FullName (Two\rLines) def"), FullName), "Two");
  // A tab may stand between keyword and parenthesis, and spaces at the start of the text are
  // dropped.
  EXPECT_EQ(NameFromHead(Pfb("/FullName\t(  Spaced Name) def"), FullName), "Spaced Name");
  // A keyword at the very end of the head.
  EXPECT_EQ(NameFromHead(Pfb("/FontName"), FontName), "");
}

// The menu name is the face, a comma and the style words. Weights 700 and 500 both give "Bold";
// 400 gives no word, so an upright face of that weight ends in its bare comma.
TEST(OpenDialogNamesTest, PfmNames) {
  EXPECT_EQ(NameFromHead(Pfm("Courier", "Courier-BoldOblique", 700, true), MenuName), "Courier, Bold Italic");
  EXPECT_EQ(NameFromHead(Pfm("Courier", "Courier", 400, false), MenuName), "Courier,");
  EXPECT_EQ(NameFromHead(Pfm("Courier", "Courier-BoldOblique", 700, true), FontName), "Courier-BoldOblique");
  EXPECT_EQ(NameFromHead(Pfm("Courier", "Courier", 400, false), FullName), "[N/A]");
  EXPECT_EQ(NameFromHead(Pfm("Courier", "Courier", 400, false, "LaserJet"), FontName), "[N/A]");
  // Real metric files also spell the device "Postscript" (TeX's Type 1 fonts do).
  EXPECT_EQ(NameFromHead(Pfm("Computer Modern", "CMR10", 500, false, "Postscript"), MenuName), "Computer Modern, Bold");
  EXPECT_EQ(NameFromHead(Pfm("Computer Modern", "CMR10", 500, false, "POSTSCRIPT"), FontName), "CMR10");
  // Offsets beyond the head give no name and read nothing outside it.
  std::string broken = Pfm("Courier", "Courier", 400, false);
  // With both bytes at FF the offset is at least 65535, far past the 400 bytes of the head.
  broken[139] = '\xff';
  broken[140] = '\xff';
  EXPECT_EQ(NameFromHead(broken, FontName), "[N/A]");
  // Starts as a PFM does but ends before any of the fields. The length is given because the
  // literal begins with a zero byte.
  EXPECT_EQ(NameFromHead(std::string("\x00\x01", 2), MenuName), "[N/A]");
  EXPECT_EQ(NameFromHead("plain text", FontName), "[N/A]");
  EXPECT_EQ(NameFromHead("", FontName), "[N/A]");
}

TEST(OpenDialogNamesTest, KindsFollowTheFileType) {
  // Font files: the PFB and the PFA forms.
  EXPECT_EQ(PatternOf(FileTypes[0]), "*.pfb;*.pfa;*.t1");
  EXPECT_EQ(PatternOf(FileTypes[1]), "*.pfm");
  EXPECT_EQ(PatternOf(FileTypes[2]), "*.*");
  // A kind the file type cannot give is replaced: by FontName for font files and by MenuName for
  // metric files. FamilyWeight stays for fonts, as the next line shows.
  EXPECT_EQ(KindFor("*.pfb", MenuName), FontName);
  EXPECT_EQ(KindFor("*.pfb", FamilyWeight), FamilyWeight);
  EXPECT_EQ(KindFor("*.pfm", FullName), MenuName);
  EXPECT_EQ(KindFor("*.pfm", FamilyWeight), MenuName);
  EXPECT_EQ(KindFor("*.pfm", FontName), FontName);
  EXPECT_EQ(KindFor("*.*", FullName), FontName);
  EXPECT_FALSE(KindAllowed("*.*", MenuName));
  // Upper case, a single pattern and a space after the semicolon must all still count as font
  // types.
  for (const char* font : {"*.pfb;*.pfa;*.t1", "*.PFA", "*.t1", "*.pfa; *.pfb"}) {
    EXPECT_TRUE(KindAllowed(font, FullName)) << font;
    EXPECT_TRUE(KindAllowed(font, FamilyWeight)) << font;
    EXPECT_EQ(KindFor(font, MenuName), FontName) << font;
  }
  // A list with other files in it is not a font type.
  EXPECT_FALSE(KindAllowed("*.pfb;*.pfm", FullName));
}

// A font with the encrypted part in hexadecimal gives its names as a PFB's
// clear text does; other PostScript text does not.
TEST(OpenDialogNamesTest, PfaNames) {
  // substr(6) takes off the header that Pfb added, so the text begins at "%!" as a PFA does.
  const std::string pfa = kHead.substr(6) + "currentfile eexec\r\nd9d66f633b846a989b9974b0179fc6cc\r\n";
  EXPECT_EQ(NameFromHead(pfa, FullName), "Test Bold Italic");
  EXPECT_EQ(NameFromHead(pfa, FontName), "Test-BoldItalic");
  EXPECT_EQ(NameFromHead(pfa, FamilyWeight), "Test, Bold Italic");
  EXPECT_EQ(NameFromHead(pfa, MenuName), "[N/A]");
  EXPECT_EQ(NameFromHead("\r\n%!FontType1-1.0: Plain\r/FontName /Plain def\r", FontName), "Plain");
  // This opening shares "%!PS-Adobe" with a font's, so the check has to read on to "Font".
  EXPECT_EQ(NameFromHead("%!PS-Adobe-3.0\r/FontName /Plain def\r", FontName), "[N/A]");
}

TEST(OpenDialogNamesTest, PatternsAndFolders) {
  EXPECT_TRUE(MatchesPattern("A.PFB", "*.pfb"));
  EXPECT_TRUE(MatchesPattern("a.pfb", "*.pfb"));
  EXPECT_FALSE(MatchesPattern("a.pfbx", "*.pfb"));
  // As in DOS, "*.*" also takes names without a dot.
  EXPECT_TRUE(MatchesPattern("noext", "*.*"));
  EXPECT_TRUE(MatchesPattern("ab1.pfb", "ab?.pfb"));
  for (const char* name : {"a.pfb", "A.PFA", "x.t1"}) EXPECT_TRUE(MatchesPattern(name, "*.pfb;*.pfa;*.t1")) << name;
  // The extension must match as a whole, and "t1" has no dot before it.
  for (const char* name : {"a.pfm", "x.t10", "t1"}) EXPECT_FALSE(MatchesPattern(name, "*.pfb;*.pfa;*.t1")) << name;
  EXPECT_TRUE(MatchesPattern("a.pfm", "*.pfb; *.pfm"));
  EXPECT_FALSE(MatchesPattern("a.pfm", ";"));

  test::TempDir dir;
  dir.Write("b.PFB", "x");
  dir.Write("a.pfb", "x");
  dir.Write("c.pfm", "x");
  // A folder whose name fits the pattern must appear among the folders and not among the files.
  fs::create_directories(dir.File("sub.pfb"));
  EXPECT_EQ(MatchingFiles(dir.path(), "*.pfb"), (std::vector<std::string>{"a.pfb", "b.PFB"}));
  EXPECT_EQ(SubFolders(dir.path()), (std::vector<std::string>{"..", "sub.pfb"}));
  // Case is ignored, but the whole prefix has to fit: "bb.pfb" is passed over although it shares
  // the first letter.
  EXPECT_EQ(FirstFileStartingWith({"a.pfb", "bb.pfb", "BC.pfb"}, "bc"), 2);
  EXPECT_EQ(FirstFileStartingWith({"a.pfb"}, "z"), -1);
}

TEST(OpenDialogNamesTest, AutoListLimit) {
  EXPECT_TRUE(ListAtOnce(100, 100));
  EXPECT_FALSE(ListAtOnce(150, 100));
  EXPECT_TRUE(ListAtOnce(0, 0));
}

TEST(OpenDialogNamesTest, FolderLabel) {
  EXPECT_EQ(FolderLabel("/short", 20), "/short");
  // Three characters and the dots leave 14 of the 20 for the end of the path. Here those 14 are
  // "onts/X11/Type1", which is cut back to begin at a slash. The last path has no later slash, so
  // it keeps all 14.
  EXPECT_EQ(FolderLabel("/usr/share/fonts/X11/Type1", 20), "/us.../X11/Type1");
  EXPECT_EQ(FolderLabel("/abcdefghijklmnopqrstuvwxyz", 20), "/ab...mnopqrstuvwxyz");
}

TEST(OpenDialogNamesTest, NameListStopsAtItsLimit) {
  test::TempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "f" + std::to_string(1000 + i) + ".pfb";
    dir.Write(name, Pfb("/FullName (" + std::string(70, 'x') + ") def"));
    files.push_back(name);
  }
  int progressCalls = 0;
  const NameList list = ReadNames(dir.path(), files, FullName, [&](int) {
    ++progressCalls;
    return true;
  });
  ASSERT_TRUE(list.TooMuch);
  // 70 characters per name with its extra one: 450 names fit into 32000.
  EXPECT_EQ(list.Names.size(), 450u);
  EXPECT_EQ(list.Message, "Too much data for font name list, only 450 names listed");
  // FileIndex leads from a listed name back to its place in the files passed in.
  EXPECT_EQ(list.Names[7].FileIndex, 7);
  // Progress is reported far less often than once a name: 46 calls for 450 names.
  EXPECT_EQ(progressCalls, 46);
}

// The URW fonts have every name: a folder of links to them lists them all.
TEST(OpenDialogNamesTest, UrwFontsHaveEveryName) {
  const std::vector<std::string> fonts = test::InstalledUrwFonts();
  if (fonts.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  test::TempDir dir;
  // Links bring the fonts together in a folder that holds nothing else, so the counts below can be
  // compared exactly.
  for (const std::string& font : fonts) fs::create_symlink(font, dir.File(fs::path(font).filename().string()));
  const std::vector<std::string> files = MatchingFiles(dir.path(), "*.pfb");
  ASSERT_EQ(files.size(), fonts.size());
  for (NameKind kind : {FullName, FontName, FamilyWeight}) {
    const NameList list = ReadNames(dir.path(), files, kind);
    EXPECT_FALSE(list.TooMuch);
    ASSERT_EQ(list.Names.size(), files.size());
    for (const NameEntry& e : list.Names) {
      EXPECT_NE(e.Name, "[N/A]") << files[static_cast<std::size_t>(e.FileIndex)] << " kind " << kind;
      EXPECT_FALSE(e.Name.empty());
    }
  }
  // FontName is the name the file's header names.
  for (const std::string& f : files) {
    const std::string name = NameOfFile(dir.File(f), FontName);
    // A space, slash, parenthesis or line end here would mean that reading began too early or ran
    // past the name.
    EXPECT_EQ(name.find_first_of(" /()\r\n"), std::string::npos) << name;
  }
}

// Each URW font written as PFA (as the editor saves a .pfa) is listed as a
// font file and gives the names its PFB gives.
TEST(OpenDialogNamesTest, PfaOfEachUrwFontGivesItsPfbNames) {
  const std::vector<std::string> fonts = test::InstalledUrwFonts();
  if (fonts.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  test::TempDir dir;
  for (const std::string& font : fonts) {
    std::ifstream in(font, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string pfb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<std::string> pfa = PfbToPfa(pfb);
    ASSERT_TRUE(pfa.has_value()) << font;
    const std::string name = fs::path(font).stem().string() + ".pfa";
    dir.Write(name, *pfa);
    for (NameKind kind : {FullName, FontName, FamilyWeight})
      EXPECT_EQ(NameOfFile(dir.File(name), kind), NameOfFile(font, kind)) << name << " kind " << kind;
  }
  // The pattern for font files includes *.pfa, so each converted font must be found.
  EXPECT_EQ(MatchingFiles(dir.path(), PatternOf(FileTypes[0])).size(), fonts.size());
}

// The fonts installed on this system, which this test does not know: any
// number of them, from any maker. FullName and FamilyName are optional.
TEST(OpenDialogNamesTest, RealFontFolder) {
  const std::string folder = test::SystemType1Folder();
  const std::vector<std::string> files = MatchingFiles(folder, "*.pfb");
  if (files.empty()) GTEST_SKIP() << "no Type 1 fonts in " << folder;
  for (NameKind kind : {FullName, FontName, FamilyWeight}) {
    const NameList list = ReadNames(folder, files, kind);
    // An unknown number of fonts may or may not reach the limit, so both outcomes are accepted and
    // each is checked for consistency.
    if (list.TooMuch) {
      EXPECT_LT(list.Names.size(), files.size());
      EXPECT_EQ(list.Message, std::string(TooMuchData) + std::to_string(list.Names.size()) + std::string(NamesListed));
    } else {
      EXPECT_EQ(list.Names.size(), files.size());
    }
    for (const NameEntry& e : list.Names) EXPECT_FALSE(e.Name.empty());
  }
  // Every font whose head names its FontName gets that name.
  for (const std::string& f : files) {
    // Cut to HeadBytes so that a font whose /FontName comes later in the file is left out of the
    // check.
    const std::string head = test::ReadFileBytes(folder + "/" + f).substr(0, HeadBytes);
    if (head.find("/FontName") == std::string::npos) continue;
    const std::string name = NameOfFile(folder + "/" + f, FontName);
    EXPECT_NE(name, "[N/A]") << f;
    EXPECT_EQ(name.find_first_of(" /()\r\n"), std::string::npos) << name;
  }
  for (const std::string& f : MatchingFiles(folder, "*.pfm")) {
    EXPECT_NE(NameOfFile(folder + "/" + f, MenuName), "[N/A]") << f;
  }
}

}  // namespace
}  // namespace vorn::open_dialog

namespace vorn::open_dialog {
namespace {

TEST(OpenDialogNamesTest, ChosenEntryIsTheFourthRow) {
  // The top row is the chosen row less three, but not below 0: row 40 gives 37, and row 2 gives 0.
  const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {40, 37}};
  for (const auto& [row, top] : cases) EXPECT_EQ(TopRowForFourth(row), top) << row;
}

TEST(OpenDialogNamesTest, LongNameLabel) {
  EXPECT_FALSE(WantsLongName("TIMES.PFB"));
  EXPECT_TRUE(WantsLongName("TIMESN~1.PFB"));
  EXPECT_EQ(NameLabelFor("Times New Roman.pfb"), "File &Name: Times New Roman.pfb");
  // A single ampersand in a label marks the access key, as in "&Name", so one that belongs to the
  // file name is doubled.
  EXPECT_EQ(NameLabelFor("A&B.pfb"), "File &Name: A&&B.pfb");
}

TEST(OpenDialogNamesTest, FolderTreeFromTheRootDown) {
  test::TempDir dir;
  fs::create_directories(dir.path() + "/fonts/b");
  fs::create_directories(dir.path() + "/fonts/A");
  dir.Write("fonts/file.pfb", "x");
  const std::string folder = dir.path() + "/fonts";
  const std::vector<FolderEntry> tree = FolderTree(folder);
  ASSERT_GE(tree.size(), 4u);
  EXPECT_EQ(tree[0].Path, "/");
  EXPECT_EQ(tree[0].Label, "/");
  const int current = CurrentInTree(tree);
  EXPECT_EQ(tree[static_cast<std::size_t>(current)].Path, folder);
  EXPECT_EQ(tree[static_cast<std::size_t>(current)].Label, "fonts");
  // Above the current folder the tree holds one entry per level, without siblings, so depth and
  // index are equal.
  for (int i = 0; i <= current; ++i) EXPECT_EQ(tree[static_cast<std::size_t>(i)].Depth, i);
  // The subfolders follow, one level deeper, sorted; no files.
  ASSERT_EQ(tree.size(), static_cast<std::size_t>(current) + 3);
  EXPECT_EQ(tree[static_cast<std::size_t>(current) + 1].Path, folder + "/A");
  EXPECT_EQ(tree[static_cast<std::size_t>(current) + 2].Label, "b");
  EXPECT_EQ(tree[static_cast<std::size_t>(current) + 2].Depth, current + 1);

  // The root already ends in a slash; joining a subfolder to it must not give a path with two.
  const std::vector<FolderEntry> root = FolderTree("/");
  EXPECT_EQ(CurrentInTree(root), 0);
  ASSERT_GT(root.size(), 1u);
  EXPECT_EQ(root[1].Depth, 1);
  EXPECT_EQ(root[1].Path.rfind("/", 0), 0u);
  EXPECT_EQ(root[1].Path.find("//"), std::string::npos);
}

TEST(OpenDialogNamesTest, PlacesStandInForDrives) {
  // In the form of the system's mount table, where \040 stands for a space. Mounts under /proc,
  // /dev, /sys and /run/user are to be left out, but those under /run/media kept. /work occurs
  // twice, and the home folder is a mount as well; each may be listed only once.
  const std::string mounts =
      "proc /proc proc rw 0 0\n"
      "/dev/vda / ext4 rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n"
      "/dev/vdb /work ext4 rw 0 0\n"
      "/dev/sdc1 /run/media/ann/USB\\040STICK vfat rw 0 0\n"
      "/dev/vdc /run/user/1000/doc fuse rw 0 0\n"
      "/dev/vdb /work ext4 rw 0 0\n"
      "/dev/vdd /home/ann ext4 rw 0 0\n"
      "/dev/vde /data xfs rw 0 0\n"
      "broken line\n";
  const std::vector<Place> places = Places("/home/ann", mounts);
  std::vector<std::string> paths, labels;
  for (const Place& p : places) {
    paths.push_back(p.Path);
    labels.push_back(p.Label);
  }
  // The root and the home folder come first, then the other mounts sorted by path.
  EXPECT_EQ(paths, (std::vector<std::string>{"/", "/home/ann", "/data", "/run/media/ann/USB STICK", "/work"}));
  EXPECT_EQ(labels[1], "~");

  EXPECT_EQ(PlaceOf(places, "/usr/share/fonts"), 0);
  // The root contains this path too, but the closer place wins.
  EXPECT_EQ(PlaceOf(places, "/home/ann/fonts"), 1);
  EXPECT_EQ(PlaceOf(places, "/work"), 4);
  EXPECT_EQ(PlaceOf(places, "/workshop"), 0);  // a prefix only at a "/"
  EXPECT_EQ(PlaceOf({}, "/x"), -1);
  // This machine's own table gives at least the root.
  EXPECT_EQ(Places("/root", ReadMounts()).front().Path, "/");
}

}  // namespace
}  // namespace vorn::open_dialog
