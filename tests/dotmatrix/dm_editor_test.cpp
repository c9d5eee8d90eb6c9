// The dot matrix editor's commands, keys and file handling, without widgets.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dotmatrix/dm_editor.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// Records the default text of every input box as well.
class Host : public test::ScriptedHost {
 public:
  // Notes the default and then lets the scripted host answer as usual, so the replies still come
  // from host.inputs.
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override {
    defaults.emplace_back(defaultText);
    return ScriptedHost::InputBox(prompt, title, defaultText);
  }
  // One entry for each box asked, in order. A test can therefore see how often a question was
  // repeated and what it offered.
  std::vector<std::string> defaults;
};

class DmEditorTest : public ::testing::Test {
 protected:
  // An editor over a file with the given text.
  DmEditor& Load(const std::string& text) {
    // Overwrites FONT.DMF and replaces the editor. A reference returned by an earlier call is
    // dangling afterwards, so a test that loads twice must go on with the new one or through the
    // member.
    dir.Write("FONT.DMF", text);
    editor = std::make_unique<DmEditor>(dir.File("FONT.DMF"), host);
    editor->Open();
    return *editor;
  }
  // Reads the fixture's own editor, so it works only after Load. Tests that construct a DmEditor
  // themselves must ask that object.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < editor->Count(); ++i) names.push_back(editor->Name(i));
    return names;
  }
  std::vector<int> SelectedIndices() const {
    std::vector<int> out;
    for (int i = 0; i < editor->Count(); ++i)
      if (editor->IsSelected(i)) out.push_back(i);
    return out;
  }
  // The shown grid's rows as text ('@' for a dot).
  std::string GridRow(int row) const {
    // Covers the grid's full width, so a row shorter than the grid ends in spaces.
    std::string text;
    for (int c = 0; c < editor->GridColumns(); ++c) text.push_back(editor->Dot(c, row) ? '@' : ' ');
    return text;
  }

  test::TempDir dir;
  Host host;
  // Declared last and so destroyed first, while the host and the folder it was constructed with
  // still exist.
  std::unique_ptr<DmEditor> editor;
};

// Written in the very form that saving produces, with quoted lines and a blank line after each
// character, so that it can be compared byte for byte. /A has sidebearing 1 and width 5, /B leaves
// its sidebearing out, and /C has 2 and 7.
const char* const ThreeChars =
    "[Settings]\r\nDMFBaseline = 2\r\n\r\n"
    "\"/A,1,5\"\r\n\"  @@\"\r\n\"@  @\"\r\n\r\n"
    "\"/B,,6\"\r\n\"@@@\"\r\n\r\n"
    "\"/C,2,7\"\r\n\"@\"\r\n\r\n";

TEST_F(DmEditorTest, OpeningShowsTheFirstCharacterAndSizesTheGrid) {
  DmEditor& e = Load(ThreeChars);
  EXPECT_EQ(Names(), (std::vector<std::string>{"/A", "/B", "/C"}));
  EXPECT_EQ(e.Current(), 0);
  // Opening selects the current character as well, so commands on the selection work at once.
  EXPECT_EQ(SelectedIndices(), std::vector<int>{0});
  EXPECT_EQ(e.Status(), "/A");
  EXPECT_TRUE(e.GridEnabled());
  // The widest row is 4 and the tallest 2: below 4 rows, 16.
  EXPECT_EQ(e.GridColumns(), 4);
  EXPECT_EQ(e.GridRows(), 16);
  EXPECT_DOUBLE_EQ(e.Baseline(), 2);
  EXPECT_EQ(GridRow(0), "  @@");
  EXPECT_EQ(GridRow(1), "@  @");
  EXPECT_DOUBLE_EQ(e.WorkingSidebearing(), 1);
  EXPECT_DOUBLE_EQ(e.WorkingWidth(), 5);
  EXPECT_EQ(e.Changed(), 0);
  EXPECT_EQ(e.CursorLabel(), "0,0");
}

TEST_F(DmEditorTest, ASettingsSectionWithoutCharactersGivesAnEmptyTwelveBySixteenGrid) {
  DmEditor& e = Load("[Settings]\r\nDMFDotType = 1\r\n");
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.GridColumns(), 12);
  EXPECT_EQ(e.GridRows(), 16);
  EXPECT_FALSE(e.GridEnabled());
  EXPECT_EQ(e.Status(), "Welcome to Vorn(DM)!");
  ASSERT_TRUE(e.Save());
  // Saving ends the settings with a blank line even when no character follows.
  EXPECT_EQ(dir.Read("FONT.DMF"), "[Settings]\r\nDMFDotType = 1\r\n\r\n");
}

