// The File commands over a session with a new font, fake dialogs and the
// bridge emulated in process.
#include "app/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/open_font.h"
#include "app/save_check.h"
#include "app/session.h"
#include "core/font_model.h"
#include "fontfile/new_font.h"
#include "tests/app/file_commands_rig.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
namespace rules = save_window_rules;

// Replaces the hooks that reach outside the commands with recorders, so a test can tell what Open
// asked for without a font being loaded. A path in opened means the command got as far as handing
// over a pick.
class FileCommandsTest : public test::FileCommandsRig {
 protected:
  FileCommandsTest() {
    FileCommandHooks& hooks = commands_.Hooks();
    hooks.OpenFont = [this](const std::string& path) { opened.push_back(path); };
    hooks.SetEditGroupsEnabled = [this](bool on) { groups.push_back(on); };
    // Stands for a metric writer that succeeds: it leaves a small file at the path and clears
    // MetricsChanged itself, which the tests of combined saves rely on when they expect 0
    // afterwards.
    hooks.WriteMetricFile = [this](const std::string& path) {
      std::ofstream(path, std::ios::binary) << "metrics";
      session_.Metrics().MetricsChanged = 0;
      return true;
    };
  }

  std::vector<std::string> opened;
  std::vector<bool> groups;
};

// Metric data created for a font of any name is offered under the name
// that opening the font looks for.
TEST_F(FileCommandsTest, CreatedMetricDataIsOfferedUnderTheNameOpeningFinds) {
  // The extension is replaced and its case follows the font's: FONT.PFA gives FONT.PFM, while
  // font.pfb gives font.pfm. Clear.t1 gives Clear.pfm, and Plain, having no extension, gets .pfm
  // added.
  const std::pair<const char*, const char*> cases[] = {
      {"Clear.t1", "Clear.pfm"}, {"FONT.PFA", "FONT.PFM"}, {"font.pfb", "font.pfm"}, {"Plain", "Plain.pfm"}};
  session_.Config().Main.UseComDlg32 = 0;
  for (const auto& [font, metric] : cases) {
    Font().FontFileName = font;
    Font().DisplayName = font;
    // Emptied on each pass so that the offered name comes from this font and is not left over from
    // the one before.
    session_.Metrics().MetricFileName.clear();
    LoadMetricData(Font(), session_.Metrics(), host_, session_.MetricProcedures());
    ASSERT_TRUE(session_.Metrics().Held()) << font;
    session_.Metrics().MetricsChanged = 1;
    // Cleared so that requests[0] below belongs to this pass. systemChoice stays empty, which
    // cancels the dialog, so only the proposed name is tested and no file is written.
    dialogs_.requests.clear();
    commands_.SaveMetricFile();
    ASSERT_EQ(dialogs_.requests.size(), 1u) << font;
    EXPECT_EQ(dialogs_.requests[0].InitialName, metric) << font;
  }
}

TEST_F(FileCommandsTest, OpenWithTheInProcessDialog) {
  // Zero selects the dialog inside the process; the rig otherwise leaves the choice to the bridge.
  // The empty runner_.starts at the end proves that no bridge was started.
  session_.Config().Main.UseComDlg32 = 0;
  dialogs_.systemChoice = files_.File("A.pfb");
  commands_.Open(false);
  ASSERT_EQ(dialogs_.requests.size(), 1u);
  EXPECT_EQ(dialogs_.requests[0].Title, "Vorn(TM) - Open font");
  EXPECT_EQ(dialogs_.requests[0].Filter, "PS Type 1 fonts (*.PFB)|*.pfb;*.pfa;*.t1|All Files (*.*)|*.*");
  EXPECT_EQ(dialogs_.requests[0].InitialFolder, files_.path());
  EXPECT_FALSE(dialogs_.requests[0].Save);
  EXPECT_EQ(opened, std::vector<std::string>{files_.File("A.pfb")});
  EXPECT_TRUE(runner_.starts.empty());
}

TEST_F(FileCommandsTest, OpenThroughTheBridge) {
  // A marker for the wrong route: were the in-process dialog used, this text and not the long name
  // would be the pick.
  dialogs_.systemChoice = "never";
  emulation_.dialogChoice = files_.File("Long Name.pfb");
  commands_.Open(false);
  EXPECT_TRUE(dialogs_.requests.empty());
  ASSERT_EQ(runner_.starts.size(), 1u);
  EXPECT_EQ(runner_.starts[0].arguments, (std::vector<std::string>{"-o", files_.path()}));
  EXPECT_TRUE(runner_.starts[0].dialog);
  EXPECT_EQ(opened, std::vector<std::string>{files_.File("Long Name.pfb")});
  // The edit groups go off while the bridge's dialog is up and come on again after it, in that
  // order and once each.
  EXPECT_EQ(groups, (std::vector<bool>{false, true}));
}

