/*
 * Turns the packed records back into code text, in file order: subroutines until a name field is
 * not the next number, then one record for each charstring line of the font. Both loops poll the
 * status, so an abort returns the text made so far.
 */
#include "pack/pack_rendering.h"

#include "core/font_model.h"
#include "core/host.h"
#include "fontfile/code_text_file.h"
#include "pack/pack_messages.h"
#include "pack/pack_observer.h"
#include "pack/pack_record_file.h"

namespace vorn {

namespace msg = pack_messages;

namespace {

void RemoveReturns(std::string& text) {
  static constexpr std::string_view word = " return";
  // The search resumes at the cut, so a second " return" that moves up to it is removed too.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
}

}  // namespace

std::string RenderPackRecords(const FontModel& font, std::string_view records, Host& host, PackStatusFlag& status,
                              PackObserver* observer) {
  std::string out;
  PackRecordReader reader(records);
  int subrs = 0;
  for (int k = 0; status.Running(); ++k) {
    // A name that does not match leaves the reader in place, so the charstring loop starts at this
    // very record.
    if (!reader.TakeName(SubrRecordName(k))) break;
    const PackRecordReader::Record record = reader.TakeRecord();
    out += LayOutCodeRecord(SubrTagLine(k), TokensToText(record.Tokens));
    host.SetStatus(msg::ConvertingSubr(k));
    subrs = k + 1;
    ReportPackProgress(observer, pack_stage::Rendering, subrs, 0, subrs);
    host.DoEvents();
  }
  for (int line = font.CharStringsLine + 1; line <= font.LastCharStringLine && status.Running(); ++line) {
    const std::string& text = font.LineText(line);
    const std::string name = reader.TakeAnyName();
    if (name != CharStringRecordName16(text)) {
      host.MessageBox(msg::UnexpectedCharacter(name, text));
      // PackFont checks the status before importing, so this keeps the font unchanged.
      status.Set(PackStatus::Aborted);
      break;
    }
    const PackRecordReader::Record record = reader.TakeRecord();
    std::string code = TokensToText(record.Tokens);
    RemoveReturns(code);
    out += LayOutCodeRecord(CharStringTagLine(text), code);
    host.SetStatus(msg::ConvertingChar(line - font.CharStringsLine, font.CharStringCount));
    ReportPackProgress(observer, pack_stage::Rendering, subrs + line - font.CharStringsLine, subrs + font.CharStringCount, subrs);
    host.DoEvents();
  }
  return out;
}

}  // namespace vorn
