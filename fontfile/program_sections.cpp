/*
 * Finds, by plain text tests on the listing lines, where the clear text and the encrypted part end
 * and which lines define the encoding, and checks the model's stored line numbers against its
 * counts. The result of FindEexecLine feeds the other checks: SectionsWritable turns its -1 into
 * false, and FindEncodingDefinition uses it as an upper bound. Nothing here changes the model.
 */
#include "fontfile/program_sections.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/font_model.h"
#include "core/text_util.h"
#include "fontfile/fontfile_limits.h"

namespace vorn {

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

int FindEexecLine(const FontModel& model) {
  for (int i = 0; i < model.LineCount(); ++i)
    if (EndsWith(text::TrimRight(model.LineText(i), text::BlanksAndTabs), "eexec")) return i;
  return -1;
}

int FindClosefileLine(const FontModel& model) {
  for (int i = model.LastCharStringLine + 1; i < model.LineCount(); ++i)
    if (model.LineText(i).find("closefile") != std::string::npos) return i;
  return -1;
}

bool SectionsWritable(const FontModel& model, int eexecLine) {
  const int lines = model.LineCount();
  if (eexecLine < 0 || model.SubrsLine <= eexecLine) return false;
  if (model.SubrCount < 0 || model.CharStringCount < 0) return false;
  if (model.LastSubrLine != model.SubrsLine + model.SubrCount) return false;
  if (model.CharStringsLine <= model.LastSubrLine) return false;
  if (model.LastCharStringLine != model.CharStringsLine + model.CharStringCount) return false;
  if (model.LastCharStringLine >= lines) return false;
  // Spare slots are allowed. SubrBodies is not tested, since the writers compare its size before
  // each access.
  return model.CharStringBodies.size() >= static_cast<std::size_t>(model.CharStringCount);
}

std::optional<EncodingDefinition> FindEncodingDefinition(const FontModel& model, int eexecLine) {
  const int first = model.EncodingLine;
  if (first < 0 || first >= model.LineCount() || first >= eexecLine) return std::nullopt;
  const std::string& head = model.LineText(first);
  if (head.rfind("/Encoding", 0) != 0) return std::nullopt;
  // The blank in " def" matters: without it a line ending in "/.notdef" would pass as a complete
  // definition.
  if (EndsWith(text::TrimRight(head, text::BlanksAndTabs), " def")) return EncodingDefinition{first, first};
  const int limit = std::min(eexecLine - 1, first + fontfile_limits::EncodingDefinitionLines);
  if (head.find('[') != std::string::npos) {
    // An array literal: it closes with "]" and the def that follows it
    // ("/.notdef" ends in "def" too, but is no def).
    for (int i = first; i <= limit; ++i) {
      const std::string_view text = text::Trim(model.LineText(i), text::BlanksAndTabs);
      if (text != "def" && !EndsWith(text, " def") && !EndsWith(text, "]def")) continue;
      // The bracket may close on the def line itself or end the line before it. The first def line
      // without either gives up the search.
      if (text.find(']') != std::string_view::npos ||
          (i > first && EndsWith(text::Trim(model.LineText(i - 1), text::BlanksAndTabs), "]")))
        return EncodingDefinition{first, i};
      return std::nullopt;
    }
    return std::nullopt;
  }
  for (int i = first + 1; i <= limit; ++i) {
    const std::string_view text = text::Trim(model.LineText(i), text::BlanksAndTabs);
    if (text != "def" && text != "readonly def") continue;
    // A "put" just above shows that this def closes a list of "dup 65 /A put" entries and not some
    // other construct.
    if (!EndsWith(text::Trim(model.LineText(i - 1), text::BlanksAndTabs), "put")) return std::nullopt;
    return EncodingDefinition{first, i};
  }
  return std::nullopt;
}

}  // namespace vorn