TEST_F(DmEditorTest, AMissingFileIsReportedInTheStatusLine) {
  DmEditor e(dir.File("NONE.DMF"), host);
  e.Open();
  EXPECT_EQ(e.Status(), "File '" + dir.File("NONE.DMF") + "' not found");
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.GridColumns(), 12);
  EXPECT_EQ(e.GridRows(), 16);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DmEditorTest, SavingAfterAMissingFileCreatesItWithoutAQuestion) {
  DmEditor e(dir.File("NONE.DMF"), host);
  e.Open();
  // A missing file does not count as unread: nothing would be lost by writing it, and so Save asks
  // no question.
  EXPECT_FALSE(e.FileUnread());
  host.inputs = {std::string("N")};
  e.NewCharacter();
  host.messages.clear();  // the name's input box
  ASSERT_TRUE(e.Save());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_NE(dir.Read("NONE.DMF").find("\"/N"), std::string::npos);
}

// What stands at the file's name instead of a file the editor can read.
enum class Unreadable { Folder, Fifo, TooLarge, NoPermission, DanglingLink };

// One parameter of the suite; the name becomes part of the test's name and must therefore be a
// valid identifier.
struct UnreadableCase {
  const char* name;
  Unreadable kind;
};

class DmEditorUnreadableTest : public DmEditorTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // Puts the case's obstacle at FONT.DMF; false when this system cannot
  // make it one (the superuser reads any file).
  bool MakeObstacle() {
    const std::string path = dir.File("FONT.DMF");
    // Each branch reports whether the obstacle was really made; on false the test is skipped.
    switch (GetParam().kind) {
      case Unreadable::Folder:
        return ::mkdir(path.c_str(), 0700) == 0;
      case Unreadable::Fifo:
        // Opening a pipe for reading normally waits for a writer, so an editor that simply opened
        // the name would hang here.
        return ::mkfifo(path.c_str(), 0600) == 0;
      case Unreadable::TooLarge: {
        dir.Write("FONT.DMF", ThreeChars);
        // Sparse: the size is past the reader's limit, the disk holds a block.
        return ::truncate(path.c_str(), static_cast<off_t>(DmfMaxFileBytes) + 1) == 0;
      }
      case Unreadable::NoPermission:
        dir.Write("FONT.DMF", ThreeChars);
        // Mode 0200 allows writing but not reading. The superuser can read the file in spite of
        // it, and access() then makes the case report false.
        return ::chmod(path.c_str(), 0200) == 0 && ::access(path.c_str(), R_OK) != 0;
      case Unreadable::DanglingLink:
        // The link exists although its target does not, so a check that follows links would take
        // the name for a missing file.
        return ::symlink(dir.File("GONE.DMF").c_str(), path.c_str()) == 0;
    }
    return false;
  }
  // What is at the name, to see that it is untouched.
  std::string Fingerprint() const {
    // Uses lstat so that a link is described itself and not its target. The inode number shows a
    // replacement even if mode and size stay the same.
    struct stat info {};
    if (::lstat(dir.File("FONT.DMF").c_str(), &info) != 0) return "nothing";
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_ino);
  }
};

