// Reading a font file into a model as the editor's Open does, for tests.
#pragma once

#include <string>

#include "core/font_model.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/scripted_host.h"

namespace vorn::test {

// Reads the PFB at path with the reader's default settings; false (with
// the messages in host) when it is not read completely.
inline bool ReadRealFont(const std::string& path, FontModel& model, ScriptedHost& host) {
  const auto slash = path.rfind('/');
  model.FontFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  model.FontFileName = slash == std::string::npos ? path : path.substr(slash + 1);
  model.DisplayName = model.FontFileName;
  VornDll library;
  return ReadFont(model, ReaderSettings{}, host, library).kind == ReadOutcome::Done;
}

}  // namespace vorn::test
