/*
 * Shortens a font's token strings by moving repeated sequences into subroutines. Run reads the
 * records into items_, puts calls where existing subroutine bodies occur, turns hint blocks into
 * subroutines, then searches in rounds for repeats. A round collects matches in table_ and
 * replaces them one by one through ReplaceAll, which voids waiting matches in the strings it
 * alters. The status flag can end a step early; what was done until then is still written, but a
 * failed read writes nothing.
 */
#include "pack/pack_core_reference.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/host.h"
#include "pack/pack_core_events.h"
#include "pack/pack_limits.h"
#include "pack/pack_messages.h"
#include "pack/pack_record_file.h"

namespace vorn {

namespace {

namespace msg = pack_messages;
namespace lim = pack_limits;

// Byte positions are 1-based and token-aligned (odd); the strings hold one
// token per char16_t, so byte position p is token (p - 1) / 2 and a length
// of n bytes is n / 2 tokens.
int Bytes(const TokenString& s) { return 2 * static_cast<int>(s.size()); }
// A position past the end reads as EndToken, so callers may compare one token too far.
PackToken TokenAt(const TokenString& s, int position) {
  const std::size_t i = TokenIndexOfBytePosition(static_cast<std::size_t>(position));
  return i < s.size() ? CharToken(s[i]) : token::EndToken;
}
TokenView BytesAt(const TokenString& s, int position, int length) {
  return TokenView(s).substr(TokenIndexOfBytePosition(static_cast<std::size_t>(position)),
                             static_cast<std::size_t>(length / 2));
}
// The first occurrence of pattern in s at a byte position from on; 0 when
// there is none.
int Find(const TokenString& s, TokenView pattern, int from) {
  // Adding 1 rounds an even from up to the next token: 3 and 4 give indexes 1 and 2, that is
  // positions 3 and 5.
  const std::size_t start = TokenIndexOfBytePosition(static_cast<std::size_t>(std::max(from, 1) + 1));
  const std::size_t at = s.find(pattern, start);
  return at == TokenString::npos ? 0 : static_cast<int>(BytePositionOfTokenIndex(at));
}

// The same Length bytes at PosA in ItemA and at PosB in ItemB; in a self match PosA is the later
// copy. Length 0 marks a match whose strings changed after it was found.
struct PackMatch {
  int ItemA = 0;
  int ItemB = 0;
  int PosA = 0;
  int PosB = 0;
  int Length = 0;
};

struct RankingEntry {
  std::string Text;  // the length in five digits
  int Position = 0;  // its MatchTable entry, from 1
};

class ReferenceCore {
 public:
  ReferenceCore(const PackCoreInput& input, Host& host, PackStatusFlag& status)
      : input_(input), host_(host), status_(status), settings_(input.Settings), events_(host, input.Observer) {
    charCount_ = static_cast<int>(input.CharStringTexts.size());
    // The settings hold it in 4 ... 512; below 2 tokens a call would not be
    // shorter than the code it replaces, and the rounds would not end.
    if (settings_.ShortestMatch < 4) settings_.ShortestMatch = 4;
  }

  PackCoreResult Run();

 private:
  // Items count from 1: with 100 charstrings, those are items 1 to 100, subroutine 0 is item 101,
  // and LastItem is 100 + nS_.
  TokenString& Item(int i) { return items_[static_cast<std::size_t>(i - 1)]; }
  int LastItem() const { return charCount_ + nS_; }
  int SubrItem(int k) const { return charCount_ + 1 + k; }
  bool Running() const { return status_.Running(); }

  bool ReadRecords(PackCoreResult& result);
  void ExistingSubroutines();
  void HintReplacements();
  void Search(PackCoreResult& result);
  void Round();
  void SelfSearch(int a);
  void CrossSearch(int a, int b);
  void RecordMatch(int a, int b, int& q, int& p, int& n);
  std::string Description(int item) const;
  bool AddSubr(const TokenString& body);
  void ReplaceAll(TokenView pattern, TokenView call, int first, int last, int processing);
  std::string WriteBack() const;
  // Lets the window process its events, the observer hearing of this stage.
  void Poll(std::string_view stage, int done, int total);
  std::vector<std::string> RankingTexts() const;

