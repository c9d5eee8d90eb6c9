/*
 * Maps a key press, packed into one number as shift state x 256 + virtual-key code, to a command
 * name and, for the two list tables, a small argument. The listing, the kern pair list and the
 * code box each have their own bindings, and no lookup falls back to another's, so one key can
 * mean different things in each. The tables are only read once built, and nothing here runs a
 * command: the caller gets the match, or nullopt for an unbound key.
 */
#include "app/key_table.h"

#include <algorithm>

#include "app/key_combination.h"

namespace vorn {

namespace {

namespace lc = listing_command;
using shift_state::Alt;
using shift_state::Ctrl;
using shift_state::Shift;

// The shift states are bits and may be joined: Ctrl | Shift with Insert gives 3 x 256 + 45 = 813.
constexpr int Key(int shift, int virtualKey) { return KeyCombination(shift, virtualKey); }
// Takes capitals only: 'J' gives 74, but 'a' would give 97, which is pad 1.
constexpr int Letter(char c) { return vk::LetterA + (c - 'A'); }
constexpr int Digit(int d) { return vk::Digit0 + d; }

// The lookup takes the first row that matches, so a second row for the same combination would
// never be reached.
std::vector<ListingKey> BuildTable() {
  // The third value is the command's argument: its sign gives the direction, and Shift swaps the
  // step of 1 for LargeStepFactor. Add and Subtract are the pad keys (107, 109); the main row's
  // plus and minus (187, 189) match no row.
  std::vector<ListingKey> t = {
      {Key(0, vk::Tab), lc::Enter},
      {Key(0, vk::Return), lc::Enter},
      {Key(0, vk::Escape), lc::Escape},
      {Key(0, vk::Space), lc::Redraw},
      {Key(0, vk::Left), lc::WordBack},
      {Key(0, vk::Right), lc::WordForward},
      {Key(Shift, vk::Left), lc::WordBack, 1},
      {Key(Shift, vk::Right), lc::WordForward, 1},
      {Key(0, vk::Add), lc::NudgeNumber, 1},
      {Key(0, vk::Subtract), lc::NudgeNumber, -1},
      {Key(Shift, vk::Add), lc::NudgeNumber, LargeStepFactor},
      {Key(Shift, vk::Subtract), lc::NudgeNumber, -LargeStepFactor},
      {Key(Alt, vk::Add), lc::NudgeNumberByUnit, 1},
      {Key(Alt, vk::Subtract), lc::NudgeNumberByUnit, -1},
      {Key(0, vk::Divide), lc::FindCharName},
      {Key(Shift, vk::Divide), lc::FindCharNameNext},
      {Key(Ctrl, vk::Divide), lc::FindCharNamePrevious},
      {Key(0, vk::F1 + 3), "view.zoomOut"},
      {Key(Ctrl, vk::Subtract), "view.zoomOut"},
      {Key(Ctrl, vk::Add), "view.zoomIn"},
      {Key(Ctrl, Digit(0)), lc::ZoomToChar},
      {Key(0, vk::F1 + 4), lc::FontNameLine},
      {Key(0, vk::F1 + 5), lc::EncodingLine},
      {Key(0, vk::F1 + 6), lc::SubrsLine},
      {Key(0, vk::F1 + 7), lc::CharStringsLine},
      {Key(0, vk::F1 + 8), lc::PreviousLine},
      {Key(Shift, vk::F1 + 4), lc::CharBoundingBox},
      {Key(Shift, vk::F1 + 5), "edit.rename"},
      {Key(Ctrl, vk::F1 + 5), lc::RenameWithEncoding},
      {Key(Shift, vk::Insert), "edit.paste"},
      {Key(Shift, vk::Delete), "edit.cut"},
      {Key(Ctrl, vk::Insert), "edit.copy"},
      {Key(Ctrl | Shift, vk::Insert), lc::CopyAppend},
      {Key(Ctrl, vk::Delete), "edit.delete"},
      {Key(Ctrl, vk::Space), "view.CharStrFilled"},
      {Key(Alt, vk::Left), lc::NudgeAccentX, -1},
      {Key(Alt, vk::Up), lc::NudgeAccentY, 1},
      {Key(Alt, vk::Right), lc::NudgeAccentX, 1},
      {Key(Alt, vk::Down), lc::NudgeAccentY, -1},
      {Key(Alt | Shift, vk::Left), lc::NudgeAccentX, -LargeStepFactor},
      {Key(Alt | Shift, vk::Up), lc::NudgeAccentY, LargeStepFactor},
      {Key(Alt | Shift, vk::Right), lc::NudgeAccentX, LargeStepFactor},
      {Key(Alt | Shift, vk::Down), lc::NudgeAccentY, -LargeStepFactor},
      {Key(Alt, vk::Insert), "edit.insertTextLine"},
      {Key(Alt, Digit(0)), lc::ReadWeightVector},
      {Key(Alt, vk::OemGrave), lc::ReadWeightVector},
  };
  // Alt+1 to Alt+9 (1073 to 1081) pass their digit on; Alt+0 is left out because it already has a
  // row above.
  for (int k = 1; k <= 9; ++k) t.push_back({Key(Alt, Digit(k)), lc::ShowMaster, k});
  // For NextAccent the argument is the base letter, its case following Shift: Alt+O (1103) carries
  // 'o', Alt+Shift+O (1359) carries 'O'.
  const ListingKey letters[] = {
      {Key(Alt, Letter('C')), "edit.expoundSubrs"},
      {Key(Alt, Letter('D')), "edit.decompose"},
      {Key(Alt, Letter('J')), lc::JumpToSubr},
      {Key(Alt, Letter('S')), "edit.subroutinize"},
      {Key(Alt, Letter('X')), lc::ExpoundCall},
      {Key(Alt, Letter('Z')), lc::Rebind},
      {Key(Alt, Letter('O')), lc::NextAccent, 'o'},
      {Key(Alt | Shift, Letter('O')), lc::NextAccent, 'O'},
      {Key(Alt, Letter('U')), lc::NextAccent, 'u'},
      {Key(Alt | Shift, Letter('U')), lc::NextAccent, 'U'},
      {Key(Alt, Letter('M')), lc::MakeHungarumlaut},
  };
  t.insert(t.end(), std::begin(letters), std::end(letters));
  return t;
}

}  // namespace

const std::vector<ListingKey>& ListingKeyTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ListingKey> table = BuildTable();
  return table;
}

