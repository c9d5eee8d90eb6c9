// "&Pack font" as the window runs it: the window's packing state around the
// pack however it ends, the files named in the temporary-file mask, the
// sound at the end of the search (the setting that names no file becomes the
// program folder's "vorntify.wav", created when missing; a beep when it
// cannot play), the line shown again after the import and the undo record.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/menu_groups.h"
#include "app/pack_commands.h"
#include "app/temp_files.h"
#include "pack/pack_notification.h"
#include "pack/standard_subrs.h"
#include "tests/app/edit_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

class FakeFrontEnd : public PackFrontEnd {
 public:
  void PackingChanged(bool on) override { packing.push_back(on); }
  bool PlaySound(const std::string& path) override {
    played.push_back(path);
    return plays;
  }
  std::vector<bool> packing;
  std::vector<std::string> played;
  bool plays = true;
};

class PackCommandTest : public test::EditFixture {
 protected:
  PackCommandTest() {
    const std::string run = "100 200 rlineto 50 0 rlineto 30 40 rlineto -20 10 rlineto closepath ";
    AddCharString("/A", "20 600 hsbw 10 10 rmoveto " + run + "endchar");
    b = AddCharString("/B", "30 700 hsbw 20 20 rmoveto " + run + "endchar");
    AddCharString("/C", "40 800 hsbw 30 30 rmoveto " + run + "endchar");
    settings.PackFont.ShortestMatch = 4;
    settings.PackFont.NotificationSound = "a.wa";
    view.SelectLine(b);
    SetUndo(ctx, UndoRecord{});
    state.Undo.Caption = "&Undo Change";
  }

  PackCommandOutcome Run() { return PackFontCommand(ctx, mask, settings.PackFont, random, frontEnd); }

  test::TempDir home;
  test::TempDir runtime;
  test::ScopedEnv homeEnv{"VORN_HOME", home.path().c_str()};
  test::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  TempFileMask mask;
  std::mt19937 random{7};
  FakeFrontEnd frontEnd;
  int b = -1;
};

TEST_F(PackCommandTest, PacksAnnouncesAndShowsTheSameCharstringAgain) {
  const PackCommandOutcome outcome = Run();
  ASSERT_TRUE(outcome.Ran);
  ASSERT_TRUE(outcome.Pack.Imported) << (host.messages.empty() ? "" : host.MessageTexts()[0]);
  EXPECT_EQ(frontEnd.packing, (std::vector<bool>{true, false}));
  EXPECT_GT(font.SubrCount, StandardSubrCount);
  for (int k = 0; k < StandardSubrCount; ++k) EXPECT_TRUE(IsStandardSubr(k, font.SubrBodies[k])) << k;

  // The setting takes the program folder's file, which was created.
  const std::string sound = home.File("vorntify.wav");
  EXPECT_EQ(settings.PackFont.NotificationSound, sound);
  EXPECT_EQ(outcome.SoundPath, sound);
  EXPECT_EQ(frontEnd.played, std::vector<std::string>{sound});
  EXPECT_EQ(test::ReadFileBytes(sound), NotificationWave(outcome.Stereo));
  EXPECT_EQ(host.beeps, 0);

  // The files of this run, in the private temporary folder.
  EXPECT_EQ(mask.Bits(), temp_file::CodeText1 | temp_file::PackRecords);
  EXPECT_EQ(outcome.Pack.RecordPath, runtime.File("vorn/~VORNTM.TMP"));
  EXPECT_TRUE(std::filesystem::exists(runtime.File("vorn/VORNTM1.TXT")));

  // The same charstring is shown; its line moved with the new subroutines.
  EXPECT_GE(view.listingChanges, 1);
  EXPECT_EQ(font.LineText(listing.CurrentLine), "/B");
  EXPECT_NE(listing.CurrentLine, b);
  EXPECT_EQ(state.Undo.Caption, "&Undo");
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_FALSE(host.Busy());
  EXPECT_EQ(host.status.find("Writing"), std::string::npos);
}

