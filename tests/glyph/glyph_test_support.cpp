/*
 * Turns command text into encoded fonts and the interpreter's callbacks back into text, so that a
 * test can state both its input and its expectation as strings. BuildFont encodes each text
 * through Body and sets the line numbers and counts that the interpreter is later run with.
 * RecordingSink then appends one line per callback to events, which Only filters by first word.
 * HasWord and FontDivides look for commands in decoded text, and AssembleFont hands larger fonts
 * to the external t1asm.
 */
#include "tests/glyph/glyph_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "core/charstring_codec.h"
#include "glyph/outline_text_sink.h"

namespace vorn::test {

// Encodes with a host of its own, so encoder messages don't mix with those a test checks. Text
// that fails to encode throws, which stops the test before it runs a wrong body.
std::string Body(const std::string& text) {
  ScriptedHost host;
  std::string copy = text;
  const CharStringEncoding encoded = EncodeCharString(copy, 0, 0, host);
  if (!encoded.Ok) throw std::runtime_error("test text does not encode: " + text);
  return encoded.Body;
}

// Each section's line number is taken just before its header is pushed. With two subroutines,
// SubrsLine is 1, their lines are 2 and 3, LastSubrLine is 3, "ND" is 4 and CharStringsLine is 5.
// Charstring i must stand at CharStringsLine + 1 + i, as callers turn lines into ordinals that
// way.
FontModel BuildFont(const std::vector<std::string>& subrTexts,
                    const std::vector<std::pair<std::string, std::string>>& charStrings) {
  FontModel font;
  font.FontListing.push_back({"%!PS-AdobeFont-1.0: Test 001.000"});
  font.SubrsLine = font.LineCount();
  font.FontListing.push_back({"/Subrs " + std::to_string(subrTexts.size()) + " array"});
  font.SubrCount = static_cast<int>(subrTexts.size());
  // The arrays must have their size before the loop assigns bodies by index.
  font.SizeSubrArrays(font.SubrCount);
  for (std::size_t i = 0; i < subrTexts.size(); ++i) {
    font.FontListing.push_back({std::to_string(i)});
    if (!subrTexts[i].empty()) font.SubrBodies[i] = Body(subrTexts[i]);
  }
  // Without subroutines this equals SubrsLine.
  font.LastSubrLine = font.SubrsLine + font.SubrCount;
  font.FontListing.push_back({"ND"});
  font.CharStringsLine = font.LineCount();
  font.FontListing.push_back({"2 index /CharStrings " + std::to_string(charStrings.size()) + " dict dup begin"});
  font.CharStringCount = static_cast<int>(charStrings.size());
  font.SizeCharStringArrays(font.CharStringCount);
  for (std::size_t i = 0; i < charStrings.size(); ++i) {
    font.FontListing.push_back({charStrings[i].first});
    // Unlike an empty subroutine text, an empty charstring text is still encoded.
    font.CharStringBodies[i] = Body(charStrings[i].second);
  }
  font.LastCharStringLine = font.CharStringsLine + font.CharStringCount;
  font.FontListing.push_back({"end"});
  return font;
}

namespace {

std::string Units(double v) {
  std::string s;
  AppendUnits(s, v);
  return s;
}

std::string Pt(GlyphPoint p) { return Units(p.X) + " " + Units(p.Y); }

const char* KindName(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::PenDown:
      return "pendown";
    case MarkerKind::Anchor:
      return "anchor";
    case MarkerKind::Control:
      return "control";
    case MarkerKind::HintReplacement:
      return "hintreplacement";
  }
  return "?";
}

}  // namespace

void RecordingSink::MoveTo(GlyphPoint to) { events.push_back("move " + Pt(to)); }
void RecordingSink::BeginSubpath(GlyphPoint start) { events.push_back("begin " + Pt(start)); }
void RecordingSink::LineTo(GlyphPoint, GlyphPoint to) { events.push_back("line " + Pt(to)); }
void RecordingSink::CurveTo(GlyphPoint, GlyphPoint p1, GlyphPoint p2, GlyphPoint p3) {
  events.push_back("curve " + Pt(p1) + " " + Pt(p2) + " " + Pt(p3));
}
// The two first words differ, so Only can select explicit closes apart from implied ones.
void RecordingSink::ClosePath(GlyphPoint, GlyphPoint start, bool explicitClose) {
  events.push_back(std::string(explicitClose ? "closepath " : "close ") + Pt(start));
}
void RecordingSink::SetCurrentPoint(GlyphPoint from, GlyphPoint to) {
  events.push_back("scp " + Pt(from) + " " + Pt(to));
}
void RecordingSink::HStem(double y, double dy) { events.push_back("hstem " + Units(y) + " " + Units(dy)); }
void RecordingSink::VStem(double x, double dx) { events.push_back("vstem " + Units(x) + " " + Units(dx)); }
void RecordingSink::Marker(MarkerKind kind, GlyphPoint at) {
  events.push_back(std::string("marker ") + KindName(kind) + " " + Pt(at));
}
void RecordingSink::ControlHandle(GlyphPoint from, GlyphPoint to) {
  events.push_back("handle " + Pt(from) + " " + Pt(to));
}
void RecordingSink::Direction(GlyphPoint tail, GlyphPoint tip) {
  events.push_back("arrow " + Pt(tail) + " " + Pt(tip));
}
// The event is recorded before the answer, so a repeated run adds a further width line.
bool RecordingSink::CharacterWidth(GlyphPoint origin, GlyphPoint sideBearing, double wx) {
  events.push_back("width " + Pt(origin) + " " + Pt(sideBearing) + " " + Units(wx));
  return widthFits;
}
void RecordingSink::SetColour(int colour) { events.push_back("colour " + std::to_string(colour)); }
void RecordingSink::Highlight(bool on) { events.push_back(on ? "highlight on" : "highlight off"); }
void RecordingSink::Note(NoteKind, std::string_view t) { events.push_back("note " + std::string(t)); }

// Keeps the order of events, not of words. The whole first word must match: "close" does not
// select "closepath".
std::vector<std::string> RecordingSink::Only(std::initializer_list<std::string_view> words) const {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    const std::string_view first = std::string_view(e).substr(0, e.find(' '));
    for (std::string_view w : words)
      if (first == w) out.push_back(e);
  }
  return out;
}

// Only a blank or an end of the text bounds a word. In "1 2 div" the match at 4 ends at 7, the
// text's size, so it counts; in "divide" an "i" follows, so the search moves on by one character.
bool HasWord(const std::string& code, std::string_view word) {
  for (std::size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || code[at - 1] == ' ') && (end == code.size() || code[end] == ' ')) return true;
  }
  return false;
}

// Bodies are decoded first, since the bytes of div can also occur inside a number. Subroutines
// count even if no charstring calls them.
bool FontDivides(const FontModel& font) {
  for (const auto* bodies : {&font.SubrBodies, &font.CharStringBodies})
    for (const std::string& body : *bodies)
      if (HasWord(DecodeCharString(body), "div")) return true;
  return false;
}

bool AssembleFont(const std::string& textPath, const std::string& pfbPath) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execlp("t1asm", "t1asm", "-b", textPath.c_str(), pfbPath.c_str(), static_cast<char*>(nullptr));
    // Reached only when t1asm could not be started. _exit skips the exit handlers and buffered
    // output copied from the test process, and 127 makes the parent return false.
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vorn::test
