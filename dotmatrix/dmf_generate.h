// The generation of Type 1 code from a dot matrix file: every dot of every
// character becomes a call of one dot subroutine placed by a relative move.
// The result is the text of a code text file (fontfile/code_text_file),
// which the caller writes and imports into a font.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

class Host;

enum class DmfDotType { Rectangle = 0, Ellipse = 1, WeirdLemon = 2 };

// The parameters of the "[Settings]" section, with their defaults.
struct DmfParameters {
  int PixelGridWidth = 100;   // a dot cell, in font units
  int PixelGridHeight = 100;
  int DotWidth = 88;          // the dot drawn at the cell's lower left corner
  int DotHeight = 88;
  double TrackKernInPixels = 1;  // dot columns added to every advance width
  double Baseline = 3;           // matrix rows below the baseline
  bool IncludeStandardSubroutines = false;
  int SlantUnitsPerPixel = 0;  // units each row is shifted right per row up
  double SlantDot = 0;         // how much of the slant the rectangle takes on
  DmfDotType DotType = DmfDotType::Rectangle;
};

// The section's ten keys with the parameters' values as the file holds
// them, in the order they are written: integers and the flag as decimal
// text, reals as their shortest decimal text.
std::vector<std::pair<std::string_view, std::string>> DmfSettingValues(const DmfParameters& parameters);

// The dot subroutine's text and where its path starts relative to the
// cell's lower left corner (Start) and where the current point stands after
// it relative to that start (End).
struct DmfDotShape {
  std::string Text;
  double StartX = 0, StartY = 0;
  double EndX = 0, EndY = 0;
};

// The dot of the parameters' type; nullopt, with the size message shown,
// when the dot's size does not suit the type.
std::optional<DmfDotShape> DmfDotSubroutine(const DmfParameters& parameters, Host& host);

// The rectangle dot's slant in font units.
int DmfDotSlant(const DmfParameters& parameters);

struct DmfGenerationText {
  std::string Text;       // the code text file's bytes
  bool Complete = false;  // the dot subroutine and every character were made
  int DotSubroutine = 0;  // the dot subroutine's number
  int Characters = 0;     // charstring records written
};

// What the generation needs besides the parameters.
struct DmfGenerationSource {
  std::string DmfPath;       // named in the header
  std::string CodeTextPath;  // named in the header ("% as ...")
  std::string ProgramTitle;  // the program's long title
  // The five standard subroutines' texts, written as subroutines 0 to 4
  // when the parameters ask for them.
  std::span<const std::string_view> StandardSubrTexts;
};

// The code text file's text for the dot matrix file source.DmfPath. It is
// read once the dot subroutine is made; when it cannot be read ("File '...'
// not found" in the status line) or the dot's size does not suit its type
// (its message), or a character's width or a dot's position leaves the
// 16-bit range (the character named), Complete is false and Text holds what
// was made before.
// Shows "Generating chars...   " for every character, letting the window
// process its events, and at the end "Temp file: " + source.CodeTextPath.
DmfGenerationText GenerateDmfCodeText(const DmfParameters& parameters, const DmfGenerationSource& source, Host& host);

// The same over the file's text itself.
DmfGenerationText GenerateDmfCodeTextFrom(std::string_view content, const DmfParameters& parameters,
                                          const DmfGenerationSource& source, Host& host);

}  // namespace vorn