// The whole number must match, modifiers included: Shift+Left (293) is found, Ctrl+Shift+Left
// (805) is not.
std::optional<ListingKey> FindListingKey(int keyCombination) {
  const auto& table = ListingKeyTable();
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const ListingKey& k) { return k.Value == keyCombination; });
  if (it == table.end()) return std::nullopt;
  return *it;
}

// Alt+Left and Alt+Right nudge here, where the listing's rows for the same keys move an accent.
// Tab has no row, so it yields nullopt.
const std::vector<ListingKey>& KernListKeyTable() {
  static const std::vector<ListingKey> table = {
      {Key(Alt, vk::Left), kern_command::Nudge, -1},
      {Key(Alt, vk::Right), kern_command::Nudge, 1},
      {Key(Alt | Shift, vk::Left), kern_command::Nudge, -LargeStepFactor},
      {Key(Alt | Shift, vk::Right), kern_command::Nudge, LargeStepFactor},
      {Key(0, vk::Return), kern_command::Edit},
      {Key(0, vk::Escape), lc::Escape},
      {Key(Ctrl, vk::Space), "view.CharStrFilled"},
      {Key(Shift, vk::Insert), "edit.paste"},
      {Key(Shift, vk::Delete), "edit.cut"},
      {Key(Ctrl, vk::Insert), "edit.copy"},
      {Key(Ctrl | Shift, vk::Insert), lc::CopyAppend},
      {Key(Ctrl, vk::Delete), "edit.delete"},
  };
  return table;
}

std::optional<ListingKey> FindKernListKey(int keyCombination) {
  const auto& table = KernListKeyTable();
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const ListingKey& k) { return k.Value == keyCombination; });
  if (it == table.end()) return std::nullopt;
  return *it;
}

// Returns the name alone, as none of these commands needs an argument.
std::optional<std::string_view> CodeBoxCommand(int keyCombination) {
  static constexpr std::pair<int, std::string_view> keys[] = {
      {Key(Alt, Letter('J')), listing_command::JumpToSubr},
      {CodeBoxSubroutinizeKey, "edit.subroutinize"},
      {Key(Alt, Letter('X')), listing_command::ExpoundCall},
      {Key(Alt, Letter('Z')), listing_command::Rebind},
  };
  for (const auto& [key, command] : keys)
    if (key == keyCombination) return command;
  return std::nullopt;
}

}  // namespace vorn
