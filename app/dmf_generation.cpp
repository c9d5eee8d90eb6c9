/*
 * Runs the dot matrix generation in two stages that meet in a file: the code text is generated in
 * memory and written to codeTextPath, and the import then reads it back from there into the font.
 */
#include "app/dmf_generation.h"

#include "app/dmf_settings.h"
#include "core/app_title.h"
#include "core/atomic_file.h"
#include "core/host.h"
#include "dotmatrix/dmf_generate.h"
#include "dotmatrix/dmf_messages.h"
#include "pack/standard_subrs.h"

namespace vorn {

bool GenerateFromDmf(const std::string& dmfPath, const std::string& codeTextPath, Host& host) {
  return GenerateFromDmf(ReadDmfSettings(dmfPath), dmfPath, codeTextPath, host);
}

bool GenerateFromDmf(const DmfParameters& parameters, const std::string& dmfPath, const std::string& codeTextPath,
                     Host& host) {
  DmfGenerationSource source;
  source.DmfPath = dmfPath;
  source.CodeTextPath = codeTextPath;
  source.ProgramTitle = LongTitle;
  source.StandardSubrTexts = StandardSubrTexts;
  const DmfGenerationText generated = GenerateDmfCodeText(parameters, source, host);
  AtomicFile file;
  // Each step runs only if the one before it succeeded. The text is written even when generation
  // stopped early, so the file shows how far it got; Complete is reported only afterwards.
  if (!file.Create(codeTextPath) || !file.Write(generated.Text) || !file.Commit(0600)) {
    host.MessageBox(std::string(dmf_messages::CannotWrite) + codeTextPath, mb::IconExclamation);
    return false;
  }
  return generated.Complete;
}

CodeTextImport GenerateAndImportDmf(FontModel& font, const std::string& dmfPath, const std::string& codeTextPath,
                                    Host& host) {
  // An incomplete or unwritten code text ends here, before the font is handed to the import, so
  // the font keeps its subroutines and charstrings.
  if (!GenerateFromDmf(dmfPath, codeTextPath, host)) return {};
  return ImportCodeTextFile(font, codeTextPath, host);
}

}  // namespace vorn
