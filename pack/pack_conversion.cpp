/*
 * Turns the font into the record text that the packing core reads, subroutines first and then
 * charstrings in font order. One conversion object with one token buffer serves every record, so
 * its write position goes back to 1 before each. The standard subroutines are written whatever the
 * font holds. The comparison made along the way decides whether the font's further subroutines can
 * follow, and that result also sets how the charstrings are converted.
 */
#include "pack/pack_conversion.h"

#include "core/font_model.h"
#include "core/host.h"
#include "pack/pack_limits.h"
#include "pack/pack_messages.h"
#include "pack/pack_observer.h"
#include "pack/pack_record_file.h"
#include "pack/standard_subrs.h"
#include "pack/token_conversion.h"

namespace vorn {

namespace msg = pack_messages;

PackConversion ConvertForPacking(const FontModel& font, Host& host, PackStatusFlag& status, bool keep,
                                 PackObserver* observer) {
  PackConversion out;
  const int total = (keep ? font.SubrCount : StandardSubrCount) + font.CharStringCount;
  TokenConversion conversion(font, host);
  conversion.Stacks.Clear();
  host.SetStatus(msg::WritingSubrs);

  bool allStandard = true;
  for (int k = 0; k < StandardSubrCount; ++k) {
    const std::string& standard = StandardSubrBody(k);
    // Compared even without keep mode, but the result matters only there. A font with fewer
    // subroutines than the standard set counts as non-standard.
    if (k >= font.SubrCount || font.SubrBodies[static_cast<std::size_t>(k)] != standard) allStandard = false;
    conversion.Buffer.SetWritePosition(1);
    ConvertToTokens(conversion, standard, true, true);
    AppendPackRecord(out.Records, SubrRecordName(k), conversion.Buffer.WrittenTokens());
  }
  out.SubrRecords = StandardSubrCount;
  if (keep) {
    if (allStandard) {
      // Numbers continue straight after the standard ones because the core's reader stops at the
      // first subroutine number it does not find.
      for (int k = StandardSubrCount; k < font.SubrCount && status.Running(); ++k) {
        conversion.Buffer.SetWritePosition(1);
        if (!ConvertToTokens(conversion, font.SubrBodies[static_cast<std::size_t>(k)], true, true)) break;
        AppendPackRecord(out.Records, SubrRecordName(k), conversion.Buffer.WrittenTokens());
        ++out.SubrRecords;
        host.SetStatus(msg::WritingSubr(k, font.SubrCount));
        ReportPackProgress(observer, pack_stage::Converting, out.SubrRecords, total, out.SubrRecords);
        host.DoEvents();
      }
    } else {
      // Cleared before the question, so that after OK the charstrings below are converted without
      // keep mode.
      keep = false;
      if (host.MessageBox(msg::NonStandardSubrs, mb::OkCancel | mb::IconQuestion) == answer::Cancel)
        status.Set(PackStatus::Aborted);
    }
  }
  out.Keep = keep;

  for (int i = 0; i < font.CharStringCount && status.Running(); ++i) {
    const std::string& text = font.LineText(font.CharStringsLine + 1 + i);
    conversion.Buffer.Fill('?');
    conversion.Buffer.SetWritePosition(1);
    host.SetStatus(msg::WritingChar(i + 1, font.CharStringCount, text));
    ReportPackProgress(observer, pack_stage::Converting, out.SubrRecords + i + 1, total, out.SubrRecords);
    host.DoEvents();
    if (!ConvertToTokens(conversion, font.CharStringBodies[static_cast<std::size_t>(i)], keep, keep)) break;
    // The write position is 1-based and names the next free byte, so a text that exactly fills the
    // limit ends at limit + 1 and passes.
    if (conversion.Buffer.WritePosition() > pack_limits::CharTokenBytes + 1) {
      const std::string name = text.size() > 1 ? text.substr(1) : text;
      if (host.MessageBox(msg::Truncated(name), mb::OkCancel | mb::IconExclamation, msg::CharstringTooLongTitle) ==
          answer::Cancel)
        status.Set(PackStatus::Aborted);
      conversion.Buffer.SetWritePosition(pack_limits::CharTokenBytes + 1);
      // The last token that fits gives way to endchar, so the cut charstring still ends properly.
      // With a limit of 10 bytes, it starts at byte 9, token index 4.
      conversion.Buffer.Overwrite(TokenIndexOfBytePosition(pack_limits::CharTokenBytes - 1), token::EndChar);
    }
    AppendPackRecord(out.Records, CharStringRecordName16(text), conversion.Buffer.WrittenTokens());
  }
  EndPackRecords(out.Records);
  return out;
}

}  // namespace vorn
