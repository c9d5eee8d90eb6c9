#include "pack/pack_core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

#include "core/host.h"
#include "pack/pack_core_events.h"
#include "pack/pack_limits.h"
#include "pack/pack_messages.h"
#include "pack/pack_record_file.h"
#include "pack/token_windows.h"

namespace vorn {

namespace {

namespace msg = pack_messages;
namespace lim = pack_limits;

// Positions and lengths in the match table and the status texts are in
// bytes of the token strings' byte form, 1-based, as the records give them;
// a string holds one token per char16_t, byte position p being token
// (p - 1) / 2.
int Bytes(const TokenString& s) { return 2 * static_cast<int>(s.size()); }
std::size_t TokenIndex(int position) { return TokenIndexOfBytePosition(static_cast<std::size_t>(position)); }
PackToken TokenAt(const TokenString& s, int position) {
  const std::size_t i = TokenIndex(position);
  return i < s.size() ? CharToken(s[i]) : token::EndToken;
}

// Replaces pattern in s as the packer's ReplaceAll does: while the pattern
// occurs, its first occurrence gives way to call. A replacement that
// shortens the string is searched again from where a new occurrence could
// begin (the prefix before it cannot hold one); one that does not goes on
// after the call it wrote. True when s changed.
bool ReplaceIn(TokenString& s, TokenView pattern, TokenView call) {
  if (pattern.empty()) return false;
  const bool shrinks = pattern.size() > call.size();
  bool changed = false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(pattern, from);
    if (at == TokenString::npos) return changed;
    s.replace(at, pattern.size(), call);
    changed = true;
    from = shrinks ? (at + 1 > pattern.size() ? at + 1 - pattern.size() : 0) : at + call.size();
  }
}

// Patterns of existing subroutines are looked up by their first tokens.
constexpr int ExistingKeyWidth = 3;
// Below this many existing subroutines the charstrings are scanned whole.
constexpr int ExistingIndexFrom = 16;

struct PackMatch {
  int ItemA = 0;
  int ItemB = 0;
  int PosA = 0;
  int PosB = 0;
  int Length = 0;
};

// A ranking entry: the text is the length in five digits; the lengths stay
// far below 100000 (records are read in chunks of RecordChunk bytes), so
// the order of the numbers is the order of the texts.
struct RankingEntry {
  int Length = 0;
  int Position = 0;  // its match table entry, from 1
};
static_assert(3 * lim::RecordChunk < 100000);

std::string FiveDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", n);
  return text;
}

class FastCore {
 public:
  FastCore(const PackCoreInput& input, Host& host, PackStatusFlag& status)
      : input_(input), host_(host), status_(status), settings_(input.Settings), events_(host, input.Observer) {
    charCount_ = static_cast<int>(input.CharStringTexts.size());
    if (settings_.ShortestMatch < 4) settings_.ShortestMatch = 4;
  }

  PackCoreResult Run();

 private:
  TokenString& Item(int i) { return items_[static_cast<std::size_t>(i - 1)]; }
  int LastItem() const { return charCount_ + nS_; }
  int SubrItem(int k) const { return charCount_ + 1 + k; }
  bool Running() const { return status_.Running(); }

  bool ReadRecords();
  void ExistingSubroutines();
  void HintReplacements();
  void Search(PackCoreResult& result);
  void Round();
  void SelfSearch(int a);
  void CrossSearches(int a);
  void CrossSearch(int a, int b);
  void RecordMatch(int a, int b, int& q, int& p, int& n);
  bool AddSubr(const TokenString& body);
  void ReplaceFound(TokenView pattern, TokenView call, int last, int processing, const PackMatch& entry);
  void Invalidate(int item, int processing);
  std::string Description(int item) const;
  std::string WriteBack() const;
  void Poll(std::string_view stage, int done, int total);
  void ShowPendingMatch();
  std::vector<std::string> RankingTexts() const;

  const PackCoreInput& input_;
  Host& host_;
  PackStatusFlag& status_;
  PackCoreSettings settings_;
  PackCoreEvents events_;
  int charCount_ = 0;
  int nS_ = 0;
  std::vector<TokenString> items_;
  int shortestLength_ = lim::InitialShortestLength;
  int minimumLength_ = 0;