// Two kinds of pick that must not reach OpenFont: an empty one from the bridge, and one from the
// in-process dialog that is only four characters long. Focus is restored after each, hence the
// count of 2.
TEST_F(FileCommandsTest, CancelledOrShortPicksOpenNothing) {
  emulation_.dialogChoice = "";
  commands_.Open(false);
  session_.Config().Main.UseComDlg32 = 0;
  dialogs_.systemChoice = "/a/b";
  commands_.Open(false);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(dialogs_.focusRestored, 2);
}

// The save check comes before any dialog or reload. Cancel stops both commands, so there is no
// bridge start and reopened stays 0; No lets Reopen go on, which raises it to 1.
TEST_F(FileCommandsTest, SaveCheckCancelEndsOpenAndReopen) {
  int reopened = 0;
  commands_.Hooks().SaveCheck = [] { return answer::Cancel; };
  commands_.Hooks().ReopenFont = [&] { ++reopened; };
  commands_.Open(false);
  commands_.Reopen();
  EXPECT_TRUE(runner_.starts.empty());
  EXPECT_EQ(reopened, 0);
  commands_.Hooks().SaveCheck = [] { return answer::No; };
  commands_.Reopen();
  EXPECT_EQ(reopened, 1);
}

// Follows three routes in turn: the enhanced dialog's pick is opened here, then a pick is launched
// separately, then the shift argument bypasses that dialog.
TEST_F(FileCommandsTest, EnhancedDialogUnlessShiftIsHeld) {
  session_.Config().OpenDlg.EnhancedOpenDialog = 1;
  dialogs_.enhancedResult = {true, false, files_.File("E.pfb")};
  commands_.Open(false);
  EXPECT_EQ(opened, std::vector<std::string>{files_.File("E.pfb")});

  // With the second field true the path goes to LaunchNew and not to the OpenFont hook, so opened
  // keeps its single entry.
  dialogs_.enhancedResult = {true, true, files_.File("F.pfb")};
  commands_.Open(false);
  EXPECT_EQ(dialogs_.launched, std::vector<std::string>{files_.File("F.pfb")});
  EXPECT_EQ(opened.size(), 1u);

  emulation_.dialogChoice = files_.File("G.pfb");
  // True means shift is held. The enhanced dialog is not shown a third time, so its folder count
  // stays at 2 and the pick comes from the bridge.
  commands_.Open(true);
  EXPECT_EQ(dialogs_.enhancedFolders.size(), 2u);
  EXPECT_EQ(opened.back(), files_.File("G.pfb"));
}

TEST_F(FileCommandsTest, SaveWritesTheFontWithTheBridgesBackup) {
  files_.Write("NONAME.PFB", "old font");
  // A nonzero value makes Save write at once; with 0 it would show the save window, as the next
  // test does.
  Font().FontChanged = 1;
  commands_.Save();
  EXPECT_EQ(Font().FontChanged, 0);
  // The backup holding the old text shows that the copy was made before the font file was
  // overwritten; in the other order it would hold the new font.
  EXPECT_EQ(files_.Read("NONAME.BAK"), "old font");
  EXPECT_NE(files_.Read("NONAME.PFB"), "old font");
  bool copied = false;
  // Each copy job overwrites copied, so the last -c job is the one that must run from NONAME.PFB
  // to NONAME.BAK.
  for (const auto& job : emulation_.jobs)
    if (job.at(0) == "-c") copied = job == std::vector<std::string>{"-c", files_.File("NONAME.PFB"), files_.File("NONAME.BAK")};
  EXPECT_TRUE(copied);
}

// With nothing changed, Save does not write but shows the window with mode 0. The font box is then
// unticked and the metric frame disabled. The rig's default answer, Cancel, ends it.
TEST_F(FileCommandsTest, SaveWithoutChangesShowsTheSaveWindow) {
  commands_.Save();
  ASSERT_EQ(dialogs_.titles.size(), 1u);
  EXPECT_EQ(dialogs_.titles[0], "Vorn(TM) - Save   (There were no changes.)");
  EXPECT_EQ(dialogs_.shown[0].Mode, 0);
  EXPECT_FALSE(dialogs_.shown[0].Font.Checked);
  EXPECT_FALSE(dialogs_.shown[0].Metric.Enabled);
}

