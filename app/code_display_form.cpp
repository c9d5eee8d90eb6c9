/*
 * Turns the annotated text of the code box back into the body's own code and carries the caret
 * along. The text is split into words with their offsets, the stretches to drop are gathered in
 * ascending order without overlap, and one pass then copies what lies between them. Copying starts
 * once the markers are known to pair up, so an unpaired text comes back with its caret unchanged.
 */
#include "app/code_display_form.h"

#include <algorithm>
#include <vector>

#include "core/text_util.h"
#include "glyph/glyph_messages.h"

namespace vorn {

namespace {

namespace gm = glyph_messages;

struct Word {
  std::size_t Begin;
  std::size_t End;
};

std::vector<Word> WordsOf(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text::IsIn(text[i], text::BlanksAndLineEnds)) ++i;
    if (i >= text.size()) break;
    const std::size_t begin = i;
    while (i < text.size() && !text::IsIn(text[i], text::BlanksAndLineEnds)) ++i;
    words.push_back({begin, i});
  }
  return words;
}

// "Len=" followed by digits only.
bool IsLengthWord(std::string_view word) {
  const std::string_view key = "Len=";
  return word.starts_with(key) && text::IsDigits(word.substr(key.size()));
}

}  // namespace

PlainCode CodeFromDisplayForm(std::string_view shown, int caret) {
  const std::string_view open = text::Trim(gm::InlineOpen, text::Spaces);
  const std::string_view close = text::Trim(gm::InlineClose, text::Spaces);
  // The prefix's second word ("Code:").
  const std::string prefix = gm::LengthPrefix(0);
  // A view into prefix, which therefore has to stay a named string while codeWord is in use.
  const std::string_view codeWord = text::Trim(std::string_view(prefix).substr(prefix.find(' ')), text::Spaces);
  const std::vector<Word> words = WordsOf(shown);
  auto wordText = [&](const Word& w) { return shown.substr(w.Begin, w.End - w.Begin); };

  // The stretches of shown that are not the body's own code.
  std::vector<Word> removed;
  std::size_t first = 0;
  if (words.size() >= 2 && IsLengthWord(wordText(words[0])) && wordText(words[1]) == codeWord) {
    removed.push_back({0, words.size() > 2 ? words[2].Begin : shown.size()});
    first = 2;
  }
  int depth = 0;
  std::size_t openedAt = 0;
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::string_view w = wordText(words[i]);
    if (w == open) {
      // Nested blocks go with the outermost one: in "a >>> b >>> c <<< d <<< e" depth runs 1, 2,
      // 1, 0 and a single stretch, from the first ">>>" up to e, is cut.
      if (depth++ == 0) openedAt = words[i].Begin;
    } else if (w == close) {
      if (depth == 0) return {std::string(shown), caret};  // a close without its open
      if (--depth == 0) {
        // Up to the next word, so that the words on either side stay apart
        // by the one blank that follows every word.
        removed.push_back({openedAt, i + 1 < words.size() ? words[i + 1].Begin : shown.size()});
      }
    }
  }
  if (depth != 0) return {std::string(shown), caret};

  PlainCode plain;
  plain.Caret = 0;
  std::size_t at = 0;
  const std::size_t caretAt = static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(shown.size())));
  for (const Word& cut : removed) {
    plain.Text.append(shown.substr(at, cut.Begin - at));
    if (caretAt >= at && caretAt < cut.Begin) plain.Caret = static_cast<int>(plain.Text.size() - (cut.Begin - caretAt));
    if (caretAt >= cut.Begin && caretAt < cut.End) plain.Caret = static_cast<int>(plain.Text.size());
    at = cut.End;
  }
  plain.Text.append(shown.substr(at));
  // Counted back from the end: in "Len=3 Code: 1 hmoveto" the cut is 12 long, so caret 14 gives 9
  // - (21 - 14) = 2, in front of the h in both texts.
  if (caretAt >= at) plain.Caret = static_cast<int>(plain.Text.size() - (shown.size() - caretAt));
  return plain;
}

}  // namespace vorn
