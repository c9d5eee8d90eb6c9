// The PFM Info dialog's rules, without widgets: what it shows of the
// metric data's image, the ranges and follow-up rules of its fields, its
// title, and writing the fields that changed back into the image (a new
// menu name moves the tables that follow it).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FontModel;
class MetricData;

namespace pfm_info {

// A numeric field: its caption, where its value lives in the image (a WORD
// for the heights, a BYTE for the last two) and its range on entry.
struct NumericField {
  std::string_view Caption;
  std::size_t Offset;
  bool Byte;
  int Min;
  int Max;
};
inline constexpr std::size_t HeightCount = 8;
inline constexpr std::size_t PitchAndFamilyField = 8;
inline constexpr std::size_t CharSetField = 9;
extern const std::array<NumericField, 10> NumericFields;

// The family list, in index order; the last one, "Other", keeps the value.
extern const std::array<std::string_view, 7> FamilyNames;
inline constexpr int OtherFamily = 6;

namespace caption {
inline constexpr std::string_view MenuName = "&MenuName";
inline constexpr std::string_view PsName = "PSName";
inline constexpr std::string_view Copyright = "&Copyright";
inline constexpr std::string_view Bold = "&Bold";
inline constexpr std::string_view Italic = "&Italic";
inline constexpr std::string_view Family = "&Family";
inline constexpr std::string_view Proportional = "&Proportional";
inline constexpr std::string_view Symbol = "&Symbol";
inline constexpr std::string_view Ok = "OK";
inline constexpr std::string_view Cancel = "Cancel";
inline constexpr std::string_view MenuNameTooLong = "  MenuName exceeds 31 characters ";
}  // namespace caption

// What the dialog shows; the numbers as they stand in the fields.
struct Values {
  std::array<int, 10> Numbers{};
  std::string MenuName;
  std::string PsName;
  std::string Copyright;
  bool Bold = false;
  bool Italic = false;
  friend bool operator==(const Values&, const Values&) = default;
};

// The image's values as the dialog loads them: the heights as signed
// WORDs, the two bytes, the face and PostScript names (each up to its NUL,
// 100 characters at most), the copyright (its 60 bytes with every NUL a
// blank, leading blanks removed), Bold (dfWeight above 400) and Italic
// (dfItalic not 0).
Values Load(const std::string& image);

// AppTitle & " - PFM Info", while the dialog loads.
std::string LoadingTitle();
// "PFM Info - " & the menu name, with "," & " Bold" & " Italic" as checked.
std::string Title(std::string_view menuName, bool bold, bool italic);

// The copyright list: the current copyright (59 characters, trimmed), then
// the font's candidates, each one equal to the entry before it left out.
std::vector<std::string> CopyrightChoices(std::string_view current, const FontModel& font);

// A numeric field's text when it is left: read as a number (0 when it
// holds none), rounded and limited to the field's range.
int NumberOf(std::string_view text, const NumericField& field);

// The family list's entry for a Pitch&Family value: value \ 16, "Other"
// at most; and the value after choosing an entry ("Other" keeps it).
int FamilyIndex(int pitchAndFamily);
int WithFamily(int pitchAndFamily, int index);
// Bit 0 of Pitch&Family is "&Proportional", bit 1 of the character set
// "&Symbol".
inline bool Bit(int value, int bit) { return (value >> bit & 1) != 0; }
inline int WithBit(int value, int bit, bool on) { return on ? value | 1 << bit : value & ~(1 << bit); }

// "OK" is enabled while the menu name is not empty; above 31 characters
// the warning shows.
inline bool CanConfirm(std::string_view menuName) { return !menuName.empty(); }
bool MenuNameTooLong(std::string_view menuName);

// What Apply changed.
struct Outcome {
  int Writes = 0;             // each counted in MetricsChanged
  bool CharSetChanged = false;  // the kern pair list was emptied
};

// After OK: every field whose value differs from the one shown at the start
// is written into data's image and counts one change. A new character set
// empties the kern pair list (the image keeps the pairs) and recomputes the
// character mapping; a new menu name moves the PostScript name, the widths
// and the kern tables by the difference in length.
Outcome Apply(MetricData& data, const FontModel& font, const Values& shown, const Values& edited);

}  // namespace pfm_info
}  // namespace vorn