TEST_P(DmEditorUnreadableTest, IsReportedAsUnreadAndNeverSavedOverWithoutAsking) {
  if (!MakeObstacle()) GTEST_SKIP() << "cannot make the case here";
  const std::string before = Fingerprint();
  DmEditor e(dir.File("FONT.DMF"), host);
  e.Open();
  EXPECT_EQ(e.Status(), "File '" + dir.File("FONT.DMF") + "' could not be read");
  EXPECT_TRUE(e.FileUnread());
  EXPECT_EQ(e.Count(), 0);
  EXPECT_TRUE(host.messages.empty());

  host.inputs = {std::string("N")};
  e.NewCharacter();
  ASSERT_EQ(e.Changed(), 1);
  // Cleared so that the counts below begin with the first question about saving.
  host.messages.clear();  // the name's input box
  // Save: the question, No writes nothing.
  host.answers = {answer::No};
  EXPECT_FALSE(e.Save());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, dir.File("FONT.DMF") +
                                       "\nThis file exists but could not be read.\n"
                                       "Do you want to replace it with the characters shown here?");
  EXPECT_EQ(host.messages[0].style, mb::YesNo | mb::IconExclamation | mb::DefButton2);
  EXPECT_EQ(host.messages[0].title, "Vorn(DM) - Dot Matrix Font Editor");
  EXPECT_EQ(e.Changed(), 1);
  // The closing prompt's Yes asks the same; No there keeps the window open.
  host.answers = {answer::Yes, answer::No};
  EXPECT_FALSE(e.ConfirmDiscard());
  EXPECT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[2].text, host.messages[0].text);
  EXPECT_EQ(e.Changed(), 1);
  EXPECT_EQ(Fingerprint(), before);
  // Reopen reads (and fails) again; the file is still not taken for a new one.
  host.answers = {answer::No};
  ASSERT_TRUE(e.Reopen());
  EXPECT_TRUE(e.FileUnread());
  EXPECT_EQ(Fingerprint(), before);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, DmEditorUnreadableTest,
                         ::testing::Values(UnreadableCase{"Folder", Unreadable::Folder},
                                           UnreadableCase{"Fifo", Unreadable::Fifo},
                                           UnreadableCase{"TooLarge", Unreadable::TooLarge},
                                           UnreadableCase{"NoPermission", Unreadable::NoPermission},
                                           UnreadableCase{"DanglingLink", Unreadable::DanglingLink}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(DmEditorTest, AnUnreadFileIsReplacedOnceTheUserAgrees) {
  dir.Write("FONT.DMF", ThreeChars);
  // One byte over the reader's limit, which is enough for the file to be refused.
  ASSERT_EQ(::truncate(dir.File("FONT.DMF").c_str(), static_cast<off_t>(DmfMaxFileBytes) + 1), 0);
  DmEditor e(dir.File("FONT.DMF"), host);
  e.Open();
  ASSERT_TRUE(e.FileUnread());
  host.inputs = {std::string("N")};
  e.NewCharacter();
  host.answers = {answer::Yes};
  ASSERT_TRUE(e.Save());
  EXPECT_FALSE(e.FileUnread());
  EXPECT_EQ(e.Changed(), 0);
  // Nothing had been read, so the new file holds just the new character after an empty settings
  // part; the three old characters are gone.
  EXPECT_EQ(dir.Read("FONT.DMF"), "\r\n\r\n\"/N\"\r\n\r\n");
  // The file is the editor's own now: the next save asks nothing.
  host.messages.clear();
  ASSERT_TRUE(e.Save());
  EXPECT_TRUE(host.messages.empty());
}

struct BaselineCase {
  const char* settings;
  // How many rows of dots the test writes for the character, which decides the height of the grid.
  int rows;
  double baseline;
};

TEST_F(DmEditorTest, TheBaselineIsReadCutClampedAndKeptInsideTheGrid) {
  // Without the setting the baseline is 3. Decimals past the third are cut and not rounded, so
  // 4.56789 gives 4.567, and the lower limit is -10. The setting's name is read in either case. A
  // baseline outside the grid moves to three rows from its end: 16 - 3 = 13 and 64 - 3 = 61.
  const BaselineCase cases[] = {
      {"", 16, 3},
      {"[Settings]\r\nDMFBaseline = 4.56789\r\n", 16, 4.567},
      {"[Settings]\r\nDMFBaseline = -50\r\n", 16, -10},
      {"[Settings]\r\ndmfbaseline=5\r\n", 16, 5},
      {"[Settings]\r\nDMFBaseline = 20\r\n", 16, 13},  // beyond 16 rows: 16 - 3
      {"[Settings]\r\nDMFBaseline = 99\r\n", 70, 61},  // 73, then inside the 64 rows
  };
  for (const BaselineCase& c : cases) {
    std::string text = std::string(c.settings) + "/A\r\n";
    for (int r = 0; r < c.rows; ++r) text += "@\r\n";
    Load(text);
    EXPECT_DOUBLE_EQ(editor->Baseline(), c.baseline) << c.settings;
  }
}

TEST_F(DmEditorTest, FileWrittenByTheEditorReadsAndSavesByteIdentical) {
  Load(ThreeChars);
  ASSERT_TRUE(editor->Save());
  const std::string once = dir.Read("FONT.DMF");
  Load(once);
  ASSERT_TRUE(editor->Save());
  // The first comparison shows that saving twice is stable, the second that it already leaves the
  // original text alone.
  EXPECT_EQ(dir.Read("FONT.DMF"), once);
  EXPECT_EQ(once, ThreeChars);
}

TEST_F(DmEditorTest, OtherDotCharactersShowAsDotsAndSurviveUntouched) {
  DmEditor& e = Load("/A\r\n x#\r\n");
  EXPECT_EQ(GridRow(0).substr(0, 3), " @@");
  e.GridKey(DmKey::Space, {});  // sets cell 0,0
  e.Change();
  // Only the cell that was set turns into "@"; the neighbouring "x" and "#" are stored as the file
  // had them.
  EXPECT_EQ(e.Char(0).Block, "/A\r\n@x#");
}

TEST_F(DmEditorTest, TheCursorStaysInsideTheGridAndJumpsWithHomeEndPgUpPgDn) {
  DmEditor& e = Load("/A\r\n@@@@@\r\n@\r\n@\r\n@\r\n@\r\n");
  ASSERT_EQ(e.GridColumns(), 5);
  ASSERT_EQ(e.GridRows(), 5);
  struct Step {
    DmKey key;
    const char* label;
  };
  // End and Home move along the row, PageDown and PageUp along the column, and the other
  // coordinate stays. At an edge a key is still reported as handled but leaves the cursor where it
  // is.
  const Step steps[] = {{DmKey::Left, "0,0"}, {DmKey::Up, "0,0"},     {DmKey::End, "4,0"},
                        {DmKey::Right, "4,0"}, {DmKey::PageDown, "4,4"}, {DmKey::Down, "4,4"},
                        {DmKey::Home, "0,4"},  {DmKey::PageUp, "0,0"},   {DmKey::Right, "1,0"},
                        {DmKey::Down, "1,1"}};
  for (const Step& s : steps) {
    EXPECT_EQ(e.GridKey(s.key, {}), DmKeyResult::Handled);
    EXPECT_EQ(e.CursorLabel(), s.label);
  }
  // Sizes outside the range are brought inside it: 100 rows become 64 and 1 column becomes 4. The
  // cursor at the fourth column thus stays valid when a single column is asked for.
  e.SetGridColumns(4);
  e.SetGridRows(100);
  EXPECT_EQ(e.GridRows(), 64);
  e.GridKey(DmKey::End, {});
  e.SetGridColumns(1);
  EXPECT_EQ(e.GridColumns(), 4);
  EXPECT_EQ(e.CursorLabel(), "3,1");
  e.SetGridRows(4);
  e.GridKey(DmKey::PageDown, {});
  EXPECT_EQ(e.CursorLabel(), "3,3");
}

TEST_F(DmEditorTest, SpaceInsertAndDeleteToggleSetAndClearTheCursorCell) {
  DmEditor& e = Load("/A\r\n@\r\n");
  e.GridKey(DmKey::Space, {});
  EXPECT_FALSE(e.Dot(0, 0));
  e.GridKey(DmKey::Space, {});
  EXPECT_TRUE(e.Dot(0, 0));
  e.GridKey(DmKey::Delete, {});
  EXPECT_FALSE(e.Dot(0, 0));
  // Insert is pressed twice to show that it sets the cell and does not toggle it as Space does.
  e.GridKey(DmKey::Insert, {});
  e.GridKey(DmKey::Insert, {});
  EXPECT_TRUE(e.Dot(0, 0));
  // Only the working copy changed.
  EXPECT_EQ(e.Changed(), 0);
}

TEST_F(DmEditorTest, ShiftStrokesSetOrClearByTheirFirstCellUntilShiftIsReleased) {
  DmEditor& e = Load("/A\r\n @@@@@\r\n");
  const DmModifiers shift{true, false, false};
  // Starting on an empty cell: a setting stroke, over set cells too.
  for (int i = 0; i < 3; ++i) e.GridKey(DmKey::Right, shift);
  // The first cell was empty, so the stroke sets cells until Shift is released, whatever they held
  // before.
  EXPECT_EQ(e.StrokeMode(), 1);
  EXPECT_EQ(GridRow(0), "@@@@@@");
  EXPECT_EQ(e.CursorLabel(), "3,0");
  e.ShiftReleased();
  // Starting on a set cell: a clearing stroke.
  e.GridKey(DmKey::Left, shift);
  e.GridKey(DmKey::Left, shift);
  EXPECT_EQ(e.StrokeMode(), 2);
  // An arrow paints the cell it leaves and not the one it reaches: going left from column 3 clears
  // 3 and 2, while column 1, where the cursor stops, keeps its dot.
  EXPECT_EQ(GridRow(0), "@@  @@");
  e.ShiftReleased();
  EXPECT_EQ(e.StrokeMode(), 0);
  // The release ended the last stroke, so the cell under the cursor decides again, and here it is
  // set.
  e.GridKey(DmKey::Down, shift);  // on the set cell 1,0
  EXPECT_EQ(e.StrokeMode(), 2);
  EXPECT_FALSE(e.Dot(1, 0));
}

TEST_F(DmEditorTest, CtrlAltAndCtrlAltArrowsChangeOnlyTheWorkingCharacter) {
  DmEditor& e = Load("/A\r\nabcd\r\nefgh\r\n@@@@\r\n@@@@\r\n");
  e.GridKey(DmKey::Right, {});
  e.GridKey(DmKey::Right, {});  // column 3 (1-based)
  // With the second modifier the part up to the cursor moves left: "a" drops out, "b" and "c" move
  // up, and the cursor's cell keeps its "c". Rows() counts from 1, so index 1 is the grid's top
  // row.
  e.GridKey(DmKey::Left, {false, true, false});
  EXPECT_EQ(e.Rows()[1].substr(0, 4), "bccd");
  // With the third modifier the part from the cursor on moves left: "d" lands on the cursor's cell
  // and a blank comes in at the right edge.
  e.GridKey(DmKey::Left, {false, false, true});
  EXPECT_EQ(e.Rows()[1].substr(0, 4), "bcd ");
  // With both modifiers the whole picture moves, and a blank row comes in at the top. The cursor
  // itself stays where it was.
  e.GridKey(DmKey::Down, {false, true, true});  // scroll down
  EXPECT_EQ(e.Rows()[2].substr(0, 4), "bcd ");
  EXPECT_EQ(e.Rows()[1].substr(0, 4), "    ");
  EXPECT_EQ(e.CursorLabel(), "2,0");
  EXPECT_EQ(e.Changed(), 0);
  EXPECT_EQ(e.Char(0).Block, "/A\r\nabcd\r\nefgh\r\n@@@@\r\n@@@@");
}

TEST_F(DmEditorTest, TabAndEscShowTheStoredCharacterAgain) {
  DmEditor& e = Load("/A\r\n@\r\n");
  // Both keys drop the unsaved edit and tell the caller to move the focus to the list.
  for (const DmKey key : {DmKey::Tab, DmKey::Escape}) {
    e.GridKey(DmKey::Space, {});
    EXPECT_FALSE(e.Dot(0, 0));
    EXPECT_EQ(e.GridKey(key, {}), DmKeyResult::FocusList);
    EXPECT_TRUE(e.Dot(0, 0));
  }
}

TEST_F(DmEditorTest, TheMousePaintsInsideTheGridOnly) {
  DmEditor& e = Load("/A\r\n@@@@\r\n@\r\n@\r\n@\r\n");
  // Painting also moves the cursor to the cell. A position outside the grid changes neither the
  // dots nor the cursor.
  e.MousePaint(2, 3, true);
  EXPECT_TRUE(e.Dot(2, 3));
  EXPECT_EQ(e.CursorLabel(), "2,3");
  e.MousePaint(0, 0, false);
  EXPECT_FALSE(e.Dot(0, 0));
  e.MousePaint(4, 0, true);  // beyond the 4 columns
  e.MousePaint(-1, 0, true);
  EXPECT_FALSE(e.Dot(4, 0));
  EXPECT_EQ(e.CursorLabel(), "0,0");
}

TEST_F(DmEditorTest, TheEmptyStateDisablesTheGrid) {
  DmEditor& e = Load("");
  EXPECT_FALSE(e.GridEnabled());
  EXPECT_EQ(e.GridKey(DmKey::Space, {}), DmKeyResult::Ignored);
  e.MousePaint(0, 0, true);
  EXPECT_FALSE(e.Dot(0, 0));
  // None of the commands may ask for input, count a change or fail when there is no current
  // character.
  e.Change();
  e.RenameCharacter();
  e.SetWidth();
  e.ApplyToSelected(DmOperation::Invert);
  e.DeleteSelected();
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.Changed(), 0);
  EXPECT_TRUE(host.messages.empty());
  // A character named like the marker disables it as well.
  EXPECT_FALSE(Load("/DMFinvalidchar2\r\n@\r\n").GridEnabled());
}

