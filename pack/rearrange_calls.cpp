/*
 * Redirects calls by editing text: each body is decoded to command words, its call patterns are
 * replaced as strings, and the result is encoded again. RearrangeCalls drives the work in a fixed
 * order: copy all bodies, rewrite subroutines and charstrings, then run every charstring to learn
 * whether the source is still reached. The run is needed because the patterns only find a number
 * written in front of its call, while callsubr takes its number from the stack. If a body could
 * not be stored or the source is still called, the copy goes back, so a redirection happens
 * completely or not at all.
 */
#include "pack/rearrange_calls.h"

#include <algorithm>

#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/quiet_host.h"
#include "core/text_util.h"
#include "glyph/interpreter.h"
#include "pack/check_messages.h"

namespace vorn {

namespace {

constexpr std::string_view kStandardSubr4Text = "1 3 callothersubr pop callsubr return ";
constexpr std::string_view kCallTail = " callsubr";
constexpr std::string_view kHintCallTail = " 1 3 callothersubr pop callsubr ";
constexpr std::string_view kStd4CallTail = " 4 callsubr";

// Replaces the first occurrence again and again from the start until none
// is left, as many times as it takes.
int ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
  // The text in to must not contain from, or the loop never ends. Equal source and destination
  // numbers would do just that, which is why RearrangeCalls returns before it gets here.
  int count = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
    text.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

// The leading blank makes the number match as a whole word: " 5 callsubr" is not found inside " 15
// callsubr".
std::string Pattern(int number, std::string_view tail) { return " " + std::to_string(number) + std::string(tail); }

// A body longer than limits::BodySlot counts as a failure, like one the encoder refuses. The
// output is assigned only on success.
bool EncodeQuietly(std::string text, std::string& body) {
  QuietHost quiet;
  const CharStringEncoding encoded = EncodeCharString(text, 0, 0, quiet);
  if (!encoded.Ok || encoded.Body.size() > limits::BodySlot) return false;
  body = encoded.Body;
  return true;
}

}  // namespace

BodyBackup BackUpBodies(const FontModel& font) { return {font.SubrBodies, font.CharStringBodies}; }

void RestoreBodies(FontModel& font, const BodyBackup& backup) {
  font.SubrBodies = backup.Subrs;
  font.CharStringBodies = backup.CharStrings;
}

std::string StandardSubr4Body() {
  std::string body;
  EncodeQuietly(std::string(kStandardSubr4Text), body);
  return body;
}

// The bytes are compared, so a subroutine 4 that does the same in another encoding is not
// recognised. Both the count and the vector are checked, since either may be the shorter.
bool IsStandardSubr4(const FontModel& font) {
  return font.SubrCount > 4 && font.SubrBodies.size() > 4 && font.SubrBodies[4] == StandardSubr4Body();
}

RewriteOutcome RewriteCalls(std::string& body, int source, int destination, bool std4, int& replacements) {
  const std::string plain = Pattern(source, kCallTail);
  const std::string hint = Pattern(source, kHintCallTail);
  const std::string viaStd4 = Pattern(source, kStd4CallTail);
  // The added blank lets a pattern match the first word of the body too, as each pattern starts
  // with one.
  std::string text = " " + DecodeCharString(body);
  const bool hasPlain = text.find(plain) != std::string::npos;
  const bool hasHint = text.find(hint) != std::string::npos;
  const bool hasStd4 = std4 && text.find(viaStd4) != std::string::npos;
  // Leaving here keeps the body's bytes exactly as they were, without a pass through the decoder
  // and encoder.
  if (!hasPlain && !hasHint && !hasStd4) return RewriteOutcome::Unchanged;

  // Every pattern that names the source is rewritten, whichever occurs
  // first: a body holding a hint call and a call through subroutine 4 but
  // no plain call would otherwise keep one of them.
  int made = ReplaceEvery(text, plain, Pattern(destination, kCallTail));
  // The hint pattern ends in a blank that the match consumes. The short form's tail has none, so
  // one is added; otherwise the next word would run into callsubr. With source 5 and destination
  // 9, " 5 1 3 callothersubr pop callsubr " becomes " 9 4 callsubr ".
  if (std4 && hasPlain)
    made += ReplaceEvery(text, hint, Pattern(destination, kStd4CallTail) + " ");
  else
    made += ReplaceEvery(text, hint, Pattern(destination, kHintCallTail));
  if (std4) made += ReplaceEvery(text, viaStd4, Pattern(destination, kStd4CallTail));

  // Encoding into a separate string leaves body and replacements untouched on failure.
  std::string encoded;
  if (!EncodeQuietly(text, encoded)) return RewriteOutcome::Failed;
  body = std::move(encoded);
  replacements += made;
  return RewriteOutcome::Rewritten;
}

std::vector<bool> SubrsCalledByCharStrings(const FontModel& font, Interpreter& machine) {
  // A negative count would turn into a huge size, so it is held at 0.
  std::vector<bool> called(static_cast<std::size_t>(std::max(font.SubrCount, 0)), false);
  std::vector<bool> run;
  const int count = std::min(font.CharStringCount, static_cast<int>(font.CharStringBodies.size()));
  for (int i = 0; i < count; ++i) {
    // The reset keeps the state one charstring leaves behind from deciding which calls the next
    // one makes.
    machine.Reset();
    machine.RunAnalysis(font.CharStringBodies[static_cast<std::size_t>(i)], analysis_mode::Nesting, nullptr, 0, &run);
    for (std::size_t k = 0; k < run.size() && k < called.size(); ++k)
      if (run[k]) called[k] = true;
  }
  return called;
}

int ForwarderTarget(std::string_view body) {
  // In Type 1 code a first byte below 32 is a command, so the body cannot start with a number and
  // need not be decoded.
  if (body.empty() || static_cast<unsigned char>(body.front()) < 32) return -1;
  const std::string text = DecodeCharString(body);
  const std::size_t at = text.find(" callsubr return");
  if (at == std::string::npos) return -1;
  const std::string_view taken = text::Trim(std::string_view(text.data(), at), text::Spaces);
  const std::size_t firstEnd = text.find(' ');
  const std::string_view first(text.data(), firstEnd == std::string::npos ? text.size() : firstEnd);
  int32_t n = 0;
  // All the text before the call must be the one number. "7 callsubr return" gives 7, but "3 7
  // callsubr return" gives -1, because "3 7" differs from its first word "3". The number is not
  // checked against the subroutine count.
  if (ParseNumberWord(first, n) != NumberWord::Number || taken != first) return -1;
  return n;
}

bool RearrangeCalls(FontModel& font, int source, int destination, Host& host, int& replacements) {
  if (destination == source) return false;
  host.SetStatus(check_msg::RearrangingCalls(source, destination));
  host.DoEvents();
  const BodyBackup backup = BackUpBodies(font);
  replacements = 0;
  // The answer holds through both loops: no number stands before the 1 3 of the standard body, so
  // no pattern matches in it.
  const bool std4 = IsStandardSubr4(font);
  bool stored = true;
  // A failure is only noted and the loops go on; the restore below then undoes all bodies
  // together.
  const auto rewrite = [&](std::string& body) {
    if (RewriteCalls(body, source, destination, std4, replacements) == RewriteOutcome::Failed) stored = false;
  };
  const int subrs = std::min(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  // A call needs at least one byte for the number and one for callsubr, so shorter bodies cannot
  // hold one.
  for (int k = 0; k < subrs; ++k)
    if (font.SubrBodies[static_cast<std::size_t>(k)].size() >= 2) rewrite(font.SubrBodies[static_cast<std::size_t>(k)]);
  const int chars = std::min(font.CharStringCount, static_cast<int>(font.CharStringBodies.size()));
  for (int i = 0; i < chars; ++i) rewrite(font.CharStringBodies[static_cast<std::size_t>(i)]);
  host.AppendStatus(check_msg::CheckingStatus);
  host.DoEvents();

  Interpreter machine(font);
  const std::vector<bool> called = SubrsCalledByCharStrings(font, machine);
  const bool stillCalled = source >= 0 && static_cast<std::size_t>(source) < called.size() &&
                           called[static_cast<std::size_t>(source)];
  if (!stored || stillCalled) {
    RestoreBodies(font, backup);
    replacements = 0;
    return false;
  }
  // The source keeps its slot, because other calls name their subroutines by number and a removal
  // would shift those behind it.
  if (source >= 0 && source < font.SubrCount)
    font.ReplaceSubroutine(source, source == 4 ? StandardSubr4Body() : std::string(1, '\x0b'));
  ++font.FontChanged;
  return true;
}

}  // namespace vorn
