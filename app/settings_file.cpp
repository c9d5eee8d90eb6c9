#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/profile_file.h"
#include "core/atomic_file.h"
#include "core/core_messages.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/paths.h"
#include "core/text_util.h"

namespace vorn {

namespace {

constexpr std::string_view SettingsFileName = "VORN(TM).INI";
constexpr std::string_view SampleFileName = "VORNSAMP.PS";
// A notification sound of this many characters or fewer names no file.
constexpr std::size_t ShortestSoundName = 4;

enum class Kind {
  Flag,     // 0 or 1; any stored value other than 0 reads as 1
  Int,      // 16-bit signed, with an optional range
  Points,   // a whole number in the file, a point size in memory
  Text,     // at most 255 characters
  Sound,    // text; a value that is too short to name a file is ignored
  DmfFile,  // one path in the file, folder and name in memory
};

enum class Saved { Always, IfNotEmpty, Never };

// A value outside low..high (inclusive) becomes otherwise.
struct Range {
  int low;
  int high;
  int otherwise;
};

constexpr int NoLimitBelow = std::numeric_limits<int16_t>::min();
constexpr int NoLimitAbove = std::numeric_limits<int16_t>::max();

using IntRef = int& (*)(Settings&);
using RealRef = double& (*)(Settings&);
using TextRef = std::string& (*)(Settings&);

// One member of one section struct, as a plain function the table can hold.
template <auto Part, auto Member>
auto& Field(Settings& s) {
  return (s.*Part).*Member;
}
template <auto M> constexpr auto ViewKey = &Field<&Settings::View, M>;
template <auto M> constexpr auto MainKey = &Field<&Settings::Main, M>;
template <auto M> constexpr auto PackKey = &Field<&Settings::PackFont, M>;
template <auto M> constexpr auto OpenKey = &Field<&Settings::OpenDlg, M>;
template <auto M> constexpr auto DmfKey = &Field<&Settings::GenDMF, M>;
template <auto M> constexpr auto PathKey = &Field<&Settings::Paths, M>;

struct SettingKey {
  std::string_view section;
  std::string_view key;
  Kind kind = Kind::Int;
  int missing = 0;                      // numbers: the default when the key is missing
  std::optional<int> noFile;            // numbers: the value without a file; unset keeps the start value
  std::string_view missingText;         // texts: the default when the key is missing
  std::optional<std::string_view> noFileText;
  bool sampleDefault = false;           // texts: both defaults are DefaultCreatePSFile()
  std::optional<Range> range;
  IntRef intRef = nullptr;
  RealRef realRef = nullptr;
  TextRef textRef = nullptr;
  Saved saved = Saved::Always;

