// The generation parameters in the "[Settings]" section of a dot matrix
// file: read through the profile layer, written one key at a time by
// WriteDmfValue, which copies the file around the key's line and leaves
// the character blocks as they are.
#pragma once

#include <string>
#include <string_view>

#include "dotmatrix/dmf_generate.h"

namespace vorn {

class Host;

inline constexpr std::string_view DmfSettingsSection = "Settings";

// The parameters of the file at path: the defaults, overridden by the
// section's keys, each clamped to its range.
DmfParameters ReadDmfSettings(const std::string& path);

// DMFBaseline of the file's section (current when absent), cut to three
// decimals and clamped to -10..73.
double ReadDmfBaseline(const std::string& path, double current);

// Writes the line key + " = " + value into the section of the file at path.
// A file shorter than 2 bytes gets it through the profile layer. Otherwise
// the file is copied, the line replaced or inserted, into the temporary file
// beside it named like it with its last character replaced by "T"; that
// file takes the old one's place only when the sizes differ by no more
// than the change expected. Else "Suspicious " + key is shown and the file
// stays as it was. False when the file was not changed.
bool WriteDmfValue(std::string_view section, std::string_view key, std::string_view value, const std::string& path,
                   Host& host);

// The ten keys written with WriteDmfValue. Without force nothing happens
// when the file cannot be read; "Cannot write " + path when it cannot be
// written.
bool WriteDmfSettings(const DmfParameters& parameters, const std::string& path, bool force, Host& host);

}  // namespace vorn
