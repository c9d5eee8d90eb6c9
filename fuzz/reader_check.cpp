/*
 * Writes the input to a folder, has the reader load it into a new model, and reports a violation
 * when the outcome and the model disagree. The file has to be in place before ReadFont runs,
 * because the model carries just the folder's path and the file name.
 */
#include "fuzz/reader_check.h"

#include "core/font_model.h"
#include "core/limits.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "fuzz/fuzz_support.h"

namespace vorn::fuzz {

void ReadFontAndCheck(std::string_view file, const std::string& fileName, std::uint8_t flags, std::uint8_t answers) {
  const InputFolder folder;
  folder.Write(fileName, file);

  FuzzHost host(answers, (flags >> 5) & 7);
  // Loaded once; the library's only state is the eexec key each read sets.
  static VornDll library;
  if (!library.Loaded() && !library.Load(host)) Violation("libvorndll.so is not beside the program");

  ReaderSettings settings;
  settings.FixAnswer = (flags & 3) == 3 ? 2 : flags & 3;
  settings.hungarumlaut = (flags >> 4) & 1;
  FontModel model;
  model.FontFolder = folder.Path();
  model.FontFileName = fileName;
  const ReadOutcome outcome = ReadFont(model, settings, host, library);

  // What the reader promises the caller about the model it leaves.
  if (outcome.kind == ReadOutcome::Done || outcome.kind == ReadOutcome::Stopped ||
      outcome.kind == ReadOutcome::Aborted) {
    // -1 passes as well, so with an empty listing it is the one value accepted.
    if (outcome.selectLine < -1 || outcome.selectLine >= model.LineCount())
      Violation("the line to select is outside the listing");
  }
  // A read that stopped or was aborted is not held to these sizes. The lists may be longer than
  // the counts, and the loop below measures the surplus bodies too.
  if (outcome.kind == ReadOutcome::Done) {
    if (model.SubrBodies.size() < static_cast<std::size_t>(model.SubrCount) ||
        model.CharStringBodies.size() < static_cast<std::size_t>(model.CharStringCount))
      Violation("fewer bodies than the counts say");
    for (const auto* bodies : {&model.SubrBodies, &model.CharStringBodies})
      for (const std::string& body : *bodies)
        if (body.size() > limits::BodySlot) Violation("a body longer than its slot");
  }
}

}  // namespace vorn::fuzz