TEST_F(DmEditorTest, ChangeStoresTheWorkingCharacterWithItsMetrics) {
  DmEditor& e = Load(ThreeChars);
  // The cursor starts at 0,0, so the first row "  @@" becomes "@ @@"; Change then stores it with
  // the old sidebearing and width.
  e.GridKey(DmKey::Space, {});
  e.Change();
  EXPECT_EQ(e.Char(0).Block, "/A,1,5\r\n@ @@\r\n@  @");
  EXPECT_EQ(e.Changed(), 1);
  ASSERT_TRUE(e.Save());
  EXPECT_EQ(e.Changed(), 0);
}

TEST_F(DmEditorTest, DeletingTheSecondOfThreeKeepsTheThirdsMetrics) {
  DmEditor& e = Load(ThreeChars);
  e.SelectOnly(1);
  e.DeleteSelected();
  EXPECT_EQ(Names(), (std::vector<std::string>{"/A", "/C"}));
  EXPECT_DOUBLE_EQ(e.Char(1).Sidebearing, 2);
  EXPECT_DOUBLE_EQ(e.Char(1).Width, 7);
  EXPECT_EQ(e.Changed(), 1);
  // The index stays at 1, where the following character has moved up, so the current character is
  // now /C.
  EXPECT_EQ(e.Current(), 1);
  EXPECT_EQ(e.Status(), "/C");
  // Several at once count one change each.
  e.SelectAll();
  e.DeleteSelected();
  EXPECT_EQ(e.Count(), 0);
  // One change from before plus one for each of the two characters removed.
  EXPECT_EQ(e.Changed(), 3);
  EXPECT_FALSE(e.GridEnabled());
}

