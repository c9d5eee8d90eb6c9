/*
 * Finds a font on disk, writes a font model out as a file, and has FreeType compare two such files
 * glyph by glyph. Tests save a font before and after packing and pass both paths to the
 * comparison, which takes the glyph names from the model. An empty path or -1 means failure, so
 * callers check for it.
 */
#include "tests/pack/pack_test_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/engine_settings.h"
#include "app/settings.h"
#include "fontfile/pfb_writer.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

std::string FetchedOrSystemFont(const std::string& file) {
  const std::string fetched = FetchedFontFolder() + "/" + file;
  if (std::filesystem::is_regular_file(fetched)) return fetched;
  return SystemType1Font(file);
}

std::string SaveFontCopy(FontModel& font, const TempDir& dir, const std::string& name) {
  Settings settings;
  settings.Main.CreateBackup = 0;
  ScriptedHost host;
  const std::string path = dir.File(name);
  return WriteFont(font, WriterSettingsFrom(settings), host, path) ? path : std::string();
}

int CompareGlyphsWithFreeType(const FontModel& font, const std::string& before, const std::string& after) {
  // A whole font that went wrong would otherwise print hundreds of glyphs.
  constexpr int NamedFailures = 5;
  FreeTypeFont theirs, ours;
  if (!theirs.Open(before) || !ours.Open(after)) {
    ADD_FAILURE() << "FreeType does not open " << before << " or " << after;
    return -1;
  }
  int compared = 0, differing = 0;
  for (int k = 0; k < font.CharStringCount; ++k) {
    const std::string name = font.LineText(font.CharStringsLine + 1 + k).substr(1);
    const std::optional<OutlineSummary> was = theirs.Load(name);
    const std::optional<OutlineSummary> is = ours.Load(name);
    if (was.has_value() != is.has_value()) {
      ADD_FAILURE() << name << (was ? " is gone" : " is new");
      ++differing;
      continue;
    }
    // A glyph missing from both files is no difference, but the returned count then falls below
    // CharStringCount.
    if (!was) continue;
    ++compared;
    const std::string diff = CompareOutlines(*is, *was, Rounding{});
    // The count goes up before the limit is tested: with eight differing outlines, five are named
    // and the check after the loop still reports 8.
    if (!diff.empty() && ++differing <= NamedFailures) ADD_FAILURE() << name << ": " << diff;
  }
  EXPECT_EQ(differing, 0) << "glyphs that FreeType draws differently";
  return compared;
}

}  // namespace vorn::test
