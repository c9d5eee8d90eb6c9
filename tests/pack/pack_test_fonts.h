// Real fonts in the pack tests: where one is found, saving a changed copy,
// and FreeType's judgement of the copy against the file it came from.
#pragma once

#include <string>

#include "core/font_model.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {

// A font by file name: the fetched folder's, else the system's; empty when
// neither has it.
std::string FetchedOrSystemFont(const std::string& file);

// Saves font into dir under name with the default settings and no backup;
// the path, or empty when the writer refused.
std::string SaveFontCopy(FontModel& font, const TempDir& dir, const std::string& name);

// Every charstring of font drawn by FreeType from before and from after
// (unscaled, unhinted): a failure for each glyph whose outline or advance
// differs (the first few named) and for one only a file has. The number of
// glyphs compared; -1, with a failure, when a file does not open.
int CompareGlyphsWithFreeType(const FontModel& font, const std::string& before, const std::string& after);

}  // namespace vorn::test
