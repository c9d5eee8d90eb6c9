// The dot matrix file reader over arbitrary text: what it reads must save,
// read and save again to the same bytes and keep its characters; the
// generation over the same text (dot type and options from the first byte)
// must give a charstring record per character; WriteDmfValue on a file of
// the text must leave its characters as they were.
//
// Input: a control byte (bits 0-1 the dot type, bit 2 the standard
// subroutines, bit 3 a slant, bit 4 write a value into the file), then the
// file's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dmf_settings.h"
#include "dotmatrix/dmf_file.h"
#include "dotmatrix/dmf_generate.h"
#include "dotmatrix/dmf_messages.h"
#include "fuzz/fuzz_support.h"
#include "pack/standard_subrs.h"

namespace {

// The code lines (they start with a blank; a record's tag line never does,
// though a character's name may hold " hsbw") that end with what.
std::size_t CodeLinesEndingWith(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.front() == ' ' && line.ends_with(what)) ++n;
    at = end + 2;
  }
  return n;
}

// Keeps the last message shown.
class GenerationHost : public vorn::fuzz::FuzzHost {
 public:
  int MessageBox(std::string_view text, int style, std::string_view title) override {
    lastMessage = std::string(text);
    return FuzzHost::MessageBox(text, style, title);
  }
  std::string lastMessage;
};

bool SameChars(const vorn::DmfDocument& a, const vorn::DmfDocument& b) {
  if (a.Chars.size() != b.Chars.size()) return false;
  for (std::size_t i = 0; i < a.Chars.size(); ++i)
    if (a.Chars[i].Block != b.Chars[i].Block || a.Chars[i].Name != b.Chars[i].Name) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::fuzz::Violation;
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  vorn::fuzz::FuzzHost host;

  const vorn::DmfDocument doc = vorn::ReadDmfText(text);
  const std::string saved = vorn::DmfFileText(doc);
  // A row that begins with "/" or "[" (possible only in a file from
  // elsewhere) reads as a block start or a section line: the format cannot
  // tell it from one once written, so only files without one must come back.
  bool plainRows = true;
  for (const vorn::DmfChar& ch : doc.Chars)
    if (ch.Block.find("\r\n/") != std::string::npos || ch.Block.find("\r\n[") != std::string::npos) plainRows = false;
  // The same for the settings section, which is written without quotes: a
  // line of it that read as "/..." or "[..." only once its quotes were taken
  // off starts a character or a section when read again.
  if (doc.SettingsText.find("\r\n/") != std::string::npos || doc.SettingsText.find("\r\n[") != std::string::npos)
    plainRows = false;
  const vorn::DmfDocument again = vorn::ReadDmfText(saved);
  if (plainRows && again.Chars.size() != doc.Chars.size()) Violation("a saved file reads with another number of characters");
  if (plainRows && vorn::DmfFileText(again) != saved) Violation("a saved file does not save to the same bytes");

  vorn::DmfParameters p;
  p.DotType = static_cast<vorn::DmfDotType>((control & 3) % 3);
  p.IncludeStandardSubroutines = (control & 4) != 0;
  if (control & 8) {
    p.SlantUnitsPerPixel = 20;
    p.SlantDot = 1;
  }
  p.DotWidth = p.DotHeight = 80;
  vorn::DmfGenerationSource source;
  source.DmfPath = "FUZZ.DMF";
  source.CodeTextPath = "FUZZ.TXT";
  source.ProgramTitle = "fuzz";
  source.StandardSubrTexts = vorn::StandardSubrTexts;
  GenerationHost generationHost;
  const vorn::DmfGenerationText g = vorn::GenerateDmfCodeTextFrom(text, p, source, generationHost);
  // A character whose width or dots leave the 16-bit range (a sidebearing
  // or width of thousands of columns) stops the generation with its message.
  const bool outOfRange = generationHost.lastMessage.find(vorn::dmf_messages::OutOfRange) != std::string::npos;
  if (!g.Complete && !outOfRange) Violation("a dot of a suitable size did not generate");
  if (CodeLinesEndingWith(g.Text, " hsbw") != static_cast<std::size_t>(g.Characters) ||
      CodeLinesEndingWith(g.Text, " endchar") != static_cast<std::size_t>(g.Characters))
    Violation("a character record lacks its hsbw or endchar");
  if (g.Complete && static_cast<std::size_t>(g.Characters) != doc.Chars.size())
    Violation("generation and reader disagree on the characters");

  if (control & 16) {
    const vorn::fuzz::InputFolder folder;
    const std::string path = folder.Write("FUZZ.DMF", std::string(text));
    if (vorn::WriteDmfValue("Settings", "DMFDotType", "1", path, host)) {
      vorn::fuzz::FuzzHost quiet;
      const vorn::DmfDocument written = vorn::ReadDmfFile(path, quiet);
      if (text.size() >= 2 && !SameChars(written, doc)) Violation("writing a value changed the characters");
    }
  }
  return 0;
}
