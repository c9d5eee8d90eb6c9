/*
 * Converts charstring and subroutine code between its form with calls and its expanded form, and
 * carries out the editing commands built on that. A body becomes tokens, then text; the hint
 * blocks in the text are resolved, which can add subroutines to the font, and the outcome is
 * bound, encoded or shown. Such additions travel as ListingChange lists, which a command passes to
 * LinesAdded before it shows text or selects, so that the listing position and the undo state
 * follow the model. A transformation that cannot give a result returns an empty optional.
 */
#include "app/code_transforms.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/app_messages.h"
#include "app/clip_tags.h"
#include "app/edit_clipboard.h"
#include "app/edit_context.h"
#include "core/app_title.h"
#include "core/charstring_codec.h"
#include "core/host.h"
#include "core/text_util.h"
#include "glyph/charstring_display.h"
#include "glyph/interpreter.h"
#include "pack/bind.h"
#include "pack/hint_blocks.h"
#include "pack/standard_subrs.h"
#include "pack/token_conversion.h"

namespace vorn {

namespace {

// Splits at blanks alone, a run of them counting as one; a tab or line end stays part of its word.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t end = text.find(' ', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (stop > at) words.emplace_back(text.substr(at, stop - at));
    at = stop;
  }
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// The text without its return and endchar words, its blanks single, trimmed.
std::string WithoutReturnsAndEndchars(std::string_view text) {
  std::vector<std::string> kept;
  for (std::string& word : Words(text))
    if (word != "return" && word != "endchar") kept.push_back(std::move(word));
  return Joined(kept);
}

std::string Suffixed(std::string text, std::string_view suffix) {
  // The suffix has to begin with a blank. With no text before it that blank is dropped, so an
  // empty body gives "return" and not " return".
  if (text.empty()) return std::string(suffix.substr(1));
  return text + std::string(suffix);
}

// The place of words (command text, each word with its blank) in text as
// whole words, from `from` on; npos when none.
std::size_t FindWords(std::string_view text, std::string_view words, std::size_t from = 0) {
  // A hit inside a longer word is passed over: "4 callsubr " occurs in "14 callsubr " at 1, after
  // a "1", so the search goes on. The end needs no test, since words closes with its own blank.
  for (std::size_t at = text.find(words, from); at != std::string_view::npos; at = text.find(words, at + 1))
    if (at == 0 || text[at - 1] == ' ') return at;
  return std::string_view::npos;
}

// The closing blank of words is replaced too, so by has to bring one. The search resumes behind
// the replaced stretch of the original text, so what by puts in is not searched again.
std::string ReplaceWords(std::string_view text, std::string_view words, std::string_view by) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = FindWords(text, words); at != std::string_view::npos; at = FindWords(text, words, from)) {
    result.append(text.substr(from, at - from));
    result.append(by);
    from = at + words.size();
  }
  result.append(text.substr(from));
  return result;
}

void AppendChanges(std::vector<ListingChange>* to, const std::vector<ListingChange>& changes) {
  if (to) to->insert(to->end(), changes.begin(), changes.end());
}

// The line a listing index names after lines came and went before it.
int Followed(int line, const std::vector<ListingChange>& changes) {
  for (const ListingChange& change : changes) {
    if (line < change.At) continue;
    if (line < change.At + change.Removed) return change.At;
    line += change.Inserted - change.Removed;
  }
  return line;
}

// Subroutines added to the listing by a transformation: the window reads the
// listing again and the shown line keeps its place.
void LinesAdded(EditContext& ctx, const std::vector<ListingChange>& changes) {
  // Without changes the undo state is kept and the window is not told to read again. Otherwise the
  // positions move first, so that ListingChanged finds CurrentLine on its new index.
  if (changes.empty()) return;
  ctx.Listing.Follow(changes);
  if (ctx.Listing.CurrentLine >= 0) ctx.Listing.CurrentLine = Followed(ctx.Listing.CurrentLine, changes);
  ClearUndo(ctx);
  ctx.View.ListingChanged();
}

// --- Decompose's accent rewriting ---------------------------------------------------