// The emulated Save dialog creates the chosen file empty when it is missing, as the bridge does.
// Save As must therefore treat an existing empty file as a new target: it makes no backup and
// fills the file with the font.
TEST_F(FileCommandsTest, SaveAsThroughTheBridgeTakesTheLongName) {
  fs::create_directories(files_.File("New Folder"));
  emulation_.dialogChoice = files_.File("New Folder/My Font.pfb");
  Font().FontChanged = 3;
  // Only the path in brackets should change; the text before it must survive the save.
  session_.SetCaption("Vorn(TM) - Test Font  (" + files_.File("NONAME.PFB") + ")");
  int captionChanges = 0;
  commands_.Hooks().CaptionChanged = [&] { ++captionChanges; };
  commands_.SaveAs();
  // The caption names the file the font now lives in.
  EXPECT_EQ(session_.Caption(), "Vorn(TM) - Test Font  (" + files_.File("New Folder/My Font.pfb") + ")");
  EXPECT_EQ(captionChanges, 1);
  EXPECT_EQ(runner_.starts.at(0).arguments, (std::vector<std::string>{"-s", files_.File("NONAME.PFB")}));
  EXPECT_EQ(Font().DisplayName, "My Font.pfb");
  EXPECT_EQ(Font().FontFileName, "My Font.pfb");
  EXPECT_EQ(Font().FontFolder, files_.File("New Folder"));
  // The folder picked is also remembered as the save path, so the configuration follows the font.
  EXPECT_EQ(session_.Config().Paths.PFBSavePath, files_.File("New Folder"));
  EXPECT_EQ(Font().FontChanged, 0);
  // The bridge's empty file made no backup.
  EXPECT_FALSE(fs::exists(files_.File("New Folder/My Font.bak")));
  // More than 100 bytes shows that the font itself replaced the empty file left by the dialog.
  EXPECT_GT(fs::file_size(files_.File("New Folder/My Font.pfb")), 100u);
}

// A new font (no folder, the caption names NONAME.PFB alone) saved under a
// name: the caption names the saved file.
TEST_F(FileCommandsTest, SaveAsOfTheNewFontNamesTheSavedFile) {
  // Discards the folder and names the rig assigned. Without this the caption would not be the bare
  // NONAME.PFB case, where there is no old path to replace.
  Font() = FontModel();  // as at start-up: no font was open
  CreateNewFont(Font(), host_);
  session_.SetCaption(FontCaption(Font()));
  ASSERT_EQ(session_.Caption(), "Vorn(TM) - No Name  (NONAME.PFB)");
  session_.Config().Main.UseComDlg32 = 0;
  session_.Config().Paths.PFBSavePath = files_.path();
  dialogs_.systemChoice = files_.File("dots.pfb");
  commands_.SaveAs();
  EXPECT_EQ(session_.Caption(), "Vorn(TM) - No Name  (" + files_.File("dots.pfb") + ")");
}

TEST_F(FileCommandsTest, SaveAsInProcessDialog) {
  session_.Config().Main.UseComDlg32 = 0;
  session_.Config().Paths.PFBSavePath = files_.path();
  dialogs_.systemChoice = files_.File("other.pfb");
  commands_.SaveAs();
  ASSERT_EQ(dialogs_.requests.size(), 1u);
  const SystemDialogRequest& r = dialogs_.requests[0];
  EXPECT_TRUE(r.Save);
  EXPECT_EQ(r.Title, "Vorn(TM) - Save font as...");
  EXPECT_EQ(r.Filter, "PS Type 1 Fonts (*.PFB)|*.PFB");
  EXPECT_EQ(r.DefaultExtension, "PFB");
  EXPECT_EQ(r.InitialName, "NONAME.PFB");
  EXPECT_EQ(Font().DisplayName, "other.pfb");
  EXPECT_TRUE(fs::exists(files_.File("other.pfb")));

  // An empty choice is Cancel: the name taken by the first save has to stay.
  dialogs_.systemChoice = "";
  commands_.SaveAs();
  EXPECT_EQ(Font().FontFileName, "other.pfb");
}