TEST_F(PackCommandTest, ASoundThatCannotPlayBeepsAndAnOwnFileIsKept) {
  home.Write("mine.wav", "own bytes");
  settings.PackFont.NotificationSound = home.File("mine.wav");
  frontEnd.plays = false;
  const PackCommandOutcome outcome = Run();
  ASSERT_TRUE(outcome.Pack.Imported);
  EXPECT_EQ(frontEnd.played, std::vector<std::string>{home.File("mine.wav")});
  EXPECT_EQ(home.Read("mine.wav"), "own bytes");
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(PackCommandTest, NoSoundWhenItIsOffOrTheSearchDidNotEnd) {
  settings.PackFont.NotifyWhenPacked = 0;
  ASSERT_TRUE(Run().Pack.Imported);
  EXPECT_TRUE(frontEnd.played.empty());
  EXPECT_EQ(settings.PackFont.NotificationSound, "a.wa");
  EXPECT_FALSE(std::filesystem::exists(home.File("vorntify.wav")));

  // Esc at the first event step: nothing packed, no sound.
  settings.PackFont.NotifyWhenPacked = 1;
  const std::vector<std::string> bodies = font.CharStringBodies;
  host.abortOnEventsCall = host.eventsCalls + 1;
  const PackCommandOutcome outcome = Run();
  EXPECT_FALSE(outcome.Pack.Imported);
  EXPECT_TRUE(frontEnd.played.empty());
  EXPECT_EQ(font.CharStringBodies, bodies);
  EXPECT_EQ(frontEnd.packing, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(host.AbortRequested());
}

TEST_F(PackCommandTest, CancelInTheQuestionRestoresTheWindowAndKeepsTheUndoRecord) {
  settings.PackFont.KeepExistingSubrs = 1;  // the new font has no subroutines 0 to 4
  const std::vector<std::string> subrs = font.SubrBodies;
  const PackCommandOutcome outcome = Run();
  EXPECT_TRUE(outcome.Ran);
  EXPECT_FALSE(outcome.Pack.Imported);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].style, mb::OkCancel | mb::IconQuestion);
  EXPECT_EQ(frontEnd.packing, (std::vector<bool>{true, false}));
  EXPECT_EQ(font.SubrBodies, subrs);
  EXPECT_EQ(listing.CurrentLine, b);
  EXPECT_EQ(state.Undo.Caption, "&Undo Change");
  EXPECT_EQ(font.FontChanged, 0);
}

TEST_F(PackCommandTest, NothingWithoutAFont) {
  FontModel empty;
  EditContext none{empty, metrics, listing, settings, host, machine, clipboard, view, state};
  const PackCommandOutcome outcome = PackFontCommand(none, mask, settings.PackFont, random, frontEnd);
  EXPECT_FALSE(outcome.Ran);
  EXPECT_TRUE(frontEnd.packing.empty());
  EXPECT_EQ(mask.Bits(), 0);
}

TEST(PackCoreSettingsFrom, TakesTheThreeSettings) {
  PackFontSettings s;
  s.ShortestMatch = 16;
  s.SubrStart = 1;
  s.KeepExistingSubrs = 1;
  const PackCoreSettings core = PackCoreSettingsFrom(s);
  EXPECT_EQ(core.ShortestMatch, 16);
  EXPECT_EQ(core.SubrStart, 1);
  EXPECT_TRUE(core.Keep);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// While a font is packed, a focus change that enables the listing's group
// must not bring back the entries the pack holds disabled.
TEST(MenuGroupsHold, HeldEntriesStayDisabledUntilReleased) {
  MenuGroups groups;
  groups.Hold(menu_group::Packing);
  groups.Disable(menu_group::Packing);
  groups.Enable(menu_group::ListingFocus);
  EXPECT_FALSE(groups.IsEnabled(menu_group::Cut));
  EXPECT_FALSE(groups.IsEnabled(menu_group::Popup));
  EXPECT_TRUE(groups.IsEnabled(menu_group::Copy));
  EXPECT_EQ(groups.EnabledMask(), menu_group::Copy | menu_group::ImportKerning | menu_group::CopyUnbound);
  groups.Release(menu_group::Packing);
  EXPECT_EQ(groups.EnabledMask(), menu_group::All);
}

}  // namespace
}  // namespace vorn
