/*
 * Checks an editor session and the helpers around it: menu groups, opening fonts, settings paths,
 * temporary files, about messages, window layout and key values. The session is driven without a
 * window: a scripted host records messages and the caption, and a lambda often replaces the font
 * reader, so a test can pick the outcome of a read and look at what the session did before and
 * after it. Some tests change the environment or the current folder, which belong to the whole
 * process, so small guard objects put these back when the test ends.
 */
#include "app/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "app/about_messages.h"
#include "app/key_combination.h"
#include "app/settings_file.h"
#include "app/temp_files.h"
#include "app/window_layout.h"
#include "core/app_title.h"
#include "core/paths.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Keeps only the pointer to the name, so the name must outlive the guard; a string literal does.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold after the variable changes. A variable that was not set leaves old_ empty, and the
    // destructor then removes it instead of setting it to an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Puts the current folder back at the end of a test. Declare it before the temporary folders:
// locals are destroyed in reverse order, so it then runs last, and the process does not stay in a
// folder of the test.
class ScopedCurrentFolder {
 public:
  ScopedCurrentFolder() : saved_(std::filesystem::current_path()) {}
  ~ScopedCurrentFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

int EnabledOf(const EditorSession& s) { return s.Groups().EnabledMask(); }

TEST(EditorSession, StartsEmptyWithTheProgramTitle) {
  EditorSession session;
  EXPECT_EQ(session.Caption(), AppTitle);
  EXPECT_FALSE(session.FontLoaded());
  EXPECT_EQ(session.Mode(), EditorMode::FontEditor);
  EXPECT_FALSE(session.Platform().OnWin31);
  // A session built without flags counts as running on NT.
  EXPECT_TRUE(session.Platform().OnNT);
  // "Import kerning from AFM" starts disabled; everything else of the groups enabled.
  EXPECT_EQ(EnabledOf(session), menu_group::All - menu_group::ImportKerning);
  session.SetCaption("Vorn(TM) - Nimbus Sans");
  EXPECT_EQ(session.Caption(), "Vorn(TM) - Nimbus Sans");
}

TEST(EditorSession, FocusProtocolSwitchesTheGroups) {
  EditorSession session;
  session.CodeBoxReceivedFocus();
  EXPECT_TRUE(session.CodeBoxHasFocus());
  // Cut, Copy, Paste, Import Encoding and the pop-up menu are off; the
  // bit-32 entry and Import kerning are not touched.
  EXPECT_EQ(EnabledOf(session), menu_group::CopyUnbound);

  // Focus on the listing brings back the full starting mask, so the two focus calls undo each
  // other without the session having to remember an earlier mask.
  session.ListingReceivedFocus();
  EXPECT_FALSE(session.CodeBoxHasFocus());
  EXPECT_EQ(EnabledOf(session), menu_group::All - menu_group::ImportKerning);

  // The listing enables bit 32 even after something else disabled it.
  session.Groups().Disable(menu_group::CopyUnbound | menu_group::ImportKerning);
  session.ListingReceivedFocus();
  EXPECT_TRUE(session.Groups().IsEnabled(menu_group::CopyUnbound));
  // Import kerning is left as it was: the mode switch turns it on and off, not the focus.
  EXPECT_FALSE(session.Groups().IsEnabled(menu_group::ImportKerning));
}

TEST(MenuGroups, DialogAndPackingMasks) {
  MenuGroups groups;
  groups.Disable(menu_group::DialogEdit);
  // 127 has all seven bits set. This leaves 124; the next mask is 42, where bit 2 is back after
  // Enable while bit 1 is still off.
  EXPECT_EQ(groups.EnabledMask(), 127 - 1 - 2);
  groups.Enable(menu_group::DialogEdit);
  groups.Disable(menu_group::Packing);
  EXPECT_EQ(groups.EnabledMask(), 127 - 1 - 4 - 16 - 64);
  groups.Enable(1024);  // bits beyond the seven entries are ignored
  EXPECT_EQ(groups.EnabledMask(), 127 - 1 - 4 - 16 - 64);
}

// Runs once with and once without the NT flag, because the flag decides whether Import Encoding
// stays usable in the metrics editor.
TEST(EditorSession, ModeSwitchSwapsTheImportEntries) {
  for (bool onNT : {true, false}) {
    SCOPED_TRACE(onNT);
    EditorSession session(PlatformFlags{false, onNT});
    // A path that does not exist keeps the settings of the user running the test out of it.
    // Hinting is set after the load, so that loading cannot overwrite it.
    session.LoadStartupSettings("/nonexistent/settings.ini");
    session.Config().View.Hinting = 1;
    // Entering and leaving return whether the mode changed: leaving while in the font editor, or
    // entering twice, gives false.
    EXPECT_FALSE(session.LeaveMetricsEditor());

    ASSERT_TRUE(session.EnterMetricsEditor());
    EXPECT_TRUE(session.InMetricsEditor());
    EXPECT_FALSE(session.HintDisplay());
    EXPECT_TRUE(session.Groups().IsEnabled(menu_group::ImportKerning));
    EXPECT_EQ(session.Groups().IsEnabled(menu_group::ImportEncoding), !onNT);
    EXPECT_FALSE(session.EnterMetricsEditor());

    ASSERT_TRUE(session.LeaveMetricsEditor());
    EXPECT_EQ(session.Mode(), EditorMode::FontEditor);
    EXPECT_TRUE(session.HintDisplay());  // back on: the entry carries its check mark
    EXPECT_FALSE(session.Groups().IsEnabled(menu_group::ImportKerning));
    EXPECT_TRUE(session.Groups().IsEnabled(menu_group::ImportEncoding));

    // The hint display was on before this second round and is off after it, so leaving goes by the
    // setting and not by what was shown earlier.
    session.Config().View.Hinting = 0;
    session.EnterMetricsEditor();
    session.LeaveMetricsEditor();
    EXPECT_FALSE(session.HintDisplay());
  }
}

TEST(EditorSession, OpenFontSplitsThePathAndRunsTheReader) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // The three shapes of a path: with a folder, a bare name, whose folder becomes "." and not an
  // empty text, and a file in the root, whose folder keeps its slash.
  const Case cases[] = {
      {"/fonts/type1/My Font.pfb", "/fonts/type1", "My Font.pfb"},
      {"Font.pfb", ".", "Font.pfb"},
      {"/Font.pfb", "/", "Font.pfb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EditorSession session;
    test::ScriptedHost host;
    std::string seenFolder, seenName;
    // The reader runs inside OpenFont and notes the names it finds there, which shows that folder
    // and name are set before reading starts, not after it succeeds.
    session.SetFontReader([&](EditorSession& s, Host&, bool reopen) {
      seenFolder = s.Font().FontFolder;
      seenName = s.Font().FontFileName;
      EXPECT_FALSE(reopen);
      // Any bytes will do here; they let the check below see that a finished read keeps the metric
      // data the reader stored.
      s.Metrics().PfmImage.assign(300, '\0');
      ReadOutcome done;
      done.kind = ReadOutcome::Done;
      return done;
    });
    EXPECT_EQ(session.OpenFont(c.path, host).kind, ReadOutcome::Done);
    EXPECT_TRUE(session.MetricDataHeld());
    EXPECT_EQ(seenFolder, c.folder);
    EXPECT_EQ(seenName, c.name);
  }
}

TEST(EditorSession, AFailedReadDropsTheMetricData) {
  EditorSession session;
  test::ScriptedHost host;
  ReadOutcome outcome;
  // Holds outcome by reference, so changing outcome.kind before a call decides what the next read
  // returns.
  const auto read = [&] { return outcome; };
  // Fills both the metric file image and the kerning pairs. It is called again before each failing
  // read, since the read before it has dropped them.
  const auto held = [&] {
    session.Metrics().PfmImage.assign(300, '\0');
    session.Metrics().KernPairList = {{"/A /V -80", 0}};
  };
  held();
  // NotRead means the old font is still open, so its metrics still belong to it. Stopped and
  // Aborted come from a read that had begun, and old metrics would no longer fit.
  outcome.kind = ReadOutcome::NotRead;  // nothing was touched
  session.OpenFontFile(host, false, read);
  EXPECT_TRUE(session.MetricDataHeld());
  EXPECT_EQ(session.Metrics().KernPairList.size(), 1u);
  for (const ReadOutcome::Kind kind : {ReadOutcome::Stopped, ReadOutcome::Aborted}) {
    held();
    outcome.kind = kind;
    session.OpenFontFile(host, false, read);
    EXPECT_FALSE(session.MetricDataHeld());
    EXPECT_TRUE(session.Metrics().KernPairList.empty());
  }
}

TEST(EditorSession, OpensARealFontThroughTheReadingLibrary) {
  const std::string path = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  EditorSession session;
  test::ScriptedHost host;
  const ReadOutcome outcome = session.OpenFont(path, host);
  ASSERT_EQ(outcome.kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  EXPECT_TRUE(session.FontLoaded());
  EXPECT_EQ(session.Font().FontFolder, "/usr/share/fonts/X11/Type1");
  EXPECT_EQ(session.Font().FontFileName, "NimbusSans-Regular.pfb");
  EXPECT_GT(session.Font().CharStringCount, 100);
  // The last line is selected after a read; line indexes start at 0, so 500 lines would give 499.
  EXPECT_EQ(outcome.selectLine, session.Font().LineCount() - 1);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest of
  // the caption is left open.
  EXPECT_EQ(session.Caption().rfind("Vorn(TM) - Nimbus Sans", 0), 0u) << session.Caption();

  // Reopen reads the same file again.
  const int lines = session.Font().LineCount();
  EXPECT_EQ(session.ReopenFont(host).kind, ReadOutcome::Done);
  // An equal count shows that reopening replaces the listing; appending to it would give twice the
  // lines.
  EXPECT_EQ(session.Font().LineCount(), lines);
}

// A file that is not read leaves the open font in the window: it keeps its
// name, caption and metric file, so a save never goes to the file asked for.
TEST(EditorSession, AFileThatIsNotReadLeavesTheOpenFontItsNames) {
  test::TempDir dir;
  const std::string fontPath = dir.File("Font.pfb");
  std::filesystem::copy_file(std::string(VORN_SOURCE_DATA_DIR) + "/sample/VornTM-TestFont.pfb", fontPath);
  dir.Write("EMPTY.PFB", "");
  dir.Write("DOTS.DMF", "/A\r\n\"X\"\r\n");
  dir.Write("LONE.PFM", std::string(300, '\0'));
  // Four ways not to get a font: no file, an empty file, a dot matrix file and a metric file
  // without its font. The dot matrix file may report OpenDotMatrix, which must leave the open font
  // alone just as NotRead does.
  const std::string notRead[] = {dir.File("missing.pfb"), dir.File("EMPTY.PFB"), dir.File("DOTS.DMF"),
                                 dir.File("LONE.PFM")};
  EditorSession session;
  test::ScriptedHost host;
  ASSERT_EQ(session.OpenFont(fontPath, host).kind, ReadOutcome::Done) << testing::PrintToString(host.MessageTexts());
  // Set by hand, so that the loop can notice if a refused file replaces the metric file's name.
  session.Metrics().MetricFolder = dir.path();
  session.Metrics().MetricFileName = "Font.pfm";
  const std::string caption = session.Caption();
  const int lines = session.Font().LineCount();
  for (const std::string& path : notRead) {
    SCOPED_TRACE(path);
    const ReadOutcome outcome = session.OpenFont(path, host);
    EXPECT_TRUE(outcome.kind == ReadOutcome::NotRead || outcome.kind == ReadOutcome::OpenDotMatrix);
    EXPECT_EQ(session.Font().LineCount(), lines);
    EXPECT_EQ(session.Font().FontFolder, dir.path());
    EXPECT_EQ(session.Font().FontFileName, "Font.pfb");
    EXPECT_EQ(session.Font().DisplayName, "Font.pfb");
    EXPECT_EQ(session.Metrics().MetricFileName, "Font.pfm");
    EXPECT_EQ(session.Caption(), caption);
    // The host's caption is compared as well as the session's, since the two are held separately
    // and could drift apart.
    EXPECT_EQ(host.caption, caption);
  }
  // A read that starts takes the new name, as before.
  EXPECT_EQ(session.OpenFont(fontPath, host).kind, ReadOutcome::Done);
}

TEST(EditorSession, TheFoldersOfAReadFontAreTheOpenPathsThatSettingsSave) {
  ScopedCurrentFolder restore;
  test::TempDir fonts, home;
  std::filesystem::create_directory(fonts.File("PFM"));
  // The bare name "Font.pfb" and the relative "PFM" below are resolved against this folder, so it
  // has to be current before the first read.
  std::filesystem::current_path(fonts.path());
  EditorSession session;
  test::ScriptedHost host;
  ReadOutcome::Kind kind = ReadOutcome::NotRead;
  // One reader plays all three outcomes through kind, which it sees by reference. It sets a metric
  // folder only when the read counts as started.
  session.SetFontReader([&](EditorSession& s, Host&, bool) {
    if (kind != ReadOutcome::NotRead) s.Metrics().MetricFolder = "PFM";
    ReadOutcome outcome;
    outcome.kind = kind;
    return outcome;
  });
  // A read that did not happen leaves them.
  session.OpenFont("Font.pfb", host);
  EXPECT_EQ(session.Config().Paths.PFBOpenPath, "");
  // A relative folder is kept whole, so that it still holds at the next start.
  kind = ReadOutcome::Done;
  session.OpenFont("Font.pfb", host);
  EXPECT_EQ(session.Config().Paths.PFBOpenPath, fonts.path());
  EXPECT_EQ(session.Config().Paths.PFMOpenPath, fonts.File("PFM"));
  // A read stopped halfway was still the font last opened.
  kind = ReadOutcome::Aborted;
  session.OpenFont(home.File("Other.pfb"), host);
  EXPECT_EQ(session.Config().Paths.PFBOpenPath, home.path());

  ASSERT_TRUE(SaveSettings(session.Config(), home.File("VORN(TM).INI"), host));
  // Loading into fresh settings shows that the path went through the file and did not merely stay
  // in memory.
  Settings back;
  LoadSettings(back, home.File("VORN(TM).INI"));
  EXPECT_EQ(back.Paths.PFBOpenPath, home.path());
}

TEST(EditorSession, RelativeCommandLineNamesUseTheStartFolder) {
  ScopedCurrentFolder restore;
  test::TempDir start, lastFonts;
  start.Write("Font.pfb", "\x80\x01 data");
  // The order matters: the process must stand in the start folder before the settings are loaded,
  // because loading them moves it to the folder they name.
  std::filesystem::current_path(start.path());
  start.Write("VORN(TM).INI", "[Paths]\nPFBOpenPath=" + lastFonts.path() + "\n");

  EditorSession session;
  session.LoadStartupSettings(start.File("VORN(TM).INI"));
  EXPECT_EQ(session.Config().Paths.PFBOpenPath, lastFonts.path());
  // The settings moved the current folder to the last font's folder ...
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(lastFonts.path()));
  // ... but a name given on the command line is where the user started us.
  test::ScriptedHost host;
  bool metrics = false;
  const StartRequest request = session.HandleCommandLine("-K Font.pfb", host, &metrics);
  EXPECT_TRUE(metrics);
  EXPECT_EQ(request.Action, StartAction::OpenFont);
  EXPECT_EQ(request.Path, start.File("Font.pfb"));

  // The same flag variable is passed again without -K and comes back false, so the call writes it
  // both ways and nothing is left over from the call before.
  const StartRequest missing = session.HandleCommandLine("\"No Such.pfb\"", host, &metrics);
  EXPECT_FALSE(metrics);
  EXPECT_EQ(missing.Action, StartAction::NotFound);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "File 'No Such.pfb' not found in\n" + start.path());
}

