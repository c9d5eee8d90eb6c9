// The metrics subsystem's messages, in the program's words. Status texts
// that begin with a blank are diagnostics.
#pragma once

#include <string>
#include <string_view>

namespace vorn::metrics_msg {

// Kern lists.
inline constexpr std::string_view KernTracksError = "Error in KernTracks table";
inline constexpr std::string_view KernPairListFile = "ADDKP.KPL";

inline std::string PairsCount(std::size_t count) { return std::to_string(count) + " pairs"; }
inline std::string PairsRemoved(std::size_t count) { return std::to_string(count) + " pair(s) removed"; }

// The Edit kernpair and Edit track kerning dialogs.
inline constexpr std::string_view KernPairDialogTitle = " - Edit kerpair data";
// Starts with a separator so that a name can stand before it.
inline constexpr std::string_view TrackKernDialogTitle = " - Edit track kerning data";
inline constexpr std::string_view KernPairExists = "Kernpair already exists";
inline constexpr std::string_view KernPairNotFound = "Kernpair not found";
inline constexpr std::string_view InvalidValue = "Invalid value";

// Adding kern pairs from the kern pair list file or an AFM file.
inline std::string OpenKernFileError(std::string_view systemError, std::string_view path) {
  // The views are copied into strings because, before C++26, operator+ does not join a std::string
  // and a std::string_view.
  return std::string(systemError) + " error opening KernPair List file '" + std::string(path) + "'";
}
inline std::string Processing(int percent) { return "Processing...  " + std::to_string(percent) + "%"; }
inline std::string PairsAddedForLanguage(int count, std::string_view language) {
  return std::to_string(count) + " pair(s) added for " + std::string(language) + " language";
}
inline std::string LanguageNotFound(std::string_view language) {
  return "'" + std::string(language) + "' language not found in '" + std::string(KernPairListFile) + "'";
}
inline std::string AddedFromAfm(int pairs, int tracks, std::string_view fileName) {
  std::string text = std::to_string(pairs) + " pair(s)";
  // With no tracks this part is left out: 12 and 0 give "12 pair(s) added from ...", 12 and 3 give
  // "12 pair(s) and 3 track(s) added from ...".
  if (tracks > 0) text += " and " + std::to_string(tracks) + " track(s)";
  return text + " added from '" + std::string(fileName) + "'";
}
inline std::string StartKernPairsNotFound(std::string_view fileName) {
  return "'StartKernPairs' not found in '" + std::string(fileName) + "'";
}

// Reading and writing PFM files.
inline constexpr std::string_view UnknownPfmFormat = "Unknown PFM format";
// Serves both directions: the reader refuses a file above PfmMaxFileSize, and WritePfm refuses to
// write an image that has outgrown it.
inline constexpr std::string_view PfmTooLarge = "PFM is too large";
inline std::string FileIgnored(std::string_view reason, std::string_view fileName) {
  return std::string(reason) + "\n\nFile '" + std::string(fileName) + "' ignored";
}
// Has no leading blank because it also opens the fix question; ReadPfmBytes's status text puts the
// blank before it.
inline constexpr std::string_view PsNameMismatch = "PSName mismatch in PFM";
inline constexpr std::string_view Autocorrected = " (autocorrected)";
inline std::string LastCharMessage(int lastChar) {
  const std::string n = std::to_string(lastChar);
  return "LastChar is " + n + " (should be 255).\nThis renders Win-ANSI characters above " + n +
         " unprintable under Windows.";
}
// ShouldFix appends this only when FixAnswer is 2; the other settings decide without asking.
inline constexpr std::string_view FixQuestion = "\n\nDo you want to fix this?";
inline constexpr std::string_view ErrorInTitle = " - Error in ";
// Expects one of the negative pfm_status codes and drops the sign, so TableMoved (-12) shows as
// "(12)".
inline std::string NonstandardPfm(int status) { return " Nonstandard PFM (" + std::to_string(-status) + ")"; }
// Goes to a message box, so it lacks the diagnostic's leading blank. RecomputeWidths leaves that
// code's width as it was.
inline std::string HsbwExpected(std::string_view name) {
  return "hsbw expected in CharString '" + std::string(name) + "'";
}
// For a code whose glyph has no charstring; its width also stays, and the loop goes on.
inline std::string CharStringNotFound(std::string_view name) {
  return " CharString '" + std::string(name) + "' not found";
}
// Without this refusal the backup would land on the target itself, since MetricBackupFileName
// turns "X.BKM" into "X.BKM" again.
inline constexpr std::string_view CantSaveMetricsAsBackup =
    "Can't save metrics as backup file while 'Create backup' is on";

}  // namespace vorn::metrics_msg
