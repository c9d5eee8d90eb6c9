// "Pack font": the font's code converted into tokens and written to the
// record file, subroutinized by the packer's core, written back, rendered
// into the code text file and imported, which replaces every subroutine
// and charstring. The font is untouched until the import; the record file
// and the code text file stay for the user to inspect.
#pragma once

#include <string>

#include "pack/code_text_import.h"
#include "pack/pack_core.h"

namespace vorn {

class FontModel;
class Host;

struct PackFontOutcome {
  bool Imported = false;  // the font now holds the packed code
  PackCoreResult Core;
  CodeTextImport Import;
  std::string RecordPath;    // the record file as the core wrote it back
  std::string CodeTextPath;  // the code text file imported
};

// Packs font. folder is where the record file and the code text file are
// written (the private temporary folder in the program); codeTextName is
// the code text file's name. Sets Busy while it runs.
PackFontOutcome PackFont(FontModel& font, Host& host, const PackCoreSettings& settings, const std::string& folder,
                         const std::string& codeTextName);

}  // namespace vorn
