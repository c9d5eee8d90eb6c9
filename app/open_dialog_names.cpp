/*
 * Supplies the data behind a file open dialog: file lists by pattern, font names read from the
 * first bytes of a file, a folder tree and a list of mounted places. A pattern comes from
 * PatternOf, picks the files in MatchingFiles and limits which kind of name may be asked for
 * through KindFor. ReadNames then opens each file by way of NameOfFile, and NameFromHead chooses
 * the font or the metric file reader from the leading bytes. Nothing is kept between calls, and a
 * folder or file that can't be read gives an empty list or NotAvailable.
 */
#include "app/open_dialog_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "core/paths.h"
#include "core/plain_file.h"
#include "core/text_util.h"

namespace vorn::open_dialog {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: std::tolower is undefined for negative values, which a signed char yields
  // for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsGap(char c) { return c == ' ' || IsLineEnd(c) || c == '\t' || c == '\0'; }

// The stretch of length characters after the first keyword; nullopt-like
// empty view with found = false when the keyword is absent.
bool StretchAfter(std::string_view head, std::string_view keyword, std::size_t length, std::string_view& stretch) {
  const std::size_t at = head.find(keyword);
  if (at == std::string_view::npos) return false;
  // substr cuts the stretch short at the end of head, so a keyword near the end is still usable.
  stretch = head.substr(at + keyword.size(), length);
  return true;
}

// Text in parentheses: leading "(" and gaps skipped, ends before ")", a
// line end, a tab or a NUL; at most one character shorter than the stretch.
std::string ParenText(std::string_view stretch, std::size_t length) {
  // For example " (Times Roman) readonly" gives "Times Roman".
  std::size_t i = 0;
  while (i < stretch.size() && (stretch[i] == '(' || IsGap(stretch[i]))) ++i;
  std::size_t end = i;
  while (end < stretch.size() && stretch[end] != ')' && !IsLineEnd(stretch[end]) && stretch[end] != '\t' &&
         stretch[end] != '\0')
    ++end;
  std::string text(stretch.substr(i, end - i));
  // A length of 40 leaves at most 39 characters; a length of 0 sets no limit and also keeps length
  // - 1 from wrapping round.
  if (length > 0 && text.size() > length - 1) text.resize(length - 1);
  return text;
}

// A bare name: leading "/" and gaps skipped, ends before "/" or a gap.
std::string BareName(std::string_view stretch, std::size_t length) {
  std::size_t i = 0;
  while (i < stretch.size() && (stretch[i] == '/' || IsGap(stretch[i]))) ++i;
  std::size_t end = i;
  while (end < stretch.size() && stretch[end] != '/' && !IsGap(stretch[end])) ++end;
  std::string text(stretch.substr(i, end - i));
  if (length > 0 && text.size() > length - 1) text.resize(length - 1);
  return text;
}

std::string Keyed(std::string_view head, std::string_view keyword, std::size_t length, bool paren) {
  std::string_view stretch;
  if (!StretchAfter(head, keyword, length, stretch)) return std::string(NotAvailable);
  return paren ? ParenText(stretch, length) : BareName(stretch, length);
}

// A missing family name makes the whole result NotAvailable, while a missing weight only puts
// NotAvailable after the comma. A missing or unreadable angle counts as upright.
std::string FamilyAndWeight(std::string_view head) {
  std::string_view stretch;
  if (!StretchAfter(head, "/FamilyName", 40, stretch)) return std::string(NotAvailable);
  std::string text = ParenText(stretch, 40);
  text += ", ";
  text += StretchAfter(head, "/Weight", 25, stretch) ? ParenText(stretch, 25) : std::string(NotAvailable);
  if (StretchAfter(head, "/ItalicAngle", 5, stretch)) {
    // "." is the decimal point whatever the locale.
    const double angle = text::LeadingDecimal(stretch).value_or(0);
    if (angle != 0) text += " Italic";
  }
  return text;
}

// Reads four bytes, lowest first, so C7 00 00 00 gives 199. A head too short for them gives 0,
// which PfmName treats as an offset that isn't set.
std::uint32_t Le32(std::string_view head, std::size_t at) {
  if (at + 4 > head.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(head[at + static_cast<std::size_t>(i)]);
  return v;
}

// Text without a closing NUL runs to the end of head, and a start past the end gives an empty
// string, so offsets taken from the file need no check before the call.
std::string ZeroEnded(std::string_view head, std::size_t at) {
  if (at >= head.size()) return {};
  const std::size_t end = head.find('\0', at);
  return std::string(head.substr(at, (end == std::string_view::npos ? head.size() : end) - at));
}

// PFM header offsets (dfDevice, dfFace, dfDriverInfo, dfWeight, dfItalic) and
// where the device and face names stand in the program's standard layout.
constexpr std::size_t kDfItalic = 80, kDfWeight = 83, kDfDevice = 101, kDfFace = 105, kDfDriverInfo = 139;
constexpr std::size_t kDefaultDevice = 199, kDefaultFace = 210;

std::string PfmName(std::string_view head, NameKind kind) {
  std::size_t device = Le32(head, kDfDevice);
  if (device == 0) device = kDefaultDevice;
  // Metric files made by other tools write "Postscript" as well; the case
  // does not change what the device is.
  if (Lower(ZeroEnded(head, device)).rfind("postscript", 0) != 0) return std::string(NotAvailable);
  if (kind == FontName) {
    const std::size_t info = Le32(head, kDfDriverInfo);
    // Unlike device and face, the driver info has no default place to fall back on.
    if (info == 0 || info >= head.size()) return std::string(NotAvailable);
    return ZeroEnded(head, info);
  }
  if (kind == MenuName) {
    std::size_t face = Le32(head, kDfFace);
    if (face == 0) face = kDefaultFace;
    if (face >= head.size()) return std::string(NotAvailable);
    std::string text = ZeroEnded(head, face) + ",";
    // The weight is two bytes, lowest first: BC 02 is 700 and adds " Bold", while 400 adds
    // nothing. Both bytes must lie within head, otherwise the weight counts as 0.
    const unsigned weight = head.size() > kDfWeight + 1 ? static_cast<unsigned char>(head[kDfWeight]) |
                                                              (static_cast<unsigned char>(head[kDfWeight + 1]) << 8)
                                                        : 0;
    if (weight > 400) text += " Bold";
    if (head.size() > kDfItalic && head[kDfItalic] != 0) text += " Italic";
    return text;
  }
  return std::string(NotAvailable);
}

// A font without segment headers (PFA, or a .t1 with a binary encrypted
// part): its clear text starts (after blanks) with a Type 1 font's first
// comment.
bool IsPfaHead(std::string_view head) {
  std::size_t at = 0;
  while (at < head.size() && IsGap(head[at])) ++at;
  const std::string_view text = head.substr(at);
  return text.substr(0, 14) == "%!PS-AdobeFont" || text.substr(0, 11) == "%!FontType1";
}

}  // namespace

// Takes the pattern from the parentheses of a file type entry: "Metrics (*.PFM)" gives "*.pfm". A
// lone "*.pfb" is widened to FontFilesPattern, and an entry without parentheses matches
// everything.
std::string PatternOf(std::string_view fileType) {
  const std::size_t open = fileType.find('(');
  // The search starts at the opening parenthesis, so close is never before open and the length
  // computed below can't wrap round.
  const std::size_t close = fileType.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return "*.*";
  std::string pattern = Lower(fileType.substr(open + 1, close - open - 1));
  return pattern == "*.pfb" ? std::string(FontFilesPattern) : pattern;
}

namespace {

// The ";"-separated parts of a pattern, blanks around them dropped.
std::vector<std::string> PatternParts(std::string_view pattern) {
  // Empty parts are dropped as well: "*.pfb; *.pfa;" gives "*.pfb" and "*.pfa".
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = pattern.find(';', start);
    std::string_view part = pattern.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool IsFontPattern(std::string_view pattern) {
  const std::vector<std::string> parts = PatternParts(Lower(pattern));
  // all_of is true for an empty range, so without the first test an empty pattern would count as a
  // font pattern.
  return !parts.empty() && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
    return p == "*.pfb" || p == "*.pfa" || p == "*.t1";
  });
}

}  // namespace

