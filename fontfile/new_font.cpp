/*
 * Builds an empty Type 1 font in memory, without reading a file. A fixed list of PostScript lines
 * becomes the model's listing, and constants giving the position of key lines in that list stand
 * in for the searches a reader would make. Landmarks, tokens and empty body arrays are set first,
 * because the closing insertions of one subroutine and two charstrings work on them. The change
 * marks are cleared last.
 */
#include "fontfile/new_font.h"

#include <array>
#include <cstdio>

#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"

namespace vorn {

namespace {

// Zero-based indexes of the template lines that set landmarks.
constexpr int kVersionLine = 6;
constexpr int kFullNameLine = 7;
constexpr int kFontNameLine = 15;
constexpr int kEncodingLine = 16;
constexpr int kFontBBoxLine = 20;
// This index and the next hold only for the untouched template. Once the subroutine's line is
// inserted, later lines move down, so use the model's own fields from then on.
constexpr int kSubrsLine = 32;
constexpr int kCharStringsLine = 34;

// In the order of tm_wday, where 0 is Sunday; the month table likewise follows tm_mon, where 0 is
// January.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string CreationDateText(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  char text[64];
  // Only minutes and seconds are padded, so five past nine gives "9:05:00". tm_year counts from
  // 1900: 126 prints as 2026.
  std::snprintf(text, sizeof text, "%s %s %d %d:%02d:%02d %d", kDays[static_cast<std::size_t>(parts.tm_wday % 7)],
                kMonths[static_cast<std::size_t>(parts.tm_mon % 12)], parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, parts.tm_year + 1900);
  return text;
}

// Adding or removing a line here shifts the ones below it, so the landmark constants must change
// with it.
std::vector<std::string> NewFontTemplate(std::time_t now) {
  std::vector<std::string> lines = {
      "%!FontType1-1.0: NoName 001.000",
      "%%Creator: Vorn(TM)",
      "%%CreationDate: " + CreationDateText(now),
      "%%VMusage: 50000 60000",
      "10 dict begin",
      "/FontInfo 8 dict dup begin",
      "/version (001.000) readonly def",
      "/FullName (No Name) readonly def",
      "/FamilyName (NoName) readonly def",
      "/Weight (Regular) readonly def",
      "/isFixedPitch false def",
      "/ItalicAngle 0 def",
      "/UnderlinePosition -100 def",
      "/UnderlineThickness 50 def",
      "end readonly def",
      "/FontName /NoName def",
      "/Encoding StandardEncoding def",
      "/PaintType 0 def",
      "/FontType 1 def",
      "/FontMatrix [0.001 0 0 0.001 0 0] readonly def",
      "/FontBBox {15000 15000 -15000 -15000} readonly def",
      "currentdict end",
      "currentfile eexec",
      "dup /Private 9 dict dup begin",
      "/-|{string currentfile exch readstring pop}executeonly def",
      "/|-{noaccess def}executeonly def",
      "/|{noaccess put}executeonly def",
      // Every Type 1 font has alignment zones, even none.
      "/BlueValues [] def",
      "/BlueScale 0.04 def",
      "/MinFeature{16 16} |-",
      // The value the Type 1 format prescribes for every font.
      "/password 5839 def",
      "/OtherSubrs [ {} {} {} {} executeonly ] noaccess def",
      "/Subrs 0 array",
      "|-",
      "2 index /CharStrings 0 dict dup begin",
      "end",
      "end",
      "readonly put",
      "put",
      "dup /FontName get exch definefont pop",
      "mark currentfile closefile",
  };
  // Eight lines of 64 make the 512 zeros that a Type 1 font carries between its encrypted part and
  // cleartomark.
  for (int i = 0; i < 8; ++i) lines.emplace_back(64, '0');
  lines.emplace_back("cleartomark");
  return lines;
}

void CreateNewFont(FontModel& model, Host& host, std::time_t now) {
  model.ResetForRead();
  model.FontFileName.clear();
  model.DisplayName = NewFontDisplayName;
  for (std::string& line : NewFontTemplate(now)) model.FontListing.push_back(ListingLine{std::move(line)});

  model.VersionLine = kVersionLine;
  model.SetHeaderLine(kVersionLine, HeaderKey::Version, model.LineText(kVersionLine));
  model.FullNameLine = kFullNameLine;
  model.SetHeaderLine(kFullNameLine, HeaderKey::FullName, model.LineText(kFullNameLine));
  host.SetCaption(FontCaption(model));
  model.FontNameLine = kFontNameLine;
  model.SetHeaderLine(kFontNameLine, HeaderKey::FontName, model.LineText(kFontNameLine));
  model.EncodingLine = kEncodingLine;
  AssignEncoding(model, StandardNames);
  model.FontBBoxLine = kFontBBoxLine;
  model.ParseFontBBox();
  // These three must match the procedure names the template defines in its Private dictionary.
  model.RdToken = "-|";
  model.NdToken = "|-";
  model.NpToken = "|";
  // With no entries yet, the last entry line is the key line itself.
  model.SubrsLine = model.LastSubrLine = kSubrsLine;
  model.CharStringsLine = model.LastCharStringLine = kCharStringsLine;
  model.RecountFromLandmarks();
  model.SizeSubrArrays(0);
  model.SizeCharStringArrays(0);

  // The model's edits keep the counts, the declared counts and the body
  // arrays; the template's count lines always take the new numbers.
  ReportCountMisses(model.AddSubroutine(*FromHex(NewFontSubrBody)), host);
  // Positions are zero-based, so /.notdef at 1 follows /period. The body constants must stay valid
  // hexadecimal, as the decoded result is dereferenced directly.
  ReportCountMisses(model.InsertCharString(0, "/period", *FromHex(NewFontPeriodBody)), host);
  ReportCountMisses(model.InsertCharString(1, "/.notdef", *FromHex(NewFontNotdefBody)), host);

  // Reset after the insertions, which are edits themselves, so that the new font starts out
  // unchanged.
  model.FontChanged = 0;
  model.EncodingChanged = 0;
  model.CharStringOrder = 0;
  model.ReturnLine = 0;
}

}  // namespace vorn