  const PackCoreInput& input_;
  Host& host_;
  PackStatusFlag& status_;
  PackCoreSettings settings_;
  int charCount_ = 0;
  int nS_ = 0;
  std::vector<TokenString> items_;
  std::vector<PackMatch> table_;
  std::vector<RankingEntry> ranking_;
  int shortestLength_ = lim::InitialShortestLength;
  int minimumLength_ = 0;
  PackCoreEvents events_;
};

PackCoreResult ReferenceCore::Run() {
  PackCoreResult result;
  nS_ = FirstPackerSubr(input_);
  items_.assign(static_cast<std::size_t>(charCount_ + nS_), TokenString());
  ranking_.clear();
  events_.Begin();
  if (!ReadRecords(result)) {
    events_.End();
    return result;
  }

  // Placeholders, so that a subroutine of one token is never a pattern.
  const TokenString fill(16, TokenChar(token::EndToken));
  for (int k = 0; k < nS_; ++k)
    if (Bytes(Item(SubrItem(k))) <= 2) Item(SubrItem(k)) = fill;
  ExistingSubroutines();
  // ExistingSubroutines changes charstrings only, so the placeholders are intact here. Each
  // becomes a bare Return, whatever its single token was.
  for (int k = 0; k < nS_; ++k)
    if (Item(SubrItem(k)) == fill) Item(SubrItem(k)) = TokenString(1, TokenChar(token::Return));
  HintReplacements();
  Search(result);

  result.Records = WriteBack();
  result.SubrCount = nS_;
  result.Written = true;
  events_.End();
  return result;
}

// Takes subroutine records in number order until a name does not fit, then one record per
// charstring in listing order.
bool ReferenceCore::ReadRecords(PackCoreResult&) {
  PackRecordReader reader(input_.Records);
  int read = 0;
  for (int k = 0;; ++k) {
    if (!reader.TakeName(SubrRecordName(k))) break;
    const PackRecordReader::Record record = reader.TakeRecord();
    if (k >= static_cast<int>(items_.size()) - charCount_) items_.resize(items_.size() + 1);
    Item(SubrItem(k)) = record.Tokens;
    read = k + 1;
  }
  nS_ = read;
  items_.resize(static_cast<std::size_t>(charCount_ + nS_));
  int empty = -1;
  for (int k = 0; k < nS_; ++k)
    if (Item(SubrItem(k)).empty()) empty = k;
  if (empty >= 0) {
    host_.MessageBox(msg::EmptySubroutine(empty), mb::Ok | mb::IconExclamation, msg::PackingAbortedTitle);
    status_.Set(PackStatus::Aborted);
    return false;
  }
  for (int i = 1; i <= charCount_; ++i) {
    const std::string name = CharStringRecordName16(input_.CharStringTexts[static_cast<std::size_t>(i - 1)]);
    if (reader.PeekName() != name) {
      host_.MessageBox(msg::UnexpectedCharacter(reader.PeekName(), input_.CharStringTexts[static_cast<std::size_t>(i - 1)]));
      // The charstrings not yet read stay empty, so the loop below aborts the run after this
      // message.
      break;
    }
    reader.TakeName(name);
    const PackRecordReader::Record record = reader.TakeRecord();
    if (!record.Found) host_.MessageBox(msg::ExtraIgnored);
    Item(i) = record.Tokens;
  }
  for (int i = 1; i <= charCount_; ++i) {
    if (!Item(i).empty()) continue;
    host_.MessageBox(msg::EmptyCharstring(input_.CharStringTexts[static_cast<std::size_t>(i - 1)]),
                     mb::Ok | mb::IconExclamation, msg::PackingAbortedTitle);
    status_.Set(PackStatus::Aborted);
    return false;
  }
  return true;
}

// Works in ascending k, so code that two bodies share goes to the lower number.
void ReferenceCore::ExistingSubroutines() {
  // Esc ends the step between subroutines.
  for (int k = 0; k < nS_ && Running(); ++k) {
    host_.SetStatus(msg::ExistingSubroutines(k));
    Poll(pack_stage::ExistingSubroutines, k + 1, nS_);
    const TokenString& s = Item(SubrItem(k));
    const TokenString pattern = s.substr(0, s.size() - 1);
    const char16_t call[] = {TokenChar(static_cast<PackToken>(k)), TokenChar(token::CallSubr)};
    ReplaceAll(pattern, TokenView(call, 2), 1, charCount_, 0);
  }
}

void ReferenceCore::HintReplacements() {
  const char16_t newhints = TokenChar(token::NewHints);
  const char16_t endhints = TokenChar(token::EndHints);
  // Esc ends the step between charstrings.
  for (int i = 1; i <= charCount_ && Running(); ++i) {
    int from = 1;
    for (;;) {
      // A copy: block views it across AddSubr, which may move the strings of items_.
      const TokenString t = Item(i);
      const int p = Find(t, TokenView(&newhints, 1), from);
      if (p == 0) break;
      int e = Find(t, TokenView(&endhints, 1), p);
      const bool closed = e != 0;
      if (!closed) e = Bytes(t) + 1;
      // With NewHints at 5 and EndHints at 11 the block is 8 bytes, both markers included, and the
      // body takes the two tokens at 7 and 9.
      const TokenView block = BytesAt(t, p, (closed ? e + 2 : e) - p);
      int number = 3;  // a block without a token: a hint replacement to no hints, the bare return
      if (e - p >= 4) {
        TokenString body(BytesAt(t, p + 2, e - p - 2));
        body += TokenChar(token::Return);
        if (!AddSubr(body)) {
          from = closed ? e + 2 : e;
          continue;
        }
        number = nS_ - 1;
      }
      const char16_t call[] = {TokenChar(static_cast<PackToken>(number)), 4, TokenChar(token::CallSubr)};
      const TokenString pattern(block);
      // Starts at i because the charstrings before it have been through this loop. For numbers
      // other than 3 the range ends before the subroutine just added.
      ReplaceAll(pattern, TokenView(call, 3), i, LastItem() - (number == 3 ? 0 : 1), 0);
      from = 1;
    }
    host_.SetStatus(msg::HintReplacements(i, charCount_, input_.CharStringTexts[static_cast<std::size_t>(i - 1)]));
    Poll(pack_stage::HintReplacements, i, charCount_);
  }
}

void ReferenceCore::Search(PackCoreResult& result) {
  shortestLength_ = lim::InitialShortestLength;
  if (!Running()) {
    status_.Clear();
    return;
  }
  host_.SetStatus(msg::SearchingForMatches);
  const auto started = std::chrono::steady_clock::now();
  do {
    minimumLength_ = 2 * settings_.ShortestMatch;
    Round();
    ++result.Rounds;
    Poll(pack_stage::Searching, LastItem(), LastItem());
  } while (Running());
  if (status_.Get() == PackStatus::Finished) {
    result.Finished = true;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    host_.SetStatus(msg::TimeElapsed(seconds));
  }
  status_.Clear();
}

// Collects matches of at least l bytes, then replaces them from the end of table_. The length is
// halved only after a round that found nothing, so a length that gave matches is tried again on
// the changed strings. With a minimum of 8, a length of 40 goes to 20, 10 and 8, and an empty
// round at 8 sets Finished.
void ReferenceCore::Round() {
  const int l = shortestLength_;
  table_.clear();
  const int last = LastItem();
  for (int a = 1; a <= last && Running(); ++a) {
    if (Bytes(Item(a)) >= l) {
      SelfSearch(a);
      for (int b = a + 1; b <= last; ++b) {
        if (Bytes(Item(b)) >= l) CrossSearch(a, b);
        if ((b + 1) % lim::CrossSearchPollInterval == 0) events_.PollQuietly();
      }
    }
    Poll(pack_stage::Searching, a, last);
  }

  // The longest candidates first: moved to the end, in the list's order.
  std::vector<bool> ranked(table_.size() + 1, false);
  for (const RankingEntry& entry : ranking_) ranked[static_cast<std::size_t>(entry.Position)] = true;
  std::vector<PackMatch> ordered;
  ordered.reserve(table_.size());
  for (std::size_t m = 1; m <= table_.size(); ++m)
    if (!ranked[m]) ordered.push_back(table_[m - 1]);
  // The ranking ascends, so its longest match becomes the last element and the backward loop below
  // takes it first: lengths 60 and 82 are handled as 82, then 60.
  for (const RankingEntry& entry : ranking_) ordered.push_back(table_[static_cast<std::size_t>(entry.Position - 1)]);
  table_ = std::move(ordered);
  ranking_.clear();
  events_.RankingTouched();

  const bool found = !table_.empty();
  for (int m = static_cast<int>(table_.size()); m >= 1 && Running(); --m) {
    const PackMatch entry = table_[static_cast<std::size_t>(m - 1)];
    // An earlier replacement altered one of its two strings, so its positions are stale.
    if (entry.Length == 0) continue;
    TokenString body(BytesAt(Item(entry.ItemA), entry.PosA, entry.Length));
    body += TokenChar(token::Return);
    if (!AddSubr(body)) {
      // A full subroutine table ends the search as a normal finish, replacing the TableFull that
      // AddSubr has just set.
      status_.Set(PackStatus::Finished);
      shortestLength_ = minimumLength_;
      break;
    }
    host_.SetStatus(msg::ReplacingCode(m, entry.Length, nS_));
    Poll(pack_stage::Searching, last, last);
    const char16_t call[] = {TokenChar(static_cast<PackToken>(nS_ - 1)), TokenChar(token::CallSubr)};
    // The new subroutine itself is left out, or its body would become a call to itself.
    ReplaceAll(TokenView(body).substr(0, body.size() - 1), TokenView(call, 2), 1, LastItem() - 1, m);
    if (!Running()) {
      shortestLength_ = minimumLength_;
      break;
    }
  }

  if (!found) {
    if (shortestLength_ <= minimumLength_) status_.Set(PackStatus::Finished);
    shortestLength_ /= 2;
    if (shortestLength_ <= minimumLength_) shortestLength_ = minimumLength_;
  }
}

// Here p is the earlier copy and q the later; the item's first token is not tried as a start.
void ReferenceCore::SelfSearch(int a) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const int length = Bytes(s);
  if (length < l + 1) return;
  for (int p = 3; p <= length - (l + 1);) {
    int q = Find(s, BytesAt(s, p, l), p + 2);
    if (q == 0) {
      p += 2;
      continue;
    }
    int n = l + 1;
    // The first bound keeps the compared token inside s, the second stops the earlier copy from
    // growing into the later. With l = 8 and one more equal token, n goes from 9 to 11 and ends as
    // 10 bytes.
    const int limit = std::min(length - q, q - p);
    while (n <= limit && TokenAt(s, q - 1 + n) == TokenAt(s, p - 1 + n)) n += 2;
    n -= 1;
    RecordMatch(a, a, q, p, n);
    // RecordMatch may have trimmed p and n by reference. The step skips the match and the token
    // after it: p = 3 and n = 10 continue at 15.
    p += n + 2;
  }
}

void ReferenceCore::CrossSearch(int a, int b) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const TokenString& t = Item(b);
  const int lengthS = Bytes(s);
  const int lengthT = Bytes(t);
  for (int p = 1; p <= lengthT - (l - 1);) {
    int q = Find(s, BytesAt(t, p, l), 1);
    if (q == 0) {
      p += 2;
      continue;
    }
    int n = l + 1;
    const int limit = std::min(lengthS - q, lengthT);
    // Beyond T's end the record's EndToken stands, which S never holds.
    while (n <= limit && p - 1 + n <= lengthT && TokenAt(s, q - 1 + n) == TokenAt(t, p - 1 + n)) n += 2;
    n -= 1;
    RecordMatch(a, b, q, p, n);
    p += n + 2;
  }
}