// One operand of the accent text: a number, or "a b div".
struct Operand {
  long long Numerator = 0;
  long long Denominator = 1;  // 1: a plain number
  std::string Text() const {
    if (Denominator == 1) return std::to_string(Numerator);
    return std::to_string(Numerator) + " " + std::to_string(Denominator) + " div";
  }
  // Adds a whole number without rounding: "5 2 div" plus 3 is (5 + 3 * 2) / 2, written "11 2 div".
  Operand Plus(long long v) const { return {Numerator + v * Denominator, Denominator}; }
  bool Zero() const { return Numerator == 0; }
};

bool IsNumber(const std::string& word, long long& value) {
  // As strtoll reads a whole word: white space before it, none after.
  const std::optional<long long> number = text::SignedDecimalValue(text::TrimLeft(word, text::CSpace));
  if (number) value = *number;
  return number.has_value();
}

// Rewrites a component's words: its hints moved by (hintX, hintY), its first
// moveto by (moveX, moveY) and written with the components that remain; with
// wrapHints the hints before that moveto go into a hint block unless the
// code begins with one.
std::string MovedCode(std::string_view accent, long long hintX, long long hintY, long long moveX, long long moveY,
                      bool wrapHints) {
  const std::vector<std::string> words = Words(accent);
  std::vector<std::string> out;
  // Numbers wait here until an operator comes, so that a hint or the first moveto can still change
  // them; flush then writes them out ahead of it, which keeps the order of the code.
  std::vector<Operand> operands;
  bool moved = false;
  std::size_t firstMoveOut = 0;  // where the words of the first moveto begin in out
  const auto flush = [&] {
    for (const Operand& o : operands) out.push_back(o.Text());
    operands.clear();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    long long a = 0;
    long long b = 0;
    if (IsNumber(word, a)) {
      // The three words become one operand, so that the counts below see "7 2 div" as a single
      // value. With a divisor of 0 they are left as separate words.
      if (i + 2 < words.size() && IsNumber(words[i + 1], b) && words[i + 2] == "div" && b != 0) {
        operands.push_back({a, b});
        i += 2;
      } else {
        operands.push_back({a, 1});
      }
      continue;
    }
    const std::size_t n = operands.size();
    // A stem hint takes a position and a width, and the shift goes to the position alone: "10 20
    // hstem" with hintY 5 becomes "15 20 hstem". Horizontal stems are placed along y, vertical
    // ones along x.
    if ((word == "hstem" || word == "vstem") && n >= 2) {
      operands[n - 2] = operands[n - 2].Plus(word == "hstem" ? hintY : hintX);
    } else if ((word == "hstem3" || word == "vstem3") && n >= 6) {
      // Three pairs of position and width; the steps n - 6, n - 4 and n - 2 are the positions.
      for (std::size_t k = n - 6; k < n; k += 2) operands[k] = operands[k].Plus(word == "hstem3" ? hintY : hintX);
    } else if (!moved && (word == "rmoveto" || word == "hmoveto" || word == "vmoveto")) {
      // Later movetos count from the point the path has reached, so they shift along with the
      // first and stay as written. A moveto with fewer operands waiting than it needs is copied
      // unchanged, and moved stays false.
      const std::size_t used = word == "rmoveto" ? 2 : 1;
      if (n >= used) {
        Operand x{0, 1};
        Operand y{0, 1};
        if (word == "rmoveto") {
          x = operands[n - 2];
          y = operands[n - 1];
        } else if (word == "hmoveto") {
          x = operands[n - 1];
        } else {
          y = operands[n - 1];
        }
        // Operands below the moveto's own are written before firstMoveOut is taken, so they stay
        // on the hint side of the cut made there.
        operands.resize(n - used);
        flush();
        firstMoveOut = out.size();
        x = x.Plus(moveX);
        y = y.Plus(moveY);
        // A coordinate that has become 0 gives the shorter operator: "10 20 rmoveto" moved by
        // (-10, 5) is "25 vmoveto". With both at 0 it is "0 hmoveto", so the moveto itself does
        // not vanish.
        if (y.Zero()) {
          out.push_back(x.Text());
          out.emplace_back("hmoveto");
        } else if (x.Zero()) {
          out.push_back(y.Text());
          out.emplace_back("vmoveto");
        } else {
          out.push_back(x.Text());
          out.push_back(y.Text());
          out.emplace_back("rmoveto");
        }
        moved = true;
        continue;
      }
    }
    flush();
    out.push_back(word);
  }
  // Numbers behind the last operator are still waiting and would be lost without this.
  flush();
  if (!wrapHints || (!words.empty() && words.front() == "newhints")) return Joined(out);
  // The accent's own hints replace the base's where the accent begins.
  const std::size_t hintEnd = moved ? firstMoveOut : 0;
  std::vector<std::string> wrapped{"newhints"};
  wrapped.insert(wrapped.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(hintEnd));
  wrapped.emplace_back("endhints");
  wrapped.insert(wrapped.end(), out.begin() + static_cast<std::ptrdiff_t>(hintEnd), out.end());
  return Joined(wrapped);
}

