// The enhanced Open dialog without its widgets: the font names read from
// the heads of PFB, PFA and PFM files (four kinds), the file types and which
// kinds each allows, the matching files of a folder, and the folder label.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::open_dialog {

enum NameKind { FullName = 0, FontName = 1, FamilyWeight = 2, MenuName = 3 };

inline constexpr std::size_t HeadBytes = 10000;     // examined per file
inline constexpr std::size_t NameListLimit = 32000;  // total length, one extra per name
inline constexpr std::string_view NotAvailable = "[N/A]";
inline constexpr std::string_view TitleOpenFont = " - Open font";  // after AppTitle
inline constexpr std::string_view TooMuchData = "Too much data for font name list, only ";
inline constexpr std::string_view NamesListed = " names listed";
inline constexpr std::string_view Reading = "Reading ";
inline constexpr std::string_view ReadingOf = " of";
inline constexpr std::string_view FilesSuffix = " files";
inline constexpr std::string_view NotFoundStart = "File '";
inline constexpr std::string_view NotFoundEnd = "' not found";
inline constexpr std::string_view LaunchNew = "&Launch new";

// "List Files of &Type:" entries; the pattern is the text in parentheses in
// lower case, and the font files' "*.pfb" lists the fonts without segment
// headers (.pfa, .t1) beside them (FontFilesPattern).
inline constexpr std::string_view FileTypes[] = {"Font Files (*.PFB)", "Metrics Files (*.PFM)", "All Files (*.*)"};
inline constexpr std::string_view NameKindCaptions[] = {"F&ullName", "F&ontName", "Fa&milyName&&Weight",
                                                        "&MenuName"};
inline constexpr std::string_view FontFilesPattern = "*.pfb;*.pfa;*.t1";
std::string PatternOf(std::string_view fileType);

// The kinds a pattern allows, and the kind a chosen kind turns into. A
// pattern of font files alone ("*.pfb", "*.pfa", "*.t1" or a list of them)
// allows the kinds of a font.
bool KindAllowed(std::string_view pattern, NameKind kind);
NameKind KindFor(std::string_view pattern, NameKind kind);

// The name of one kind from a file's first bytes: a PFB, a font with the
// encrypted part in hexadecimal ("%!PS-AdobeFont" or "%!FontType1" at its
// start, read as a PFB's clear text is) or a PFM.
std::string NameFromHead(std::string_view head, NameKind kind);
// The same from the file itself; "[N/A]" when it cannot be read.
std::string NameOfFile(const std::string& path, NameKind kind);

// Whether name matches a pattern of "*" and "?" (case ignored, "*.*" any
// name); a pattern may list several, separated by ";".
bool MatchesPattern(std::string_view name, std::string_view pattern);
// The plain files of folder that match, sorted by name.
std::vector<std::string> MatchingFiles(const std::string& folder, std::string_view pattern);
// The folder's subfolders, sorted, ".." first unless it is the root.
std::vector<std::string> SubFolders(const std::string& folder);

// Names are read at once for at most AutoListFilesMax files.
bool ListAtOnce(std::size_t fileCount, int autoListFilesMax);

struct NameEntry {
  std::string Name;
  int FileIndex = 0;
};
struct NameList {
  std::vector<NameEntry> Names;
  bool TooMuch = false;  // stopped at the length limit
  std::string Message;   // the message then
};
// Reads one name per file in list order. progress(count) is called every
// 10 files; returning false stops the reading (the dialog closed).
NameList ReadNames(const std::string& folder, const std::vector<std::string>& files, NameKind kind,
                   const std::function<bool(int count)>& progress = {});

// The folder label: a path longer than limit is its first three
// characters, "..." and its tail from the leftmost "/" among its last
// (limit - 6) characters; without such a "/" the last (limit - 6) characters.
std::string FolderLabel(std::string_view path, std::size_t limit);

// The index of the first file whose name begins with typed (case
// ignored); -1 when none.
int FirstFileStartingWith(const std::vector<std::string>& files, std::string_view typed);

// A chosen entry is scrolled so that it is the fourth visible row: the
// row to put at the top.
int TopRowForFourth(int row);

// The "File &Name:" label; a listed name with "~" in it may stand for a
// longer one, which the label then shows after the caption.
inline constexpr std::string_view NameLabel = "File &Name:";
bool WantsLongName(std::string_view listedName);
std::string NameLabelFor(std::string_view longName);

// "&Folders:" as a tree: the root, each folder down to the current one
// (Depth 0, 1, ...), then the current folder's subfolders one level deeper.
struct FolderEntry {
  std::string Path;
  std::string Label;  // the last part of Path, "/" for the root
  int Depth = 0;
  bool Current = false;  // the folder the tree was made for
};
std::vector<FolderEntry> FolderTree(const std::string& folder);
// The index of the current folder in its tree.
int CurrentInTree(const std::vector<FolderEntry>& tree);

// "Dri&ves:" has no drives to list here; it lists the places a folder can
// start from instead: the file system root, the home folder, and each
// mounted file system that holds files (kernel and memory file systems
// and the folders under /proc, /sys, /dev and /run are left out; removable
// media under /run/media stay).
struct Place {
  std::string Path;
  std::string Label;
};
// mounts: the text of /proc/self/mounts (mount points with octal escapes).
std::vector<Place> Places(const std::string& home, std::string_view mounts);
// The mount table of this process, at most 1 MB of it.
std::string ReadMounts();
// The place folder lies in: the longest place path that is folder or one
// of its parents; -1 when none.
int PlaceOf(const std::vector<Place>& places, const std::string& folder);

}  // namespace vorn::open_dialog
