#include "fontfile/pfb_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/type1_crypt.h"
#include "fontfile/charstring_order.h"
#include "fontfile/entry_patterns.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/fontfile_messages.h"
#include "fontfile/pfa_format.h"
#include "fontfile/program_sections.h"

namespace vorn {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr unsigned char kSegmentMarker = 128;
constexpr unsigned char kAsciiSegment = 1;
constexpr unsigned char kBinarySegment = 2;
constexpr unsigned char kEndOfFile = 3;

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  s = s.substr(s.size() - suffix.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}

// A PFB image under construction: segment headers with their lengths
// filled in when the segment is closed.
class PfbImage {
 public:
  void BeginSegment(unsigned char type) {
    bytes_ += static_cast<char>(kSegmentMarker);
    bytes_ += static_cast<char>(type);
    lengthAt_ = bytes_.size();
    bytes_.append(4, '\0');
  }
  void EndSegment() {
    const auto length = static_cast<uint32_t>(bytes_.size() - lengthAt_ - 4);
    for (int i = 0; i < 4; ++i) bytes_[lengthAt_ + static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  void EndOfFile() {
    bytes_ += static_cast<char>(kSegmentMarker);
    bytes_ += static_cast<char>(kEndOfFile);
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
  std::size_t lengthAt_ = 0;
};

struct WriteProgress {
  Host& host;
  // Shows a step and lets the window process its events; true when Esc
  // asked to stop.
  bool Step(const std::string& step, const std::string& counter = {}) {
    host.SetProgress(step, counter);
    return host.DoEvents();
  }
};

// The file image of the model; nullopt when Esc stopped it. emptyBodies
// gets the positions of the charstrings written as MinimalCharStringBody.
std::optional<std::string> RenderPfb(FontModel& model, Host& host, int eexecLine, const PfbWriterOptions& options,
                                     std::vector<int>& emptyBodies) {
  WriteProgress progress{host};
  PfbImage image;
  std::string& out = image.Bytes();
  out.reserve(64 * 1024);

  // First ASCII segment: the clear text, the encoding definition replaced
  // when the vector was changed.
  if (progress.Step(std::string(fontfile_msg::WritingFirstAsciiTag))) return std::nullopt;
  host.PostInfo(fontfile_msg::WritingFirstAsciiTag);
  image.BeginSegment(kAsciiSegment);
  std::optional<EncodingDefinition> encoding;
  if (model.EncodingChanged != 0) {
    encoding = FindEncodingDefinition(model, eexecLine);
    if (!encoding) {
      model.EncodingChanged = 0;
      host.SetStatus(fontfile_msg::EncodingNotChanged);
    }
  }
  for (int i = 0; i <= eexecLine; ++i) {
    if (encoding && i == encoding->First) {
      WriteEncoding(model, &out, false, true);
      i = encoding->Last;
      continue;
    }
    out += model.LineText(i);
    out += kCR;
  }
  image.EndSegment();

  // Binary segment: one eexec encryption from the lead-in bytes through the
  // "closefile" line.
  image.BeginSegment(kBinarySegment);
  Type1Cipher eexec = Type1Cipher::Eexec();
  const auto encryptLine = [&](const std::string& text) {
    out += eexec.Encrypt(text);
    out += static_cast<char>(eexec.Encrypt(static_cast<uint8_t>(kLF)));
  };
  out += eexec.Encrypt(EexecLeadIn);
  for (int i = eexecLine + 1; i <= model.SubrsLine; ++i) encryptLine(model.LineText(i));
  if (host.DoEvents()) return std::nullopt;

  const std::string subrStep = std::string(fontfile_msg::Writing) + std::to_string(model.SubrCount) +
                               std::string(fontfile_msg::Subroutines);
  host.PostInfo(subrStep);
  if (progress.Step(subrStep)) return std::nullopt;
  const int subrText = options.SubrPatternText >= 0 ? options.SubrPatternText % EntryPatternTextCount
                                                    : RandomPatternText();
  const std::string_view subrPatterns = SubrPatternTexts[static_cast<std::size_t>(subrText)];
  const std::string npTail = " " + model.NpToken + kLF;
  for (int i = 0; i < model.SubrCount; ++i) {
    if (static_cast<std::size_t>(i) < model.SubrBodies.size() && !model.SubrBodies[static_cast<std::size_t>(i)].empty()) {
      out += EncryptEntry("dup " + std::to_string(i), model.SubrBodies[static_cast<std::size_t>(i)],
                          EntryPattern(subrPatterns, i), model.RdToken, eexec);
      out += eexec.Encrypt(npTail);
    }
    if ((i + 1) % fontfile_limits::ProgressEntries == 0 && progress.Step(subrStep, std::to_string(i + 1))) return std::nullopt;
  }

  for (int i = model.LastSubrLine + 1; i <= model.CharStringsLine; ++i) encryptLine(model.LineText(i));

  const std::string charStep = std::string(fontfile_msg::Writing) + std::to_string(model.CharStringCount) +
                               std::string(fontfile_msg::Charstrings);
  host.PostInfo(charStep);
  if (progress.Step(charStep)) return std::nullopt;
  const std::vector<int> order = CharStringWriteOrder(model, host);
  const int charText = options.CharStringPatternText >= 0 ? options.CharStringPatternText % EntryPatternTextCount
                                                          : RandomPatternText();
  const std::string_view charPatterns = CharStringPatternTexts[static_cast<std::size_t>(charText)];
  const std::string ndTail = " " + model.NdToken + kLF;
  for (std::size_t position = 0; position < order.size(); ++position) {
    const int k = order[position];
    std::string_view body = model.CharStringBodies[static_cast<std::size_t>(k)];
    if (body.empty()) {
      body = MinimalCharStringBody;
      emptyBodies.push_back(k);
    }
    out += EncryptEntry(model.LineText(model.CharStringsLine + 1 + k), body,
                        EntryPattern(charPatterns, static_cast<int>(position)), model.RdToken, eexec);
    out += eexec.Encrypt(ndTail);
    if ((position + 1) % fontfile_limits::ProgressEntries == 0 && progress.Step(charStep, std::to_string(position + 1)))
      return std::nullopt;
  }
  if (host.DoEvents()) return std::nullopt;

  const int closefileLine = FindClosefileLine(model);
  const int lastEncrypted = closefileLine >= 0 ? closefileLine : model.LineCount() - 1;
  for (int i = model.LastCharStringLine + 1; i <= lastEncrypted; ++i) encryptLine(model.LineText(i));
  image.EndSegment();

  // Closing ASCII segment and the end marker.
  image.BeginSegment(kAsciiSegment);
  for (int i = lastEncrypted + 1; i < model.LineCount(); ++i) {
    out += model.LineText(i);
    out += kCR;
  }
  image.EndSegment();
  image.EndOfFile();
  return std::move(out);
}

void MakeBackup(const std::string& path, const PfbWriterOptions& options) {
  std::string folder, name;
  SplitPath(path, folder, name);
  const std::string backup = JoinPath(folder, BackupFileName(name));
  // Errors here are not the save's business: the font is written either way.
  if (options.CopyForBackup)
    options.CopyForBackup(path, backup);
  else
    CopyFileReplacing(path, backup);
}

}  // namespace

std::string BackupFileName(std::string_view fileName) {
  std::string name(fileName);
  if (EndsWithIgnoringCase(name, ".PFB")) {
    // P to B, F to A, B to K: the same offsets turn "pfb" into "bak".
    const std::size_t at = name.size() - 3;
    name[at] = static_cast<char>(name[at] - 14);
    name[at + 1] = static_cast<char>(name[at + 1] - 5);
    name[at + 2] = static_cast<char>(name[at + 2] + 9);
    return name;
  }
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name + ".BAK";
}

bool WriteFont(FontModel& model, const WriterSettings& settings, Host& host, const std::string& path,
               const PfbWriterOptions& options) {
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  const std::string openError = std::string(fontfile_msg::ErrorOpeningFile) + path + std::string(fontfile_msg::ForWriting);

  if (settings.CreateBackup != 0 && EndsWithIgnoringCase(path, ".BAK")) {
    host.MessageBox(fontfile_msg::CantSaveAsBackup, mb::IconExclamation);
    return false;
  }
  // A FIFO, a device or a folder at the name is never replaced by a file.
  if (!ReplaceableTarget(path)) {
    host.MessageBox(openError, mb::IconExclamation);
    return false;
  }

  // Read-only target, asked before the backup so that Cancel leaves every
  // file as it was. The new file replaces the old one by a rename, so
  // "clearing the attribute" is a matter of the mode the new file gets.
  mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();
  if (exists && (info.st_mode & S_IWUSR) == 0) {
    const int reply = host.MessageBox(fontfile_msg::ReadOnlyQuestion, mb::YesNoCancel | mb::IconQuestion, model.DisplayName);
    if (reply == answer::Yes)
      mode |= S_IWUSR;
    else if (reply != answer::No)
      return false;  // No keeps the mode, so the file is read-only again afterwards
  }

  const std::string writeError = std::string(fontfile_msg::ErrorAttemptingToWrite) + path + "'";
  // A listing whose landmarks disagree with its lines cannot be framed into
  // segments; writing it would read past its lines.
  const int eexecLine = FindEexecLine(model);
  if (!SectionsWritable(model, eexecLine)) {
    host.MessageBox(writeError, mb::IconExclamation);
    return false;
  }

  if (settings.CreateBackup != 0 && exists) MakeBackup(path, options);

  BusyScope busy(host);
  const std::string writingCaption = std::string(fontfile_msg::Writing) + model.DisplayName;
  host.ShowProgress(writingCaption);
  host.PostInfo(writingCaption);
  const auto finish = [&](bool saved) {
    host.HideProgress();
    if (host.Status().empty() || host.Status().front() != ' ') host.SetStatus("");
    return saved;
  };

  AtomicFile file;
  if (!file.Create(path)) {
    host.MessageBox(openError, mb::IconExclamation);
    return finish(false);
  }
  std::vector<int> emptyBodies;
  std::optional<std::string> bytes = RenderPfb(model, host, eexecLine, options, emptyBodies);
  if (!bytes) {
    host.SetAbortRequested(false);
    return finish(false);
  }
  // A target named .pfa gets the same font with its encrypted part in hexadecimal.
  if (IsPfaFileName(path)) {
    bytes = PfbToPfa(*bytes);
    if (!bytes) {
      host.MessageBox(writeError, mb::IconExclamation);
      return finish(false);
    }
  }
  if (!file.Write(*bytes) || !file.Commit(mode)) {
    // The old file is still in place; say that the new one did not reach it.
    host.MessageBox(writeError, mb::IconExclamation);
    return finish(false);
  }
  // The model holds what the file now holds.
  for (const int k : emptyBodies) model.CharStringBodies[static_cast<std::size_t>(k)] = MinimalCharStringBody;
  if (!emptyBodies.empty())
    host.SetStatus(" " + std::to_string(emptyBodies.size()) + std::string(fontfile_msg::EmptyCharStringsWritten));
  model.FontChanged = 0;
  return finish(true);
}

}  // namespace vorn
