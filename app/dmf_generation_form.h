// The rules of the generation window that need no widget: its numeric
// fields (range, entry decimals, the up-down step), which dot matrix file
// it opens on, creating a new file, and the four dots of its preview.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dotmatrix/dmf_generate.h"

namespace vorn {

class Host;

enum class DmfField { GridWidth, GridHeight, DotWidth, DotHeight, TrackKern, Baseline, SlantOffset, SlantDot };

struct DmfFieldLimits {
  DmfField Field;
  double Min, Max;
  int Decimals;  // kept when the field is left
};

// The eight fields in the order of the parameters' table.
const std::array<DmfFieldLimits, 8>& DmfFields();
const DmfFieldLimits& DmfFieldLimitsOf(DmfField field);

double DmfFieldValue(const DmfParameters& parameters, DmfField field);
void SetDmfFieldValue(DmfParameters& parameters, DmfField field, double value);

// A field's value as its text box shows it: decimal text, no leading blank.
std::string DmfFieldText(double value);
// Leaving a text box: ParseNumber with the field's decimals, clamped.
double DmfEnteredValue(const DmfFieldLimits& limits, std::string_view text);
// A click on the up-down control: the integer part of the shown value plus
// step (1 or -1), clamped.
double DmfSteppedValue(const DmfFieldLimits& limits, std::string_view text, int step);

inline constexpr std::string_view DmfDefaultFileName = "DMFEDIT.DMF";

// The file the window opens on: the remembered one when it exists, else the
// first "*.DMF" file of its folder (in name order), else DMFEDIT.DMF in
// defaultFolder; an empty folder becomes defaultFolder and an empty name
// DMFEDIT.DMF.
void ResolveDmfFile(std::string& folder, std::string& name, const std::string& defaultFolder);

// A new dot matrix file: the ten keys written (which creates it), then the
// two empty characters /space and /.notdef.
bool CreateDmfFile(const DmfParameters& parameters, const std::string& path, Host& host);

// The preview's four dots in font units (y up): the dot at the origin, one
// cell to the right, and both one row higher shifted by the slant offset.
// A rectangle dot is its four corners (slanted as the generated one), an
// ellipse its bounding box (the first and third corners).
struct DmfPreviewDot {
  bool Ellipse = false;
  std::array<std::array<double, 2>, 4> Corners{};
};
std::vector<DmfPreviewDot> DmfPreviewDots(const DmfParameters& parameters);

}  // namespace vorn
