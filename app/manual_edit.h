// "&Manual edit": "&Export" writes the open font's subroutines and
// charstrings to the code text file in the private temporary folder,
// "&Import" replaces them with the file's content.
#pragma once

#include <string>

#include "pack/code_text_import.h"

namespace vorn {

class Host;
class TempFileMask;
struct EditContext;

// The code text file of this run of the program, in folder: the name chosen
// at the first use and kept until the program ends (the mask remembers it,
// and closing deletes it). The first use takes "VORNTM1.TXT" unless a
// non-empty file of that name is already there (another running instance's),
// else "VORNTM2.TXT".
std::string CodeTextFilePath(TempFileMask& mask, const std::string& folder);
// The same in the private temporary folder; empty, with the reason shown,
// when that folder is refused.
std::string CodeTextFilePath(TempFileMask& mask, Host& host);

// Export: does nothing without a font; the status line ends on
// "Temp file: " + path. False when nothing was written.
bool ManualEditExport(EditContext& ctx, TempFileMask& mask);
// Import: does nothing without a font; selects the listing's first line,
// imports the file, and shows the listing again. The undo record goes: the
// lines it names are gone.
CodeTextImport ManualEditImport(EditContext& ctx, TempFileMask& mask);

}  // namespace vorn