// Follows what NameFromHead can deliver: a menu name comes only from a metric file, full name and
// family only from a font. Patterns of other kinds leave just the font name.
bool KindAllowed(std::string_view pattern, NameKind kind) {
  const std::string p = Lower(pattern);
  if (IsFontPattern(p)) return kind != MenuName;
  if (p == "*.pfm") return kind == FontName || kind == MenuName;
  return kind == FontName;
}

// Keeps the wanted kind if the pattern allows it. Otherwise FullName turns into MenuName under
// "*.pfm" and into FontName under "*.*".
NameKind KindFor(std::string_view pattern, NameKind kind) {
  if (KindAllowed(pattern, kind)) return kind;
  return Lower(pattern) == "*.pfm" ? MenuName : FontName;
}

std::string NameFromHead(std::string_view head, NameKind kind) {
  // The content decides, not the file's extension. Bytes 128 and 1 open a PFB text segment;
  // without the cast a signed char would hold -128 and never equal 128.
  if ((head.size() >= 2 && static_cast<unsigned char>(head[0]) == 128 && head[1] == 1) || IsPfaHead(head)) {
    switch (kind) {
      case FullName: return Keyed(head, "/FullName", 80, true);
      case FontName: return Keyed(head, "/FontName", 40, false);
      case FamilyWeight: return FamilyAndWeight(head);
      case MenuName: break;
    }
    return std::string(NotAvailable);
  }
  if (head.size() >= 2 && (head[0] == 0 || head[0] == 1) && head[1] == 1) return PfmName(head, kind);
  return std::string(NotAvailable);
}

