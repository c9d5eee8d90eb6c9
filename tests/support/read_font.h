// Reading a font file into a model as the editor's Open does, for tests.
#pragma once

#include <string>

#include "core/font_model.h"
#include "core/paths.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// Reads the PFB at path with the reader's default settings; false (with
// the messages in host) when it is not read completely.
inline bool ReadRealFont(const std::string& path, FontModel& model, ScriptedHost& host) {
  SplitPath(path, model.FontFolder, model.FontFileName);
  model.DisplayName = model.FontFileName;
  VornDll library;
  return ReadFont(model, ReaderSettings{}, host, library).kind == ReadOutcome::Done;
}

}  // namespace vorn::test