TEST(TempFiles, ClosingDeletesMarkedFilesAndThePackerFiles) {
  test::TempDir runtime;
  // Must come before PrivateTempFolder, which builds its path from this variable; the test then
  // works in its own folder and not in that of the running user.
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  const std::string folder = PrivateTempFolder();
  ASSERT_EQ(folder, runtime.File("vorn"));
  test::TempDir outside;
  outside.Write("precious", "keep me");

  for (const char* name : {"VORNTM1.TXT", "VORNTM2.TXT", "~VORNTMP.TMP", "unrelated.txt"}) {
    std::FILE* f = std::fopen(JoinPath(folder, name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
  }
  // A link in the place of the packer's file is removed, not followed.
  ASSERT_EQ(::symlink(outside.File("precious").c_str(), JoinPath(folder, "~VORNTM.TMP").c_str()), 0);

  EditorSession session;
  session.TempFiles().Mark(temp_file::CodeText1);
  // Three are removed: the marked VORNTM1.TXT and the two packer files, which need no mark.
  // VORNTM2.TXT stays because its bit was not marked.
  EXPECT_EQ(session.DeleteTempFilesOnClose(), 3);
  namespace fs = std::filesystem;
  EXPECT_FALSE(fs::exists(JoinPath(folder, "VORNTM1.TXT")));
  EXPECT_TRUE(fs::exists(JoinPath(folder, "VORNTM2.TXT")));
  // symlink_status looks at the link itself; a plain exists would follow it to the target and say
  // nothing about the link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(JoinPath(folder, "~VORNTM.TMP"))));
  EXPECT_FALSE(fs::exists(JoinPath(folder, "~VORNTMP.TMP")));
  EXPECT_TRUE(fs::exists(JoinPath(folder, "unrelated.txt")));
  EXPECT_EQ(outside.Read("precious"), "keep me");

  // Missing files are no error.
  EXPECT_EQ(session.DeleteTempFilesOnClose(), 0);
}

TEST(TempFiles, NamesOfTheBits) {
  EXPECT_EQ(TempFileName(1), "VORNTM1.TXT");
  EXPECT_EQ(TempFileName(2), "VORNTM2.TXT");
  EXPECT_EQ(TempFileName(4), "~VORNTM.TMP");
  EXPECT_EQ(TempFileName(8), "~VORNTMP.TMP");
  // 3 joins two bits and so names no single file.
  EXPECT_EQ(TempFileName(3), "");
  // With no folder nothing is deleted, even with every bit set.
  EXPECT_EQ(DeleteTempFiles(temp_file::All, ""), 0);
}

TEST(AboutMessages, NeverTheSameEntryTwiceInARow) {
  // A fixed seed makes the run repeatable.
  std::mt19937 random(12345);
  int previous = -1;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int pick = PickAboutMessage(random, previous);
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, AboutMessageCount);
    ASSERT_NE(pick, previous);
    seen.insert(pick);
    previous = pick;
  }
  // The set has as many members as there are entries, so barring repeats does not keep any entry
  // from being picked.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(AboutMessageCount));
}