  // The search round.
  std::vector<PackMatch> table_;
  std::vector<RankingEntry> ranking_;
  WindowClasses windows_;
  std::vector<std::vector<std::uint64_t>> windowHashes_;  // per item, of the width below
  int hashedWidth_ = 0;
  std::vector<std::vector<int>> entriesOf_;  // per item: table positions naming it
  std::vector<int> stamp_;                   // per class: a in a's cross searches, -a in its self search
  std::vector<int> firstPos_;                // per class: its first window in that item
  std::vector<std::int32_t> distinct_;
  std::vector<int> nextSame_;
  std::vector<int> itemMark_;  // per item: the item a whose partners it was last counted among
  std::vector<int> partners_;
  // Items changed since the round's windows were built, and their windows.
  std::vector<char> changed_;
  ItemsByKey changedWindows_;

  // The status text of the last match recorded, shown when the window next
  // processes its events (formatting it for every match would cost more
  // than finding it).
  bool matchPending_ = false;
  int pendingA_ = 0, pendingB_ = 0, pendingP_ = 0, pendingQ_ = 0, pendingN_ = 0, pendingCount_ = 0;
};

PackCoreResult FastCore::Run() {
  PackCoreResult result;
  nS_ = FirstPackerSubr(input_);
  items_.assign(static_cast<std::size_t>(charCount_ + nS_), TokenString());
  events_.Begin();
  if (!ReadRecords()) {
    events_.End();
    return result;
  }

  const TokenString fill(16, TokenChar(token::EndToken));
  for (int k = 0; k < nS_; ++k)
    if (Bytes(Item(SubrItem(k))) <= 2) Item(SubrItem(k)) = fill;
  ExistingSubroutines();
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

bool FastCore::ReadRecords() {
  PackRecordReader reader(input_.Records);
  int read = 0;
  for (int k = 0;; ++k) {
    if (!reader.TakeName(SubrRecordName(k))) break;
    PackRecordReader::Record record = reader.TakeRecord();
    if (k >= static_cast<int>(items_.size()) - charCount_) items_.resize(items_.size() + 1);
    Item(SubrItem(k)) = std::move(record.Tokens);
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
    const std::string& text = input_.CharStringTexts[static_cast<std::size_t>(i - 1)];
    const std::string name = CharStringRecordName16(text);
    if (reader.PeekName() != name) {
      host_.MessageBox(msg::UnexpectedCharacter(reader.PeekName(), text));
      break;
    }
    reader.TakeName(name);
    PackRecordReader::Record record = reader.TakeRecord();
    if (!record.Found) host_.MessageBox(msg::ExtraIgnored);
    Item(i) = std::move(record.Tokens);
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

void FastCore::ExistingSubroutines() {
  // With many subroutines the charstrings holding a pattern's first tokens
  // are looked up; a pattern shorter than that is looked for everywhere.
  const bool indexed = nS_ >= ExistingIndexFrom;
  ItemsByKey starts;
  if (indexed)
    for (int i = 1; i <= charCount_; ++i) starts.AddWindows(Item(i), ExistingKeyWidth, i);
  std::vector<std::int32_t> candidates;
  for (int k = 0; k < nS_ && Running(); ++k) {
    host_.SetStatus(msg::ExistingSubroutines(k));
    Poll(pack_stage::ExistingSubroutines, k + 1, nS_);
    const TokenString& s = Item(SubrItem(k));
    const TokenString pattern = s.substr(0, s.size() - 1);
    if (pattern.empty()) continue;
    const char16_t call[] = {TokenChar(static_cast<PackToken>(k)), TokenChar(token::CallSubr)};
    candidates.clear();
    if (indexed && pattern.size() >= ExistingKeyWidth) {
      const auto found = starts.Items(TokenHashes::Of(TokenView(pattern).substr(0, ExistingKeyWidth)));
      candidates.assign(found.begin(), found.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    } else {
      for (int i = 1; i <= charCount_; ++i) candidates.push_back(i);
    }
    for (const std::int32_t i : candidates) {
      TokenString& t = Item(i);
      if (t.find(pattern) == TokenString::npos) continue;
      if (indexed) starts.RemoveWindows(t, ExistingKeyWidth, i);
      ReplaceIn(t, pattern, TokenView(call, 2));
      if (indexed) starts.AddWindows(t, ExistingKeyWidth, i);
    }
  }
}

// The keys of a string's hint blocks: for every newhints, the run from it
// through the first endhints after it (a newhints without one has no key).
template <typename Visit>
void ForEachHintBlock(TokenView s, TokenHashes& hashes, Visit visit) {
  const char16_t newhints = TokenChar(token::NewHints);
  const char16_t endhints = TokenChar(token::EndHints);
  if (s.find(newhints) == TokenView::npos) return;
  hashes.Reset(s);
  std::size_t end = TokenView::npos;
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == endhints) end = i;
    if (s[i] == newhints && end != TokenView::npos) visit(hashes.Run(i, end + 1 - i));
  }
}

void FastCore::HintReplacements() {
  const char16_t newhints = TokenChar(token::NewHints);
  const char16_t endhints = TokenChar(token::EndHints);
  // Which items hold a block, by the block's hash.
  ItemsByKey blocks;
  TokenHashes hashes;
  auto addBlocks = [&](int item) {
    ForEachHintBlock(Item(item), hashes, [&](std::uint64_t key) { blocks.Add(key, item); });
  };
  auto removeBlocks = [&](int item) {
    ForEachHintBlock(Item(item), hashes, [&](std::uint64_t key) { blocks.Remove(key, item); });
  };
  for (int i = 1; i <= LastItem(); ++i) addBlocks(i);

  std::vector<std::int32_t> candidates;
  for (int i = 1; i <= charCount_ && Running(); ++i) {
    std::size_t from = 0;
    for (;;) {
      const TokenString& t = Item(i);
      const std::size_t p = t.find(newhints, from);
      if (p == TokenString::npos) break;
      const std::size_t e = t.find(endhints, p);
      const bool closed = e != TokenString::npos;
      const std::size_t blockEnd = closed ? e + 1 : t.size();
      const TokenString block = t.substr(p, blockEnd - p);
      int number = 3;  // a block without a token: a hint replacement to no hints, the bare return
      if ((closed ? e : t.size()) - p >= 2) {
        TokenString body = t.substr(p + 1, (closed ? e : t.size()) - p - 1);
        body += TokenChar(token::Return);
        if (!AddSubr(body)) {
          from = blockEnd;
          continue;
        }
        number = nS_ - 1;
        addBlocks(LastItem());
      }
      const char16_t call[] = {TokenChar(static_cast<PackToken>(number)), 4, TokenChar(token::CallSubr)};
      const int last = LastItem() - (number == 3 ? 0 : 1);
      candidates.clear();
      if (closed) {
        for (const std::int32_t item : blocks.Items(TokenHashes::Of(block)))
          if (item >= i && item <= last && (candidates.empty() || candidates.back() != item)) candidates.push_back(item);
      } else {
        for (int item = i; item <= last; ++item) candidates.push_back(item);
      }
      for (const std::int32_t item : candidates) {
        TokenString& s = Item(item);
        if (s.find(block) == TokenString::npos) continue;
        removeBlocks(item);
        ReplaceIn(s, block, TokenView(call, 3));
        addBlocks(item);
      }
      from = 0;
    }
    host_.SetStatus(msg::HintReplacements(i, charCount_, input_.CharStringTexts[static_cast<std::size_t>(i - 1)]));
    Poll(pack_stage::HintReplacements, i, charCount_);
  }
}

void FastCore::Search(PackCoreResult& result) {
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

void FastCore::Round() {
  const int l = shortestLength_;
  const int width = l / 2;
  table_.clear();
  const int last = LastItem();
  entriesOf_.assign(static_cast<std::size_t>(last) + 1, {});
  // Window hashes are kept from round to round while the width stays; the
  // replacements keep those of the items they change up to date.
  windowHashes_.resize(items_.size());
  if (width != hashedWidth_) {
    for (std::size_t i = 0; i < items_.size(); ++i) WindowHashes(items_[i], width, windowHashes_[i]);
    hashedWidth_ = width;
  }
  windows_.Build(items_, width, windowHashes_);
  stamp_.assign(windows_.ClassCount(), 0);
  itemMark_.assign(static_cast<std::size_t>(last) + 1, 0);
  firstPos_.assign(windows_.ClassCount(), 0);

  for (int a = 1; a <= last && Running(); ++a) {
    if (Bytes(Item(a)) >= l) {
      SelfSearch(a);
      CrossSearches(a);
    }
    ShowPendingMatch();
    Poll(pack_stage::Searching, a, last);
  }

  // The longest candidates first: moved to the end, in the list's order.
  std::vector<char> ranked(table_.size() + 1, 0);
  for (const RankingEntry& entry : ranking_) ranked[static_cast<std::size_t>(entry.Position)] = 1;
  std::vector<PackMatch> ordered;
  ordered.reserve(table_.size());
  for (std::size_t m = 1; m <= table_.size(); ++m)
    if (!ranked[m]) ordered.push_back(table_[m - 1]);
  for (const RankingEntry& entry : ranking_) ordered.push_back(table_[static_cast<std::size_t>(entry.Position - 1)]);
  table_ = std::move(ordered);
  ranking_.clear();
  events_.RankingTouched();
  // The entries naming each item, at their new positions.
  for (auto& entries : entriesOf_) entries.clear();
  for (std::size_t m = 1; m <= table_.size(); ++m) {
    const PackMatch& entry = table_[m - 1];
    entriesOf_[static_cast<std::size_t>(entry.ItemA)].push_back(static_cast<int>(m));
    if (entry.ItemB != entry.ItemA) entriesOf_[static_cast<std::size_t>(entry.ItemB)].push_back(static_cast<int>(m));
  }

  const bool found = !table_.empty();
  changed_.assign(static_cast<std::size_t>(last) + 1, 0);
  changedWindows_.Clear();
  for (int m = static_cast<int>(table_.size()); m >= 1 && Running(); --m) {
    const PackMatch entry = table_[static_cast<std::size_t>(m - 1)];
    if (entry.Length == 0) continue;
    TokenString body = Item(entry.ItemA).substr(TokenIndex(entry.PosA), static_cast<std::size_t>(entry.Length / 2));
    body += TokenChar(token::Return);
    if (!AddSubr(body)) {
      status_.Set(PackStatus::Finished);
      shortestLength_ = minimumLength_;
      break;
    }
    host_.SetStatus(msg::ReplacingCode(m, entry.Length, nS_));
    Poll(pack_stage::Searching, last, last);
    // The new subroutine is searched by the later replacements of this round.
    changed_.push_back(1);
    windowHashes_.resize(items_.size());
    WindowHashes(Item(LastItem()), width, windowHashes_.back());
    changedWindows_.AddKeys(windowHashes_.back(), LastItem());
    const char16_t call[] = {TokenChar(static_cast<PackToken>(nS_ - 1)), TokenChar(token::CallSubr)};
    ReplaceFound(TokenView(body).substr(0, body.size() - 1), TokenView(call, 2), LastItem() - 1, m, entry);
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

void FastCore::SelfSearch(int a) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const int length = Bytes(s);
  if (length < l + 1) return;
  // The next window of the same class after each window.
  const int windows = windows_.WindowCount(a);
  nextSame_.assign(static_cast<std::size_t>(windows), -1);
  for (int pos = windows - 1; pos >= 0; --pos) {
    const std::int32_t cls = windows_.ClassAt(a, pos);
    if (cls == WindowClasses::NoClass) continue;
    const std::size_t c = static_cast<std::size_t>(cls);
    if (stamp_[c] == -a) nextSame_[static_cast<std::size_t>(pos)] = firstPos_[c];
    stamp_[c] = -a;
    firstPos_[c] = pos;
  }
  for (int p = 3; p <= length - (l + 1);) {
    const int next = nextSame_[TokenIndex(p)];
    if (next < 0) {
      p += 2;
      continue;
    }
    int q = static_cast<int>(BytePositionOfTokenIndex(static_cast<std::size_t>(next)));
    int n = l + 1;
    const int limit = std::min(length - q, q - p);
    while (n <= limit && s[TokenIndex(q - 1 + n)] == s[TokenIndex(p - 1 + n)]) n += 2;
    n -= 1;
    RecordMatch(a, a, q, p, n);
    p += n + 2;
  }
}

void FastCore::CrossSearches(int a) {
  // The classes of a's windows, each with its first position in a.
  const int windows = windows_.WindowCount(a);
  distinct_.clear();
  for (int pos = 0; pos < windows; ++pos) {
    const std::int32_t c = windows_.ClassAt(a, pos);
    if (c == WindowClasses::NoClass || stamp_[static_cast<std::size_t>(c)] == a) continue;
    stamp_[static_cast<std::size_t>(c)] = a;
    firstPos_[static_cast<std::size_t>(c)] = pos;
    distinct_.push_back(c);
  }
  // The later items that hold one of a's windows; items that share no
  // window with a are never looked at.
  partners_.clear();
  for (const std::int32_t c : distinct_) {
    const auto occurrences = windows_.Occurrences(c);
    auto it = std::upper_bound(occurrences.begin(), occurrences.end(), a,
                               [](int item, const WindowOccurrence& o) { return item < o.Item; });
    for (; it != occurrences.end(); ++it) {
      int& mark = itemMark_[static_cast<std::size_t>(it->Item)];
      if (mark == a) continue;
      mark = a;
      partners_.push_back(it->Item);
    }
  }
  std::sort(partners_.begin(), partners_.end());
  for (const int b : partners_) CrossSearch(a, b);
}

void FastCore::CrossSearch(int a, int b) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const TokenString& t = Item(b);
  const int lengthS = Bytes(s);
  const int lengthT = Bytes(t);
  for (int p = 1; p <= lengthT - (l - 1);) {
    // The first occurrence in a of the window at p: the first position of
    // its class, when a holds that class.
    const std::int32_t c = windows_.ClassAt(b, static_cast<int>(TokenIndex(p)));
    if (c == WindowClasses::NoClass || stamp_[static_cast<std::size_t>(c)] != a) {
      p += 2;
      continue;
    }
    int q = static_cast<int>(BytePositionOfTokenIndex(static_cast<std::size_t>(firstPos_[static_cast<std::size_t>(c)])));
    int n = l + 1;
    const int limit = std::min(lengthS - q, lengthT);
    while (n <= limit && p - 1 + n <= lengthT && s[TokenIndex(q - 1 + n)] == t[TokenIndex(p - 1 + n)]) n += 2;
    n -= 1;
    RecordMatch(a, b, q, p, n);
    p += n + 2;
  }
}

void FastCore::RecordMatch(int a, int b, int& q, int& p, int& n) {
  const int l = shortestLength_;
  const TokenString& s = Item(a);
  const int lastLength = table_.empty() ? 0 : table_.back().Length;
  if (static_cast<int>(table_.size()) > lim::MatchTableSoftLimit && n < lastLength) return;
  auto first = [&] { return TokenAt(s, q); };
  auto lastToken = [&] { return TokenAt(s, q + n - 2); };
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
  if (settings_.SubrStart <= 2)
    while (first() == token::CallSubr)
      if (!dropFirst()) return;
  if (settings_.SubrStart <= 1) {
    while (!IsNumberToken(first()))
      if (!dropFirst()) return;
    while (IsNumberToken(lastToken())) {
      n -= 2;
      if (n < l) return;
    }
  }
  if (settings_.SubrStart == 0 && q >= 3 && IsNumberToken(TokenAt(s, q - 2))) {
    while (IsNumberToken(first()))
      if (!dropFirst()) return;
    while (!IsNumberToken(first()))
      if (!dropFirst()) return;
  }
  const int position = static_cast<int>(table_.size()) + 1;
  if (n > lastLength) {
    if (static_cast<int>(ranking_.size()) >= lim::RankingListSize) ranking_.erase(ranking_.begin());
    const RankingEntry entry{n, position};
    const auto at = std::upper_bound(ranking_.begin(), ranking_.end(), entry,
                                     [](const RankingEntry& x, const RankingEntry& y) { return x.Length < y.Length; });
    ranking_.insert(at, entry);
    events_.RankingTouched();
  }
  table_.push_back(PackMatch{a, b, q, p, n});
  matchPending_ = true;
  pendingA_ = a;
  pendingB_ = b;
  pendingP_ = p;
  pendingQ_ = q;
  pendingN_ = n;
  pendingCount_ = position;
}

void FastCore::ShowPendingMatch() {
  if (!matchPending_) return;
  matchPending_ = false;
  host_.SetStatus(msg::MatchFound(shortestLength_, pendingCount_, Description(pendingA_) + Description(pendingB_),
                                  pendingP_, pendingQ_, pendingN_));
}

bool FastCore::AddSubr(const TokenString& body) {
  if (nS_ >= lim::MaxSubrs) {
    status_.Set(PackStatus::TableFull);
    return false;
  }
  ++nS_;
  if (static_cast<int>(items_.size()) < LastItem()) items_.resize(static_cast<std::size_t>(LastItem()));
  Item(LastItem()) = body;
  return true;
}

// ReplaceAll of a round: the items that hold the pattern are those whose
// windows at the round's start held its first window (unless they changed
// since) and the changed ones whose windows now do.
void FastCore::ReplaceFound(TokenView pattern, TokenView call, int last, int processing, const PackMatch& entry) {
  std::vector<std::int32_t> candidates;
  const std::int32_t cls = windows_.ClassAt(entry.ItemA, static_cast<int>(TokenIndex(entry.PosA)));
  for (const WindowOccurrence& o : windows_.Occurrences(cls))
    if (!changed_[static_cast<std::size_t>(o.Item)] && (candidates.empty() || candidates.back() != o.Item))
      candidates.push_back(o.Item);
  const int width = windows_.Width();
  for (const std::int32_t item : changedWindows_.Items(TokenHashes::Of(pattern.substr(0, static_cast<std::size_t>(width)))))
    candidates.push_back(item);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const std::int32_t item : candidates) {
    if (item > last) break;
    TokenString& s = Item(item);
    if (s.find(pattern) == TokenString::npos) continue;
    std::vector<std::uint64_t>& hashes = windowHashes_[static_cast<std::size_t>(item - 1)];
    if (changed_[static_cast<std::size_t>(item)]) changedWindows_.RemoveKeys(hashes, item);
    ReplaceIn(s, pattern, call);
    changed_[static_cast<std::size_t>(item)] = 1;
    WindowHashes(s, width, hashes);
    changedWindows_.AddKeys(hashes, item);
    Invalidate(item, processing);
  }
}

void FastCore::Invalidate(int item, int processing) {
  if (static_cast<std::size_t>(item) >= entriesOf_.size()) return;
  // Once cleared below the entry being processed, an item's entries stay
  // so: the later ones are below it too.
  for (const int m : entriesOf_[static_cast<std::size_t>(item)])
    if (m < processing) table_[static_cast<std::size_t>(m - 1)].Length = 0;
  entriesOf_[static_cast<std::size_t>(item)].clear();
}

std::string FastCore::Description(int item) const {
  if (item <= charCount_) return input_.CharStringTexts[static_cast<std::size_t>(item - 1)] + "   ";
  return "Subr#" + std::to_string(item - charCount_ - 1) + "   ";
}

void FastCore::Poll(std::string_view stage, int done, int total) {
  PackProgress progress;
  progress.Stage = std::string(stage);
  progress.Done = done;
  progress.Total = total;
  progress.RoundLength = stage == pack_stage::Searching ? shortestLength_ : 0;
  progress.Matches = static_cast<int>(table_.size());
  progress.Subrs = nS_;
  events_.Poll(progress, [this] { return RankingTexts(); });
}

std::vector<std::string> FastCore::RankingTexts() const {
  std::vector<std::string> texts;
  texts.reserve(ranking_.size());
  for (const RankingEntry& entry : ranking_) texts.push_back(FiveDigits(entry.Length));
  return texts;
}

std::string FastCore::WriteBack() const {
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

PackCoreResult RunPackCore(const PackCoreInput& input, Host& host, PackStatusFlag& status) {
  FastCore core(input, host, status);
  return core.Run();
}

}  // namespace vorn