// Where the first drawing word ("move", "line", "curve") stands; npos when none.
std::size_t FirstDrawing(std::string_view text) {
  // npos is the largest size_t, so a missing key loses to a found one. The keys also match inside
  // words, such as rmoveto and rrcurveto.
  std::size_t first = std::string_view::npos;
  for (std::string_view key : {"move", "line", "curve"}) first = std::min(first, text.find(key));
  return first;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long long Whole(double v) { return std::llround(v); }

// Bind of resolved text; the status line's report of the subroutines the
// hint blocks added outlasts Bind's progress.
std::string BoundKeepingStatus(const FontModel& font, Host& host, const HintBlockResolution& resolved) {
  const std::string said = host.Status();
  std::string bound = Bind(font, resolved.Text, host);
  if (!resolved.AddedSubrs.empty()) host.SetStatus(said);
  return bound;
}

}  // namespace

std::optional<ExpandedBody> ExpandBody(const FontModel& font, Host& host, std::string_view body) {
  TokenConversion conversion(font, host);
  conversion.Buffer.SetWritePosition(1);
  const bool ok = ConvertToTokens(conversion, body, false, true);
  // The conversion's status is the abort request too; the next command must
  // not find it set.
  conversion.Status.Clear();
  if (!ok) return std::nullopt;
  // A view of the buffer in conversion, so it must not outlive that object; ended below is a copy,
  // which can take the closing EndToken.
  const TokenView tokens = conversion.Buffer.WrittenTokens();
  ExpandedBody expanded;
  const std::size_t n = tokens.size();
  // How the body ended is read from the tokens, because the text made below has lost its returns
  // and endchars.
  expanded.EndsEndcharReturn =
      n >= 2 && CharToken(tokens[n - 2]) == token::EndChar && CharToken(tokens[n - 1]) == token::Return;
  // An endchar with a return behind it may have come in with a called subroutine; one with no
  // return behind it is the body's own.
  const std::size_t lastEndchar = tokens.find_last_of(TokenChar(token::EndChar));
  const std::size_t lastReturn = tokens.find_last_of(TokenChar(token::Return));
  expanded.EndcharAfterLastReturn =
      lastEndchar != TokenView::npos && (lastReturn == TokenView::npos || lastEndchar > lastReturn);
  TokenString ended(tokens);
  ended += TokenChar(token::EndToken);
  expanded.Text = WithoutReturnsAndEndchars(TokensToText(ended));
  return expanded;
}

std::optional<std::string> ExpandedLineText(const FontModel& font, Host& host, int line) {
  const bool subr = font.IsSubrLine(line);
  if (!subr && !font.IsCharStringLine(line)) return std::nullopt;
  const std::string* body = font.BodyOfLine(line);
  if (!body) return std::nullopt;
  std::optional<ExpandedBody> expanded = ExpandBody(font, host, *body);
  if (!expanded) return std::nullopt;
  if (!subr) return Suffixed(std::move(expanded->Text), " endchar");
  // ExpandBody has stripped the ending, so it is put back by kind: endchar for a charstring,
  // return for a subroutine, and both for a subroutine whose last two tokens were endchar and
  // return.
  return Suffixed(std::move(expanded->Text), expanded->EndsEndcharReturn ? " endchar return" : " return");
}

