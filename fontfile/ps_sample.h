// "&Create PS file": the open font as a PostScript program that a printer
// or interpreter runs directly (nothing eexec-encrypted, the bodies in
// hexadecimal, the font defined as VornTM-TestFont), followed by the sample
// page of VORNSMPE.PS; then, when ExecuteRIP is set, the interpreter is
// started on it.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

class FontModel;
class Host;

// What the command takes from the settings: the sample file's path and the
// interpreter's command line (none when empty).
struct SampleSettings {
  std::string CreatePSFile;
  std::string ExecuteRIP;
};

inline constexpr const char* SampleFontName = "VornTM-TestFont";
inline constexpr const char* SamplePageFileName = "VORNSMPE.PS";
// The lead-in bytes of every body in the sample, so each hexadecimal body
// begins with the same eight digits.
inline constexpr std::string_view SampleEntryPattern{"Vorn", 4};

// Writes the sample file to path (CR LF lines), replacing a file there only
// once it is complete. False when it was not written: Esc (no message), the
// sample page missing, or the file not writable (each with its message).
bool WriteSample(FontModel& model, Host& host, const std::string& path);

// The whole command: CreatePSFile must name a file (settingsPath names the
// settings file in the message when it does not); after the sample is
// written, the ExecuteRIP command line is started when it is set. True when
// the sample was written and the interpreter, if one is set, started.
bool CreatePSFile(FontModel& model, const SampleSettings& settings, Host& host, const std::string& settingsPath);

// Starts an ExecuteRIP command line: the program (its first word) is found
// as a path or on PATH and started with the remaining words, without a
// shell. "Cannot start " + the program word when it cannot be started.
bool StartRip(std::string_view commandLine, Host& host);

}  // namespace vorn
