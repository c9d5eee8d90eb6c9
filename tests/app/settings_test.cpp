/*
 * Tests how settings are loaded from an INI file, checked, listed, set by name and saved. Loading
 * and setting by name share the same value checks, ListSettings gives every value as text under a
 * "Section.Key" name, and SaveSettings merges the values into an existing file without disturbing
 * foreign lines. The fixture points the program and temporary folders into a fresh folder through
 * the environment. Most tests write a file, load it and compare the listed text; the saving tests
 * go on to compare the bytes on disk.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/paths.h"
#include "tests/support/scripted_host.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ReadFileBytes;
using test::ScriptedHost;
using test::ScopedEnv;
using test::TempDir;

// The program folder and the private temporary folder inside a fresh
// folder, so that no test touches the real home.
struct SettingsFixture : ::testing::Test {
  // The members after this one build their values from dir, and members are initialized in the
  // order of declaration, so dir has to stay first. For the same reason it is destroyed last.
  TempDir dir;
  ScopedEnv home{"VORN_HOME", dir.File("home").c_str()};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
  // Spelled out here rather than taken from SettingsPath, so that the first test can compare the
  // two.
  std::string path = dir.File("home/VORN(TM).INI");

  // Creates the program folder but no settings file; each test decides whether one exists.
  void SetUp() override { std::filesystem::create_directories(dir.File("home")); }

  void WriteFile(const std::string& text) { dir.Write("home/VORN(TM).INI", text); }
  std::string FileText() const { return ReadFileBytes(path); }

  // Looks a value up by its listed name and returns its text, which lets one table cover numbers,
  // flags and strings alike. An unknown name marks the test as failed and returns an empty text,
  // so the rest of the table still runs.
  static std::string Value(const Settings& s, const std::string& name) {
    for (const auto& [n, v] : ListSettings(s))
      if (n == name) return v;
    ADD_FAILURE() << "no setting " << name;
    return {};
  }

  // Starts from default settings, so a result shows what the file text did and not what an earlier
  // load left behind.
  Settings Loaded(const std::string& text) {
    WriteFile(text);
    Settings s;
    LoadSettings(s, path);
    return s;
  }
};

// The settings path follows VORN_HOME, while the default sample file follows the private temporary
// folder, a vorn folder inside XDG_RUNTIME_DIR.
TEST_F(SettingsFixture, PathIsTheProgramFolderAndTheFileName) {
  EXPECT_EQ(SettingsPath(), path);
  EXPECT_EQ(DefaultCreatePSFile(), dir.File("vorn/VORNSAMP.PS"));
}

// Start values that differ from every default, so that a key the load
// leaves alone shows.
Settings Marked() {
  Settings s;
  s.Main.Guideline = -7;
  s.Main.TextBoxFontName = "Courier";
  s.Main.TextBoxFontSize = 11;
  s.Main.TextBoxFontBold = 1;
  s.Main.TextBoxHeight = 9;
  s.Main.hungarumlaut = 2;
  s.Main.ExecuteRIP = "old rip";
  s.PackFont.NotificationSound = "ding.wav";
  s.GenDMF.DMFFolder = "/dm";
  s.GenDMF.DMFName = "a.dmf";
  s.Paths.PFBOpenPath = "/fonts";
  // 5 is neither of the two results expected for this key, 0 without a file and 1 without the key,
  // so a load that skipped it would show.
  s.OpenDlg.EnhancedOpenDialog = 5;
  s.Main.SelectedLineThickness = 5;
  s.Main.AddKPLanguage = "German";
  return s;
}

// One setting with its expected text in both situations. A value equal to the one from Marked
// means that the load left it alone.
struct DefaultCase {
  const char* name;
  const char* noFile;      // an unreadable file
  const char* missingKey;  // a file without the key
};

// A missing file and a missing key are different events. Without a file many values stay as they
// were, such as Guideline at -7; with a file that lacks the key they are reset, here to 0. Some
// keys have two different defaults: SelectedLineThickness becomes 1 without a file and 8 without
// its key.
TEST_F(SettingsFixture, NoFileAndMissingKeyHaveTheirOwnDefaults) {
  const DefaultCase cases[] = {
      {"OpenDlg.EnhancedOpenDialog", "0", "1"},
      {"Settings.SelectedLineThickness", "1", "8"},
      {"Settings.Guideline", "-7", "0"},
      {"Settings.TextBoxFontName", "Courier", "Small Fonts"},
      {"Settings.TextBoxFontSize", "11", "7"},
      {"Settings.TextBoxFontBold", "1", "0"},
      {"Settings.TextBoxHeight", "9", "5"},
      {"Settings.hungarumlaut", "2", "0"},
      {"Settings.ExecuteRIP", "", ""},
      {"Settings.AddKPLanguage", "Hungarian", "Hungarian"},
      // Too short to name a file either way, so the start value stays.
      {"PackFont.NotificationSound", "ding.wav", "ding.wav"},
      {"GenDMF.DMFFile", "/dm/a.dmf", ""},
      {"Paths.PFBOpenPath", "/fonts", ""},
      {"View.Character", "1", "1"},
      {"Settings.Flatness", "8", "8"},
      {"Settings.GridFrequencyX", "100", "100"},
      {"PackFont.ShortestMatch", "32", "32"},
      {"OpenDlg.AutoListFilesMax", "100", "100"},
  };
  Settings noFile = Marked();
  LoadSettings(noFile, dir.File("home/NONE.INI"));
  Settings folderAsFile = Marked();
  LoadSettings(folderAsFile, dir.File("home"));  // unreadable counts as missing
  // One bare section header is enough to make the file readable while every key is missing.
  WriteFile("[View]\r\n");
  Settings missingKey = Marked();
  LoadSettings(missingKey, path);
  for (const auto& c : cases) {
    EXPECT_EQ(Value(noFile, c.name), c.noFile) << c.name;
    EXPECT_EQ(Value(folderAsFile, c.name), c.noFile) << c.name;
    EXPECT_EQ(Value(missingKey, c.name), c.missingKey) << c.name;
  }
  // Compared outside the table because the expected path depends on the temporary folder of this
  // run.
  EXPECT_EQ(noFile.Main.CreatePSFile, DefaultCreatePSFile());
  EXPECT_EQ(missingKey.Main.CreatePSFile, DefaultCreatePSFile());
}

// A stored text and the text the setting must show after the checks.
struct StoredCase {
  const char* section;
  const char* key;
  const char* stored;
  const char* expected;
};

// Each case reads the stored value from a file and also sets it by name: both
// take the same checks.
TEST_F(SettingsFixture, StoredValuesAreCheckedAsTheyAreRead) {
  // Most numbers outside their range fall back to a default instead of the nearest limit: Flatness
  // 101 gives 8, ShortestMatch 600 gives 32. Grid frequency and nudge are raised to their minimum
  // instead. Integers keep their low 16 bits before the range check, so 40000 turns into 40000 -
  // 65536 = -25536, and Flatness 65546 into 10, which is in range. Flags look at the whole number,
  // which is why 65536 still switches one on.
  const StoredCase cases[] = {
      {"Settings", "Flatness", "0", "8"},
      {"Settings", "Flatness", "101", "8"},
      {"Settings", "Flatness", "1", "1"},
      {"Settings", "Flatness", "100", "100"},
      {"Settings", "Flatness", "12abc", "12"},
      {"Settings", "Flatness", "  30  ", "30"},
      {"OpenDlg", "FontNames", "3", "1"},
      {"OpenDlg", "FontNames", "-1", "1"},
      {"OpenDlg", "FontNames", "2", "2"},
      {"PackFont", "SubrStart", "4", "2"},
      {"PackFont", "SubrStart", "3", "3"},
      {"PackFont", "ShortestMatch", "600", "32"},
      {"PackFont", "ShortestMatch", "3", "32"},
      {"PackFont", "ShortestMatch", "4", "4"},
      {"PackFont", "ShortestMatch", "512", "512"},
      {"Settings", "TextBoxFontSize", "49", "7"},
      {"Settings", "TextBoxFontSize", "0", "7"},
      {"Settings", "TextBoxFontSize", "48", "48"},
      {"Settings", "TextBoxHeight", "0", "5"},
      {"Settings", "TextBoxHeight", "16", "5"},
      {"Settings", "TextBoxHeight", "15", "15"},
      {"Settings", "GridFrequencyX", "9", "10"},
      {"Settings", "GridFrequencyY", "10", "10"},
      {"Settings", "NudgeDistance", "0", "1"},
      {"Settings", "SelectedLineThickness", "9", "1"},
      {"Settings", "SelectedLineThickness", "0", "1"},
      {"Settings", "Guideline", "-200", "-200"},
      {"Settings", "Guideline", "-5001", "0"},
      {"Settings", "Guideline", "5001", "0"},
      {"Settings", "FixAnswer", "3", "1"},
      {"Settings", "FixAnswer", "0", "0"},
      {"Settings", "hungarumlaut", "2", "2"},
      {"View", "Grid", "5", "1"},
      {"View", "Grid", "-1", "1"},
      {"View", "Grid", "abc", "0"},
      {"View", "Character", "", "1"},  // an empty value takes the missing-key default
      {"View", "Guideline", "1", "1"},
      // Any stored number other than 0 switches a flag on, however big.
      {"View", "Grid", "65536", "1"},
      {"View", "Grid", "4294967296", "1"},
      {"Settings", "CreateBackup", "-65536", "1"},
      {"View", "Grid", "0000", "0"},
      {"View", "Grid", "-0", "0"},
      {"View", "Grid", " 7abc", "1"},
      {"Settings", "CreateBackup", "x1", "0"},
      // Integers are 16-bit signed.
      {"OpenDlg", "AutoListFilesMax", "40000", "-25536"},
      {"Settings", "Flatness", "65546", "10"},
      {"Settings", "ExecuteRIP", "  gs -q  ", "gs -q"},
      {"PackFont", "NotificationSound", "a.wa", ""},  // 4 characters: ignored
      {"PackFont", "NotificationSound", "ab.wav", "ab.wav"},
      {"GenDMF", "DMFFile", "/home/u/fonts/a.dmf", "/home/u/fonts/a.dmf"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.section) + "." + c.key;
    // A new file for every case, so a value can come only from the line under test.
    const Settings read = Loaded("[" + std::string(c.section) + "]\r\n" + c.key + "=" + c.stored + "\r\n");
    EXPECT_EQ(Value(read, name), c.expected) << name << "=" << c.stored << " read";
    Settings set;
    // Setting by name succeeds even when the value gets corrected; the result tells whether the
    // name is known, not whether the value was good.
    EXPECT_TRUE(SetSettingByName(set, name, c.stored));
    EXPECT_EQ(Value(set, name), c.expected) << name << "=" << c.stored << " set";
  }
}

// Hand-edited files may spell names in any case, and the loaded values must not depend on it.
TEST_F(SettingsFixture, SectionsAndKeysIgnoreCase) {
  const Settings s = Loaded("[settings]\r\nFLATNESS=50\r\n[view]\r\ngrid=1\r\n");
  EXPECT_EQ(s.Main.Flatness, 50);
  EXPECT_EQ(s.View.Grid, 1);
}

// The same key name exists in two sections, a flag in View and a position in Settings. A lookup by
// key alone would mix them up.
TEST_F(SettingsFixture, TheTwoGuidelinesAreSeparate) {
  const Settings s = Loaded("[View]\r\nGuideline=1\r\n[Settings]\r\nGuideline=-200\r\n");
  EXPECT_EQ(s.View.Guideline, 1);
  EXPECT_EQ(s.Main.Guideline, -200);
}

TEST_F(SettingsFixture, StringsUseAtMost255Characters) {
  // 300 characters with the slash, so the cut at 255 counts the slash as well. The same limit
  // holds for a value set by name.
  const std::string longFolder = "/" + std::string(299, 'f');
  const Settings s = Loaded("[Paths]\r\nPFBOpenPath=" + longFolder + "\r\n");
  EXPECT_EQ(s.Paths.PFBOpenPath, longFolder.substr(0, 255));
  Settings set;
  ASSERT_TRUE(SetSettingByName(set, "Paths.PFBSavePath", longFolder));
  EXPECT_EQ(set.Paths.PFBSavePath, longFolder.substr(0, 255));
}

// The file holds one path but memory holds folder and name. Joining them for the listing has to
// give back the stored text: the root folder must not yield a double slash, and an empty folder
// must not add one.
TEST_F(SettingsFixture, DmfFileIsSplitAtItsLastSeparator) {
  struct {
    const char* stored;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/u/fonts/A.DMF", "/home/u/fonts", "A.DMF"},
      {"/A.DMF", "/", "A.DMF"},
      {"A.DMF", "", "A.DMF"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const Settings s = Loaded(std::string("[GenDMF]\r\nDMFFile=") + c.stored + "\r\n");
    EXPECT_EQ(s.GenDMF.DMFFolder, c.folder) << c.stored;
    EXPECT_EQ(s.GenDMF.DMFName, c.name) << c.stored;
    EXPECT_EQ(Value(s, "GenDMF.DMFFile"), c.stored);
  }
}

TEST_F(SettingsFixture, SetByNameNeedsAKnownSectionAndKey) {
  Settings s;
  EXPECT_TRUE(SetSettingByName(s, "settings.FLATNESS", "50"));
  EXPECT_EQ(s.Main.Flatness, 50);
  EXPECT_TRUE(SetSettingByName(s, "View.Guideline", "1"));
  EXPECT_EQ(s.View.Guideline, 1);
  EXPECT_EQ(s.Main.Guideline, 0);
  // A name needs exactly one dot with a known section before it and a key of that very section
  // after it. View.Flatness fails because Flatness belongs to Settings.
  for (const char* bad : {"Flatness", "View.Flatness", "Nope.Grid", "View.", ".Grid", "", "View.Grid.X"})
    EXPECT_FALSE(SetSettingByName(s, bad, "1")) << bad;
}

// The order is fixed by name, so a new setting has to be entered here at its place. The sections
// are interleaved, with PackFont keys in the middle of the Settings keys, whereas a newly saved
// file groups the keys by section.
TEST_F(SettingsFixture, ListsEverySettingInTheFilesOrder) {
  std::vector<std::string> names;
  for (const auto& [n, v] : ListSettings(Settings{})) names.push_back(n);
  const std::vector<std::string> expected = {
      "View.Character", "View.Closepath", "View.Setcurrentpoint", "View.Subroutines", "View.PenDownPoints",
      "View.AnchorPoints", "View.ControlPoints", "View.PathDirection", "View.Coordinates",
      "View.CharacterWidth", "View.Hinting", "View.HintReplacement", "View.Background", "View.Grid",
      "View.Guideline", "View.BoundingBox", "View.CharStrFilled", "View.AlternateFill",
      "View.RedrawFromMemory", "Settings.GridFrequencyX", "Settings.GridFrequencyY", "Settings.Guideline",
      "Settings.NudgeDistance", "Settings.Flatness", "Settings.SelectedLineThickness", "Settings.CreateBackup",
      "PackFont.ShortestMatch", "PackFont.KeepExistingSubrs", "PackFont.SubrStart",
      "PackFont.NotificationSound", "PackFont.NotifyWhenPacked", "Settings.UpdatePFM", "Settings.EscapeQuits",
      "Settings.FixAnswer", "Settings.TextBoxFontName", "Settings.TextBoxFontSize", "Settings.TextBoxFontBold",
      "Settings.TextBoxFontItalic", "Settings.TextBoxHeight", "Settings.AddKPLanguage", "Settings.CreatePSFile",
      "Settings.ExecuteRIP", "Settings.UseComDlg32", "Settings.RearrangeCheck", "Settings.hungarumlaut",
      "OpenDlg.EnhancedOpenDialog", "OpenDlg.AutoListFilesMax", "OpenDlg.FontNames", "GenDMF.DMFFile",
      "GenDMF.SaveAlways", "Paths.PFBOpenPath", "Paths.PFBSavePath", "Paths.PFMOpenPath", "Paths.PFMSavePath",
  };
  EXPECT_EQ(names, expected);
}

// Every in-memory value set away from its default and with every text
// filled, as the editor would hold them after some use.
Settings Used() {
  // TextBoxHeight and hungarumlaut keep their defaults on purpose. A save does not write them, so
  // other values here would not come back and the comparison in SavedSettingsReadBackTheSame would
  // fail.
  Settings s;
  s.View.Grid = 1;
  s.View.Character = 0;
  s.Main.GridFrequencyX = 50;
  s.Main.GridFrequencyY = 50;
  s.Main.Guideline = -200;
  s.Main.Flatness = 20;
  s.Main.SelectedLineThickness = 3;
  s.Main.FixAnswer = 2;
  s.Main.TextBoxFontName = "Monospace";
  s.Main.TextBoxFontSize = 9;
  s.Main.TextBoxFontItalic = 1;
  s.Main.CreatePSFile = "/home/u/sample.ps";
  s.Main.ExecuteRIP = "gs -q";
  s.PackFont.ShortestMatch = 64;
  s.PackFont.NotificationSound = "/home/u/done.wav";
  s.OpenDlg.EnhancedOpenDialog = 1;
  s.OpenDlg.FontNames = 2;
  // Folder and name are held apart here and saved as the single value /home/u/dm/A.DMF.
  s.GenDMF.DMFFolder = "/home/u/dm";
  s.GenDMF.DMFName = "A.DMF";
  s.Paths.PFBOpenPath = "/home/u/fonts";
  s.Paths.PFBSavePath = "/home/u/out";
  s.Paths.PFMOpenPath = "/home/u/pfm";
  s.Paths.PFMSavePath = "/home/u/pfmout";
  return s;
}

TEST_F(SettingsFixture, SaveWritesTheKeysInTheirOrderIntoANewFile) {
  ScriptedHost host;
  ASSERT_TRUE(SaveSettings(Used(), path, host));
  // A successful save is silent: the host must not have been asked to show anything.
  EXPECT_TRUE(host.messages.empty());
  // Compares the complete bytes, CRLF line ends included. Each section appears once with its keys
  // together, and TextBoxHeight and hungarumlaut are absent because they are only ever read.
  EXPECT_EQ(FileText(),
            "[View]\r\nCharacter=0\r\nClosepath=0\r\nSetcurrentpoint=0\r\nSubroutines=1\r\nPenDownPoints=0\r\n"
            "AnchorPoints=0\r\nControlPoints=0\r\nPathDirection=0\r\nCoordinates=0\r\nCharacterWidth=0\r\n"
            "Hinting=0\r\nHintReplacement=0\r\nBackground=0\r\nGrid=1\r\nGuideline=0\r\nBoundingBox=0\r\n"
            "CharStrFilled=0\r\nAlternateFill=0\r\nRedrawFromMemory=0\r\n"
            "[Settings]\r\nGridFrequencyX=50\r\nGridFrequencyY=50\r\nGuideline=-200\r\nNudgeDistance=2\r\n"
            "Flatness=20\r\nSelectedLineThickness=3\r\nCreateBackup=1\r\nUpdatePFM=0\r\nEscapeQuits=1\r\n"
            "FixAnswer=2\r\nTextBoxFontName=Monospace\r\nTextBoxFontSize=9\r\nTextBoxFontBold=0\r\n"
            "TextBoxFontItalic=1\r\nAddKPLanguage=Hungarian\r\nCreatePSFile=/home/u/sample.ps\r\n"
            "ExecuteRIP=gs -q\r\nUseComDlg32=1\r\nRearrangeCheck=1\r\n"
            "[PackFont]\r\nShortestMatch=64\r\nKeepExistingSubrs=0\r\nSubrStart=2\r\n"
            "NotificationSound=/home/u/done.wav\r\nNotifyWhenPacked=1\r\n"
            "[OpenDlg]\r\nEnhancedOpenDialog=1\r\nAutoListFilesMax=100\r\nFontNames=2\r\n"
            "[GenDMF]\r\nDMFFile=/home/u/dm/A.DMF\r\nSaveAlways=1\r\n"
            "[Paths]\r\nPFBOpenPath=/home/u/fonts\r\nPFBSavePath=/home/u/out\r\nPFMOpenPath=/home/u/pfm\r\n"
            "PFMSavePath=/home/u/pfmout\r\n");
}

// Compares the listed texts, which covers every setting ListSettings knows, not just those that
// Used changes.
TEST_F(SettingsFixture, SavedSettingsReadBackTheSame) {
  ScriptedHost host;
  const Settings used = Used();
  ASSERT_TRUE(SaveSettings(used, path, host));
  Settings back;
  LoadSettings(back, path);
  EXPECT_EQ(ListSettings(back), ListSettings(used));
}

TEST_F(SettingsFixture, SavingTwiceGivesTheSameFile) {
  // The lower-case section, the comment, the foreign key and the foreign section stand for a file
  // edited by hand. The save has to recognize [settings] and flatness as its own despite their
  // spelling, or it would add them a second time.
  WriteFile("; my settings\r\n[settings]\r\nflatness=3\r\nOwnKey=kept\r\n\r\n[Mine]\r\nx=1\r\n");
  Settings s;
  LoadSettings(s, path);
  ScriptedHost host;
  ASSERT_TRUE(SaveSettings(s, path, host));
  // The first save may add missing keys. The second must find all of them and change nothing,
  // otherwise the file would grow with each save.
  const std::string once = FileText();
  ASSERT_TRUE(SaveSettings(s, path, host));
  EXPECT_EQ(FileText(), once);
  // The lines the program does not own stay as they were.
  EXPECT_EQ(once.rfind("; my settings\r\n[settings]\r\nflatness=3\r\nOwnKey=kept\r\n", 0), 0u) << once;
  // The blank line must still stand directly before [Mine], so keys added to the section above may
  // not end up between the two.
  EXPECT_NE(once.find("\r\n\r\n[Mine]\r\nx=1\r\n"), std::string::npos) << once;
}

// An empty text is not written, so the old line stays and its value returns at the next load.
// Clearing one of these fields therefore does not erase it from the file.
TEST_F(SettingsFixture, EmptiedTextsLeaveTheirOldLines) {
  WriteFile(
      "[Settings]\r\nExecuteRIP=gs -q\r\nCreatePSFile=/home/u/s.ps\r\nAddKPLanguage=German\r\n"
      "[PackFont]\r\nNotificationSound=/home/u/ding.wav\r\n"
      "[Paths]\r\nPFBOpenPath=/old\r\nPFBSavePath=/o1\r\nPFMOpenPath=/o2\r\nPFMSavePath=/o3\r\n");
  Settings s;
  LoadSettings(s, path);
  s.Main.ExecuteRIP.clear();
  s.Main.CreatePSFile.clear();
  s.Main.AddKPLanguage.clear();
  s.PackFont.NotificationSound.clear();
  // Clears all four paths at once.
  s.Paths = {};
  ScriptedHost host;
  ASSERT_TRUE(SaveSettings(s, path, host));
  Settings back;
  LoadSettings(back, path);
  EXPECT_EQ(back.Main.ExecuteRIP, "gs -q");
  EXPECT_EQ(back.Main.CreatePSFile, "/home/u/s.ps");
  EXPECT_EQ(back.Main.AddKPLanguage, "German");
  EXPECT_EQ(back.PackFont.NotificationSound, "/home/u/ding.wav");
  EXPECT_EQ(back.Paths.PFBOpenPath, "/old");
  EXPECT_EQ(back.Paths.PFBSavePath, "/o1");
  EXPECT_EQ(back.Paths.PFMOpenPath, "/o2");
  EXPECT_EQ(back.Paths.PFMSavePath, "/o3");

  // Into a new file, the empty texts write no line at all.
  std::filesystem::remove(path);
  // With no old file there are no lines to keep, and since none of its keys are written, even the
  // [Paths] header is left out.
  ASSERT_TRUE(SaveSettings(s, path, host));
  const std::string text = FileText();
  for (const char* key : {"ExecuteRIP=", "CreatePSFile=", "AddKPLanguage=", "NotificationSound=", "PFBOpenPath=",
                          "PFBSavePath=", "PFMOpenPath=", "PFMSavePath=", "[Paths]"})
    EXPECT_EQ(text.find(key), std::string::npos) << key;
}

TEST_F(SettingsFixture, ASettingsFileThatIsAFifoOrAFolderIsNeitherWaitedForNorReplaced) {
  // The lambdas capture nothing, so they convert to plain function pointers and fit in the table.
  // An ASSERT inside one leaves only the lambda, not the test.
  const std::pair<const char*, void (*)(const std::string&)> cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
  };
  for (const auto& [kind, make] : cases) {
    SCOPED_TRACE(kind);
    make(path);
    // Taken before loading and saving, to show afterwards that the object was not replaced by a
    // regular file.
    const auto type = std::filesystem::symlink_status(path).type();
    ::alarm(60);  // an open that waits for a FIFO's other end would hang here
    Settings loaded;
    // Returning at all is the point: opening a FIFO for reading in the usual way waits for a
    // writer, and there is none. The alarm signal would end the process instead of letting the run
    // hang.
    LoadSettings(loaded, path);
    ScriptedHost host;
    EXPECT_FALSE(SaveSettings(Used(), path, host));
    ::alarm(0);
    // Exactly one message, from the save; the failed load stays silent.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Cannot write " + path});
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
    // The object itself is the sole entry in the folder, so the failed save has left no temporary
    // file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("home")), {}), 1);
    // Frees the name for the next case, which creates something else there.
    std::filesystem::remove(path);
  }
}

TEST_F(SettingsFixture, ReadOnlyKeysSurviveASave) {
  WriteFile("[Settings]\r\nhungarumlaut=2\r\nTextBoxHeight=12\r\n");
  Settings s;
  LoadSettings(s, path);
  // Both values are changed in memory, yet the file must keep 2 and 12: the user sets these keys
  // by hand and the program never writes them back.
  s.Main.hungarumlaut = 0;
  s.Main.TextBoxHeight = 3;
  ScriptedHost host;
  ASSERT_TRUE(SaveSettings(s, path, host));
  const std::string text = FileText();
  EXPECT_NE(text.find("hungarumlaut=2\r\n"), std::string::npos);
  EXPECT_NE(text.find("TextBoxHeight=12\r\n"), std::string::npos);
}

TEST_F(SettingsFixture, SaveWritesWholePointsAndPlainFlags) {
  Settings s;
  // Memory may hold fractions of a point, but the file takes whole numbers, so 7.6 is written as
  // 8.
  s.Main.TextBoxFontSize = 7.6;
  // Every flag value other than 0 is written as 1, so a stray 5 does not reach the file.
  s.View.Grid = 5;
  ScriptedHost host;
  ASSERT_TRUE(SaveSettings(s, path, host));
  const std::string text = FileText();
  EXPECT_NE(text.find("TextBoxFontSize=8\r\n"), std::string::npos);
  EXPECT_NE(text.find("Grid=1\r\n"), std::string::npos);
  // Joining an empty folder with an empty name must not leave a lone separator. Unlike the other
  // emptied texts, this key is still written, with nothing after the equals sign.
  EXPECT_EQ(text.find("DMFFile=/"), std::string::npos);  // no dot-matrix file: an empty value
  EXPECT_NE(text.find("DMFFile=\r\n"), std::string::npos);
}

// The folder made by SetUp is removed first, so the save has to create it. This holds for the
// program's own folder; the next test shows that another missing folder is not created.
TEST_F(SettingsFixture, SaveCreatesTheProgramFolder) {
  std::filesystem::remove_all(dir.File("home"));
  ScriptedHost host;
  EXPECT_TRUE(SaveSettings(Settings{}, SettingsPath(), host));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(SettingsFixture, UnwritableFileIsReportedAndNothingIsWritten) {
  // Two ways to fail: a file in a folder that does not exist, and a path that is itself a folder.
  for (const std::string& bad : {dir.File("missing/VORN(TM).INI"), dir.File("home")}) {
    // A new host for each path, so the count of one message applies to that path alone.
    ScriptedHost host;
    EXPECT_FALSE(SaveSettings(Settings{}, bad, host));
    ASSERT_EQ(host.messages.size(), 1u) << bad;
    EXPECT_EQ(host.messages[0].text, "Cannot write " + bad);
    // The style also carries other bits, so the mask picks out the icon before comparing.
    EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
    EXPECT_EQ(host.messages[0].title, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST_F(SettingsFixture, ReadOnlyFileIsNotWrittenEvenWhereTheSystemWouldAllowIt) {
  WriteFile("[View]\r\nGrid=1\r\n");
  // No one keeps write permission. The superuser could still open the file for writing, so the
  // save has to look at the permission bits itself instead of relying on a failed open.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Settings s;
  s.View.Grid = 0;
  ScriptedHost host;
  EXPECT_FALSE(SaveSettings(s, path, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Cannot write " + path);
  // Adds the owner's write permission to the bits already there, leaving read access in place for
  // the comparison that follows.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  // Grid was 0 in memory, so a write that slipped through would show here.
  EXPECT_EQ(FileText(), "[View]\r\nGrid=1\r\n");
}

TEST_F(SettingsFixture, StartupFolderIsPFBOpenPathAndErrorsAreIgnored) {
  // The current folder belongs to the whole process, so it is remembered here and set back at the
  // end.
  const auto before = std::filesystem::current_path();
  Settings s;
  s.Paths.PFBOpenPath = dir.File("nowhere");
  // The folder does not exist. The call neither throws nor moves, and the program would simply
  // start where it is.
  ApplyStartupFolder(s);
  EXPECT_EQ(std::filesystem::current_path(), before);
  s.Paths.PFBOpenPath = dir.File("home");
  ApplyStartupFolder(s);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.File("home")));
  s.Paths.PFBOpenPath.clear();
  // An empty path means no change: the folder from the step before stays current.
  ApplyStartupFolder(s);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.File("home")));
  // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
  // reached even then and later tests start from the right folder.
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace vorn