TEST(AboutMessages, ModeLineAndReadableMessages) {
  EXPECT_EQ(AboutMessage(AboutModeEntry, "Linux 6.8"), "Linux 6.8 mode");
  const std::string mode = RunningSystemMode();
  EXPECT_FALSE(mode.empty());
  // Kernel releases often carry a suffix after a hyphen, as in 6.8.0-45-generic; the mode line has
  // to leave it out.
  EXPECT_EQ(mode.find('-'), std::string::npos) << mode;
  std::set<std::string> texts;
  for (int i = 1; i < AboutMessageCount; ++i) {
    const std::string text = AboutMessage(i, mode);
    ASSERT_GT(text.size(), 10u);
    for (char c : text) ASSERT_TRUE(c >= 32 && c < 127) << i;
    // Stored scrambled: the plain text is not what the table holds.
    EXPECT_NE(ScrambleAboutText(text), text);
    // Scrambling twice gives the text back, so one function serves both directions.
    EXPECT_EQ(ScrambleAboutText(ScrambleAboutText(text)), text);
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 6u);
  // An index one past the last entry gives an empty text.
  EXPECT_EQ(AboutMessage(AboutMessageCount, mode), "");
}

TEST(EditorSession, AboutMessagesAlternate) {
  EditorSession session;
  int previous = -1;
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(session.NextAboutMessage().empty());
    // The session itself remembers the last pick; the first is compared with -1, which is no
    // entry.
    EXPECT_NE(session.LastAboutMessage(), previous);
    previous = session.LastAboutMessage();
  }
}