std::string NameOfFile(const std::string& path, NameKind kind) {
  // The first HeadBytes bytes: the limit is one less.
  const PlainFileRead head = ReadPlainFile(path, HeadBytes - 1);
  if (!head.Ok) return std::string(NotAvailable);
  return NameFromHead(head.Bytes, kind);
}

namespace {

bool MatchesOnePattern(std::string_view name, std::string_view pattern) {
  // "*.*" is taken as every file; the matcher below would insist on a dot and miss names without
  // one.
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative wildcard match with one backtrack point.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes in one more character and matching resumes behind it.
      // With "a.b.pfb" and "*.pfb" the first dot fits but "b" is not "p", so the star grows until
      // it covers "a.b". A later star replaces the remembered one, which is enough because the
      // text before it is already matched.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.find(';') == std::string_view::npos) return MatchesOnePattern(name, pattern);
  const std::vector<std::string> parts = PatternParts(pattern);
  return std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return MatchesOnePattern(name, p); });
}

namespace {

// Lists the entries that keep accepts, sorted without regard to case. A folder that can't be
// opened gives an empty list, the same as one without matches.
template <typename Keep>
std::vector<std::string> ListFolder(const std::string& folder, Keep keep) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // stat follows symbolic links, so a link counts as what it points to, and a dangling link is
    // left out.
    if (::stat(JoinPath(folder, name).c_str(), &info) != 0) continue;
    if (keep(name, info)) names.push_back(name);
  }
  ::closedir(dir);
  // Names that differ only in case are ordered by their exact spelling, so the result doesn't
  // depend on the order readdir returns.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace

std::vector<std::string> MatchingFiles(const std::string& folder, std::string_view pattern) {
  return ListFolder(folder, [&](const std::string& name, const struct stat& info) {
    return S_ISREG(info.st_mode) && MatchesPattern(name, pattern);
  });
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names =
      ListFolder(folder, [](const std::string&, const struct stat& info) { return S_ISDIR(info.st_mode); });
  // ListFolder leaves ".." out, so it is put back here, ahead of the sorted names; the root has no
  // parent to offer.
  if (folder != "/") names.insert(names.begin(), "..");
  return names;
}

bool ListAtOnce(std::size_t fileCount, int autoListFilesMax) {
  // The sign is tested before the cast, since -1 would become a huge limit. A negative maximum
  // therefore means never at once, and a count equal to the maximum still qualifies.
  return autoListFilesMax >= 0 && fileCount <= static_cast<std::size_t>(autoListFilesMax);
}

