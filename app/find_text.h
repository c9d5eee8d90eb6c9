// "&Find...", "Find &Next", "Find Pre&vious" over the listing (every line's
// text and every body's command text) or the kern pair list, and finding a
// charstring by name (pad /, Shift+pad /, Ctrl+pad /).
#pragma once

#include <string>

#include "app/edit_context.h"

namespace vorn {

enum class FindDirection { Forwards, Backwards };

// The text a line is searched in: " " + line + " " + command text for a
// subroutine or charstring, " " + line + " " for any other. prefix receives
// where the command text (the code box's text) starts in it.
std::string LineSearchText(const FontModel& font, int line, std::size_t* prefix = nullptr);

// Asks "Find what:" and searches from the first line forwards.
void FindCommand(EditContext& ctx);
// Repeats the last text from the selected line, within it after (before)
// the code box's selection; asks first when there is no text yet.
void FindAgainCommand(EditContext& ctx, FindDirection direction);

// Find a charstring by name: ask (pad /) or repeat.
enum class CharNameSearch { Ask, Next, Previous };
void FindCharName(EditContext& ctx, CharNameSearch how);

}  // namespace vorn
