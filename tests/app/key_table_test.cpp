// The listing's key table against the program's list of key combinations,
// written here in the list's own numbers.
#include "app/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {
namespace {

// One expected row: the combined key value, the command it runs and the number passed along.
// Modifiers are added to the key's own code, so Alt+2 is 50 + 1024 = 1074. Several values may
// share a command and differ only in the argument, as 1073, 1077 and 1081 do for mm.showMaster:
// value minus 1072 gives 1, 5 and 9.
struct KeyCase {
  int value;
  const char* command;
  int argument;
};

// Every row of the list, with the value it gives.
const KeyCase kCases[] = {
    {9, "listing.enter", 0},
    {13, "listing.enter", 0},
    {27, "listing.escape", 0},
    {32, "listing.redraw", 0},
    {37, "cursor.wordBack", 0},
    {39, "cursor.wordForward", 0},
    {293, "cursor.wordBack", 1},
    {295, "cursor.wordForward", 1},
    {107, "edit.nudgeNumber", 1},
    {109, "edit.nudgeNumber", -1},
    {363, "edit.nudgeNumber", 10},
    {365, "edit.nudgeNumber", -10},
    {1131, "edit.nudgeNumberByUnit", 1},
    {1133, "edit.nudgeNumberByUnit", -1},
    {111, "edit.findCharName", 0},
    {367, "edit.findCharNameNext", 0},
    {623, "edit.findCharNamePrevious", 0},
    {115, "view.zoomOut", 0},
    {621, "view.zoomOut", 0},
    {619, "view.zoomIn", 0},
    {560, "view.zoomToChar", 0},
    {116, "listing.fontNameLine", 0},
    {117, "listing.encodingLine", 0},
    {118, "listing.subrsLine", 0},
    {119, "listing.charStringsLine", 0},
    {120, "listing.previousLine", 0},
    {372, "view.charBoundingBox", 0},
    {373, "edit.rename", 0},
    {629, "edit.renameWithEncoding", 0},
    {301, "edit.paste", 0},
    {302, "edit.cut", 0},
    {557, "edit.copy", 0},
    {813, "edit.copyAppend", 0},
    {558, "edit.delete", 0},
    {544, "view.CharStrFilled", 0},
    {1061, "edit.nudgeAccentX", -1},
    {1062, "edit.nudgeAccentY", 1},
    {1063, "edit.nudgeAccentX", 1},
    {1064, "edit.nudgeAccentY", -1},
    {1317, "edit.nudgeAccentX", -10},
    {1318, "edit.nudgeAccentY", 10},
    {1319, "edit.nudgeAccentX", 10},
    {1320, "edit.nudgeAccentY", -10},
    {1069, "edit.insertTextLine", 0},
    {1072, "mm.readWeightVector", 0},
    {1216, "mm.readWeightVector", 0},
    {1073, "mm.showMaster", 1},
    {1077, "mm.showMaster", 5},
    {1081, "mm.showMaster", 9},
    {1091, "edit.expoundSubrs", 0},
    {1092, "edit.decompose", 0},
    {1098, "code.jumpToSubr", 0},
    {1107, "edit.subroutinize", 0},
    {1112, "code.expoundCall", 0},
    {1114, "code.rebind", 0},
    {1103, "accent.next", 'o'},
    {1359, "accent.next", 'O'},
    {1109, "accent.next", 'u'},
    {1365, "accent.next", 'U'},
    {1101, "accent.makeHungarumlaut", 0},
};

// Checks one direction, from the list to the table; the next test checks the other, so a changed
// binding needs its row in kCases changed too.
TEST(ListingKeyTable, EveryListedCombinationRunsItsCommand) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.value);
    const auto key = FindListingKey(c.value);
    // Stops the test before the lines below read an empty optional; the trace names the value that
    // was not found.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->Command, c.command);
    EXPECT_EQ(key->Argument, c.argument);
  }
}

// Each table entry must be in the list. Alt+2 to Alt+8 are added by range because kCases holds
// only samples of that run; 1077 is in both, which a set takes without harm.
TEST(ListingKeyTable, HoldsNothingBeyondTheList) {
  std::set<int> listed;
  for (const KeyCase& c : kCases) listed.insert(c.value);
  for (int k = 1074; k <= 1080; ++k) listed.insert(k);  // Alt+2 .. Alt+8
  for (const ListingKey& key : ListingKeyTable()) EXPECT_TRUE(listed.contains(key.Value)) << key.Value;
  // No value twice: one key, one command.
  std::set<int> seen;
  // insert reports false for a value already seen, so a second entry for one key fails here even
  // when both name the same command.
  for (const ListingKey& key : ListingKeyTable()) EXPECT_TRUE(seen.insert(key.Value).second) << key.Value;
}

// These values must find nothing, so that the list itself can go on using them for moving and
// selecting.
TEST(ListingKeyTable, LeavesTheListsOwnKeysAlone) {
  // Up, Down, Page Up/Down, Home, End, plain letters and digits, pad digits.
  for (int value : {38, 40, 33, 34, 36, 35, 65, 90, 48, 57, 96, 105, 112, 114, 1065 /* Alt+A */, 1070 /* Alt+Del */})
    EXPECT_FALSE(FindListingKey(value).has_value()) << value;
}

// The same value can mean something else in this list: 1061 nudges an accent in the listing but a
// kern pair here, and 13 edits the pair. The keys 32, 37 and 39, bound in the listing, have no
// entry here.
TEST(KernListKeyTable, NudgesEditsAndTheListingsClipboardKeys) {
  const struct {
    int value;
    std::string_view command;
    int argument;
  } cases[] = {
      {1061, kern_command::Nudge, -1},  {1063, kern_command::Nudge, 1},   {1317, kern_command::Nudge, -10},
      {1319, kern_command::Nudge, 10},  {13, "metrics.editKernPair", 0}, {27, listing_command::Escape, 0},
      {544, "view.CharStrFilled", 0},   {301, "edit.paste", 0},          {302, "edit.cut", 0},
      {557, "edit.copy", 0},            {813, "edit.copyAppend", 0},     {558, "edit.delete", 0},
  };
  for (const auto& c : cases) {
    const auto key = FindKernListKey(c.value);
    ASSERT_TRUE(key) << c.value;
    EXPECT_EQ(key->Command, c.command) << c.value;
    EXPECT_EQ(key->Argument, c.argument) << c.value;
  }
  // The twelve values above are distinct and each was found, so an equal size proves that the
  // table holds no other entry and no duplicate.
  EXPECT_EQ(KernListKeyTable().size(), std::size(cases));
  // The clipboard keys do what they do in the listing.
  for (int value : {301, 302, 557, 813, 558}) EXPECT_EQ(FindKernListKey(value)->Command, FindListingKey(value)->Command);
  // The list's own keys stay the list's.
  for (int value : {38, 40, 33, 34, 36, 35, 65, 32, 37, 39}) EXPECT_FALSE(FindKernListKey(value)) << value;
}

// The limit lies between 32 and 33: space and tab are keys with commands in the listing table,
// while 33 and above pick a character. The value 255 checks that codes beyond ASCII count as well.
TEST(ListingKeyTable, CharactersFrom33SelectByEncoding) {
  EXPECT_FALSE(SelectsByCharacter(32));
  EXPECT_FALSE(SelectsByCharacter(9));
  EXPECT_TRUE(SelectsByCharacter(33));
  EXPECT_TRUE(SelectsByCharacter('A'));
  EXPECT_TRUE(SelectsByCharacter(255));
}

}  // namespace
}  // namespace vorn
