#include "pack/bind.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/charstring_codec.h"
#include "core/charstring_reader.h"
#include "core/font_model.h"
#include "core/host.h"
#include "pack/pack_limits.h"
#include "pack/pack_messages.h"

namespace vorn {

namespace {

// A subroutine that can stand for code: its body ends with the return
// command, and its code is the rest.
struct BindCandidate {
  int Number = 0;
  std::size_t BodyLength = 0;
  std::string Code;  // the body without its return
  std::string Text;  // the code as command text
  bool Calls = false;  // the code holds a callsubr
};

// The body without its final return command; nullopt when the body is
// shorter than 2 bytes or its last item is no return (a last byte 11 that
// is part of a number is none: cutting it would change the code).
std::optional<std::string> CodeBeforeReturn(const std::string& body) {
  if (body.size() < 2) return std::nullopt;
  CharStringReader reader(body);
  CharStringItem last;
  while (!reader.AtEnd()) last = reader.Next();
  if (last.kind != CharStringItem::Kind::Command || last.code != cmd::Return.Code || last.offset + 1 != body.size())
    return std::nullopt;
  return body.substr(0, body.size() - 1);
}

// The next place at or after from where word sequence `words` stands in
// text as whole words (text and words are command text: words each followed
// by one blank); npos when none.
std::size_t FindWords(std::string_view text, std::string_view words, std::size_t from) {
  if (words.empty()) return std::string_view::npos;
  for (std::size_t at = text.find(words, from); at != std::string_view::npos; at = text.find(words, at + 1)) {
    if (at == 0 || text[at - 1] == ' ') return at;
  }
  return std::string_view::npos;
}

// Every occurrence replaced, the search going on after each inserted call,
// so that a call never stands for itself.
std::string ReplaceWords(std::string_view text, std::string_view words, std::string_view call) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = FindWords(text, words, 0); at != std::string_view::npos; at = FindWords(text, words, from)) {
    result.append(text.substr(from, at - from));
    result.append(call);
    from = at + words.size();
  }
  result.append(text.substr(from));
  return result;
}

std::string CallText(int number) { return std::to_string(number) + " callsubr "; }

std::vector<BindCandidate> FontCandidates(const FontModel& font) {
  std::vector<BindCandidate> candidates;
  const int count = std::min<int>(font.SubrCount, static_cast<int>(font.SubrBodies.size()));
  for (int n = 0; n < count; ++n) {
    const std::string& body = font.SubrBodies[static_cast<std::size_t>(n)];
    std::optional<std::string> code = CodeBeforeReturn(body);
    if (!code) continue;
    BindCandidate candidate{n, body.size(), std::move(*code), {}};
    candidate.Text = DecodeCharString(candidate.Code);
    candidate.Calls = FindWords(candidate.Text, "callsubr ", 0) != std::string::npos;
    // A subroutine whose code reads inside its own call (a body that is a
    // bare callsubr, or a call of itself) would bind without end.
    if (FindWords(CallText(n), candidate.Text, 0) != std::string::npos) continue;
    candidates.push_back(std::move(candidate));
  }
  // Shortest body first, among equal lengths the lowest number.
  std::stable_sort(candidates.begin(), candidates.end(), [](const BindCandidate& a, const BindCandidate& b) {
    return a.BodyLength != b.BodyLength ? a.BodyLength < b.BodyLength : a.Number < b.Number;
  });
  return candidates;
}

std::optional<std::string> Encoded(std::string_view text, Host& host) {
  std::string copy(text);
  CharStringEncoding encoding = EncodeCharString(copy, 0, 0, host);
  if (!encoding.Ok) return std::nullopt;
  return std::move(encoding.Body);
}

}  // namespace

std::string Bind(const FontModel& font, std::string_view text, Host& host, BindOptions options) {
  std::optional<std::string> best = Encoded(text, host);
  if (!best) return std::string(text);
  const std::vector<BindCandidate> candidates = FontCandidates(font);

  // The passes work on the text as the codec writes it, so that code is
  // found word for word whatever blanks or number forms the text had.
  std::string current = DecodeCharString(*best);
  std::string encoded = *best;
  // A pass only takes code out and puts calls in: code without a call that
  // a pass did not find cannot appear in a later one.
  std::vector<bool> searched(candidates.size(), true);
  for (int pass = 0; pass < pack_limits::MaxBindPasses; ++pass) {
    std::vector<const BindCandidate*> found;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      if (!searched[c]) continue;
      const BindCandidate& candidate = candidates[c];
      searched[c] = candidate.Calls;
      if (encoded.find(candidate.Code) == std::string::npos) continue;
      if (FindWords(current, candidate.Text, 0) == std::string::npos) continue;
      searched[c] = true;
      found.push_back(&candidate);
    }
    if (pass == 0 && options.ShowProgress) {
      for (std::size_t i = 0; i < found.size(); ++i) {
        host.SetStatus(pack_messages::Binding(static_cast<int>(i), static_cast<int>(found.size())));
        host.DoEvents();
      }
    }
    // Each candidate starts again from the pass's text, so the pass binds the
    // last one: the longest, and among equal lengths the highest-numbered.
    if (found.empty()) break;
    const BindCandidate& last = *found.back();
    std::string next = ReplaceWords(current, last.Text, CallText(last.Number));
    if (next == current) break;
    std::optional<std::string> nextEncoded = Encoded(next, host);
    if (!nextEncoded) break;
    current = DecodeCharString(*nextEncoded);
    encoded = std::move(*nextEncoded);
  }
  if (encoded.size() < best->size()) *best = encoded;
  return DecodeCharString(*best);
}

}  // namespace vorn
