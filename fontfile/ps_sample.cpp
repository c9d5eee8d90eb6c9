/*
 * Builds a PostScript program from the open font in memory, appends the sample page's lines and
 * puts the result in place through an atomic file, then may start an interpreter. CreatePSFile
 * drives it: WriteSample checks the page and the font's landmarks, RenderSample walks the listing
 * from top to bottom, and StartRip runs last. Listing lines are copied except where the encoding,
 * font name, eexec line, bodies or closefile line need other text. RenderSample reports a stop by
 * returning no text, so a half-built sample never reaches the file.
 */
#include "fontfile/ps_sample.h"

#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/charstring_codec.h"
#include "core/encoding.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/plain_file.h"
#include "core/start_program.h"
#include "core/text_util.h"
#include "fontfile/fontfile_limits.h"
#include "fontfile/fontfile_messages.h"
#include "fontfile/pfb_writer.h"
#include "fontfile/program_sections.h"

namespace vorn {

namespace {

constexpr std::string_view kCRLF = "\r\n";
constexpr std::string_view kReadString = "string currentfile exch readstring pop";

// The lines of the sample page, whatever their line ends.
std::optional<std::vector<std::string>> ReadSamplePage(const std::string& path) {
  const PlainFileRead read = ReadPlainFile(path, NoSizeLimit);
  if (!read.Ok) return std::nullopt;
  std::vector<std::string> lines;
  // Each line is copied into its own string, because the bytes read are gone when this function
  // returns.
  for (const std::string_view line : text::SplitLines(read.Bytes)) lines.emplace_back(line);
  return lines;
}

// text without a last word word (and the blanks before it); false when it
// does not end with that word.
bool DropLastWord(std::string_view& text, std::string_view word) {
  // text changes only on success, so callers can try one word after another on the same view. The
  // word must stand alone: "x eexec" becomes "x", while "myeexec" is refused because no blank
  // precedes the word.
  const std::string_view trimmed = text::Trim(text, text::BlanksAndTabs);
  if (trimmed.size() < word.size() || trimmed.substr(trimmed.size() - word.size()) != word) return false;
  const std::size_t before = trimmed.size() - word.size();
  if (before > 0 && !text::IsIn(trimmed[before - 1], text::BlanksAndTabs)) return false;
  text = text::Trim(trimmed.substr(0, before), text::BlanksAndTabs);
  return true;
}

// The code of the eexec line that runs before the encrypted part: "currentdict
// end currentfile eexec" keeps "currentdict end". The sample has nothing to
// decrypt, so "currentfile eexec" goes (a file from elsewhere is popped).
std::string CodeBeforeEexec(std::string_view line) {
  std::string_view code = line;
  if (!DropLastWord(code, "eexec")) return {};
  if (DropLastWord(code, "currentfile")) return std::string(code);
  // Without "currentfile" the remaining code is taken to leave a file on the stack for eexec: "f
  // eexec" becomes "f pop". A bare "eexec" gives an empty string, and the caller then writes no
  // line.
  return code.empty() ? std::string() : std::string(code) + " pop";
}

// The code of the closefile line that runs before the encrypted part ends:
// "... definefont pop mark currentfile closefile" keeps "... definefont pop".
// The mark belongs to the zeros and cleartomark, which the sample leaves out.
std::string CodeBeforeClosefile(std::string_view line) {
  std::string_view code = text::Trim(line.substr(0, line.find("closefile")), text::BlanksAndTabs);
  if (DropLastWord(code, "currentfile")) {
    // The result is ignored because the mark is optional: "pop currentfile closefile" also keeps
    // "pop".
    DropLastWord(code, "mark");
    return std::string(code);
  }
  return code.empty() ? std::string() : std::string(code) + " pop";
}

// The sample as text; nullopt when Esc stopped it.
std::optional<std::string> RenderSample(FontModel& model, Host& host, int eexecLine,
                                        const std::vector<std::string>& page, int& emptyBodies) {
  std::string out;
  const auto line = [&](std::string_view text) {
    out += text;
    out += kCRLF;
  };
  // True means that the user asked to stop; each caller then gives up the whole text.
  const auto step = [&](const std::string& text, const std::string& counter = {}) {
    host.SetProgress(text, counter);
    return host.DoEvents();
  };

  if (step(std::string(fontfile_msg::WritingFirstAsciiTag))) return std::nullopt;
  host.PostInfo(fontfile_msg::WritingFirstAsciiTag);
  std::optional<EncodingDefinition> encoding;
  if (model.EncodingChanged != 0) {
    encoding = FindEncodingDefinition(model, eexecLine);
    // With encoding left empty, the loop below copies the font's own definition lines unchanged.
    if (!encoding) host.SetStatus(fontfile_msg::EncodingNotChanged);
  }
  for (int i = 0; i < eexecLine; ++i) {
    if (encoding && i == encoding->First) {
      std::string definition;
      WriteEncoding(model, &definition, false, true);
      // Line ends in the definition arrive as a single CR and are widened here, so that the sample
      // has CR LF throughout.
      for (const char c : definition) {
        if (c == '\r')
          out += kCRLF;
        else
          out += c;
      }
      // The loop's own increment then moves past the definition: with First 12 and Last 14, the
      // next line copied is 15.
      i = encoding->Last;
    } else if (i == model.FontNameLine && model.FontNameLine > 0) {
      line(std::string("/FontName /") + SampleFontName + " def");
    } else {
      line(model.LineText(i));
    }
  }

  if (const std::string code = CodeBeforeEexec(model.LineText(eexecLine)); !code.empty()) line(code);
  // What eexec would do: systemdict on the dictionary stack.
  line("systemdict begin");
  for (int i = eexecLine + 1; i <= model.SubrsLine; ++i) {
    // A copy is edited, so the model's listing keeps its "readstring". That operator would take
    // the hexadecimal digits themselves as body bytes, whereas readhexstring turns two digits into
    // one byte.
    std::string text = model.LineText(i);
    // The bodies below are hexadecimal, so the body-reading procedure reads hex.
    if (text.find(kReadString) != std::string::npos) {
      const auto at = text.find("readstring");
      text.replace(at, 10, "readhexstring");
    }
    line(text);
  }

  const std::string subrStep = std::string(fontfile_msg::Writing) + std::to_string(model.SubrCount) +
                               std::string(fontfile_msg::Subroutines);
  host.PostInfo(subrStep);
  if (step(subrStep)) return std::nullopt;
  for (int i = 0; i < model.SubrCount; ++i) {
    // A subroutine without a body gets no entry. The others keep their numbers, since each entry
    // carries its own index: if 1 is empty, "dup 0" is followed by "dup 2".
    if (static_cast<std::size_t>(i) < model.SubrBodies.size() && !model.SubrBodies[static_cast<std::size_t>(i)].empty())
      line(EncryptEntryHex("dup " + std::to_string(i), model.SubrBodies[static_cast<std::size_t>(i)],
                           SampleEntryPattern, model.RdToken) +
           " " + model.NpToken);
    if ((i + 1) % fontfile_limits::ProgressEntries == 0 && step(subrStep, std::to_string(i + 1))) return std::nullopt;
  }

  // Copying resumes after the listing's subroutine lines, which the entries above have replaced.
  for (int i = model.LastSubrLine + 1; i <= model.CharStringsLine; ++i) line(model.LineText(i));

  const std::string charStep = std::string(fontfile_msg::Writing) + std::to_string(model.CharStringCount) +
                               std::string(fontfile_msg::Charstrings);
  host.PostInfo(charStep);
  if (step(charStep)) return std::nullopt;
  for (int k = 0; k < model.CharStringCount; ++k) {
    // Body k belongs to listing line CharStringsLine + 1 + k, which supplies the glyph's entry
    // text. The two must stay in step; SectionsWritable has checked the landmarks and slots before
    // this runs.
    std::string_view body = model.CharStringBodies[static_cast<std::size_t>(k)];
    if (body.empty()) {
      // Only the local view is redirected, so the model's body stays empty here.
      body = MinimalCharStringBody;
      ++emptyBodies;
    }
    line(EncryptEntryHex(model.LineText(model.CharStringsLine + 1 + k), body, SampleEntryPattern, model.RdToken) + " " +
         model.NdToken);
    if ((k + 1) % fontfile_limits::ProgressEntries == 0 && step(charStep, std::to_string(k + 1))) return std::nullopt;
  }

  const int closefileLine = FindClosefileLine(model);
  // Without a closefile line, the rest of the listing is copied to its end. With one, the lines
  // after it are left out.
  const int closingEnd = closefileLine >= 0 ? closefileLine : model.LineCount();
  for (int i = model.LastCharStringLine + 1; i < closingEnd; ++i) line(model.LineText(i));
  if (closefileLine >= 0) {
    if (const std::string code = CodeBeforeClosefile(model.LineText(closefileLine)); !code.empty()) line(code);
  }
  // Takes systemdict off the dictionary stack again, matching the "systemdict begin" written in
  // place of eexec.
  line("end");
  line("");

  for (const std::string& text : page) line(text);
  return out;
}

}  // namespace

bool WriteSample(FontModel& model, Host& host, const std::string& path) {
  const int eexecLine = FindEexecLine(model);
  const std::string writeError = std::string(fontfile_msg::ErrorAttemptingToWrite) + path + "'";
  BusyScope busy(host);
  const std::string caption = std::string(fontfile_msg::Writing) + path;
  host.ShowProgress(caption);
  host.PostInfo(caption);
  const auto finish = [&](bool written) {
    host.HideProgress();
    // A status that starts with a blank is a message meant to outlast the command; anything else
    // is cleared. The messages set in this function therefore begin with " ".
    if (host.Status().empty() || host.Status().front() != ' ') host.SetStatus("");
    return written;
  };

  const std::string pagePath = FindDataFile(SamplePageFileName);
  std::optional<std::vector<std::string>> page;
  if (!pagePath.empty()) page = ReadSamplePage(pagePath);
  if (!page) {
    host.SetStatus(" " + JoinPath(ProgramFolder(), SamplePageFileName) + std::string(fontfile_msg::NotFound));
    return finish(false);
  }
  // Checked before the file is created, as RenderSample indexes lines and bodies by these
  // landmarks without further tests.
  if (!SectionsWritable(model, eexecLine)) {
    host.MessageBox(writeError, mb::IconExclamation);
    return finish(false);
  }

  AtomicFile file;
  if (!file.Create(path)) {
    host.MessageBox(std::string(fontfile_msg::ErrorOpeningFile) + path + std::string(fontfile_msg::ForWriting),
                    mb::IconExclamation);
    return finish(false);
  }
  int emptyBodies = 0;
  std::optional<std::string> text = RenderSample(model, host, eexecLine, *page, emptyBodies);
  if (!text) {
    // The stop has been acted on, so the request is cleared rather than left for a later command
    // to find.
    host.SetAbortRequested(false);
    return finish(false);
  }
  // A failed Write skips Commit, so incomplete text does not replace the target.
  if (!file.Write(*text) || !file.Commit(NewFileMode())) {
    host.MessageBox(writeError, mb::IconExclamation);
    return finish(false);
  }
  // Set before finish, which keeps it for its leading blank; it replaces an earlier encoding
  // message.
  if (emptyBodies > 0) host.SetStatus(" " + std::to_string(emptyBodies) + std::string(fontfile_msg::EmptyCharStringsWritten));
  return finish(true);
}

bool StartRip(std::string_view commandLine, Host& host) {
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  // A command line without words returns false with no message, as there is no program word to
  // name.
  if (words.empty()) return false;
  const std::string program = FindProgram(words.front());
  if (program.empty() || !StartDetached(program, words)) {
    host.MessageBox(std::string(fontfile_msg::CannotStart) + words.front(), mb::IconExclamation);
    return false;
  }
  return true;
}

bool CreatePSFile(FontModel& model, const SampleSettings& settings, Host& host, const std::string& settingsPath) {
  const std::string& path = settings.CreatePSFile;
  if (path.empty()) {
    host.MessageBox(std::string(fontfile_msg::CreatePSFileNotSet) + settingsPath, mb::IconExclamation);
    return false;
  }
  // A failed or stopped sample ends the command here, so the interpreter is not started on an
  // older file. If only the start fails, the result is false but the new sample stays.
  if (!WriteSample(model, host, path)) return false;
  return settings.ExecuteRIP.empty() || StartRip(settings.ExecuteRIP, host);
}

}  // namespace vorn
