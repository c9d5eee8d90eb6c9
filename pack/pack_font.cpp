#include "pack/pack_font.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/fontfile_messages.h"
#include "pack/pack_conversion.h"
#include "pack/pack_core.h"
#include "pack/pack_core_input.h"
#include "pack/pack_observer.h"
#include "pack/pack_record_file.h"
#include "pack/pack_rendering.h"
#include "pack/subr_nesting.h"

namespace vorn {

namespace {

namespace fmsg = fontfile_msg;

// One of the packer's files, opened when its stage begins and written whole
// at its end. A file that cannot be opened or written is reported and the
// pack stops: a record file or code text file cut short must never be read
// as the packed font.
class PackFile {
 public:
  PackFile(std::string path, Host& host) : path_(std::move(path)), host_(host) {}

  bool Open() {
    fd_ = OpenNoFollow(path_, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd_) return true;
    host_.MessageBox(std::string(fmsg::ErrorOpeningFile) + path_ + std::string(fmsg::ForWriting), mb::IconExclamation);
    return false;
  }

  bool WriteAndClose(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::write(fd_.Get(), bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    if (fd_.Close() && done == bytes.size()) return true;
    host_.MessageBox(std::string(fmsg::ErrorAttemptingToWrite) + path_ + "'", mb::IconExclamation);
    return false;
  }

 private:
  std::string path_;
  Host& host_;
  FileDescriptor fd_;
};

}  // namespace

std::size_t BodyBytes(const FontModel& font) {
  std::size_t bytes = 0;
  for (int k = 0; k < font.SubrCount && k < static_cast<int>(font.SubrBodies.size()); ++k)
    bytes += font.SubrBodies[static_cast<std::size_t>(k)].size();
  for (int k = 0; k < font.CharStringCount && k < static_cast<int>(font.CharStringBodies.size()); ++k)
    bytes += font.CharStringBodies[static_cast<std::size_t>(k)].size();
  return bytes;
}

PackFontOutcome PackFont(FontModel& font, Host& host, const PackCoreSettings& settings, const std::string& folder,
                         const std::string& codeTextName, PackObserver* observer,
                         const std::function<void()>& searchFinished) {
  PackFontOutcome outcome;
  BusyScope busy(host);
  PackStatusFlag status(host);
  status.Clear();
  outcome.RecordPath = JoinPath(folder, PackRecordFileName);
  outcome.CodeTextPath = JoinPath(folder, codeTextName);
  outcome.BodyBytesBefore = BodyBytes(font);
  const auto stop = [&] {
    status.Clear();
    host.SetStatus("");
    return outcome;
  };

  // Conversion: the record file is created first, so that a folder that
  // takes no file stops the pack before any question is asked.
  PackFile records(outcome.RecordPath, host);
  if (!records.Open()) {
    outcome.WriteFailed = true;
    return stop();
  }
  const PackConversion conversion = ConvertForPacking(font, host, status, settings.Keep, observer);
  if (!records.WriteAndClose(conversion.Records)) {
    outcome.WriteFailed = true;
    return stop();
  }
  if (!status.Running()) return stop();

  // The core, then its records written back.
  const PackCoreInput input = PackCoreInputFor(font, conversion, settings, observer);
  // The core shows the ranking list as it starts and hides it at its end,
  // however it ends.
  outcome.Core = RunPackCore(input, host, status);
  status.Clear();
  if (outcome.Core.Finished && searchFinished) searchFinished();
  if (!outcome.Core.Written) return stop();
  // The core's calls may nest deeper than a font program allows: inlined
  // down to the limit before the records are written back and rendered.
  outcome.Records = outcome.Core.Records;
  PackedCode code;
  if (ReadPackedCode(outcome.Records, code)) {
    outcome.Nesting = LimitSubrNesting(code, FirstPackerSubr(input));
    if (outcome.Nesting.Inlined > 0) outcome.Records = WritePackedCode(code);
  }
  PackFile writtenBack(outcome.RecordPath, host);
  if (!writtenBack.Open() || !writtenBack.WriteAndClose(outcome.Records)) {
    outcome.WriteFailed = true;
    return stop();
  }

  // Rendering into the code text file, then its import.
  PackFile codeText(outcome.CodeTextPath, host);
  if (!codeText.Open()) {
    outcome.WriteFailed = true;
    return stop();
  }
  ReportPackProgress(observer, pack_stage::Rendering, 0, outcome.Core.SubrCount + font.CharStringCount, outcome.Core.SubrCount);
  const std::string text = RenderPackRecords(font, outcome.Records, host, status, observer);
  if (!codeText.WriteAndClose(text)) {
    outcome.WriteFailed = true;
    return stop();
  }
  if (!status.Running()) return stop();
  ReportPackProgress(observer, pack_stage::Importing, 0, 0, outcome.Core.SubrCount);
  outcome.Import = ImportCodeText(font, text, host);
  outcome.Imported = outcome.Import.Done;
  outcome.BodyBytesAfter = BodyBytes(font);
  stop();
  // The clean-up empties the status line; charstrings the import lost must
  // still be told.
  if (outcome.Import.CharsLost > 0)
    host.SetStatus(std::to_string(outcome.Import.CharsLost) + std::string(fmsg::CharsLost));
  return outcome;
}

}  // namespace vorn