NameList ReadNames(const std::string& folder, const std::vector<std::string>& files, NameKind kind,
                   const std::function<bool(int count)>& progress) {
  NameList list;
  std::size_t total = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Progress is asked before files 0, 10, 20 and so on. An answer of false stops the reading but
    // keeps the names collected so far.
    if (progress && i % 10 == 0 && !progress(static_cast<int>(i))) break;
    std::string name = NameOfFile(JoinPath(folder, files[i]), kind);
    // Each name counts one more than its length. The name that would pass NameListLimit isn't
    // added, so the count in the message is that of the names listed.
    total += name.size() + 1;
    if (total > NameListLimit) {
      list.TooMuch = true;
      list.Message = std::string(TooMuchData) + std::to_string(list.Names.size()) + std::string(NamesListed);
      break;
    }
    // The index into files goes along with the name, which ties the entry to its file without
    // depending on its place in this list.
    list.Names.push_back({std::move(name), static_cast<int>(i)});
  }
  return list;
}

std::string FolderLabel(std::string_view path, std::size_t limit) {
  // Limits below 7 leave no room for a tail after three characters and the dots, and below 6 the
  // subtraction would wrap round.
  if (path.size() <= limit || limit < 7) return std::string(path);
  // With a limit of 20, "/usr/share/fonts/type1/text" has the tail "nts/type1/text", which is cut
  // to its first slash and gives "/us.../type1/text". The label may thus be shorter than the limit
  // but not longer.
  const std::string_view tail = path.substr(path.size() - (limit - 6));
  const std::size_t slash = tail.find('/');
  return std::string(path.substr(0, 3)) + "..." + std::string(slash == std::string_view::npos ? tail : tail.substr(slash));
}

// Compares without regard to case. An empty typed text matches the first file, and -1 means none
// fits.
int FirstFileStartingWith(const std::vector<std::string>& files, std::string_view typed) {
  const std::string want = Lower(typed);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (Lower(files[i]).rfind(want, 0) == 0) return static_cast<int>(i);
  return -1;
}

// Row 10 gives top row 7, which makes it the fourth visible; rows 0 to 3 leave the list at its
// top.
int TopRowForFourth(int row) { return row > 3 ? row - 3 : 0; }

bool WantsLongName(std::string_view listedName) { return listedName.find('~') != std::string_view::npos; }

std::string NameLabelFor(std::string_view longName) {
  std::string label = std::string(NameLabel) + " ";
  // The name is shown as it is: a "&" in it is no mnemonic.
  for (char c : longName) {
    if (c == '&') label += '&';
    label += c;
  }
  return label;
}

// For "/usr/share" the tree holds "/", "/usr" and "/usr/share" at depths 0, 1 and 2, then the
// subfolders of the last at depth 3. Only the folder itself is marked current.
std::vector<FolderEntry> FolderTree(const std::string& folder) {
  std::vector<FolderEntry> tree;
  tree.push_back({"/", "/", 0, false});
  std::string path;
  std::size_t at = 0;
  while (at < folder.size()) {
    const std::size_t slash = folder.find('/', at);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    // Skips the empty parts that a leading, doubled or trailing slash produces.
    if (end > at) {
      const std::string part = folder.substr(at, end - at);
      path += "/" + part;
      tree.push_back({path, part, static_cast<int>(tree.size()), false});
    }
    at = end + 1;
  }
  const int depth = static_cast<int>(tree.size());
  tree.back().Current = true;
  // This must be a copy: the push_back calls below may move the vector's elements and would leave
  // a reference dangling.
  const std::string current = tree.back().Path;
  for (const std::string& sub :
       ListFolder(current, [](const std::string&, const struct stat& info) { return S_ISDIR(info.st_mode); }))
    tree.push_back({current == "/" ? "/" + sub : current + "/" + sub, sub, depth, false});
  return tree;
}

int CurrentInTree(const std::vector<FolderEntry>& tree) {
  for (std::size_t i = 0; i < tree.size(); ++i)
    if (tree[i].Current) return static_cast<int>(i);
  return 0;
}

