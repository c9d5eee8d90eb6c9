// The clipboard's text records pasted into the listing, the encoding list or
// the kern pair list of a new font (PasteCommand over a memory clipboard),
// then the selected line copied and duplicated. The font must stay whole
// after every step, a pasted kern pair's text must name its encoded glyphs,
// and a copied record pasted back must give the same body.
//
// Input: a flags byte (bits 0-1: the list, 0 and 3 the listing, 1 the
// encoding list, 2 the kern pairs), a selection byte (the listing line, the
// encoding slot or the kern pair), a host byte, then the clipboard's text.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/clipboard_records.h"
#include "app/edit_clipboard.h"
#include "app/edit_context.h"
#include "app/insert_records.h"
#include "app/settings.h"
#include "core/font_model.h"
#include "core/limits.h"
#include "core/quiet_host.h"
#include "fontfile/new_font.h"
#include "fuzz/fuzz_support.h"
#include "glyph/charstring_display.h"

namespace {

using vorn::fuzz::Violation;

constexpr std::size_t MaxText = 4096;

class View : public vorn::EditView {
 public:
  View(vorn::ListingState& listing, vorn::ClipList list) : listing_(listing), list_(list) {}
  void SelectLine(int line) override { listing_.CurrentLine = line; }
  vorn::ClipList ActiveList() const override { return list_; }
  int SelectedEncodingSlot() const override { return slot; }
  void SelectEncodingSlot(int code) override { slot = code; }
  int SelectedKernPair() const override { return kernPair; }
  void SelectKernPair(int index) override { kernPair = index; }

  int slot = 0;
  int kernPair = -1;

 private:
  vorn::ListingState& listing_;
  vorn::ClipList list_;
};

// The model's invariants that every edit keeps.
void CheckWhole(const vorn::FontModel& m) {
  if (m.LastSubrLine != m.SubrsLine + m.SubrCount || m.LastCharStringLine != m.CharStringsLine + m.CharStringCount ||
      m.LastSubrLine >= m.CharStringsLine || m.LastCharStringLine >= m.LineCount())
    Violation("the arrays no longer lie between their landmarks");
  if (m.LineText(m.SubrsLine).find("/Subrs " + std::to_string(m.SubrCount) + " ") == std::string::npos)
    Violation("the /Subrs line does not declare the count");
  if (m.LineText(m.CharStringsLine).find("/CharStrings " + std::to_string(m.CharStringCount) + " ") ==
      std::string::npos)
    Violation("the /CharStrings line does not declare the count");
  if (m.SubrBodies.size() < static_cast<std::size_t>(m.SubrCount) ||
      m.CharStringBodies.size() < static_cast<std::size_t>(m.CharStringCount))
    Violation("a body array is shorter than its count");
  std::set<int> numbers;
  for (int i = m.SubrsLine + 1; i <= m.LastSubrLine; ++i) {
    const int n = m.SubrNumberOfLine(i);
    if (n < 0 || n >= m.SubrCount || !numbers.insert(n).second) Violation("a subroutine line without its own number");
  }
  for (int i = m.CharStringsLine + 1; i <= m.LastCharStringLine; ++i)
    if (m.LineText(i).size() < 2 || m.LineText(i).front() != '/') Violation("a charstring line without a name");
  if (m.LineText(m.LastSubrLine + 1).find("/Subrs") != std::string::npos) Violation("a second /Subrs line");
  for (const auto* bodies : {&m.SubrBodies, &m.CharStringBodies})
    for (const std::string& body : *bodies)
      if (body.size() > vorn::limits::BodySlot) Violation("a body longer than its slot");
  for (const int line : {m.VersionLine, m.FontNameLine, m.FullNameLine, m.FontBBoxLine, m.EncodingLine})
    if (line <= 0 || line >= m.LineCount()) Violation("a header landmark outside the listing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::fuzz::InputCursor in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t selection = in.Byte();
  const std::uint8_t hostByte = in.Byte();
  const std::string_view text = in.Rest().substr(0, MaxText);

  vorn::QuietHost quiet;
  vorn::FontModel font;
  vorn::CreateNewFont(font, quiet, 0);
  vorn::MetricData metrics;
  metrics.PfmImage.assign(1, '\0');  // held: the kern pair commands act
  vorn::ListingState listing;
  vorn::Settings settings;
  vorn::fuzz::FuzzHost host(hostByte);
  vorn::CharStringDisplay display(font, host);
  vorn::MemoryClipboard clipboard;
  const vorn::ClipList list = (flags & 3) == 1   ? vorn::ClipList::Encoding
                              : (flags & 3) == 2 ? vorn::ClipList::KernPairs
                                                 : vorn::ClipList::Listing;
  View view(listing, list);
  vorn::EditState state;
  vorn::EditContext ctx{font, metrics, listing, settings, host, display, clipboard, view, state};

  // Two kern pairs to paste among.
  for (const char* pair : {"KernPair A B -50\r\n", "KernPair period period 20\r\n"})
    vorn::PasteKernPairs(ctx, static_cast<int>(metrics.KernPairList.size()) - 1, pair);
  listing.CurrentLine = selection % (font.LineCount() + 1);
  view.slot = selection;
  view.kernPair = static_cast<int>(selection % 4) - 1;

  clipboard.SetText(text);
  vorn::PasteCommand(ctx);
  CheckWhole(font);
  for (const vorn::KernPairItem& item : metrics.KernPairList) {
    const std::size_t blank = item.Text.find(' ');
    if (blank == std::string::npos || item.Text.substr(0, blank).empty())
      Violation("a kern pair's text does not start with a glyph name");
  }
  if (list != vorn::ClipList::Listing) return 0;

  // The selected line copied: its record goes on the clipboard; its
  // duplicate has the same body.
  const int line = listing.CurrentLine;
  if (line < 0 || line >= font.LineCount()) return 0;
  const bool append = (flags & 4) != 0;
  const std::string record = vorn::CutCopyDelete(ctx, line, false, true, false, append);
  if (record != vorn::LineRecord(font, line)) Violation("a copy gave another record than the line's");
  const std::string& now = clipboard.Text();
  if (now.size() < record.size() || now.compare(now.size() - record.size(), record.size(), record) != 0)
    Violation("a copy did not leave the line's record on the clipboard");
  const std::string* body = font.BodyOfLine(line);
  const std::string before = body ? *body : std::string();
  const bool isBody = body != nullptr;
  const vorn::InsertResult duplicate = vorn::DuplicateLine(ctx, line);
  CheckWhole(font);
  if (isBody && duplicate.Inserted == 1) {
    const std::string* copied = font.BodyOfLine(duplicate.LastInsertedLine);
    if (!copied || *copied != before) Violation("a duplicated line has another body");
  }
  return 0;
}
