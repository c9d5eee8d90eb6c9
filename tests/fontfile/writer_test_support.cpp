/*
 * Gives the font tests ways to look at a font without relying only on the program's own reader.
 * ReadFontFile does go through that reader, while LoadWithFreeType copies names, advances and
 * outlines into plain structures. SplitPfb cuts PFB bytes into segments, and PfaOf builds on it to
 * make the text form that a PostScript interpreter can run. Without FreeType at build time, its
 * two functions remain as stubs, so callers ask HaveFreeType first.
 */
#include "tests/fontfile/writer_test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/real_fonts.h"
#include "tests/support/temp_dir.h"

#ifdef VORN_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#endif

namespace vorn::test {

// The installed fonts, and the Latin Modern fonts the test run fetches.
std::vector<std::string> SystemType1Fonts() { return InstalledType1FontPaths(); }

std::string SystemFont(const std::string& fileName) { return SystemType1Font(fileName); }

TestFileSettings TestSettings() { return {}; }

bool ReadFontFile(const std::string& path, FontModel& model, ScriptedHost& host) {
  // ReadFont is not given the path, so the folder and file name have to be in the model before the
  // call.
  SplitPath(path, model.FontFolder, model.FontFileName);
  model.DisplayName = model.FontFileName;
  VornDll library;
  return ReadFont(model, TestSettings(), host, library).kind == ReadOutcome::Done;
}

std::string ShowEveryGlyphProgram(const std::string& pfaPath, const std::string& fontName) {
  // forall pushes each glyph name and its charstring; pop drops the charstring and glyphshow takes
  // the name. All glyphs land on one spot of a single page, and "done" is printed only if none of
  // them raised an error.
  return "(" + pfaPath + ") run\n/" + fontName +
         " findfont 20 scalefont setfont\n"
         "currentfont /CharStrings get { pop 72 72 moveto glyphshow } forall\n"
         "showpage (done) =\n";
}

#ifdef VORN_HAVE_FREETYPE
bool HaveFreeType() { return true; }

std::optional<FaceShape> LoadWithFreeType(const std::string& path, std::string* error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    if (error) *error = "FT_Init_FreeType failed";
    return std::nullopt;
  }
  FT_Face face = nullptr;
  if (const FT_Error e = FT_New_Face(library, path.c_str(), 0, &face); e != 0) {
    if (error) *error = "FT_New_Face failed with error " + std::to_string(e);
    FT_Done_FreeType(library);
    return std::nullopt;
  }
  FaceShape shape;
  shape.FamilyName = face->family_name ? face->family_name : "";
  shape.StyleName = face->style_name ? face->style_name : "";
  if (const char* ps = FT_Get_Postscript_Name(face)) shape.PostScriptName = ps;
  shape.GlyphCount = face->num_glyphs;
  bool ok = true;
  // A glyph that fails to load ends the loop through ok instead of returning, so that the face and
  // the library are still released below.
  for (FT_Long g = 0; g < face->num_glyphs && ok; ++g) {
    GlyphShape glyph;
    char name[256] = {};
    FT_Get_Glyph_Name(face, static_cast<FT_UInt>(g), name, sizeof name);
    glyph.Name = name;
    if (const FT_Error e = FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING); e != 0) {
      if (error) *error = "FT_Load_Glyph failed for " + glyph.Name + " with error " + std::to_string(e);
      ok = false;
      break;
    }
    const FT_Outline& outline = face->glyph->outline;
    glyph.Advance = face->glyph->metrics.horiAdvance;
    for (int p = 0; p < outline.n_points; ++p) {
      glyph.X.push_back(outline.points[p].x);
      glyph.Y.push_back(outline.points[p].y);
      // The two low bits tell on-curve points from conic and cubic control points; the higher ones
      // do not describe the shape.
      glyph.Tags.push_back(static_cast<char>(outline.tags[p] & 3));
    }
    for (int c = 0; c < outline.n_contours; ++c) glyph.ContourEnds.push_back(outline.contours[c]);
    shape.Glyphs.push_back(std::move(glyph));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!ok) return std::nullopt;
  return shape;
}
#else
bool HaveFreeType() { return false; }
std::optional<FaceShape> LoadWithFreeType(const std::string&, std::string* error) {
  if (error) *error = "built without FreeType";
  return std::nullopt;
}
#endif

std::optional<std::vector<Segment>> SplitPfb(const std::string& bytes) {
  std::vector<Segment> segments;
  std::size_t pos = 0;
  while (pos + 2 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) != 128) return std::nullopt;
    const int type = static_cast<unsigned char>(bytes[pos + 1]);
    // The end marker has no length field and must be the last two bytes. Data after it, or a file
    // that stops without it, gives nullopt.
    if (type == 3) return pos + 2 == bytes.size() ? std::optional(segments) : std::nullopt;
    if (pos + 6 > bytes.size()) return std::nullopt;
    uint32_t length = 0;
    // The length is stored low byte first: the bytes 0, 2, 0, 0 mean 2 << 8 = 512.
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[pos + 2 + i])) << (8 * i);
    pos += 6;
    // Compares with the bytes that remain, as adding length to pos could wrap around where size_t
    // is 32 bits wide.
    if (length > bytes.size() - pos) return std::nullopt;
    segments.push_back({type, bytes.substr(pos, length)});
    pos += length;
  }
  return std::nullopt;
}

std::optional<std::string> PfaOf(const std::string& pfbBytes) {
  const auto segments = SplitPfb(pfbBytes);
  if (!segments) return std::nullopt;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  for (const Segment& segment : *segments) {
    if (segment.Type == 1) {
      for (const char c : segment.Data) out += c == '\r' ? '\n' : c;
      continue;
    }
    out += '\n';
    for (std::size_t i = 0; i < segment.Data.size(); ++i) {
      const auto byte = static_cast<unsigned char>(segment.Data[i]);
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
      // Breaks after 32 bytes, which is 64 digits, and after the last byte. A segment of 64 bytes
      // gets two line ends, not three, as the last byte meets both conditions at once.
      if (i % 32 == 31 || i + 1 == segment.Data.size()) out += '\n';
    }
  }
  return out;
}

}  // namespace vorn::test
