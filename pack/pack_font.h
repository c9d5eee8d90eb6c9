// "Pack font": the font's code converted into tokens and written to the
// record file, subroutinized by the packer's core, written back, rendered
// into the code text file and imported, which replaces every subroutine
// and charstring. The font is untouched until the import; the record file
// and the code text file stay for the user to inspect.
#pragma once

#include <functional>
#include <string>

#include "pack/code_text_import.h"
#include "pack/pack_core.h"
#include "pack/subr_nesting.h"

namespace vorn {

class FontModel;
class Host;
class PackObserver;

struct PackFontOutcome {
  bool Imported = false;  // the font now holds the packed code
  // A file could not be written (its message shown); nothing was imported.
  bool WriteFailed = false;
  PackCoreResult Core;
  // The core's records with the calls nested too deep inlined: what the
  // record file holds afterwards and what is rendered.
  std::string Records;
  NestingLimit Nesting;
  CodeTextImport Import;
  std::string RecordPath;    // the record file as written back
  std::string CodeTextPath;  // the code text file imported
  // The bytes of every subroutine and charstring body before and after.
  std::size_t BodyBytesBefore = 0;
  std::size_t BodyBytesAfter = 0;
};

// Packs font. folder is where the record file and the code text file are
// written (the private temporary folder in the program); codeTextName is
// the code text file's name. Sets Busy while it runs. observer (may be
// null) hears the stages, the core's included, and the ranking list;
// searchFinished runs when the search ran to its end, as the sound and
// "Time elapsed" announce it.
PackFontOutcome PackFont(FontModel& font, Host& host, const PackCoreSettings& settings, const std::string& folder,
                         const std::string& codeTextName, PackObserver* observer = nullptr,
                         const std::function<void()>& searchFinished = {});

// The bytes of every subroutine and charstring body of font.
std::size_t BodyBytes(const FontModel& font);

}  // namespace vorn
