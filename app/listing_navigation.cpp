/*
 * Lookups behind the navigation and character keys: each takes the font or a text and returns a
 * line, a caret position or a set of flags, and leaves moving the selection to the caller. Nothing
 * is changed or remembered here. Lines found by name must be above 0 and be charstring lines
 * before they are returned.
 */
#include "app/listing_navigation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "core/font_model.h"

namespace vorn {

namespace {

bool InListing(const FontModel& font, int line) { return line >= 0 && line < font.LineCount(); }

}  // namespace

std::optional<ListingJump> JumpFor(const FontModel& font, std::string_view command) {
  namespace lc = listing_command;
  if (font.LineCount() == 0) return std::nullopt;
  // A command with no branch below leaves -1 here, which InListing rejects, so unknown commands
  // end as nullopt too.
  int line = -1;
  int top = -1;
  if (command == lc::FontNameLine) {
    line = font.FontNameLine;
    top = 0;
  } else if (command == lc::EncodingLine) {
    line = font.EncodingLine;
    top = 0;
  } else if (command == lc::SubrsLine || command == lc::CharStringsLine) {
    line = command == lc::SubrsLine ? font.SubrsLine : font.CharStringsLine;
    top = std::max(0, line - (JumpVisibleRow - 1));
  } else if (command == lc::PreviousLine) {
    line = font.ReturnLine;
  }
  if (!InListing(font, line)) return std::nullopt;
  return ListingJump{line, top};
}

int CharStringLineForCode(const FontModel& font, int code) {
  // The code indexes EncodingVector directly, so this check has to come first.
  if (code < 0 || code > 255) return -1;
  const int line = font.FindCharStringLine(font.EncodingVector[static_cast<std::size_t>(code)]);
  return line > 0 && font.IsCharStringLine(line) ? line : -1;
}

std::string_view CharNumberPrefix() { return "Char #"; }

int PreviousWordStart(std::string_view text, int caret) {
  int i = std::clamp(caret, 0, static_cast<int>(text.size()));
  // Back over the blanks before the caret, then to the start of that word.
  while (i > 0 && text[static_cast<std::size_t>(i - 1)] == ' ') --i;
  // Steps onto the last letter of the word before. In "12 34 rmoveto", caret 3 goes back over the
  // blank and ends at 0; caret 4, inside "34", ends at 3, the start of its own word.
  if (i > 0) --i;
  while (i > 0 && text[static_cast<std::size_t>(i)] == ' ') --i;
  while (i > 0 && text[static_cast<std::size_t>(i - 1)] != ' ') --i;
  return i;
}

int NextWordStart(std::string_view text, int caret) {
  const int size = static_cast<int>(text.size());
  int i = std::clamp(caret, 0, size);
  while (i < size && text[static_cast<std::size_t>(i)] != ' ') ++i;
  while (i < size && text[static_cast<std::size_t>(i)] == ' ') ++i;
  // Past the last word the caret stays on it.
  if (i >= size) {
    int last = size;
    while (last > 0 && text[static_cast<std::size_t>(last - 1)] == ' ') --last;
    while (last > 0 && text[static_cast<std::size_t>(last - 1)] != ' ') --last;
    // In "12 34 " a caret at 4 stays at 4, as no word follows. The outer max lifts a negative
    // caret to the last word's start.
    return std::max(std::min(caret, size), last);
  }
  return i;
}

int NextAccentLine(const FontModel& font, char letter, int currentLine) {
  std::vector<std::string_view> accents;
  if (letter == 'o' || letter == 'O') accents = {"hungarumlaut", "tilde", "circumflex"};
  if (letter == 'u' || letter == 'U') accents = {"hungarumlaut", "circumflex"};
  std::vector<int> lines;
  // The lines are gathered in the order of the accent names, not of the listing, and missing
  // charstrings are skipped. Other letters have no accents and give -1.
  for (std::string_view accent : accents) {
    const int line = font.FindCharStringLine("/" + std::string(1, letter) + std::string(accent));
    if (line > 0 && font.IsCharStringLine(line)) lines.push_back(line);
  }
  if (lines.empty()) return -1;
  const auto at = std::find(lines.begin(), lines.end(), currentLine);
  if (at == lines.end() || at + 1 == lines.end()) return lines.front();
  return *(at + 1);
}

PopupState PopupStateFor(const FontModel& font, int line, bool seacComposite) {
  PopupState s;
  const bool header = line >= 1 && line <= font.SubrsLine;
  // The line directly after the last charstring is not yet trailer: with LastCharStringLine 200,
  // the trailer starts at 202.
  const bool trailer = line >= font.LastCharStringLine + 2;
  s.InsertTextLine = header || trailer;
  s.Rename = !s.InsertTextLine;
  const bool subr = font.IsSubrLine(line);
  const bool charString = font.IsCharStringLine(line);
  // A seac composite offers Decompose in place of these two entries; for a subroutine line
  // seacComposite makes no difference.
  s.CopyUnbound = subr || (charString && !seacComposite);
  s.ExpoundSubrs = s.CopyUnbound;
  s.Decompose = charString && seacComposite;
  return s;
}

}  // namespace vorn
