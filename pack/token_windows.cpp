#include "pack/token_windows.h"

#include <algorithm>

namespace vorn {

namespace {

// Arithmetic modulo 2^64: cheap, and every user compares tokens where it
// must be exact, so that a collision costs a comparison, never a wrong answer.
constexpr std::uint64_t Base = 0x9E3779B97F4A7C15ull;

// A token's value in the hash: never 0, so that runs of different lengths
// differ.
std::uint64_t Digit(char16_t c) { return static_cast<std::uint64_t>(c) + 1; }

}  // namespace

void TokenHashes::Reset(TokenView s) {
  prefix_.resize(s.size() + 1);
  powers_.resize(s.size() + 1);
  prefix_[0] = 0;
  powers_[0] = 1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    prefix_[i + 1] = prefix_[i] * Base + Digit(s[i]);
    powers_[i + 1] = powers_[i] * Base;
  }
}

std::uint64_t TokenHashes::Run(std::size_t begin, std::size_t length) const {
  return prefix_[begin + length] - prefix_[begin] * powers_[length];
}

std::uint64_t TokenHashes::Of(TokenView run) {
  std::uint64_t h = 0;
  for (char16_t c : run) h = h * Base + Digit(c);
  return h;
}

void WindowHashes(TokenView s, int width, std::vector<std::uint64_t>& out) {
  const std::size_t w = static_cast<std::size_t>(width);
  out.clear();
  if (s.size() < w) return;
  TokenHashes hashes;
  hashes.Reset(s);
  out.resize(s.size() - w + 1);
  for (std::size_t pos = 0; pos < out.size(); ++pos) out[pos] = hashes.Run(pos, w);
}

void WindowClasses::Build(const std::vector<TokenString>& items, int width) {
  std::vector<std::vector<std::uint64_t>> hashes(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) WindowHashes(items[i], width, hashes[i]);
  Build(items, width, hashes);
}

void WindowClasses::Build(const std::vector<TokenString>& items, int width,
                          const std::vector<std::vector<std::uint64_t>>& hashes) {
  width_ = width;
  const std::size_t w = static_cast<std::size_t>(width);
  start_.assign(items.size() + 1, 0);
  std::size_t total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    start_[i] = total;
    if (items[i].size() >= w) total += items[i].size() - w + 1;
  }
  start_[items.size()] = total;

  // Most windows occur once: a count per hash bucket tells them apart
  // cheaply, and only windows whose bucket holds two or more are sorted into
  // classes. Some sixteen buckets a window (a byte each), so that few
  // windows met once share one.
  int bits = 16;
  while (bits < 24 && (std::size_t{1} << bits) < 16 * total) ++bits;
  bucketCounts_.assign(std::size_t{1} << bits, 0);
  auto bucket = [bits](std::uint64_t h) { return static_cast<std::size_t>(h >> (64 - bits)); };
  for (const std::vector<std::uint64_t>& itemHashes : hashes)
    for (const std::uint64_t h : itemHashes) {
      std::uint8_t& count = bucketCounts_[bucket(h)];
      if (count < 2) ++count;
    }
  keyed_.clear();
  where_.resize(total);
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t k = start_[i]; k < start_[i + 1]; ++k) {
      const std::uint64_t h = hashes[i][k - start_[i]];
      where_[k] = {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(k - start_[i])};
      if (bucketCounts_[bucket(h)] > 1) keyed_.push_back({h, static_cast<std::uint32_t>(k)});
    }
  std::sort(keyed_.begin(), keyed_.end());

  // Classes: a run of equal hashes is one class unless the tokens differ.
  classes_.assign(total, NoClass);
  const std::size_t keyedCount = keyed_.size();
  classFirst_.assign(1, 0);
  occurrences_.resize(keyedCount);
  auto tokensOf = [&](std::uint32_t k) {
    const WindowOccurrence& o = where_[k];
    return items[static_cast<std::size_t>(o.Item - 1)].data() + o.Pos;
  };
  std::size_t filled = 0;
  std::vector<std::uint32_t> others;  // windows of a run not yet placed
  for (std::size_t run = 0; run < keyedCount;) {
    std::size_t end = run + 1;
    while (end < keyedCount && keyed_[end].first == keyed_[run].first) ++end;
    // Windows in order of position; each class takes those equal to its first.
    others.clear();
    for (std::size_t k = run; k < end; ++k) others.push_back(keyed_[k].second);
    while (!others.empty()) {
      const std::int32_t c = static_cast<std::int32_t>(classFirst_.size() - 1);
      const std::uint32_t lead = others.front();
      const char16_t* first = tokensOf(lead);
      std::size_t kept = 0;
      for (const std::uint32_t k : others) {
        if (k == lead || std::equal(first, first + w, tokensOf(k))) {
          classes_[k] = c;
          occurrences_[filled++] = where_[k];
        } else {
          others[kept++] = k;
        }
      }
      others.resize(kept);
      classFirst_.push_back(filled);
    }
    run = end;
  }
}

int WindowClasses::WindowCount(int item) const {
  const std::size_t i = static_cast<std::size_t>(item - 1);
  if (i + 1 >= start_.size()) return 0;
  return static_cast<int>(start_[i + 1] - start_[i]);
}

std::span<const WindowOccurrence> WindowClasses::Occurrences(std::int32_t cls) const {
  const std::size_t c = static_cast<std::size_t>(cls);
  return std::span<const WindowOccurrence>(occurrences_).subspan(classFirst_[c], classFirst_[c + 1] - classFirst_[c]);
}

void ItemsByKey::Add(std::uint64_t key, std::int32_t item) {
  std::vector<std::int32_t>& items = map_[key];
  items.insert(std::upper_bound(items.begin(), items.end(), item), item);
}

void ItemsByKey::Remove(std::uint64_t key, std::int32_t item) {
  const auto found = map_.find(key);
  if (found == map_.end()) return;
  std::vector<std::int32_t>& items = found->second;
  const auto at = std::lower_bound(items.begin(), items.end(), item);
  if (at != items.end() && *at == item) items.erase(at);
  if (items.empty()) map_.erase(found);
}

void ItemsByKey::AddKeys(std::span<const std::uint64_t> keys, std::int32_t item) {
  for (const std::uint64_t key : keys) Add(key, item);
}

void ItemsByKey::RemoveKeys(std::span<const std::uint64_t> keys, std::int32_t item) {
  for (const std::uint64_t key : keys) Remove(key, item);
}

void ItemsByKey::AddWindows(TokenView s, int width, std::int32_t item) {
  WindowHashes(s, width, scratch_);
  AddKeys(scratch_, item);
}

void ItemsByKey::RemoveWindows(TokenView s, int width, std::int32_t item) {
  WindowHashes(s, width, scratch_);
  RemoveKeys(scratch_, item);
}

std::span<const std::int32_t> ItemsByKey::Items(std::uint64_t key) const {
  const auto found = map_.find(key);
  if (found == map_.end()) return {};
  return found->second;
}

}  // namespace vorn