  bool IsNumber() const { return kind == Kind::Flag || kind == Kind::Int || kind == Kind::Points; }
};

constexpr SettingKey Base(std::string_view section, std::string_view key, Kind kind) {
  SettingKey k;
  k.section = section;
  k.key = key;
  k.kind = kind;
  return k;
}

constexpr std::optional<int> Keep = std::nullopt;
constexpr std::optional<std::string_view> KeepText = std::nullopt;

constexpr SettingKey Flag(std::string_view section, std::string_view key, int missing, std::optional<int> noFile,
                          IntRef ref) {
  SettingKey k = Base(section, key, Kind::Flag);
  k.missing = missing;
  k.noFile = noFile;
  k.intRef = ref;
  return k;
}

constexpr SettingKey Int(std::string_view section, std::string_view key, int missing, std::optional<int> noFile,
                         std::optional<Range> range, IntRef ref, Saved saved = Saved::Always) {
  SettingKey k = Base(section, key, Kind::Int);
  k.missing = missing;
  k.noFile = noFile;
  k.range = range;
  k.intRef = ref;
  k.saved = saved;
  return k;
}

constexpr SettingKey Points(std::string_view section, std::string_view key, int missing, Range range, RealRef ref) {
  SettingKey k = Base(section, key, Kind::Points);
  k.missing = missing;
  k.range = range;
  k.realRef = ref;
  return k;
}

constexpr SettingKey Text(std::string_view section, std::string_view key, std::string_view missing,
                          std::optional<std::string_view> noFile, TextRef ref, Saved saved = Saved::Always,
                          Kind kind = Kind::Text) {
  SettingKey k = Base(section, key, kind);
  k.missingText = missing;
  k.noFileText = noFile;
  k.textRef = ref;
  k.saved = saved;
  return k;
}

constexpr SettingKey SampleText(std::string_view section, std::string_view key, TextRef ref) {
  SettingKey k = Text(section, key, {}, KeepText, ref, Saved::IfNotEmpty);
  k.sampleDefault = true;
  return k;
}

constexpr SettingKey DmfPath(std::string_view section, std::string_view key) {
  return Base(section, key, Kind::DmfFile);
}

// Every key in the order the file is read and written. Reading and saving
// both walk this table; "Saved" says which keys Save settings leaves out.
const SettingKey Keys[] = {
    Flag("View", "Character", 1, 1, ViewKey<&ViewSettings::Character>),
    Flag("View", "Closepath", 0, 0, ViewKey<&ViewSettings::Closepath>),
    Flag("View", "Setcurrentpoint", 0, 0, ViewKey<&ViewSettings::Setcurrentpoint>),
    Flag("View", "Subroutines", 1, 1, ViewKey<&ViewSettings::Subroutines>),
    Flag("View", "PenDownPoints", 0, 0, ViewKey<&ViewSettings::PenDownPoints>),
    Flag("View", "AnchorPoints", 0, 0, ViewKey<&ViewSettings::AnchorPoints>),
    Flag("View", "ControlPoints", 0, 0, ViewKey<&ViewSettings::ControlPoints>),
    Flag("View", "PathDirection", 0, 0, ViewKey<&ViewSettings::PathDirection>),
    Flag("View", "Coordinates", 0, 0, ViewKey<&ViewSettings::Coordinates>),
    Flag("View", "CharacterWidth", 0, 0, ViewKey<&ViewSettings::CharacterWidth>),
    Flag("View", "Hinting", 0, 0, ViewKey<&ViewSettings::Hinting>),
    Flag("View", "HintReplacement", 0, 0, ViewKey<&ViewSettings::HintReplacement>),
    Flag("View", "Background", 0, 0, ViewKey<&ViewSettings::Background>),
    Flag("View", "Grid", 0, 0, ViewKey<&ViewSettings::Grid>),
    Flag("View", "Guideline", 0, 0, ViewKey<&ViewSettings::Guideline>),
    Flag("View", "BoundingBox", 0, 0, ViewKey<&ViewSettings::BoundingBox>),
    Flag("View", "CharStrFilled", 0, 0, ViewKey<&ViewSettings::CharStrFilled>),
    Flag("View", "AlternateFill", 0, 0, ViewKey<&ViewSettings::AlternateFill>),
    Flag("View", "RedrawFromMemory", 0, 0, ViewKey<&ViewSettings::RedrawFromMemory>),

    Int("Settings", "GridFrequencyX", 100, 100, Range{10, NoLimitAbove, 10}, MainKey<&MainSettings::GridFrequencyX>),
    Int("Settings", "GridFrequencyY", 100, 100, Range{10, NoLimitAbove, 10}, MainKey<&MainSettings::GridFrequencyY>),
    Int("Settings", "Guideline", 0, Keep, Range{-5000, 5000, 0}, MainKey<&MainSettings::Guideline>),
    Int("Settings", "NudgeDistance", 2, 2, Range{1, NoLimitAbove, 1}, MainKey<&MainSettings::NudgeDistance>),
    Int("Settings", "Flatness", 8, 8, Range{1, 100, 8}, MainKey<&MainSettings::Flatness>),
    Int("Settings", "SelectedLineThickness", 8, 1, Range{1, 8, 1}, MainKey<&MainSettings::SelectedLineThickness>),
    Flag("Settings", "CreateBackup", 1, 1, MainKey<&MainSettings::CreateBackup>),

    Int("PackFont", "ShortestMatch", 32, 32, Range{4, 512, 32}, PackKey<&PackFontSettings::ShortestMatch>),
    Flag("PackFont", "KeepExistingSubrs", 0, 0, PackKey<&PackFontSettings::KeepExistingSubrs>),
    Int("PackFont", "SubrStart", 2, 2, Range{0, 3, 2}, PackKey<&PackFontSettings::SubrStart>),
    Text("PackFont", "NotificationSound", {}, KeepText, PackKey<&PackFontSettings::NotificationSound>,
         Saved::IfNotEmpty, Kind::Sound),
    Flag("PackFont", "NotifyWhenPacked", 1, 1, PackKey<&PackFontSettings::NotifyWhenPacked>),

    Flag("Settings", "UpdatePFM", 0, 0, MainKey<&MainSettings::UpdatePFM>),
    Flag("Settings", "EscapeQuits", 1, 1, MainKey<&MainSettings::EscapeQuits>),
    Int("Settings", "FixAnswer", 1, 1, Range{0, 2, 1}, MainKey<&MainSettings::FixAnswer>),
    Text("Settings", "TextBoxFontName", "Small Fonts", KeepText, MainKey<&MainSettings::TextBoxFontName>),
    Points("Settings", "TextBoxFontSize", 7, Range{1, 48, 7}, MainKey<&MainSettings::TextBoxFontSize>),
    Flag("Settings", "TextBoxFontBold", 0, Keep, MainKey<&MainSettings::TextBoxFontBold>),
    Flag("Settings", "TextBoxFontItalic", 0, Keep, MainKey<&MainSettings::TextBoxFontItalic>),
    Int("Settings", "TextBoxHeight", 5, Keep, Range{1, 15, 5}, MainKey<&MainSettings::TextBoxHeight>, Saved::Never),
    Text("Settings", "AddKPLanguage", "Hungarian", "Hungarian", MainKey<&MainSettings::AddKPLanguage>,
         Saved::IfNotEmpty),
    SampleText("Settings", "CreatePSFile", MainKey<&MainSettings::CreatePSFile>),
    Text("Settings", "ExecuteRIP", {}, "", MainKey<&MainSettings::ExecuteRIP>, Saved::IfNotEmpty),
    Flag("Settings", "UseComDlg32", 1, 1, MainKey<&MainSettings::UseComDlg32>),
    Flag("Settings", "RearrangeCheck", 1, 1, MainKey<&MainSettings::RearrangeCheck>),
    Int("Settings", "hungarumlaut", 0, Keep, std::nullopt, MainKey<&MainSettings::hungarumlaut>, Saved::Never),

    Flag("OpenDlg", "EnhancedOpenDialog", 1, 0, OpenKey<&OpenDlgSettings::EnhancedOpenDialog>),
    Int("OpenDlg", "AutoListFilesMax", 100, 100, std::nullopt, OpenKey<&OpenDlgSettings::AutoListFilesMax>),
    Int("OpenDlg", "FontNames", 0, 0, Range{0, 2, 1}, OpenKey<&OpenDlgSettings::FontNames>),

    DmfPath("GenDMF", "DMFFile"),
    Flag("GenDMF", "SaveAlways", 1, 1, DmfKey<&GenDMFSettings::SaveAlways>),

    Text("Paths", "PFBOpenPath", {}, KeepText, PathKey<&PathSettings::PFBOpenPath>, Saved::IfNotEmpty),
    Text("Paths", "PFBSavePath", {}, KeepText, PathKey<&PathSettings::PFBSavePath>, Saved::IfNotEmpty),
    Text("Paths", "PFMOpenPath", {}, KeepText, PathKey<&PathSettings::PFMOpenPath>, Saved::IfNotEmpty),
    Text("Paths", "PFMSavePath", {}, KeepText, PathKey<&PathSettings::PFMSavePath>, Saved::IfNotEmpty),
};

// The table's accessors serve reading and writing alike; this caller only reads.
Settings& ForReading(const Settings& settings) { return const_cast<Settings&>(settings); }

// Integers of the settings are 16-bit signed: bigger stored values wrap.
int ToInt16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value))); }