// A Save As whose write fails leaves the font its name: the next Save goes
// to the font's own file, not to the new name in the old folder.
TEST_F(FileCommandsTest, AFailedSaveAsLeavesTheFontItsName) {
  session_.Config().Main.UseComDlg32 = 0;
  const std::string caption = session_.Caption();
  // The missing folder makes the write fail. Name, display name, folder and caption must all stay
  // as they were, and the host must have shown a message.
  dialogs_.systemChoice = files_.File("no such folder/other.pfb");
  commands_.SaveAs();
  EXPECT_FALSE(host_.messages.empty());
  EXPECT_EQ(Font().FontFileName, "NONAME.PFB");
  EXPECT_EQ(Font().DisplayName, "NONAME.PFB");
  EXPECT_EQ(Font().FontFolder, files_.path());
  EXPECT_EQ(session_.Caption(), caption);
  // Marks the font changed so that Save writes directly. If the failed Save As had kept the new
  // name with the old folder, other.pfb would now appear in files_, which the last check rules
  // out.
  Font().FontChanged = 1;
  commands_.Save();
  EXPECT_TRUE(fs::exists(files_.File("NONAME.PFB")));
  EXPECT_FALSE(fs::exists(files_.File("other.pfb")));
}

// The target is PFBSavePath joined with DisplayName, here Sub/Brand New Font.pfb, and not the
// font's present folder. As it does not exist yet, the window shows a question mark for its short
// name, and the font is written to a temporary file that is copied there and then removed.
TEST_F(FileCommandsTest, SaveWindowWritesAMissingTargetThroughACopy) {
  Font().FontChanged = 1;
  dialogs_.saveAnswer = save_window::SaveFontOnly;
  Font().DisplayName = "Brand New Font.pfb";
  session_.SetCaption("Vorn(TM) - Test Font  (" + files_.File("Brand New Font.pfb") + ")");
  session_.Config().Paths.PFBSavePath = files_.File("Sub");
  fs::create_directories(files_.File("Sub"));
  dialogs_.beforeAnswer = [&](rules::Window& w, const auto&) {
    EXPECT_FALSE(w.Font.Exists);
    EXPECT_EQ(w.Font.ShortName, "?");
  };
  EXPECT_EQ(commands_.ShowSaveWindow(save_window::FontChanged | save_window::FromSaveCheck),
            save_window::SaveFontOnly);
  EXPECT_TRUE(fs::exists(files_.File("Sub/Brand New Font.pfb")));
  EXPECT_EQ(Font().FontFileName, "Brand New Font.pfb");
  EXPECT_EQ(Font().FontFolder, files_.File("Sub"));
  EXPECT_EQ(session_.Caption(), "Vorn(TM) - Test Font  (" + files_.File("Sub/Brand New Font.pfb") + ")");
  EXPECT_EQ(Font().FontChanged, 0);
  // The temporary file is gone.
  for (const auto& entry : fs::directory_iterator(runtime_.File("vorn")))
    EXPECT_NE(entry.path().filename().string().rfind("VOR", 0), 0u) << entry.path();
}

// The emulated copy drops its error code, so the failure shows only in the target that never
// appears. The font must still count as changed, or the user's edits would look saved; its file
// name is left empty.
TEST_F(FileCommandsTest, FailedCopyLeavesTheFontChanged) {
  Font().FontChanged = 2;
  dialogs_.saveAnswer = save_window::SaveFontOnly;
  Font().DisplayName = "x.pfb";
  session_.Config().Paths.PFBSavePath = files_.File("no such folder");
  commands_.ShowSaveWindow(save_window::FontChanged);
  EXPECT_NE(Font().FontChanged, 0);
  EXPECT_EQ(Font().FontFileName, "");
}

// Browsing for the font alone also fills the metric frame: fonts/name.pfb leads to name.pfm in the
// PFM folder beside it, which exists because the test wrote it.
TEST_F(FileCommandsTest, BrowseFillsTheFrameAndItsCompanion) {
  fs::create_directories(files_.File("fonts/PFM"));
  files_.Write("fonts/PFM/name.pfm", "metrics");
  Font().FontChanged = 1;
  session_.Metrics().MetricsChanged = 1;
  emulation_.dialogChoice = files_.File("fonts/name.pfb");
  dialogs_.saveAnswer = answer::Yes;
  dialogs_.beforeAnswer = [&](rules::Window& w, const std::function<void(rules::Which)>& browse) {
    browse(rules::Which::Font);
    EXPECT_EQ(w.Font.Name, "name.pfb");
    EXPECT_EQ(w.Metric.Name, "name.pfm");
    EXPECT_EQ(w.Metric.Folder, files_.File("fonts/PFM"));
    EXPECT_TRUE(w.Metric.Exists);
    EXPECT_EQ(w.Metric.ShortName, "name.pfm");
  };
  const int mode = save_window::FontChanged | save_window::MetricsChanged | save_window::MetricDataExists;
  // Yes saves both parts, so both change marks return to 0 and the session takes over the metric
  // folder and name that the browse filled in.
  EXPECT_EQ(commands_.ShowSaveWindow(mode), answer::Yes);
  EXPECT_EQ(Font().FontChanged, 0);
  EXPECT_EQ(session_.Metrics().MetricsChanged, 0);
  EXPECT_EQ(files_.Read("fonts/PFM/name.pfm"), "metrics");
  EXPECT_EQ(session_.Metrics().MetricFolder, files_.File("fonts/PFM"));
  EXPECT_EQ(commands_.MetricDisplayName, "name.pfm");
}

