/*
 * Reads and writes single values of a PFM image by byte offset, low byte first, and holds the
 * table of its fixed fields. The readers give nothing and the writers give false when the value
 * would not fit inside the image, so callers can pass offsets taken straight from a file.
 * PfmFieldValue joins the two halves: it takes a table entry and picks the reader by its width.
 */
#include "metrics/pfm_layout.h"

namespace vorn {

// Each entry is the name, the byte offset, the width in bytes and whether the value is signed. The
// offsets run on without a gap from dfType, while bytes 6 to 65 have no entry. The array's size is
// fixed: a missing entry would be filled with zeros without an error, so change 62 along with the
// list.
const std::array<PfmField, 62> PfmFields{{
    PfmField{"dfVersion", 0, 2, false},
    PfmField{"dfSize", 2, 4, false},
    PfmField{"dfType", 66, 2, false},
    PfmField{"dfPoints", 68, 2, false},
    PfmField{"dfVertRes", 70, 2, false},
    PfmField{"dfHorizRes", 72, 2, false},
    PfmField{"dfAscent", 74, 2, false},
    PfmField{"dfInternalLeading", 76, 2, false},
    PfmField{"dfExternalLeading", 78, 2, false},
    PfmField{"dfItalic", 80, 1, false},
    PfmField{"dfUnderline", 81, 1, false},
    PfmField{"dfStrikeOut", 82, 1, false},
    PfmField{"dfWeight", 83, 2, false},
    PfmField{"dfCharSet", 85, 1, false},
    PfmField{"dfPixWidth", 86, 2, false},
    PfmField{"dfPixHeight", 88, 2, false},
    PfmField{"dfPitchAndFamily", 90, 1, false},
    PfmField{"dfAvgWidth", 91, 2, false},
    PfmField{"dfMaxWidth", 93, 2, false},
    PfmField{"dfFirstChar", 95, 1, false},
    PfmField{"dfLastChar", 96, 1, false},
    PfmField{"dfDefaultChar", 97, 1, false},
    PfmField{"dfBreakChar", 98, 1, false},
    PfmField{"dfWidthBytes", 99, 2, false},
    PfmField{"dfDevice", 101, 4, false},
    PfmField{"dfFace", 105, 4, false},
    PfmField{"dfBitsPointer", 109, 4, false},
    PfmField{"dfBitsOffset", 113, 4, false},
    PfmField{"dfSizeFields", 117, 2, false},
    PfmField{"dfExtMetricsOffset", 119, 4, false},
    PfmField{"dfExtentTable", 123, 4, false},
    PfmField{"dfOriginTable", 127, 4, false},
    PfmField{"dfPairKernTable", 131, 4, false},
    PfmField{"dfTrackKernTable", 135, 4, false},
    PfmField{"dfDriverInfo", 139, 4, false},
    PfmField{"dfReserved", 143, 4, false},
    PfmField{"etmSize", 147, 2, true},
    PfmField{"etmPointSize", 149, 2, true},
    PfmField{"etmOrientation", 151, 2, true},
    PfmField{"etmMasterHeight", 153, 2, true},
    PfmField{"etmMinScale", 155, 2, true},
    PfmField{"etmMaxScale", 157, 2, true},
    PfmField{"etmMasterUnits", 159, 2, true},
    PfmField{"etmCapHeight", 161, 2, true},
    PfmField{"etmXHeight", 163, 2, true},
    PfmField{"etmLowerCaseAscent", 165, 2, true},
    PfmField{"etmLowerCaseDescent", 167, 2, true},
    PfmField{"etmSlant", 169, 2, true},
    PfmField{"etmSuperScript", 171, 2, true},
    PfmField{"etmSubScript", 173, 2, true},
    PfmField{"etmSuperScriptSize", 175, 2, true},
    PfmField{"etmSubScriptSize", 177, 2, true},
    PfmField{"etmUnderlineOffset", 179, 2, true},
    PfmField{"etmUnderlineWidth", 181, 2, true},
    PfmField{"etmDoubleUpperUnderlineOffset", 183, 2, true},
    PfmField{"etmDoubleLowerUnderlineOffset", 185, 2, true},
    PfmField{"etmDoubleUpperUnderlineWidth", 187, 2, true},
    PfmField{"etmDoubleLowerUnderlineWidth", 189, 2, true},
    PfmField{"etmStrikeOutOffset", 191, 2, true},
    PfmField{"etmStrikeOutWidth", 193, 2, true},
    PfmField{"etmKernPairs", 195, 2, true},
    PfmField{"etmKernTracks", 197, 2, true},
}};

std::optional<uint32_t> PfmWord(std::string_view image, std::size_t at) {
  if (at > image.size() || image.size() - at < 2) return std::nullopt;
  // The casts through uint8_t stop bytes above 127 from being extended as negative chars. The
  // bytes 44 and 1 give 44 + 256 = 300.
  return static_cast<uint32_t>(static_cast<uint8_t>(image[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(image[at + 1])) << 8;
}

std::optional<uint32_t> PfmDword(std::string_view image, std::size_t at) {
  if (at > image.size() || image.size() - at < 4) return std::nullopt;
  return *PfmWord(image, at) | *PfmWord(image, at + 2) << 16;
}

bool PutPfmWord(std::string& image, std::size_t at, uint32_t value) {
  if (at > image.size() || image.size() - at < 2) return false;
  image[at] = static_cast<char>(value & 255);
  image[at + 1] = static_cast<char>((value >> 8) & 255);
  return true;
}

bool PutPfmDword(std::string& image, std::size_t at, uint32_t value) {
  // All four bytes are checked before the first is written, so a refused DWORD leaves the image
  // unchanged instead of half written.
  if (at > image.size() || image.size() - at < 4) return false;
  PutPfmWord(image, at, value & 0xFFFF);
  PutPfmWord(image, at + 2, value >> 16);
  return true;
}

std::optional<long long> PfmFieldValue(std::string_view image, const PfmField& field) {
  if (field.Bytes == 1) {
    if (field.Offset >= image.size()) return std::nullopt;
    return static_cast<uint8_t>(image[field.Offset]);
  }
  if (field.Bytes == 2) {
    const auto word = PfmWord(image, field.Offset);
    if (!word) return std::nullopt;
    // Only two byte fields look at Signed; one and four byte fields are read as unsigned.
    return field.Signed ? PfmSigned(*word) : static_cast<long long>(*word);
  }
  const auto dword = PfmDword(image, field.Offset);
  if (!dword) return std::nullopt;
  return static_cast<long long>(*dword);
}

std::optional<std::string> PfmText(std::string_view image, std::size_t at) {
  // A text without a NUL before the image's end gives nothing, while a NUL right at the offset
  // gives an empty text, which NameAt in the reader refuses.
  if (at >= image.size()) return std::nullopt;
  const std::size_t end = image.find('\0', at);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(image.substr(at, end - at));
}

}  // namespace vorn