std::optional<std::string> ResolveAndBind(FontModel& font, Host& host, std::string_view text,
                                          std::vector<ListingChange>* lineChanges) {
  const auto bind = [&](std::string_view code) { return Bind(font, code, host); };
  HintBlockResolution resolved = ResolveHintBlocks(font, host, text, bind);
  // Handed over before the tests below, because the listing may have gained lines even when no
  // bound text is returned.
  AppendChanges(lineChanges, resolved.LineChanges);
  // A block or a text that does not encode is said once, by the encoder.
  if (!resolved.Complete) return std::nullopt;
  // The trial encoding works on a copy, so that Bind gets resolved.Text as the resolution left it.
  std::string check = resolved.Text;
  if (!EncodeCharString(check, 0, 0, host).Ok) return std::nullopt;
  return BoundKeepingStatus(font, host, resolved);
}

std::optional<ExpandResult> ExpandCalls(FontModel& font, Host& host, int line, ExpandMode mode) {
  std::optional<std::string> text = ExpandedLineText(font, host, line);
  if (!text) return std::nullopt;
  ExpandResult result;
  // The unbound record takes the expanded text with its hint blocks unresolved, so no subroutine
  // is added and LineChanges stays empty.
  if (mode == ExpandMode::CopyUnbound) {
    const std::string_view tag = font.IsSubrLine(line) ? ClipTags[clip_tag::UnboundSub] : ClipTags[clip_tag::UnboundChr];
    result.Text = std::string(tag) + font.LineText(line) + " " + *text + std::string(RecordEnd);
    return result;
  }
  const auto bind = [&](std::string_view code) { return Bind(font, code, host); };
  HintBlockResolution resolved = ResolveHintBlocks(font, host, *text, bind);
  result.LineChanges = std::move(resolved.LineChanges);
  result.Text = mode == ExpandMode::Rebind ? BoundKeepingStatus(font, host, resolved) : std::move(resolved.Text);
  return result;
}