// Both answers are returned unchanged to the caller, and the font keeps its change mark, so a
// later save still has work to do.
TEST_F(FileCommandsTest, SaveWindowCancelAndDontSaveWriteNothing) {
  Font().FontChanged = 1;
  for (int a : {answer::Cancel, answer::No}) {
    dialogs_.saveAnswer = a;
    EXPECT_EQ(commands_.ShowSaveWindow(save_window::FontChanged | save_window::FromSaveCheck), a);
    EXPECT_EQ(Font().FontChanged, 1);
  }
}


TEST_F(FileCommandsTest, EnhancedDialogAsksTheBridgeForLongNames) {
  session_.Config().OpenDlg.EnhancedOpenDialog = 1;
  files_.Write("Long Name~1.pfb", "x");
  dialogs_.askLongName = files_.File("Long Name~1.pfb");
  commands_.Open(false);
  ASSERT_EQ(runner_.starts.size(), 1u);
  // A name query passes the path alone, with no option before it, and is started as a non-dialog
  // job. The emulation answers with the path and its last part, and the last part is what the
  // dialog receives.
  EXPECT_EQ(runner_.starts[0].arguments, std::vector<std::string>{files_.File("Long Name~1.pfb")});
  EXPECT_FALSE(runner_.starts[0].dialog);
  EXPECT_EQ(dialogs_.longNames, std::vector<std::string>{"Long Name~1.pfb"});

  // A missing file has no long name.
  dialogs_.askLongName = files_.File("gone~.pfb");
  // For a path that does not exist the emulation answers two empty lines, which must come back as
  // an empty name.
  commands_.Open(false);
  EXPECT_EQ(dialogs_.longNames.back(), "");
}

// The encoding list's dialogs, with the bridge on or off: always in
// process, with their own titles, filters and extensions.
TEST_F(FileCommandsTest, EncodingFilesArePickedInProcess) {
  // The request under test comes first, followed by what the dialog must receive. An empty
  // extension means none is expected, as for the import.
  struct Case {
    SystemDialogRequest request;
    bool save;
    const char* title;
    const char* filter;
    const char* extension;
  };
  const Case cases[] = {
      {ImportEncodingRequest("/f"), false, "Vorn(TM) - Import encoding table",
       "PS Type 1 fonts (*.PFB)|*.PFB|Vorn(TM) encodings (*.VRE)|*.VRE|All Files (*.*)|*.*", ""},
      {ExportEncodingRequest("/f"), true, "Vorn(TM) - Export encoding table",
       "Vorn(TM) encodings (*.VRE)|*.VRE|All Files (*.*)|*.*", "VRE"},
      {ExportCharStringsRequest("/f"), true, "Vorn(TM) - Export list of charstring names",
       "CharString Lists (*.CSL)|*.csl|All Files (*.*)|*.*", "CSL"},
  };
  // The three requests run under both settings, six passes in all. The setting that sends Open and
  // Save As to the bridge must make no difference here, so starts is still empty after the last
  // pass.
  for (int useBridge : {1, 0}) {
    session_.Config().Main.UseComDlg32 = useBridge;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      dialogs_.requests.clear();
      dialogs_.systemChoice = files_.File("picked");
      // PickFile hands back the dialog's choice unaltered, and the request must reach the dialog
      // with its fields intact.
      EXPECT_EQ(commands_.PickFile(c.request), files_.File("picked"));
      ASSERT_EQ(dialogs_.requests.size(), 1u);
      const SystemDialogRequest& asked = dialogs_.requests[0];
      EXPECT_EQ(asked.Save, c.save);
      EXPECT_EQ(asked.Title, c.title);
      EXPECT_EQ(asked.Filter, c.filter);
      EXPECT_EQ(asked.DefaultExtension, c.extension);
      EXPECT_EQ(asked.InitialFolder, "/f");
    }
  }
  EXPECT_TRUE(runner_.starts.empty());
}

}  // namespace
}  // namespace vorn