TEST(WindowLayout, SnapsBelowTheMinimumSize) {
  // Width and height are raised separately: 300 becomes 496 while 400 stays. A size exactly at the
  // minimum gives no value, meaning there is nothing to correct.
  EXPECT_EQ(SnapToMinimum({300, 400}), (Size{496, 400}));
  EXPECT_EQ(SnapToMinimum({600, 100}), (Size{600, 150}));
  EXPECT_EQ(SnapToMinimum({10, 10}), (Size{496, 150}));
  EXPECT_EQ(SnapToMinimum({496, 150}), std::nullopt);
}

TEST(WindowLayout, StretchesToTheClientArea) {
  for (Size client : {Size{496, 150}, Size{1024, 700}, Size{2560, 1400}}) {
    SCOPED_TRACE(client.Width);
    const MainLayout l = ComputeMainLayout({client, 60, {80, 24}, true});
    // For a client of 1024 by 700 the lists are 680 high, the status line starts at 686 and the
    // code box ends at 1004.
    EXPECT_EQ(l.Listing.Height, client.Height - 20);
    EXPECT_EQ(l.EncodingList.Height, client.Height - 20);
    EXPECT_EQ(l.KernPairList.Height, client.Height - 20);
    EXPECT_EQ(l.CodeBox.Right(), client.Width - 20);
    EXPECT_EQ(l.CodeBox.Height, 60);
    EXPECT_EQ(l.StatusLine.Y, client.Height - 14);
    EXPECT_EQ(l.ChangeButton.Y, l.CodeBox.Bottom() + 6);
    EXPECT_GE(l.GlyphArea.X, l.Listing.Right());
    EXPECT_GE(l.GlyphArea.Y, l.CodeBox.Bottom());
    EXPECT_LE(l.GlyphArea.Bottom(), l.StatusLine.Y);
    EXPECT_EQ(l.GlyphArea.Right(), client.Width);
  }
  // The metrics editor hides the code box; the glyph takes its place.
  const MainLayout m = ComputeMainLayout({{800, 600}, 60, {80, 24}, false});
  EXPECT_EQ(m.GlyphArea.Y, 0);
}