// Trims a match to what SubrStart allows and stores it if at least l bytes remain. Lower SubrStart
// values add conditions to those of higher ones. The caller's q, p and n stay trimmed even when
// the match is dropped.
void ReferenceCore::RecordMatch(int a, int b, int& q, int& p, int& n) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const int lastLength = table_.empty() ? 0 : table_.back().Length;
  // Once the table is past its soft limit, a match shorter than the last one stored is dropped
  // untrimmed.
  if (static_cast<int>(table_.size()) > lim::MatchTableSoftLimit && n < lastLength) return;
  auto first = [&] { return TokenAt(s, q); };
  auto lastToken = [&] { return TokenAt(s, q + n - 2); };
  // Drops the first token; false when what is left is too short.
  auto dropFirst = [&] {
    q += 2;
    p += 2;
    n -= 2;
    return n >= l;
  };
  if (lastToken() == token::Return) {
    n -= 2;
    if (n < l) return;
  }
  // A leading CallSubr would be cut off from the number before it.
  if (settings_.SubrStart <= 2)
    while (first() == token::CallSubr)
      if (!dropFirst()) return;
  // The match must start with a number and end with another kind of token, which keeps operands
  // with their operator.
  if (settings_.SubrStart <= 1) {
    while (!IsNumberToken(first()))
      if (!dropFirst()) return;
    while (IsNumberToken(lastToken())) {
      n -= 2;
      if (n < l) return;
    }
  }
  // A number before the match means it starts inside a run of operands, so the rest of that run
  // and its operators go. In 10 20 30 op 40 op, a match starting at 20 is cut to 40 op.
  if (settings_.SubrStart == 0 && q >= 3 && IsNumberToken(TokenAt(s, q - 2))) {
    while (IsNumberToken(first()))
      if (!dropFirst()) return;
    while (!IsNumberToken(first()))
      if (!dropFirst()) return;
  }
  const int position = static_cast<int>(table_.size()) + 1;
  // Compared with the last stored match, not the best. A full list gives up its shortest entry
  // even for a shorter one.
  if (n > lastLength) {
    if (static_cast<int>(ranking_.size()) >= lim::RankingListSize) ranking_.erase(ranking_.begin());
    char text[16];
    // Padding makes text order equal number order: 00082 sorts before 00120, while 82 would sort
    // after 120.
    std::snprintf(text, sizeof text, "%05d", n);
    RankingEntry entry{text, position};
    // Equal texts: the later entry after the earlier ones.
    const auto at = std::upper_bound(ranking_.begin(), ranking_.end(), entry,
                                     [](const RankingEntry& x, const RankingEntry& y) { return x.Text < y.Text; });
    ranking_.insert(at, entry);
    events_.RankingTouched();
  }
  table_.push_back(PackMatch{a, b, q, p, n});
  host_.SetStatus(msg::MatchFound(l, position, Description(a) + Description(b), p, q, n));
}

