#include "pack/pack_font.h"

#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "pack/pack_conversion.h"
#include "pack/pack_core.h"
#include "pack/pack_record_file.h"
#include "pack/pack_rendering.h"

namespace vorn {

PackFontOutcome PackFont(FontModel& font, Host& host, const PackCoreSettings& settings, const std::string& folder,
                         const std::string& codeTextName) {
  PackFontOutcome outcome;
  BusyScope busy(host);
  PackStatusFlag status(host);
  status.Clear();
  outcome.RecordPath = JoinPath(folder, PackRecordFileName);
  outcome.CodeTextPath = JoinPath(folder, codeTextName);

  const PackConversion conversion = ConvertForPacking(font, host, status, settings.Keep);
  WriteWholeFile(outcome.RecordPath, conversion.Records);
  bool go = status.Running();
  status.Clear();

  if (go) {
    PackCoreInput input;
    input.Records = conversion.Records;
    input.SubrCount = font.SubrCount;
    input.Settings = settings;
    input.Settings.Keep = conversion.Keep;
    for (int line = font.CharStringsLine + 1; line <= font.LastCharStringLine; ++line)
      input.CharStringTexts.push_back(font.LineText(line));
    outcome.Core = RunPackCore(input, host, status);
    go = outcome.Core.Written;
    if (go) WriteWholeFile(outcome.RecordPath, outcome.Core.Records);
    status.Clear();
  }
  if (go) {
    const std::string text = RenderPackRecords(font, outcome.Core.Records, host, status);
    WriteWholeFile(outcome.CodeTextPath, text);
    if (status.Running()) {
      outcome.Import = ImportCodeText(font, text, host);
      outcome.Imported = outcome.Import.Done;
    }
  }
  status.Clear();
  host.SetStatus("");
  return outcome;
}

}  // namespace vorn
