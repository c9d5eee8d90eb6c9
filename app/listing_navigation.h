// Where the listing's navigation keys go, the character keys' charstring,
// the code cursor's word steps and the pop-up menu's rules for a line.
#pragma once

#include <optional>
#include <string_view>

namespace vorn {

class FontModel;

// A line to select and, when TopRow is not -1, the first visible row.
struct ListingJump {
  int Line = -1;
  int TopRow = -1;
  friend bool operator==(const ListingJump&, const ListingJump&) = default;
};

// F7 and F8 scroll so that their line is the 19th visible one.
inline constexpr int JumpVisibleRow = 19;

// F5 to F9 by their command ids (listing_command::FontNameLine ...);
// nullopt when the font has no such line (or the previous line is gone).
std::optional<ListingJump> JumpFor(const FontModel& font, std::string_view command);

// The charstring line the encoding assigns to a character code; -1 when
// the code's name is no charstring of the font.
int CharStringLineForCode(const FontModel& font, int code);

// The status text after a character key: "Char #" and the code.
std::string_view CharNumberPrefix();

// The code cursor's steps through a command text (words each followed by
// one blank): the start of the word before / after the one at caret.
int PreviousWordStart(std::string_view text, int caret);
int NextWordStart(std::string_view text, int caret);

// Alt+O, Alt+Shift+O, Alt+U, Alt+Shift+U: the next existing charstring
// among the letter followed by its accents ("hungarumlaut", "tilde",
// "circumflex" for o and O; "hungarumlaut", "circumflex" for u and U),
// after the selected one, wrapping round; -1 when none exists.
int NextAccentLine(const FontModel& font, char letter, int currentLine);

// Which pop-up entries a line enables (the others always are).
struct PopupState {
  bool InsertTextLine = false;
  bool Rename = false;
  bool CopyUnbound = false;
  bool ExpoundSubrs = false;
  bool Decompose = false;
  friend bool operator==(const PopupState&, const PopupState&) = default;
};
// seacComposite: the line's charstring is shown as a seac composite.
PopupState PopupStateFor(const FontModel& font, int line, bool seacComposite);

}  // namespace vorn