namespace {

// A mount point as the mount table writes it: blanks, tabs, newlines and
// backslashes as three octal digits after a backslash.
std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        // "\040" gives 0 x 64 + 4 x 8 + 0 = 32, a blank. A backslash without three octal digits
        // after it is copied as it stands.
        out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool Under(std::string_view path, std::string_view folder) {
  // The root needs its own case, because the general test would look for a slash right after "/".
  // That test keeps "/media/disk2" from counting as under "/media/disk".
  if (folder == "/") return !path.empty() && path.front() == '/';
  return path.size() >= folder.size() && path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

bool KernelFileSystem(std::string_view type) {
  static constexpr std::string_view kTypes[] = {
      "proc",     "sysfs",       "devtmpfs",   "devpts", "tmpfs",    "ramfs",     "cgroup",   "cgroup2",
      "mqueue",   "securityfs",  "pstore",     "bpf",    "debugfs",  "tracefs",   "hugetlbfs", "configfs",
      "fusectl",  "autofs",      "binfmt_misc", "efivarfs", "nsfs",  "rpc_pipefs", "squashfs", "selinuxfs"};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

}  // namespace

// Returns the root, then the home folder as "~", then the mounted folders sorted by path. Empty
// mounts text simply leaves the first two.
std::vector<Place> Places(const std::string& home, std::string_view mounts) {
  std::vector<Place> places{{"/", "/"}};
  if (!home.empty() && home != "/") places.push_back({home, "~"});
  std::vector<Place> mounted;
  std::size_t at = 0;
  while (at < mounts.size()) {
    std::size_t end = mounts.find('\n', at);
    if (end == std::string_view::npos) end = mounts.size();
    const std::string_view line = mounts.substr(at, end - at);
    at = end + 1;
    // device, mount point, type, ...
    std::string_view fields[3];
    std::size_t pos = 0;
    int n = 0;
    while (n < 3 && pos < line.size()) {
      while (pos < line.size() && line[pos] == ' ') ++pos;
      // find gives npos at the last field, and min turns that into the line's end.
      const std::size_t stop = std::min(line.find(' ', pos), line.size());
      if (stop > pos) fields[n++] = line.substr(pos, stop - pos);
      pos = stop;
    }
    if (n < 3 || KernelFileSystem(fields[2])) continue;
    const std::string point = Unescaped(fields[1]);
    // The root and home are already in the list, so a mount on either would appear twice. The
    // comparison works on the unescaped name, as home is written without escapes.
    if (point.empty() || point.front() != '/' || point == "/" || point == home) continue;
    // "/run/media" is let through because desktops mount removable media there.
    if ((Under(point, "/run") && !Under(point, "/run/media")) || Under(point, "/proc") || Under(point, "/sys") ||
        Under(point, "/dev"))
      continue;
    // The mount table may name one point several times, when something is mounted over it; it is
    // listed once.
    if (std::none_of(mounted.begin(), mounted.end(), [&](const Place& p) { return p.Path == point; }))
      mounted.push_back({point, point});
  }
  std::sort(mounted.begin(), mounted.end(), [](const Place& a, const Place& b) { return a.Path < b.Path; });
  places.insert(places.end(), mounted.begin(), mounted.end());
  return places;
}

std::string ReadMounts() {
  constexpr std::size_t kLimit = 1 << 20;
  PlainFileRead mounts = ReadPlainFile("/proc/self/mounts", kLimit);
  return mounts.Ok ? std::move(mounts.Bytes) : std::string();
}

// The deepest place wins: with "/" and "/media/disk", the folder "/media/disk/fonts" belongs to
// the second. The result is -1 when no place contains the folder, as with a relative path.
int PlaceOf(const std::vector<Place>& places, const std::string& folder) {
  int best = -1;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (Under(folder, places[i].Path) &&
        (best < 0 || places[i].Path.size() > places[static_cast<std::size_t>(best)].Path.size()))
      best = static_cast<int>(i);
  return best;
}

}  // namespace vorn::open_dialog