TEST_F(DmEditorTest, CopyGivesTheSelectedBlocksWithTheirCurrentMetrics) {
  DmEditor& e = Load(ThreeChars);
  // /A is still selected from opening, so the selection is now /A and /C, with /B between them
  // untouched.
  e.SetSelected(2, true);
  host.inputs.push_back("9");
  e.SetWidth();  // both selected: the default is empty
  EXPECT_EQ(host.defaults.back(), "");
  // The copied text is not quoted as the file is, and each block ends with a line break. It shows
  // the new width 9 beside each character's own sidebearing.
  EXPECT_EQ(e.Copy(), "/A,1,9\r\n  @@\r\n@  @\r\n/C,2,9\r\n@\r\n");
  const std::string cut = e.Cut();
  EXPECT_EQ(cut, "/A,1,9\r\n  @@\r\n@  @\r\n/C,2,9\r\n@\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"/B"});
}

TEST_F(DmEditorTest, PastingTwoBlocksWhileTheThirdIsCurrentInsertsThemThirdAndFourth) {
  DmEditor& e = Load(ThreeChars + std::string("\"/D\"\r\n"));
  e.SelectOnly(2);
  const int before = e.Changed();
  // Quoted and unquoted blocks may be mixed. A row that begins with a blank and a bracket is still
  // a row of dots and does not start a section.
  e.Paste("\"/X,1,2\"\r\n\"@\"\r\n/Y\r\n [row\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"/A", "/B", "/X", "/Y", "/C", "/D"}));
  EXPECT_EQ(SelectedIndices(), (std::vector<int>{2, 3}));
  EXPECT_EQ(e.Current(), 2);
  EXPECT_EQ(e.Char(2).Block, "/X,1,2\r\n@");
  EXPECT_DOUBLE_EQ(e.Char(2).Width, 2);
  EXPECT_EQ(e.Char(3).Block, "/Y\r\n [row");
  EXPECT_EQ(e.Changed(), before + 2);

  // What Copy gives pastes back as it was.
  DmEditor& empty = Load("");
  empty.Paste("/Q,,3\r\n@ @\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"/Q"});
  EXPECT_EQ(empty.Current(), 0);
  EXPECT_EQ(empty.Copy(), "/Q,,3\r\n@ @\r\n");
  empty.Paste("no block here");
  // Text without a block adds nothing and leaves the character already there alone.
  EXPECT_EQ(empty.Count(), 1);
}

TEST_F(DmEditorTest, NewAsksUntilTheNameFitsAndInsertsAtTheCurrentPosition) {
  DmEditor& e = Load(ThreeChars);
  e.SelectOnly(1);
  // "-" has no usable character and the 60 letters are too long, so the question comes back each
  // time. The last reply is stored as "/Ab1", without the blank and the hyphen.
  host.inputs = {std::string("-"), std::string(60, 'x'), std::string("A b-1")};
  e.NewCharacter();
  // After the name that was too long, the box offers it again in its normalized form; after "-"
  // nothing was left to offer.
  EXPECT_EQ(host.defaults, (std::vector<std::string>{"", "", "/" + std::string(60, 'x')}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"/A", "/Ab1", "/B", "/C"}));
  EXPECT_EQ(SelectedIndices(), std::vector<int>{1});
  EXPECT_EQ(e.Current(), 1);
  EXPECT_EQ(e.Char(1).Block, "/Ab1\r\n");
  EXPECT_EQ(e.Changed(), 1);
  EXPECT_TRUE(e.GridEnabled());
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[0].text, "Name of new character?");

  host.inputs = {std::string("")};
  e.NewCharacter();
  EXPECT_EQ(e.Count(), 4);
  // No scripted reply is left, which stands for Cancel. Like the empty reply before it, this adds
  // no character.
  e.NewCharacter();  // cancelled
  EXPECT_EQ(e.Count(), 4);
}

TEST_F(DmEditorTest, RenameStoresTheWorkingCharacterUnderTheNewName) {
  DmEditor& e = Load(ThreeChars);
  e.GridKey(DmKey::Space, {});
  host.inputs = {std::string("+"), std::string("Aacute")};
  e.RenameCharacter();
  // "+" leaves no usable name, so the box comes back with the old name as its default.
  EXPECT_EQ(host.defaults, (std::vector<std::string>{"/A", "/A"}));
  EXPECT_EQ(host.messages[0].text, "New name of character?");
  EXPECT_EQ(e.Name(0), "/Aacute");
  // Renaming also stores the edit made with Space, so the dots and the name change together and
  // count as one change.
  EXPECT_EQ(e.Char(0).Block, "/Aacute,1,5\r\n@ @@\r\n@  @");
  EXPECT_EQ(e.Status(), "/Aacute");
  EXPECT_EQ(e.Changed(), 1);
  host.inputs = {std::string("")};
  e.RenameCharacter();
  EXPECT_EQ(e.Name(0), "/Aacute");
}

TEST_F(DmEditorTest, SetWidthAndSidebearingAskWithTheirTitlesAndClamp) {
  DmEditor& e = Load(ThreeChars);
  host.inputs = {std::string("250")};
  e.SetWidth();
  EXPECT_EQ(host.messages.back().text, "Width of character? (autodetected if 0)");
  EXPECT_EQ(host.messages.back().title, "Set advance width");
  EXPECT_EQ(host.defaults.back(), "5");
  // 200 is the largest width.
  EXPECT_DOUBLE_EQ(e.Char(0).Width, 200);
  EXPECT_DOUBLE_EQ(e.WorkingWidth(), 200);
  host.inputs = {std::string("abc")};
  e.SetSidebearing();
  EXPECT_EQ(host.messages.back().text, "Left sidebearing of character?");
  EXPECT_EQ(host.messages.back().title, "Set left sidebearing");
  EXPECT_EQ(host.defaults.back(), "1");
  // Text that is not a number counts as 0, and a negative sidebearing is raised to 0. As in the
  // baseline, decimals past the third are cut.
  EXPECT_DOUBLE_EQ(e.Char(0).Sidebearing, 0);
  host.inputs = {std::string("-3")};
  e.SetSidebearing();
  EXPECT_DOUBLE_EQ(e.Char(0).Sidebearing, 0);
  host.inputs = {std::string("1.23456")};
  e.SetSidebearing();
  EXPECT_DOUBLE_EQ(e.Char(0).Sidebearing, 1.234);
  // Every accepted reply counts, even the -3 that left the value at 0; the empty reply below does
  // not.
  EXPECT_EQ(e.Changed(), 4);
  host.inputs = {std::string("")};
  e.SetWidth();
  EXPECT_EQ(e.Changed(), 4);
  ASSERT_TRUE(e.Save());
  EXPECT_NE(dir.Read("FONT.DMF").find("\"/A,1.234,200\""), std::string::npos);
}

TEST_F(DmEditorTest, TheCommandsOnTheSelectedCharactersKeepTheirOwnMetrics) {
  DmEditor& e = Load(ThreeChars);
  e.SetSelected(1, true);
  e.ApplyToSelected(DmOperation::MirrorHorizontal);  // 4 columns
  // The mirror turns the grid's 4 columns and not the dots' own width: "  @@" becomes "@@" with
  // its trailing blanks cut, and the "@@@" of /B moves one column to the right.
  EXPECT_EQ(e.Char(0).Block, "/A,1,5\r\n@@\r\n@  @");
  EXPECT_EQ(e.Char(1).Block, "/B,,6\r\n @@@");
  EXPECT_EQ(e.Char(2).Block, "/C,2,7\r\n@");
  // Two characters were altered, but one command counts as one change, unlike a deletion.
  EXPECT_EQ(e.Changed(), 1);
  EXPECT_EQ(GridRow(0), "@@  ");
  e.ApplyToSelected(DmOperation::Clear);
  EXPECT_EQ(e.Char(0).Block, "/A,1,5");
  EXPECT_EQ(e.Changed(), 2);
  // Nothing selected: nothing happens.
  e.SetSelected(0, false);
  e.SetSelected(1, false);
  e.ApplyToSelected(DmOperation::Invert);
  EXPECT_EQ(e.Changed(), 2);
}

TEST_F(DmEditorTest, TypingACharacterSelectsTheEntryOfItsName) {
  DmEditor& e = Load("/A\r\n@\r\n/B\r\n@\r\n/exclam\r\n@\r\n/adieresis\r\n@\r\n");
  e.SelectOnly(1);
  // The character's code is turned into its glyph name, 'A' into /A and '!' into /exclam, and that
  // entry becomes the sole selection.
  e.TypeCharacter('A');  // also the first entry
  EXPECT_EQ(e.Current(), 0);
  EXPECT_EQ(SelectedIndices(), std::vector<int>{0});
  EXPECT_EQ(e.Status(), "Char #65");
  e.TypeCharacter('!');
  EXPECT_EQ(e.Current(), 2);
  EXPECT_EQ(e.Status(), "Char #33");
  e.TypeCharacter(0xE4);
  EXPECT_EQ(e.Current(), 3);
  // A character without an entry, or a code such as 300 beyond one byte, leaves the selection and
  // the status line alone.
  e.TypeCharacter('Z');  // no such entry
  e.TypeCharacter(' ');
  e.TypeCharacter(300);
  EXPECT_EQ(e.Current(), 3);
  EXPECT_EQ(e.Status(), "Char #228");
}

TEST_F(DmEditorTest, TheSavePromptSavesDiscardsOrCancels) {
  DmEditor& e = Load(ThreeChars);
  EXPECT_TRUE(e.ConfirmDiscard());  // unchanged: no question
  EXPECT_TRUE(host.messages.empty());

  e.SelectOnly(2);
  e.DeleteSelected();
  host.answers = {answer::Cancel};
  EXPECT_FALSE(e.ConfirmDiscard());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "FONT.DMF was changed.\n\nSave current changes?");
  EXPECT_EQ(host.messages[0].title, "Dot matrix font file changed");
  EXPECT_EQ(host.messages[0].style, mb::YesNoCancel | mb::IconQuestion);
  // No lets the caller go on but neither writes the file nor resets the changes, which is why the
  // Yes below still has something to save.
  host.answers = {answer::No};
  EXPECT_TRUE(e.ConfirmDiscard());
  EXPECT_EQ(dir.Read("FONT.DMF"), ThreeChars);
  host.answers = {answer::Yes};
  EXPECT_TRUE(e.ConfirmDiscard());
  EXPECT_EQ(e.Changed(), 0);
  EXPECT_EQ(dir.Read("FONT.DMF").find("/C"), std::string::npos);
}