std::string MissingText(const SettingKey& k, const ProfileFile& file) {
  // Working out the sample file's default makes the private folder; only do it when needed.
  if (k.sampleDefault) return file.HasKey(k.section, k.key) ? std::string() : DefaultCreatePSFile();
  return std::string(k.missingText);
}

// A flag is on for any stored number other than 0, however big: its value is
// never narrowed to 16 bits, which would turn 65536 into 0.
bool StoredNumberIsNonZero(std::string_view value) {
  value = text::Trim(value, text::BlanksAndLineEnds);
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
  for (char c : value) {
    if (c < '0' || c > '9') break;
    if (c != '0') return true;
  }
  return false;
}

// A stored flag value (the key present): empty takes the missing-key default,
// as the profile integer function does.
int FlagValue(const SettingKey& k, std::string_view stored) {
  if (text::Trim(stored, text::BlanksAndLineEnds).empty()) return k.missing;
  return StoredNumberIsNonZero(stored) ? 1 : 0;
}

// A number as the profile integer function gave it (the missing-key default
// already applied): flags 0 or 1, other numbers 16 bits, then the range check.
void AssignNumber(const SettingKey& k, Settings& s, int stored) {
  int value = k.kind == Kind::Flag ? (stored != 0 ? 1 : 0) : ToInt16(stored);
  if (k.range && (value < k.range->low || value > k.range->high)) value = k.range->otherwise;
  if (k.kind == Kind::Points)
    k.realRef(s) = value;
  else
    k.intRef(s) = value;
}

