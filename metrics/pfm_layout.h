// The standard layout of the PFM image: the offsets the program reads and
// patches, and the list of header and extended-metrics fields in file order
// (for dumps and tests).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

namespace pfm_layout {
inline constexpr std::size_t Version = 0;
inline constexpr std::size_t Size = 2;
inline constexpr std::size_t Copyright = 6;
inline constexpr std::size_t CopyrightBytes = 60;
inline constexpr std::size_t Italic = 80;
inline constexpr std::size_t Weight = 83;
inline constexpr std::size_t CharSet = 85;
inline constexpr std::size_t PitchAndFamily = 90;
inline constexpr std::size_t FirstChar = 95;
inline constexpr std::size_t LastChar = 96;
inline constexpr std::size_t Device = 101;
inline constexpr std::size_t Face = 105;
inline constexpr std::size_t ExtMetricsOffset = 119;
inline constexpr std::size_t ExtentTable = 123;
inline constexpr std::size_t OriginTable = 127;
inline constexpr std::size_t PairKernTable = 131;
inline constexpr std::size_t TrackKernTable = 135;
inline constexpr std::size_t DriverInfo = 139;
// The header proper ends here; the extended metrics follow.
inline constexpr std::size_t HeaderBytes = 147;
inline constexpr std::size_t ExtMetrics = 147;
inline constexpr std::size_t ExtMetricsBytes = 52;
inline constexpr std::size_t EtmKernPairs = 195;
inline constexpr std::size_t EtmKernTracks = 197;
inline constexpr std::size_t DeviceName = 199;
inline constexpr std::string_view DeviceText{"PostScript\0", 11};
inline constexpr std::size_t FaceName = 210;
inline constexpr std::size_t KernPairBytes = 4;
inline constexpr std::size_t TrackEntryBytes = 10;
}  // namespace pfm_layout

// One numeric field of the header or the extended metrics.
struct PfmField {
  std::string_view Name;
  std::size_t Offset;
  int Bytes;        // 1, 2 or 4
  bool Signed;      // WORDs that may be negative
};

// Every numeric field from dfVersion to etmKernTracks in file order
// (dfCopyright, 60 bytes of text, is not among them).
extern const std::array<PfmField, 62> PfmFields;

// Little-endian access that checks the bytes left; nullopt past the end.
std::optional<uint32_t> PfmWord(std::string_view image, std::size_t at);
std::optional<uint32_t> PfmDword(std::string_view image, std::size_t at);
inline int PfmSigned(uint32_t word) { return static_cast<int16_t>(static_cast<uint16_t>(word)); }
// Stores into an image that already holds the bytes (false when it does not).
bool PutPfmWord(std::string& image, std::size_t at, uint32_t value);
bool PutPfmDword(std::string& image, std::size_t at, uint32_t value);
// A field's value as the dump shows it (signed WORDs as signed numbers).
std::optional<long long> PfmFieldValue(std::string_view image, const PfmField& field);
// The NUL-terminated text at offset; nullopt when no NUL follows within the image.
std::optional<std::string> PfmText(std::string_view image, std::size_t at);

}  // namespace vorn
