/*
 * Finds text in the listing or the kern pair list, and charstrings by name. Listing lines are
 * searched in the form LineSearchText builds, and its prefix converts between a place in that form
 * and one in the code box. A listing hit is remembered in EditState, so a repeat goes on from the
 * current line, the code box selection and that hit. The searches do not wrap around at the ends.
 */
#include "app/find_text.h"

#include <algorithm>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "core/app_title.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"

namespace vorn {

namespace {

// Lines searched between two progress texts.
constexpr int kProgressStep = 256;

std::string DirectionText(FindDirection direction) {
  return std::string(app_msg::DirectionOpen) +
         std::string(direction == FindDirection::Forwards ? app_msg::Forwards : app_msg::Backwards) +
         std::string(app_msg::DirectionClose);
}

void ShowProgress(EditContext& ctx, int done, int total) {
  // The 64-bit factor keeps the product from overflowing an int. 255 of 1000 lines shows 25, the
  // fraction being cut off; an empty total counts as finished.
  const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 100;
  ctx.Ui.SetStatus(std::string(app_msg::Searching) + std::to_string(percent) + "%");
}

// Selects the hit's line and, in the code box, the found text.
void ShowHit(EditContext& ctx, int line, std::size_t pos, std::size_t prefix, const std::string& text) {
  // The line is selected before the code box is read, so that the box holds this line's code.
  ctx.View.SelectLine(line);
  const std::string code = ctx.View.CodeText();
  if (pos >= prefix) {
    // With a prefix of 4, a hit at 10 in the search text lies at 6 in the code box. Hits before
    // the prefix lie in the line's name and only clear the selection at the end.
    const std::size_t expected = pos - prefix;
    if (code.compare(expected, text.size(), text) == 0) {
      ctx.View.SelectCodeText(static_cast<int>(expected), static_cast<int>(text.size()));
      return;
    }
    // The code box shows the code in another form (subroutines expanded).
    const auto found = code.find(text);
    if (found != std::string::npos) {
      ctx.View.SelectCodeText(static_cast<int>(found), static_cast<int>(text.size()));
      return;
    }
  }
  ctx.View.SelectCodeText(0, 0);
}

// Searches the listing from start in the direction; within the start line
// only from (forwards) or before (backwards) the given position. Returns
// whether it found the text.
bool SearchListing(EditContext& ctx, const std::string& text, int start, std::size_t within, bool useWithin,
                   FindDirection direction) {
  const FontModel& font = ctx.Font;
  const int count = font.LineCount();
  const bool forwards = direction == FindDirection::Forwards;
  int done = 0;
  for (int line = start; forwards ? line < count : line >= 0; line += forwards ? 1 : -1) {
    if (++done % kProgressStep == 0) ShowProgress(ctx, forwards ? line : count - line, count);
    std::size_t prefix = 0;
    const std::string searched = LineSearchText(font, line, &prefix);
    std::size_t pos = std::string::npos;
    if (forwards) {
      // Only the start line is searched from within; later lines are searched from 0. A position
      // past the end of the text simply finds nothing.
      pos = searched.find(text, line == start && useWithin ? within : 0);
    } else if (line != start || !useWithin) {
      pos = searched.rfind(text);
    } else if (within > 0) {
      // rfind's limit is the last permitted start, so within 7 finds hits starting at 6 or lower.
      // With within 0 nothing can lie before, and the search moves to the previous line.
      pos = searched.rfind(text, within - 1);
    }
    if (pos == std::string::npos) continue;
    ctx.Ui.SetStatus("");
    ctx.State.FindHitLine = line;
    ctx.State.FindHitPos = pos;
    ShowHit(ctx, line, pos, prefix, text);
    return true;
  }
  return false;
}

bool SearchKernPairs(EditContext& ctx, const std::string& text, int start, FindDirection direction) {
  const KernPairItems* pairs = HeldKernPairs(ctx);
  if (!pairs) return false;
  const int count = static_cast<int>(pairs->size());
  const bool forwards = direction == FindDirection::Forwards;
  for (int i = start; forwards ? i < count : i >= 0; i += forwards ? 1 : -1) {
    // The start can lie outside the list. With nothing selected (-1), forwards begins at 0, while
    // backwards begins at -2 and ends at once.
    if (i < 0 || i >= count) continue;
    if ((*pairs)[static_cast<std::size_t>(i)].Text.find(text) == std::string::npos) continue;
    ctx.View.SelectKernPair(i);
    return true;
  }
  return false;
}

void Search(EditContext& ctx, bool first, FindDirection direction) {
  const std::string& text = ctx.State.FindText;
  bool found = false;
  if (ctx.View.ActiveList() == ClipList::KernPairs) {
    const int selected = ctx.View.SelectedKernPair();
    const int start = first ? 0 : direction == FindDirection::Forwards ? selected + 1 : selected - 1;
    found = SearchKernPairs(ctx, text, start, direction);
  } else if (first) {
    found = SearchListing(ctx, text, 0, 0, false, direction);
  } else {
    const FontModel& font = ctx.Font;
    // The inner max keeps the upper bound from falling below 0 for a font without lines, as
    // std::clamp needs ordered bounds.
    const int line = std::clamp(ctx.Listing.CurrentLine, 0, std::max(font.LineCount() - 1, 0));
    std::size_t prefix = 0;
    LineSearchText(font, line, &prefix);
    const auto selStart = static_cast<std::size_t>(std::max(ctx.View.CodeSelectionStart(), 0)) + prefix;
    const bool forwards = direction == FindDirection::Forwards;
    // A selection moves the forward start one past its beginning, so the same hit is not found
    // again. With prefix 4 and three characters selected at 6, forwards searches from 11 and
    // backwards accepts starts up to 9.
    std::size_t within = forwards ? selStart + (ctx.View.CodeSelectionLength() > 0 ? 1 : 0) : selStart;
    // A hit in the line's name selects nothing in the code box; the repeat
    // goes on from the hit itself.
    if (line == ctx.State.FindHitLine)
      within = forwards ? std::max(within, ctx.State.FindHitPos + 1) : std::min(within, ctx.State.FindHitPos);
    found = SearchListing(ctx, text, line, within, true, direction);
  }
  if (found) return;
  if (first)
    ctx.Ui.SetStatus(std::string(app_msg::StringQuote) + text + std::string(app_msg::QuoteNotFound));
  else
    ctx.Ui.SetStatus(std::string(app_msg::NoMoreOccurrences) + text + DirectionText(direction));
}

}  // namespace

std::string LineSearchText(const FontModel& font, int line, std::size_t* prefix) {
  if (line < 0 || line >= font.LineCount()) {
    if (prefix) *prefix = 0;
    return {};
  }
  // The blanks let a search text with blanks around it match a whole name: "/A" becomes " /A ",
  // which " /A " finds but " /AB " does not contain. For a charstring the prefix is then 4, where
  // its decoded code begins.
  std::string text = " " + font.LineText(line) + " ";
  if (prefix) *prefix = text.size();
  if (font.IsCharStringLine(line) || font.IsSubrLine(line)) {
    if (const std::string* body = font.BodyOfLine(line)) text += DecodeCharString(*body);
  } else if (prefix) {
    // The code box shows the line's text itself.
    *prefix = 1;
  }
  return text;
}

void FindCommand(EditContext& ctx) {
  ctx.Ui.SetStatus("");
  const std::optional<std::string> answer =
      ctx.Ui.InputBox(app_msg::FindWhat, std::string(AppTitle) + std::string(app_msg::TitleFind), ctx.State.FindText);
  // Cancel and an empty answer both keep the previous search text.
  if (!answer || answer->empty()) return;
  ctx.State.FindText = *answer;
  Search(ctx, true, FindDirection::Forwards);
}

void FindAgainCommand(EditContext& ctx, FindDirection direction) {
  // With no text yet the question is asked first, and that search runs forwards from the top
  // whatever the direction.
  if (ctx.State.FindText.empty()) {
    FindCommand(ctx);
    return;
  }
  Search(ctx, false, direction);
}

void FindCharName(EditContext& ctx, CharNameSearch how) {
  FontModel& font = ctx.Font;
  ctx.Ui.SetStatus("");
  if (how == CharNameSearch::Ask) {
    const std::string title =
        std::string(AppTitle) + std::string(app_msg::TitleFind) + " " + std::string(ClipTags[clip_tag::CharString]);
    const std::optional<std::string> answer = ctx.Ui.InputBox(app_msg::CharNameToFind, title, ctx.State.FindCharName);
    if (!answer || answer->empty()) return;
    // "A" is stored as "/A". It is matched as a part of the line, so "/AE" is a hit too.
    ctx.State.FindCharName = answer->front() == '/' ? *answer : "/" + *answer;
  }
  const std::string& text = ctx.State.FindCharName;
  // A lone "/" names nothing, and the text is still empty if Next or Previous comes before a first
  // question.
  if (text.size() < 2) return;
  const int first = font.CharStringsLine + 1;
  const int last = std::min(font.LastCharStringLine, font.LineCount() - 1);
  const bool backwards = how == CharNameSearch::Previous;
  int start = first;
  // From above the charstrings Next begins at the first of them, and from below Previous begins at
  // the last. A start already past the far end leaves the loop unentered and gives the not-found
  // message.
  if (how == CharNameSearch::Next) start = std::max(ctx.Listing.CurrentLine + 1, first);
  if (backwards) start = std::min(ctx.Listing.CurrentLine - 1, last);
  for (int line = start; backwards ? line >= first : line <= last; line += backwards ? -1 : 1) {
    if (font.LineText(line).find(text) == std::string::npos) continue;
    ctx.View.SelectLine(line);
    return;
  }
  ctx.Ui.SetStatus(std::string(app_msg::CharQuote) + text + std::string(app_msg::CharNotFound) +
                   std::string(backwards ? app_msg::Backwards : app_msg::Forwards) + std::string(app_msg::DirectionClose));
}

}  // namespace vorn
