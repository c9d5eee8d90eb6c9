// Saving the font as a PFB file: the clear text as the first ASCII segment,
// everything from the line after "eexec" through "closefile" eexec-encrypted
// as the binary segment (every body encrypted again and framed by the
// procedure tokens), the rest as the closing ASCII segment, and the end
// marker. The old file is never lost: the new one is written beside it and
// renamed over it only when it is complete. A target whose name ends in .pfa
// gets the same font as PFA (fontfile/pfa_format.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

class FontModel;
class Host;

// What the writer takes from the settings.
struct WriterSettings {
  // Not 0: an existing target is first copied to its backup file
  // (BackupFileName), and a target named like a backup file is refused.
  int CreateBackup = 1;
};

struct PfbWriterOptions {
  // Makes the backup copy of an existing target (from, to); a plain copy
  // when empty. The dialog bridge's copy plugs in here.
  std::function<bool(const std::string&, const std::string&)> CopyForBackup;
  // Which stored texts the entry patterns come from (0..2); -1 chooses at
  // random, as every save does.
  int SubrPatternText = -1;
  int CharStringPatternText = -1;
};

// Writes the model to path. True when the font was saved: FontChanged is 0
// and the caller clears the undo history. False when the save stopped (its
// message shown), was cancelled at the read-only question, or Esc ended it;
// the file at path is then as it was and FontChanged unchanged. Nothing is
// touched (no backup, no question) before the target is known to be a file
// that may be replaced and the read-only question is answered. An empty
// charstring is written, and kept in the model, as MinimalCharStringBody,
// with a diagnostic saying how many there were.
bool WriteFont(FontModel& model, const WriterSettings& settings, Host& host, const std::string& path,
               const PfbWriterOptions& options = {});

// The backup file's name for a file name: ".PFB" becomes ".BAK" letter by
// letter, keeping each letter's case; any other name gets ".BAK" in place of
// its extension, or appended when it has none.
std::string BackupFileName(std::string_view fileName);

// The four plain bytes in front of the encrypted part; any values do, as
// readers drop them. Their cipher starts with a byte that is no hexadecimal
// digit, so that no reader takes the segment for hexadecimal eexec.
inline constexpr std::string_view EexecLeadIn{"Vorn", 4};

// "0 0 hsbw endchar": a charstring of no length (or one shorter than its
// lead-in) would be stored as the four lead-in bytes alone, and FreeType
// refuses to open a font holding one.
inline constexpr std::string_view MinimalCharStringBody{"\x8B\x8B\x0D\x0E", 4};

}  // namespace vorn
