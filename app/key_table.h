// The listing's keyboard map: every KeyCombination the listing acts on and
// the command it runs. Commands that also have a menu entry use the entry's
// id ("edit.delete"), so a key and its menu entry can never disagree.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

struct ListingKey {
  int Value;                 // ShiftState x 256 + virtual-key code
  std::string_view Command;  // command id
  int Argument = 0;          // what the command needs beyond its id (see below)
};

// Command ids of the keys that have no menu entry. Their Argument:
//   cursor.wordBack / cursor.wordForward   1 extends the selection
//   edit.nudgeNumber                       steps of NudgeDistance (+-1, +-10)
//   edit.nudgeNumberByUnit                 font units (+-1)
//   edit.nudgeAccentX / edit.nudgeAccentY  steps of NudgeDistance (+-1, +-10)
//   mm.showMaster                          the master, 1 to 9
//   accent.next                            the letter's character code (o, O, u, U)
namespace listing_command {
inline constexpr std::string_view Enter = "listing.enter";  // Tab, Enter
inline constexpr std::string_view Escape = "listing.escape";
inline constexpr std::string_view Redraw = "listing.redraw";  // Space
inline constexpr std::string_view WordBack = "cursor.wordBack";
inline constexpr std::string_view WordForward = "cursor.wordForward";
inline constexpr std::string_view NudgeNumber = "edit.nudgeNumber";
inline constexpr std::string_view NudgeNumberByUnit = "edit.nudgeNumberByUnit";
inline constexpr std::string_view FindCharName = "edit.findCharName";
inline constexpr std::string_view FindCharNameNext = "edit.findCharNameNext";
inline constexpr std::string_view FindCharNamePrevious = "edit.findCharNamePrevious";
inline constexpr std::string_view ZoomToChar = "view.zoomToChar";
inline constexpr std::string_view FontNameLine = "listing.fontNameLine";        // F5
inline constexpr std::string_view EncodingLine = "listing.encodingLine";        // F6
inline constexpr std::string_view SubrsLine = "listing.subrsLine";              // F7
inline constexpr std::string_view CharStringsLine = "listing.charStringsLine";  // F8
inline constexpr std::string_view PreviousLine = "listing.previousLine";        // F9
inline constexpr std::string_view CharBoundingBox = "view.charBoundingBox";
inline constexpr std::string_view RenameWithEncoding = "edit.renameWithEncoding";
inline constexpr std::string_view CopyAppend = "edit.copyAppend";
inline constexpr std::string_view NudgeAccentX = "edit.nudgeAccentX";
inline constexpr std::string_view NudgeAccentY = "edit.nudgeAccentY";
inline constexpr std::string_view ReadWeightVector = "mm.readWeightVector";
inline constexpr std::string_view ShowMaster = "mm.showMaster";
inline constexpr std::string_view JumpToSubr = "code.jumpToSubr";
inline constexpr std::string_view ExpoundCall = "code.expoundCall";
inline constexpr std::string_view Rebind = "code.rebind";
inline constexpr std::string_view NextAccent = "accent.next";
inline constexpr std::string_view MakeHungarumlaut = "accent.makeHungarumlaut";
}  // namespace listing_command

// The shifted variants step by this factor (the kern pair list uses it too).
inline constexpr int LargeStepFactor = 10;

// The whole table, in the order of the program's key list.
const std::vector<ListingKey>& ListingKeyTable();
// The entry for a key combination; nullopt for keys the listing leaves to
// the list itself (arrows up and down, page keys, ...).
std::optional<ListingKey> FindListingKey(int keyCombination);

// The kern pair list's keys in the metrics editor: Alt+Left / Alt+Right nudge
// the selected amount (Argument: steps of NudgeDistance, ten with Shift),
// Enter edits the pair, Esc returns to the font editor, Ctrl+Space toggles
// the fill; the clipboard keys are the listing's.
namespace kern_command {
inline constexpr std::string_view Nudge = "kern.nudge";
inline constexpr std::string_view Edit = "metrics.editKernPair";
}  // namespace kern_command
const std::vector<ListingKey>& KernListKeyTable();
std::optional<ListingKey> FindKernListKey(int keyCombination);

// A typed character that selects the charstring the encoding assigns to its
// code: 33 and above; blanks and control characters are ignored.
constexpr bool SelectsByCharacter(int code) { return code >= 33 && code <= 255; }

// The code box's own keys: Enter applies or redisplays, Esc discards, and
// Alt+S subroutinizes.
inline constexpr int CodeBoxSubroutinizeKey = 1107;
// The code box's Alt keys of the code transformations, which work on its
// text and caret: Alt+J, Alt+S, Alt+X, Alt+Z; nullopt for other keys.
std::optional<std::string_view> CodeBoxCommand(int keyCombination);

}  // namespace vorn