TEST(WindowLayout, CodeBoxHeightFollowsTheLineCount) {
  // The values fit lines * 12 + 2 * 4 with the lines held between 1 and 15: 5 lines give 68, 0
  // counts as 1 and gives 20, 99 counts as 15 and gives 188.
  EXPECT_EQ(CodeBoxHeightForLines(5, 12, 4), 68);
  EXPECT_EQ(CodeBoxHeightForLines(0, 12, 4), 20);
  EXPECT_EQ(CodeBoxHeightForLines(99, 12, 4), 188);
}

TEST(KeyCombination, ValuesOfTheProgramTables) {
  // The key code sits in the low byte and the shift state above it: Ctrl+Delete is 2 * 256 + 46 =
  // 558, and Alt+Shift+Left is (4 + 1) * 256 + 37 = 1317.
  EXPECT_EQ(KeyCombination(shift_state::Ctrl, vk::Delete), 558);
  EXPECT_EQ(KeyCombination(shift_state::Alt, vk::Insert), 1069);
  EXPECT_EQ(KeyCombination(shift_state::Shift, vk::F1 + 4), 372);
  EXPECT_EQ(KeyCombination(shift_state::Alt | shift_state::Shift, vk::Left), 1317);
}

}  // namespace
}  // namespace vorn