// A text as the profile string function gave it (at most 255 characters).
void AssignText(const SettingKey& k, Settings& s, const std::string& stored) {
  switch (k.kind) {
    case Kind::Sound:
      if (stored.size() > ShortestSoundName) k.textRef(s) = stored;
      break;
    case Kind::DmfFile:
      SplitPath(stored, s.GenDMF.DMFFolder, s.GenDMF.DMFName);
      break;
    default:
      k.textRef(s) = stored;
      break;
  }
}

void AssignNoFile(const SettingKey& k, Settings& s) {
  if (k.IsNumber()) {
    if (k.noFile) AssignNumber(k, s, *k.noFile);
  } else if (k.sampleDefault) {
    AssignText(k, s, DefaultCreatePSFile());
  } else if (k.noFileText) {
    AssignText(k, s, std::string(*k.noFileText));
  }
}

std::string RealText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The in-memory value as text; the file gets the same except where
// SavedText differs.
std::string ValueText(const SettingKey& k, const Settings& settings) {
  Settings& s = ForReading(settings);
  switch (k.kind) {
    case Kind::Flag:
    case Kind::Int:
      return std::to_string(k.intRef(s));
    case Kind::Points:
      return RealText(k.realRef(s));
    case Kind::DmfFile:
      return JoinPath(s.GenDMF.DMFFolder, s.GenDMF.DMFName);
    default:
      return k.textRef(s);
  }
}

std::string SavedText(const SettingKey& k, const Settings& settings) {
  Settings& s = ForReading(settings);
  switch (k.kind) {
    case Kind::Flag:
      return k.intRef(s) != 0 ? "1" : "0";
    case Kind::Points:
      // The file holds whole points.
      return std::to_string(std::lround(k.realRef(s)));
    default:
      return ValueText(k, settings);
  }
}

}  // namespace

