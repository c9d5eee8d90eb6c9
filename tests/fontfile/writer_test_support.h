// Helpers for the writer's tests: reading a font file into a model, the
// independent oracles (FreeType, t1disasm, Ghostscript) and the real fonts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/pfb_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/real_fonts.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// Every installed Type 1 font and the fetched ones, each file once, in the
// order of InstalledType1Fonts(); empty when none. Any font may be there.
std::vector<std::string> SystemType1Fonts();
// One system font by file name; empty when it is not installed.
std::string SystemFont(const std::string& fileName);

// Settings for tests: no backup unless a test asks for it, and a
// /CharStrings count that differs is kept (FixAnswer 0). Serves the reader
// and the writer alike.
struct TestFileSettings {
  ReaderSettings Reader{.FixAnswer = 0};
  WriterSettings Writer{.CreateBackup = 0};
  operator const ReaderSettings&() const { return Reader; }
  operator const WriterSettings&() const { return Writer; }
};
TestFileSettings TestSettings();

// Reads the PFB at path into model; true when the read completed.
bool ReadFontFile(const std::string& path, FontModel& model, ScriptedHost& host);

// A PostScript program that runs the PFA at pfaPath and shows every glyph
// of the font fontName it defines, then prints "done".
std::string ShowEveryGlyphProgram(const std::string& pfaPath, const std::string& fontName);

// One glyph as FreeType loads it, unscaled and unhinted.
struct GlyphShape {
  std::string Name;
  long Advance = 0;
  std::vector<long> X, Y;
  std::vector<char> Tags;
  std::vector<short> ContourEnds;
  bool operator==(const GlyphShape&) const = default;
};
struct FaceShape {
  std::string FamilyName, StyleName, PostScriptName;
  long GlyphCount = 0;
  std::vector<GlyphShape> Glyphs;
};
// Whether FreeType can be used by these tests at all.
bool HaveFreeType();
// nullopt when FreeType refuses the file; error then says why.
std::optional<FaceShape> LoadWithFreeType(const std::string& path, std::string* error = nullptr);

// The PFB's segments: (type, data) in file order, the end marker excluded;
// nullopt when the framing is wrong.
struct Segment {
  int Type = 0;
  std::string Data;
};
std::optional<std::vector<Segment>> SplitPfb(const std::string& bytes);
// The PFA form of a PFB's bytes, for Ghostscript: the clear text as it
// stands (CR line ends made LF) and the binary segment in hexadecimal lines.
// Unlike t1ascii it never breaks a long clear-text line. nullopt when the
// framing is wrong.
std::optional<std::string> PfaOf(const std::string& pfbBytes);

}  // namespace vorn::test
