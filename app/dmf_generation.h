// "&Generate" of the dot matrix generation: the code text file written from
// the dot matrix file with the parameters of its "[Settings]" section, and
// its import into the font, replacing the font's subroutines and
// charstrings.
#pragma once

#include <string>

#include "dotmatrix/dmf_generate.h"
#include "pack/code_text_import.h"

namespace vorn {

class FontModel;
class Host;

// Writes the code text file at codeTextPath from the dot matrix file at
// dmfPath. True (the import flag) when everything was generated; false when
// the dot's size did not suit its type or the file could not be read (the
// code text file then holds what was made before) or the code text file
// could not be written (its message shown).
bool GenerateFromDmf(const std::string& dmfPath, const std::string& codeTextPath, Host& host);
// The same with the parameters given (the generation window's values).
bool GenerateFromDmf(const DmfParameters& parameters, const std::string& dmfPath, const std::string& codeTextPath,
                     Host& host);

// GenerateFromDmf, then the code text file imported into font as "&Import"
// does. Done is false when nothing was imported.
CodeTextImport GenerateAndImportDmf(FontModel& font, const std::string& dmfPath, const std::string& codeTextPath,
                                    Host& host);

}  // namespace vorn