std::optional<DecomposeResult> DecomposeCharString(FontModel& font, Host& host, int index) {
  if (index < 0 || index >= font.CharStringCount) return std::nullopt;
  if (font.MasterCount > 0) {
    host.Beep();
    return std::nullopt;
  }
  const std::string composite = font.CharStringBodies[static_cast<std::size_t>(index)];
  const std::string compositeText = DecodeCharString(composite);
  // The decoded text is tested first, so that a glyph without seac ends here with no interpreter
  // run and no message.
  if (compositeText.find(" seac ") == std::string::npos) return std::nullopt;
  Interpreter machine(font);
  const RunResult run = machine.RunAnalysis(composite, analysis_mode::BoundingBox);
  // Both indexes are used to fetch bodies below, so a negative one has to end the work here.
  if (!run.Seac || run.Seac->BaseIndex < 0 || run.Seac->AccentIndex < 0) return std::nullopt;
  const SeacRecord seac = *run.Seac;

  const std::size_t hsbw = compositeText.find(" hsbw");
  if (hsbw == std::string::npos) {
    host.MessageBox(app_msg::HsbwNotFound, mb::Ok, AppTitle);
    return std::nullopt;
  }
  // " hsbw" is five characters long, so "50 600 hsbw" is kept whole. The result takes its side
  // bearing and width from it, and the components lose their own hsbw below.
  const std::string kept = compositeText.substr(0, hsbw + 5);

  // The base: its expansion, or its own code when that ends in its endchar.
  const std::string& baseBody = font.CharStringBodies[static_cast<std::size_t>(seac.BaseIndex)];
  std::optional<ExpandedBody> base = ExpandBody(font, host, baseBody);
  if (!base) return std::nullopt;
  // The components draw from their own side bearings, the decomposed code
  // from the composite's: a base whose side bearing differs is moved by the
  // difference (its first moveto and its vertical stems), in its expanded
  // code, where that moveto cannot hide in a subroutine.
  Interpreter widths(font);
  const long long baseSbx = Whole(widths.RunAnalysis(baseBody, analysis_mode::WidthOnly).SideBearing);
  const long long sbx = seac.CompositeSideBearing;
  // With the base's side bearing at 60 and the composite's at 50 the shift is 10: a first x move
  // of 20 becomes 30, and 50 + 30 reaches the same point as 60 + 20.
  const long long baseShift = baseSbx - sbx;
  std::string baseText = base->Text;
  // The base's own code keeps its subroutine calls, so it is preferred when nothing has to move.
  // It must show its hsbw itself, since the text up to there is cut off next; otherwise the
  // expansion serves.
  if (base->EndcharAfterLastReturn && baseShift == 0) {
    const std::string own = DecodeCharString(baseBody);
    if (own.find(" hsbw") != std::string::npos) baseText = own;
  }
  if (const std::size_t at = baseText.find(" hsbw"); at != std::string::npos) baseText.erase(0, at + 5);
  baseText = WithoutReturnsAndEndchars(baseText);
  if (baseShift != 0) baseText = MovedCode(baseText, baseShift, 0, baseShift, 0, false);

  // Where the base's path ends, and so how far the accent's first move goes.
  Interpreter baseMachine(font);
  baseMachine.RunAnalysis(baseBody, analysis_mode::SeacComponent);
  const GlyphPoint end = baseMachine.State().CurrentPoint;
  // The accent's side-bearing point lands at (sbx + adx - asb + its own
  // side bearing, ady): (sbx + adx, ady) when asb is its side bearing, as it
  // should be.
  const std::string& accentBody = font.CharStringBodies[static_cast<std::size_t>(seac.AccentIndex)];
  const long long accentShift =
      seac.Adx - seac.Asb + Whole(widths.RunAnalysis(accentBody, analysis_mode::WidthOnly).SideBearing);
  // A moveto counts from the current point, here the end of the base. With sbx 50, accentShift 120
  // and end.X 300, moveX is -130: a first x move of 20 becomes -110 and lands at 190, which is 50
  // + 120 + 20.
  const long long moveX = sbx + accentShift - Whole(end.X);
  const long long moveY = seac.Ady - Whole(end.Y);

  std::optional<ExpandedBody> accent = ExpandBody(font, host, accentBody);
  if (!accent) return std::nullopt;
  std::string accentText = accent->Text;
  if (const std::size_t at = accentText.find(" hsbw"); at != std::string::npos) accentText.erase(0, at + 5);
  // When a hint block opens before anything is drawn, the text ahead of it goes, so that newhints
  // is the first word and MovedCode does not wrap the code in a second block.
  if (const std::size_t newhints = accentText.find("newhints");
      newhints != std::string::npos && newhints < FirstDrawing(accentText))
    accentText.erase(0, newhints);
  // Hints count from the side-bearing point, the composite's at (sbx, 0).
  accentText = MovedCode(accentText, accentShift, seac.Ady, moveX, moveY, true);

  const std::string gap = "     ";
  std::string combined = kept + gap + baseText + gap + accentText + gap + "endchar";
  // Expansion has opened the calls of subroutines 0 to 2. They are folded back only when the font
  // holds the standard code under all three numbers, since a call would otherwise run different
  // code.
  bool standardFlex = font.SubrCount >= 3 && font.SubrBodies.size() >= 3;
  for (int n = 0; n < 3 && standardFlex; ++n) standardFlex = IsStandardSubr(n, font.SubrBodies[static_cast<std::size_t>(n)]);
  if (standardFlex) {
    // Word for word, so that "0 1 callothersubr" is not found inside "10 1 callothersubr".
    for (int n = 0; n < 3; ++n) {
      std::string code = std::string(StandardSubrTexts[static_cast<std::size_t>(n)]);
      // The components have lost their returns, so the pattern must lose its own to match. The
      // blank before it stays, and the replacement closes with one as well.
      code.erase(code.size() - std::string_view("return ").size());
      combined = ReplaceWords(combined, code, std::to_string(n) + " callsubr ");
    }
  }

  DecomposeResult result;
  const auto bind = [&](std::string_view code) { return Bind(font, code, host); };
  HintBlockResolution resolved = ResolveHintBlocks(font, host, combined, bind);
  result.LineChanges = std::move(resolved.LineChanges);
  result.Text = std::move(resolved.Text);
  // Encoding works on a copy, so that Text stays the resolved text while Body gets the bytes.
  std::string encodeText = result.Text;
  CharStringEncoding encoded = EncodeCharString(encodeText, 0, 0, host);
  if (!encoded.Ok) return std::nullopt;
  result.Body = std::move(encoded.Body);
  return result;
}