std::string ReferenceCore::Description(int item) const {
  if (item <= charCount_) return input_.CharStringTexts[static_cast<std::size_t>(item - 1)] + "   ";
  return "Subr#" + std::to_string(item - charCount_ - 1) + "   ";
}

// Adds body as the last item. Growing items_ may move its strings, so body must not be one of
// them, and references from Item may not survive the call.
bool ReferenceCore::AddSubr(const TokenString& body) {
  if (nS_ >= lim::MaxSubrs) {
    status_.Set(PackStatus::TableFull);
    return false;
  }
  ++nS_;
  if (static_cast<int>(items_.size()) < LastItem()) items_.resize(static_cast<std::size_t>(LastItem()));
  Item(LastItem()) = body;
  return true;
}

void ReferenceCore::ReplaceAll(TokenView pattern, TokenView call, int first, int last, int processing) {
  if (pattern.empty()) return;
  // A replacement that does not shorten the string could meet the pattern
  // again in what it wrote (a subroutine that calls itself): the search
  // then goes on after it instead of from the start.
  const bool shrinks = pattern.size() > call.size();
  for (int i = first; i <= last; ++i) {
    TokenString& s = Item(i);
    bool changed = false;
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = s.find(pattern, from);
      if (at == TokenString::npos) break;
      s.replace(at, pattern.size(), call);
      changed = true;
      // The call just written may complete another occurrence with its neighbours, hence the
      // restart when shrinking; each pass shortens s, so it ends.
      from = shrinks ? 0 : at + call.size();
    }
    if (!changed) continue;
    // Matches are handled from the end of table_, so entries below processing are still to come.
    // With 0 no entry is touched.
    for (int m = 1; m < processing; ++m) {
      PackMatch& entry = table_[static_cast<std::size_t>(m - 1)];
      if (entry.ItemA == i || entry.ItemB == i) entry.Length = 0;
    }
  }
}