TEST_F(DmEditorTest, AFailedSaveInThePromptCountsAsCancel) {
  // The folder does not exist, so opening finds no file and saving cannot create one.
  DmEditor e(dir.File("missing/FONT.DMF"), host);
  e.Open();
  host.inputs = {std::string("N")};
  e.NewCharacter();
  host.answers = {answer::Yes};
  // The user agreed to save, but nothing was written. The false result keeps the caller from
  // closing the window and losing the new character.
  EXPECT_FALSE(e.ConfirmDiscard());
  EXPECT_EQ(host.MessageTexts().back(), "Error saving file " + dir.File("missing/FONT.DMF"));
  EXPECT_EQ(e.Changed(), 1);
}

TEST_F(DmEditorTest, ReopenAsksFirstAndReadsTheFileAgain) {
  DmEditor& e = Load(ThreeChars);
  e.SelectOnly(0);
  e.DeleteSelected();
  host.answers = {answer::Cancel};
  // Cancel leaves the editor as it is, with two characters; after No the file is read again and
  // the deleted /A returns.
  EXPECT_FALSE(e.Reopen());
  EXPECT_EQ(e.Count(), 2);
  host.answers = {answer::No};
  EXPECT_TRUE(e.Reopen());
  EXPECT_EQ(Names(), (std::vector<std::string>{"/A", "/B", "/C"}));
  EXPECT_EQ(e.Changed(), 0);
}

TEST(DmEditorHelpers, NormalizeNameKeepsLettersDigitsAndPoints) {
  EXPECT_EQ(NormalizeName("A b-1"), "/Ab1");
  EXPECT_EQ(NormalizeName("/uni00E4.alt"), "/uni00E4.alt");
  // When nothing usable remains the result is the bare slash, which the New and Rename boxes treat
  // as no name.
  EXPECT_EQ(NormalizeName("\xe4-_"), "/");
}

TEST(DmEditorHelpers, CellsAreAtLeastFourPixels) {
  // The space left is divided by the number of cells and rounded down: (500 - 100 - 10) / 12 = 32.
  // In the next case nothing is left and the minimum of 4 applies. A count of 0 is treated as 1,
  // which gives 390.
  EXPECT_EQ(DmCellPixels(500, 100, 10, 12), 32);
  EXPECT_EQ(DmCellPixels(100, 90, 10, 12), 4);
  EXPECT_EQ(DmCellPixels(500, 100, 10, 0), 390);
}

}  // namespace
}  // namespace vorn