// --- the commands -----------------------------------------------------------------------

namespace {

int ShownOrdinal(const EditContext& ctx) {
  const int line = ctx.Listing.CurrentLine;
  return ctx.Font.IsCharStringLine(line) ? line - ctx.Font.CharStringsLine - 1 : -1;
}

}  // namespace

void ExpandCallsCommand(EditContext& ctx, ExpandMode mode) {
  if (ctx.View.ActiveList() != ClipList::Listing) return;
  const int line = ctx.Listing.CurrentLine;
  const int ordinal = ShownOrdinal(ctx);
  // The same test lets DecomposeCommand go ahead, so a charstring shown as a composite is sent
  // there instead of being expanded.
  if (ordinal >= 0 && ctx.Display.AccentOwner() == ordinal) {
    ctx.Ui.SetStatus(app_msg::UseDecomposeFirst);
    return;
  }
  std::optional<ExpandResult> result = ExpandCalls(ctx.Font, ctx.Ui, line, mode);
  if (!result) return;
  LinesAdded(ctx, result->LineChanges);
  switch (mode) {
    case ExpandMode::CopyUnbound:
      ctx.Clip.SetText(result->Text);
      break;
    case ExpandMode::Expound:
      ctx.View.ShowCodeText(result->Text);
      // Cleared when no lines came or went; otherwise the status line keeps the report of the
      // added subroutines.
      if (result->LineChanges.empty()) ctx.Ui.SetStatus("");
      break;
    case ExpandMode::Rebind:
      // Text equal to what the box already shows is not set again.
      if (result->Text != ctx.View.CodeText()) ctx.View.ShowCodeText(result->Text);
      if (result->LineChanges.empty()) ctx.Ui.SetStatus("");
      break;
  }
}

void ExpandOneCallCommand(EditContext& ctx) {
  const int subr = ctx.Display.CursorSubr();
  if (subr < 0 || subr >= ctx.Font.SubrCount || static_cast<std::size_t>(subr) >= ctx.Font.SubrBodies.size()) return;
  const std::string text = ctx.View.CodeText();
  const int caret = ctx.View.CodeSelectionStart();
  if (caret < 0 || static_cast<std::size_t>(caret) > text.size()) return;
  const std::string number = std::to_string(subr) + " ";
  // The caret must stand before callsubr with the number in front of it: in "10 hmoveto 4
  // callsubr" the caret is 13, number is "4 " and numberAt is 11. A caret smaller than the
  // number's length gives npos, where the subtraction would wrap round.
  const std::size_t numberAt = static_cast<std::size_t>(caret) >= number.size() ? caret - number.size() : std::string::npos;
  if (numberAt == std::string::npos || text.compare(numberAt, number.size(), number) != 0) return;
  // Without this, "14 callsubr" would pass for a call of subroutine 4.
  if (numberAt > 0 && text[numberAt - 1] != ' ') return;
  constexpr std::string_view call = "callsubr";
  if (text.compare(static_cast<std::size_t>(caret), call.size(), call) != 0) return;
  std::size_t callEnd = static_cast<std::size_t>(caret) + call.size();
  if (callEnd < text.size() && text[callEnd] != ' ') return;
  // The blank behind the call goes with it, because the decoded words put in its place bring their
  // own closing blank.
  if (callEnd < text.size()) ++callEnd;
  std::string code = DecodeCharString(ctx.Font.SubrBodies[static_cast<std::size_t>(subr)]);
  // A return left in would end the surrounding code early, so it is cut together with whatever
  // follows it.
  if (const std::size_t ret = FindWords(code, "return "); ret != std::string::npos) code.erase(ret);
  const std::string replaced = text.substr(0, numberAt) + code + text.substr(callEnd);
  ctx.View.ShowCodeText(replaced);
  ctx.View.SelectCodeText(static_cast<int>(numberAt), static_cast<int>(code.size()));
}