std::string SettingsPath() { return JoinPath(ProgramFolder(), SettingsFileName); }

std::string DefaultCreatePSFile() {
  // A fixed name in a shared folder could be a link someone else planted;
  // the private folder is ours alone.
  std::string folder = PrivateTempFolder();
  if (folder.empty()) folder = ProgramFolder();
  return JoinPath(folder, SampleFileName);
}

void LoadSettings(Settings& settings, const std::string& path) {
  const ProfileFile file(path);
  if (!file.Readable()) {
    for (const SettingKey& k : Keys) AssignNoFile(k, settings);
    return;
  }
  for (const SettingKey& k : Keys) {
    if (k.kind == Kind::Flag)
      AssignNumber(k, settings,
                   file.HasKey(k.section, k.key) ? FlagValue(k, file.GetString(k.section, k.key, {}, std::string::npos))
                                                 : k.missing);
    else if (k.IsNumber())
      AssignNumber(k, settings, file.GetInt(k.section, k.key, k.missing));
    else
      AssignText(k, settings, file.GetString(k.section, k.key, MissingText(k, file), limits::StringSetting + 1));
  }
}

void ApplyStartupFolder(const Settings& settings) {
  if (settings.Paths.PFBOpenPath.empty()) return;
  if (::chdir(settings.Paths.PFBOpenPath.c_str()) != 0) {
    // A folder that has gone away is no reason to stop the start.
  }
}

bool SaveSettings(const Settings& settings, const std::string& path, Host& host) {
  auto cannotWrite = [&] {
    host.MessageBox(std::string(core_msg::CannotWriteFile) + path, mb::Ok | mb::IconExclamation, {});
    return false;
  };

  std::string folder, name;
  SplitPath(path, folder, name);
  if (folder == ProgramFolder()) EnsureProgramFolder();
  // A file without its owner's write permission is read-only, even for a
  // user whom the system would let write it anyway.
  if (struct stat info {}; ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return cannotWrite();
  // A FIFO, a device or a folder at the name is never written (nor opened:
  // a FIFO would block the open).
  if (!ReplaceableTarget(path)) return cannotWrite();
  // Opening for appending creates the file and tells whether it can be written at all.
  if (!FileDescriptor(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666)))
    return cannotWrite();

  ProfileFile file(path);
  // A file that can be written but not read would lose its other lines.
  if (!file.Readable()) return cannotWrite();
  for (const SettingKey& k : Keys) {
    if (k.saved == Saved::Never) continue;
    const std::string text = SavedText(k, settings);
    if (k.saved == Saved::IfNotEmpty && text.empty()) continue;
    file.SetString(k.section, k.key, text);
  }
  if (!file.Flush()) return cannotWrite();
  return true;
}

std::vector<std::pair<std::string, std::string>> ListSettings(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> list;
  for (const SettingKey& k : Keys)
    list.emplace_back(std::string(k.section) + "." + std::string(k.key), ValueText(k, settings));
  return list;
}

bool SetSettingByName(Settings& settings, std::string_view name, std::string_view value) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view section = name.substr(0, dot);
  const std::string_view key = name.substr(dot + 1);
  for (const SettingKey& k : Keys) {
    if (!text::EqualsNoCase(k.section, section) || !text::EqualsNoCase(k.key, key)) continue;
    // As if the file held the line Key=value: one line, blanks around it dropped.
    if (const auto cut = value.find_first_of("\r\n"); cut != std::string_view::npos) value = value.substr(0, cut);
    value = text::Trim(value, text::BlanksAndLineEnds);
    if (k.kind == Kind::Flag)
      AssignNumber(k, settings, FlagValue(k, value));
    else if (k.IsNumber())
      AssignNumber(k, settings, ProfileIntValue(value, k.missing));
    else
      AssignText(k, settings, std::string(value.substr(0, limits::StringSetting)));
    return true;
  }
  return false;
}

}  // namespace vorn