void ReferenceCore::Poll(std::string_view stage, int done, int total) {
  PackProgress progress;
  progress.Stage = std::string(stage);
  progress.Done = done;
  progress.Total = total;
  progress.RoundLength = stage == pack_stage::Searching ? shortestLength_ : 0;
  progress.Matches = static_cast<int>(table_.size());
  progress.Subrs = nS_;
  events_.Poll(progress, [this] { return RankingTexts(); });
}

std::vector<std::string> ReferenceCore::RankingTexts() const {
  std::vector<std::string> texts;
  texts.reserve(ranking_.size());
  for (const RankingEntry& entry : ranking_) texts.push_back(entry.Text);
  return texts;
}

// Keeps the order ReadRecords expects: subroutines by number from 0, then charstrings as listed.
std::string ReferenceCore::WriteBack() const {
  std::string file;
  for (int k = 0; k < nS_; ++k)
    AppendPackRecord(file, SubrRecordName(k), items_[static_cast<std::size_t>(charCount_ + k)]);
  for (int i = 1; i <= charCount_; ++i)
    AppendPackRecord(file, CharStringRecordName16(input_.CharStringTexts[static_cast<std::size_t>(i - 1)]),
                     items_[static_cast<std::size_t>(i - 1)]);
  EndPackRecords(file);
  return file;
}

}  // namespace

PackCoreResult RunPackCoreReference(const PackCoreInput& input, Host& host, PackStatusFlag& status) {
  ReferenceCore core(input, host, status);
  return core.Run();
}

}  // namespace vorn