void JumpToSubrCommand(EditContext& ctx) {
  const int subr = ctx.Display.CursorSubr();
  if (subr < 0) return;
  // A subroutine without a line in the listing leaves the selection where it is.
  const int line = ctx.Font.FindSubrLine(subr);
  if (line > 0) ctx.View.SelectLine(line);
}

void SubroutinizeCommand(EditContext& ctx) {
  FontModel& font = ctx.Font;
  const int line = ctx.Listing.CurrentLine;
  if (!font.IsSubrLine(line) && !font.IsCharStringLine(line)) return;
  const std::string code = ctx.View.CodeText();
  const int start = ctx.View.CodeSelectionStart();
  const int length = ctx.View.CodeSelectionLength();
  // The sum is taken in size_t, so that two large ints cannot overflow before the comparison.
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > code.size()) return;
  std::string text = code.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  text = Joined(Words(text));
  if (text.empty()) return;
  // Added before encoding, so that the bytes can be compared with stored bodies and inserted as a
  // complete subroutine.
  text += " return";
  const CharStringEncoding encoded = EncodeCharString(text, 0, 0, ctx.Ui);
  if (!encoded.Ok) return;
  // The return is one of these bytes, so a selection of two bytes or fewer is refused; a call
  // takes at least two itself.
  if (encoded.Body.size() <= 3) {
    ctx.Ui.MessageBox(app_msg::SnippetTooSmall, mb::IconExclamation, AppTitle);
    return;
  }
  const int count = std::min<int>(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  for (int n = 0; n < count; ++n) {
    // Compared byte for byte. On a match nothing is inserted: the existing number goes to the
    // status line and the selection closes at its end.
    if (font.SubrBodies[static_cast<std::size_t>(n)] == encoded.Body) {
      ctx.Ui.SetStatus(std::string(app_msg::SubroutineExistsAt) + std::to_string(n));
      ctx.View.SelectCodeText(start + length, 0);
      return;
    }
  }
  // Taken before InsertRecords changes the font, since the message afterwards names it too.
  // Numbers start at 0, so the count is the next one.
  const int number = font.SubrCount;
  const std::string record = std::string(ClipTags[clip_tag::Subroutine]) + std::to_string(number) + " " +
                             ToHex(encoded.Body) + std::string(RecordEnd);
  const InsertResult inserted = InsertRecords(font, ctx.Ui, font.LastSubrLine + 1, record);
  LinesAdded(ctx, inserted.LineChanges);
  if (inserted.Inserted > 0)
    ctx.Ui.SetStatus(std::string(app_msg::SubroutineWord) + std::to_string(number) + std::string(app_msg::SubroutineCreated));
  ctx.View.SelectCodeText(start + length, 0);
}

void DecomposeCommand(EditContext& ctx) {
  const int ordinal = ShownOrdinal(ctx);
  if (ordinal < 0 || ctx.Display.AccentOwner() != ordinal) return;
  std::optional<DecomposeResult> result = DecomposeCharString(ctx.Font, ctx.Ui, ordinal);
  if (!result) return;
  LinesAdded(ctx, result->LineChanges);
  // The preview: the decomposed body drawn in the composite's place, which
  // then gets its own body back; "&Change" makes the change.
  std::string& body = ctx.Font.CharStringBodies[static_cast<std::size_t>(ordinal)];
  // No return stands between this move and the one that puts the bytes back, and none may be
  // added: the font would be left holding the preview's body.
  std::string own = std::move(body);
  body = result->Body;
  // The preview says nothing of its own in the status line.
  const std::string status = ctx.Ui.Status();
  ctx.View.PreviewLine();
  ctx.Ui.SetStatus(status);
  body = std::move(own);
  // The code box gets the decomposed text while the font holds the composite's own body again.
  ctx.View.ShowCodeText(result->Text);
}

}  // namespace vorn
