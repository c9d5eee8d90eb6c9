// The code transformations of the shown charstring or subroutine: calls
// expanded into self-contained code and bound again, one call expanded, a
// jump to the called subroutine, a selection made a subroutine, and a seac
// composite decomposed into plain outline code. Except for subroutinizing
// (and the subroutines the hint blocks may add), none changes the font: the
// text goes into the code box, where "&Change" applies it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_model.h"

namespace vorn {

class Host;
struct EditContext;

// ExpandCalls' modes.
enum class ExpandMode : int {
  Expound = 0,      // "&Expound subrs": hint blocks resolved, into the code box
  CopyUnbound = 1,  // "Copy un&bound": an unbound record on the clipboard
  Rebind = 2,       // Alt+Z: resolved and bound again
};

// A body with every call expanded, as command text: return and endchar
// words removed, hint replacements as newhints ... endhints blocks.
struct ExpandedBody {
  std::string Text;
  bool EndsEndcharReturn = false;      // the expansion ended with endchar return
  bool EndcharAfterLastReturn = false;  // its last endchar follows its last return
};
// nullopt when the conversion failed (its message has been shown).
std::optional<ExpandedBody> ExpandBody(const FontModel& font, Host& host, std::string_view body);

// The expanded text of a subroutine or charstring line with its suffix
// (" endchar"; a subroutine's " return", after " endchar" when its expansion
// ended so); hint blocks kept. nullopt for other lines and failed expansions.
std::optional<std::string> ExpandedLineText(const FontModel& font, Host& host, int line);

// What ExpandCalls makes for a line: the code box text (modes 0 and 2) or
// the clipboard record (mode 1). Resolving the hint blocks may add
// subroutines; LineChanges says how the listing moved.
struct ExpandResult {
  std::string Text;
  std::vector<ListingChange> LineChanges;
};
std::optional<ExpandResult> ExpandCalls(FontModel& font, Host& host, int line, ExpandMode mode);

// The hint blocks resolved (subroutines added where needed) and the code
// bound to the font's subroutines: what a pasted unbound record compiles.
// nullopt when a block has no endhints or the text does not encode (the
// message has been shown).
std::optional<std::string> ResolveAndBind(FontModel& font, Host& host, std::string_view text,
                                          std::vector<ListingChange>* lineChanges = nullptr);

// Decompose's code text for charstring ordinal `index`: the composite's
// hsbw, the base's and the accent's code, the accent moved into place.
// nullopt when the charstring is no seac composite or a part is missing
// (beeps and messages as the command gives them).
struct DecomposeResult {
  std::string Text;   // the code box text (hint blocks resolved)
  std::string Body;   // its encoding, for the preview
  std::vector<ListingChange> LineChanges;
};
std::optional<DecomposeResult> DecomposeCharString(FontModel& font, Host& host, int index);

// --- the commands on the window ----------------------------------------------------
void ExpandCallsCommand(EditContext& ctx, ExpandMode mode);
void ExpandOneCallCommand(EditContext& ctx);
void JumpToSubrCommand(EditContext& ctx);
void SubroutinizeCommand(EditContext& ctx);
void DecomposeCommand(EditContext& ctx);

}  // namespace vorn
